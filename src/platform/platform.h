#pragma once
// The Platform context: the engine the game runs on. A backend makes one and hands it to the game;
// nothing in here is a static singleton, so a test can make a fresh one and two games can run side by side.
//
// One thread. Each frame (30 a second) is processed by runFrame(time) in this order:
//   1. every queued input event (touches with their own time stamps), in arrival order, then the answers
//      of the game services asked for before this frame;
//   2. due timers (creation order; at most one tick per timer per frame; the next due time is counted
//      from the previous one, so nothing drifts; a timer shorter than a frame ticks once per frame);
//   3. tween steps and their completions (a tween completes in the frame that reaches its end);
//   4. sprite steps and their "sprite" events;
//   5. "enterFrame" listeners;
//   6. drawing (the backend's part, after runFrame).
// Something added during a dispatch is first considered in the next phase that starts after it;
// something cancelled or removed is skipped at once.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/net.h"
#include "platform/services.h"
#include "platform/types.h"

namespace pf {

// What the screen is, as start-up's screen correction sees it.
struct ScreenMetrics {
    double contentWidth = 480;
    double contentHeight = 320;
    double xContentScale = 1;  // logical points per screen pixel, horizontally
    double yContentScale = 1;
    double screenOriginX = 0;  // logical x of the screen's left edge (0 when stretched)
    double screenOriginY = 0;
    int pixelWidth = 480;
    int pixelHeight = 320;

    // Stretch mode: the 480 by 320 content area fills a screen of w by h pixels, each axis on its own.
    static ScreenMetrics stretched(int pixelWidth, int pixelHeight);

    // From content points to the pixels of a window of w by h pixels that shows this screen as a device
    // of its shape would: one scale on both axes, the content area centred in what the screen shows (the
    // area and, on a screen wider or taller than 3:2, the margins beside or above and below it), all of
    // that fitted into the window. A window of the screen's own shape is filled; one resized to another
    // shape shows bars beside or above it.
    Affine toWindow(double windowWidth, double windowHeight) const;
};

// Properties a tween moves, linearly from their values at its start.
struct TweenTarget {
    double time = 0;  // ms
    std::optional<double> x{}, y{}, alpha{}, xScale{}, yScale{}, rotation{};
};

// The folders the game's data (sheets/, assets/, config/) is looked up in, first to last: beside the
// running program, the share folder of its install prefix ("../share/quorvella" from the program's
// folder), then the build tree's (the source folder). A game built or installed elsewhere, or moved with
// its data, finds its own data first.
std::vector<std::filesystem::path> defaultDataDirs();
// The folders the generated artwork and sounds are looked up in, after assets/ of every data folder:
// "artwork" beside the running program, "artwork" in the share folder of its install prefix, then the
// build tree's (where tools/artgen draws it).
std::vector<std::filesystem::path> defaultArtworkDirs();
// Where the data file at a path relative to a data folder is: in the first folder that holds it, else
// in the first folder (where it is missing).
std::filesystem::path findDataFile(const std::vector<std::filesystem::path>& dirs,
                                   const std::filesystem::path& relative);

struct PlatformConfig {
    std::filesystem::path documents{};                                  // the saved files' folder
    std::vector<std::filesystem::path> dataDirs = defaultDataDirs();  // hold sheets/, assets/, config/
    ScreenMetrics screen{};
    std::uint64_t seed = 1;
    std::string platformName = "Linux";
    // The generated artwork and sounds, searched after assets/ (empty: assets/ only).
    std::vector<std::filesystem::path> artworkDirs = defaultArtworkDirs();
};

class Platform {
public:
    static constexpr double kFps = 30.0;
    static constexpr double kFrameMs = 1000.0 / 30.0;
    // Screen pixels per logical point from which images use their " (960x640)" twin.
    static constexpr double kImageTwinThreshold = 1.6;

    Platform(PlatformConfig config, std::unique_ptr<Audio> audio, std::unique_ptr<Device> device);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // --- clock ---
    // The millisecond clock: the time stamp of the frame being (or last) processed.
    double now() const { return now_; }
    int frameCount() const { return frameCount_; }
    // Processes one frame at the given time stamp (backends call it once per frame).
    void runFrame(double time);

    // --- display ---
    Group& stage() { return *stage_; }
    const GroupPtr& stagePtr() const { return stage_; }
    const ScreenMetrics& screen() const { return config_.screen; }
    // Screen pixels per logical point that the image twin rule uses (the smaller axis).
    double imagePixelsPerPoint() const;
    // The file an image of this name is drawn from: its " (960x640)" twin on dense screens.
    std::string imageFileFor(const std::string& file) const;
    // Full path of a data file ("config/settings.json") in the first data folder that holds it; looked up
    // once per name.
    std::filesystem::path dataPath(const std::string& relative) const;
    // Full path of an asset file: in assets/ of the first data folder that holds it, else in the first
    // generated artwork folder that holds it, else where the first assets/ would hold it; looked up once
    // per name.
    std::filesystem::path assetPath(const std::string& file) const;
    const std::vector<std::filesystem::path>& dataDirs() const { return config_.dataDirs; }

    GroupPtr newGroup();
    std::shared_ptr<Image> newImage(const std::string& file, double width, double height);
    std::shared_ptr<Rect> newRect(double width, double height);
    std::shared_ptr<Text> newText(const std::string& text, const std::string& font, double size,
                                  double wrapWidth = 0);
    std::shared_ptr<ImageSheet> newImageSheet(const std::string& file, std::vector<Frame> frames);
    SpritePtr newSprite(std::shared_ptr<const ImageSheet> sheet, Sequence sequence);
    // The backend's text measure (SDL_ttf in a window, an estimate headless).
    void setTextMeasure(TextMeasure measure) { textMeasure_ = std::move(measure); }

    // --- timers ---
    // Ticks every delay ms, `iterations` times (0 endlessly). Returns a handle for cancelTimer.
    ListenerId addTimer(double delayMs, std::function<void(const TimerEvent&)> onTick, int iterations = 1);
    void cancelTimer(ListenerId id);
    bool timerActive(ListenerId id) const;

    // --- tweens ---
    ListenerId addTween(const DisplayPtr& target, const TweenTarget& to, std::function<void()> onComplete = {});
    // Stops the tween where it is; its completion never runs.
    void cancelTween(ListenerId id);
    bool tweenActive(ListenerId id) const;

    // --- listeners of the runtime ---
    ListenerId addEnterFrameListener(std::function<void(const FrameEvent&)> listener);
    void removeEnterFrameListener(ListenerId id);
    // Runtime touch listeners hear touches that no object took, after every object.
    ListenerId addRuntimeTouchListener(DisplayObject::TouchListener listener);
    void removeRuntimeTouchListener(ListenerId id);
    ListenerId addSystemListener(std::function<void(const SystemEvent&)> listener);
    void removeSystemListener(ListenerId id);
    // Key listeners return true when they handled the key (the platform's default is then skipped).
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> listener);
    void removeKeyListener(ListenerId id);

    // The named runtime event bus: listeners of a name hear every event dispatched under it, at once.
    ListenerId addRuntimeListener(const std::string& name, std::function<void(const nlohmann::json&)> listener);
    void removeRuntimeListener(ListenerId id);
    void dispatchRuntimeEvent(const std::string& name, const nlohmann::json& event);

    // --- input from the backend ---
    // Queues a touch (content coordinates, its own time stamp) for the next frame.
    void queueTouch(const TouchEvent& touch);
    void dispatchSystemEvent(const SystemEvent& event);
    // Returns whether a listener handled the key.
    bool dispatchKeyEvent(const KeyEvent& event);

    // --- services ---
    Audio& audio() { return *audio_; }
    Device& device() { return *device_; }
    Storage& storage() { return storage_; }
    GameServices& gameServices() { return gameServices_; }
    Analytics& analytics() { return analytics_; }
    SocialNetwork& social() { return social_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    // Where trace lines go: standard output.
    Console& console() { return console_; }
    Net& net() { return net_; }
    // An explicit full garbage collection; memory is freed as soon as it is unreferenced here, so it
    // only counts the requests.
    void collectGarbage() { ++collections_; }
    int collections() const { return collections_; }

private:
    struct Impl;
    // Hit-tests one touch and hands it to the objects under it, then to the runtime listeners.
    void dispatchTouchEvent(TouchEvent& touch);
    PlatformConfig config_;
    Log log_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Device> device_;
    Storage storage_;
    GameServices gameServices_;
    Analytics analytics_;
    SocialNetwork social_;
    Random random_;
    Console console_;
    Net net_;
    GroupPtr stage_;
    TextMeasure textMeasure_;
    double now_ = 0;
    int frameCount_ = 0;
    int collections_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
