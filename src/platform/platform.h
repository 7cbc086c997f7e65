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

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/dataFiles.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/gameServices.h"
#include "platform/inlineFunction.h"
#include "platform/listeners.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sceneHold.h"
#include "platform/scheduler.h"
#include "platform/screen.h"
#include "platform/socialNetwork.h"
#include "platform/storage.h"
#include "platform/types.h"

namespace pf {

class Net;

// What an "enterFrame" listener is kept as: room for a guarded callback that holds a std::function.
using FrameListener = InlineFunction<void(const FrameEvent&), 64>;

// What a backend makes a platform with.
struct PlatformConfig {
    std::filesystem::path documents{};                                  // the saved files' folder
    std::vector<std::filesystem::path> dataDirs = defaultDataDirs();  // hold sheets/, assets/, config/
    ScreenMetrics screen{};
    std::uint64_t seed = 1;
    std::string platformName = "Linux";
    // The generated artwork and sounds, searched after assets/ (empty: assets/ only).
    std::vector<std::filesystem::path> artworkDirs = defaultArtworkDirs();
    // Saved files written by a writer thread, so that a frame never waits for the disk (the game); else
    // each write is on disk when it returns.
    bool backgroundWrites = false;
};

class Platform {
public:
    static constexpr double kFps = 30.0;
    static constexpr double kFrameMs = 1000.0 / 30.0;
    // Screen pixels per logical point from which images use their " (960x640)" twin.
    static constexpr double kImageTwinThreshold = pf::kImageTwinThreshold;

    // Builds the platform with its services and an empty stage; without an audio it plays nothing, without a
    // device it records the device calls only.
    Platform(PlatformConfig config, std::unique_ptr<Audio> audio, std::unique_ptr<Device> device);
    // Drops the display's listeners, the timers, tweens and runtime listeners before anything else goes.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // --- clock ---
    // The millisecond clock: the time stamp of the frame being (or last) processed.
    double now() const { return now_; }
    int frameCount() const { return frameCount_; }
    // Processes one frame at the given time stamp (backends call it once per frame): input, timers,
    // tweens, sprites, frame listeners.
    void runFrame(double time);

    // --- display ---
    Group& stage() { return *stage_; }
    const GroupPtr& stagePtr() const { return stage_; }
    const ScreenMetrics& screen() const { return config_.screen; }
    // Screen pixels per logical point that the image twin rule uses (the smaller axis).
    double imagePixelsPerPoint() const { return config_.screen.imagePixelsPerPoint(); }
    // The file an image of this name is drawn from: its " (960x640)" twin on dense screens.
    std::string imageFileFor(const std::string& file) const { return config_.screen.imageFileFor(file); }
    // Full path of a data file ("config/settings.json") in the first data folder that holds it; looked up
    // once per name.
    std::filesystem::path dataPath(const std::string& relative) const;
    // Full path of an asset file: in assets/ of the first data folder that holds it, else in the first
    // generated artwork folder that holds it, else where the first assets/ would hold it; looked up once
    // per name.
    std::filesystem::path assetPath(const std::string& file) const;
    const std::vector<std::filesystem::path>& dataDirs() const { return config_.dataDirs; }

    // The scene manager's word that the last scene was left and a new one is being built: what is made
    // from now on until sceneBuilt() is noted as the new scene's (sceneHold()).
    void sceneStarting() { sceneHold_.begin(); }
    // The scene manager's word that the last scene was left and the scene of this name built on the stage:
    // the window's renderer then releases the pictures that neither the stage, nor what the scene made or
    // announced while it was built, nor that scene's last showing used, and loads the new scene's before
    // drawing it.
    void sceneBuilt(const std::string& name) {
        ++scenesBuilt_;
        sceneName_ = name;
        sceneHold_.end();
    }
    // Notes an object made for the scene being built by other means than this platform's makers (which note
    // theirs), so that its pictures load with the scene's; nothing outside a build.
    void noteSceneObject(const std::shared_ptr<const DisplayObject>& object) { sceneHold_.note(object); }
    // Announces, while a scene is built, a picture file that it will show only once in play (the sheet of
    // an animation it switches to), so that it loads with the scene's; nothing outside a build.
    void holdPicture(const std::string& file) { sceneHold_.notePicture(file); }
    // Announces, as holdPicture() does, the picture of an image of this name that the scene will make only
    // in play (the file it is drawn from on this screen).
    void holdImage(const std::string& name) { sceneHold_.notePicture(imageFileFor(name)); }
    // What the scene built last made and announced while it was built.
    const SceneHold& sceneHold() const { return sceneHold_; }
    // How many scenes were built so far.
    std::uint64_t scenesBuilt() const { return scenesBuilt_; }
    // The name of the scene built last (empty before the first).
    const std::string& sceneName() const { return sceneName_; }

    // Makes an empty group (not yet on the stage).
    GroupPtr newGroup();
    // Makes an image of a file at a logical size.
    std::shared_ptr<Image> newImage(const std::string& file, double width, double height);
    // Makes a filled rectangle.
    std::shared_ptr<Rect> newRect(double width, double height);
    // Makes a text measured by the backend's measure.
    std::shared_ptr<Text> newText(const std::string& text, const std::string& font, double size,
                                  double wrapWidth = 0);
    // Makes an image sheet from a sheet image and its frames.
    std::shared_ptr<ImageSheet> newImageSheet(const std::string& file, std::vector<Frame> frames);
    // Makes a sprite of a sheet and a sequence.
    SpritePtr newSprite(std::shared_ptr<const ImageSheet> sheet, Sequence sequence);
    // The backend's text measure (SDL_ttf in a window, an estimate headless).
    void setTextMeasure(TextMeasure measure) { textMeasure_ = std::move(measure); }

    // --- timers ---
    // Ticks every delay ms, counted from the current frame time, `iterations` times (0 endlessly). Returns
    // a handle for cancelTimer.
    ListenerId addTimer(double delayMs, TimerListener onTick, int iterations = 1);
    // Stops a timer; a tick not yet delivered never comes.
    void cancelTimer(ListenerId id);
    // Whether a timer will still tick.
    bool timerActive(ListenerId id) const;

    // --- tweens ---
    // Starts a linear tween from the target's current values, timed from the current frame.
    ListenerId addTween(const DisplayPtr& target, const TweenTarget& to, TweenCompletion onComplete = {});
    // Stops the tween where it is; its completion never runs.
    void cancelTween(ListenerId id);
    // Whether a tween is still running.
    bool tweenActive(ListenerId id) const;

    // --- listeners of the runtime ---
    // Adds a listener of every frame.
    ListenerId addEnterFrameListener(FrameListener listener);
    // Removes a frame listener.
    void removeEnterFrameListener(ListenerId id);
    // Runtime touch listeners hear touches that no object took, after every object.
    ListenerId addRuntimeTouchListener(DisplayObject::TouchListener listener);
    // Adds a listener of application events.
    ListenerId addSystemListener(std::function<void(const SystemEvent&)> listener);
    // Removes a system listener.
    void removeSystemListener(ListenerId id);
    // Key listeners return true when they handled the key (the platform's default is then skipped).
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> listener);
    // Removes a key listener.
    void removeKeyListener(ListenerId id);

    // The named runtime event bus: listeners of a name hear every event dispatched under it, at once.
    ListenerId addRuntimeListener(const std::string& name, std::function<void(const nlohmann::json&)> listener);
    // Removes a runtime event listener.
    void removeRuntimeListener(ListenerId id);
    // Delivers a named event at once to the listeners of that name.
    void dispatchRuntimeEvent(const std::string& name, const nlohmann::json& event);

    // --- input from the backend ---
    // Queues a touch (content coordinates, its own time stamp) for the next frame.
    void queueTouch(const TouchEvent& touch);
    // Delivers an application event at once.
    void dispatchSystemEvent(const SystemEvent& event);
    // Delivers a key event at once; stops at the first listener that handles it, and returns whether one
    // did.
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
    // The sockets (platform/net.h).
    Net& net() { return *net_; }
    // An explicit full garbage collection; memory is freed as soon as it is unreferenced here, so it
    // only counts the requests.
    void collectGarbage() { ++collections_; }
    int collections() const { return collections_; }

private:
    struct Impl;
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
    std::unique_ptr<Net> net_;
    GroupPtr stage_;
    TextMeasure textMeasure_;
    double now_ = 0;
    int frameCount_ = 0;
    int collections_ = 0;
    std::uint64_t scenesBuilt_ = 0;
    std::string sceneName_;
    SceneHold sceneHold_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
