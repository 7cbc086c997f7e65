#pragma once
// The backend for players: a resizable SDL2 window that shows the 480 by 320 content area as a device of
// the window's first shape would (one scale for both axes, the margins of a screen that is not 3:2 beside
// or above it), the mouse and fingers as touches, Escape and the back key as the key "back", SDL2_mixer
// audio.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdlAudio.h"
#include "platform/sdl/sdlDevice.h"
#include "platform/sdl/sdlHandles.h"
#include "platform/touchScript.h"

namespace pf {

struct SdlOptions {
    int width = 960;   // the window's first size
    int height = 640;
    std::filesystem::path documents;
    std::uint64_t seed = 1;
    std::vector<std::filesystem::path> dataDirs = defaultDataDirs();
    std::vector<std::filesystem::path> artworkDirs = defaultArtworkDirs();  // the generated set, after assets/
    std::string title = "Quorvella";
    bool backgroundWrites = false;  // saved files written by a writer thread
};

// Paces frames to absolute deadlines 1000 / 30 ms apart, counted from one start, so the error of a
// sleep never adds up; a loop far behind skips to the present instead of running a burst of frames.
class FramePacer {
public:
    // More frames late than this and the loop skips ahead.
    static constexpr std::int64_t kMaxLagFrames = 3;

    // Deadline of frame k in ms after the start.
    static std::uint64_t deadline(std::int64_t k) { return static_cast<std::uint64_t>(k) * 1000 / 30; }
    // The frame to run after frame k when the clock reads nowMs (ms after the start).
    static std::int64_t next(std::int64_t k, std::uint64_t nowMs);
};

// Whether a window would be seen: SDL_VIDEODRIVER names the driver to use, or the driver SDL picks by
// itself shows windows (with no display it falls back to one that draws nowhere).
bool displayFound();

class SdlBackend {
public:
    // Opens the window, its renderer and the audio, and makes the platform; null (with the reason in
    // `error`) when there is no video.
    static std::unique_ptr<SdlBackend> create(const SdlOptions& options, std::string& error);
    // Closes everything in the reverse order of opening.
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Platform& platform() { return *platform_; }
    SdlAudio& audio() { return *audio_; }
    SdlDevice& device() { return *device_; }
    SDL_Window* window() const { return window_.get(); }

    // Queues touches of a script for the first frame at or after their times; equal times keep their order.
    void scriptTouches(const std::vector<ScriptedTouch>& touches);
    // Drops the scripted touches not yet due (a script played to its end or cut short).
    void dropScriptedTouches() { scripted_ = TouchTimeline(); }
    // Makes now the start of the frame clock (frame 0's deadline); touch time stamps count from it.
    void startClock();
    // Milliseconds since the clock started.
    std::uint64_t elapsed() const;
    // Runs frame k: the events since the last frame, the due scripted touches, the platform's frame at
    // k * 1000 / 30 ms, then draws and shows it, unless it would show the picture shown already.
    void frame(std::int64_t k);
    // Whether the window was closed.
    bool closed() const { return closed_; }
    // Draws the stage again and writes it as a PNG of the window's pixels; false (and, when asked, why)
    // when that fails.
    bool saveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

private:
    SdlBackend() = default;
    // Hands every waiting SDL event to the platform.
    void pumpEvents(double frameTime);
    // Turns one SDL event into the platform's touches, keys and system events.
    void handle(const SDL_Event& event, double frameTime);
    // Queues a touch at window coordinates (normalized: 0 to 1 across the window when `normalized`).
    void queueTouch(TouchPhase phase, double x, double y, bool normalized, int id, Uint32 timestamp,
                    double frameTime);
    // The touch id of a finger: the lowest id from 1 that no finger down holds (0 is the mouse); a lifted
    // finger frees its id.
    int fingerId(SDL_FingerID finger, bool pressed);
    // The entry of a finger down, or the end of the fingers.
    std::vector<std::pair<SDL_FingerID, int>>::iterator findFinger(SDL_FingerID finger);

    // Fingers down that the table holds without a heap call.
    static constexpr std::size_t kFingersKept = 16;

    WindowPtr window_;
    RendererPtr sdlRenderer_;
    SdlAudio* audio_ = nullptr;
    SdlDevice* device_ = nullptr;
    std::unique_ptr<Platform> platform_;
    std::shared_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::uint64_t clockStart_ = 0;
    bool closed_ = false;
    bool mouseDown_ = false;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;  // the fingers down and their touch ids
    TouchTimeline scripted_;  // scripted touches not yet due
};

}  // namespace pf
