#pragma once
// The headless backend: the same platform with a virtual clock, injected touches and recorded audio.
// Frame k has the time stamp k * 1000 / 30 ms, computed from k, never accumulated.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headlessAudio.h"
#include "platform/platform.h"
#include "platform/touchScript.h"

namespace pf {

struct HeadlessOptions {
    std::filesystem::path documents{};  // empty: a fresh temporary folder
    std::uint64_t seed = 1;
    int screenWidth = 480;             // screen pixels start-up's correction sees
    int screenHeight = 320;
    std::string platformName = "Linux";
    std::vector<std::filesystem::path> dataDirs = defaultDataDirs();  // hold sheets/, assets/ and config/
    std::vector<std::filesystem::path> artworkDirs = defaultArtworkDirs();  // the generated set, after assets/
    bool backgroundWrites = false;  // saved files written by a writer thread (flush() waits for it)
};

class HeadlessBackend {
public:
    // Makes the platform with a stretched screen, recorded audio, a plain device and the estimated text measure.
    explicit HeadlessBackend(HeadlessOptions options = {});
    // Ends the platform, then removes the temporary documents folder if one was made.
    ~HeadlessBackend();

    Platform& platform() { return *platform_; }
    HeadlessAudio& audio() { return *audio_; }
    Device& device() { return platform_->device(); }

    // Time stamp of frame k.
    static double frameTime(int k) { return k * 1000.0 / 30.0; }
    // Index of the next frame to run (frame 0 runs first).
    int nextFrame() const { return next_; }
    double time() const { return platform_->now(); }

    // Waits until every saved file handed to the writer thread is on disk.
    void flush() { platform_->storage().flush(); }
    // Runs n frames.
    void frames(int n);
    // Runs every frame whose time stamp is at most now + ms.
    void advance(double ms);
    // Runs frames until the given time stamp is reached (frames at or before it).
    void runUntil(double timeMs);

    // Queues a touch at an exact time (content points); it is delivered in the first frame at or after it.
    // Touches of equal time keep their order of injection.
    void touch(double timeMs, TouchPhase phase, double x, double y, int id = 0);
    // "began" and "ended" at the same point, `holdMs` apart.
    void tap(double timeMs, double x, double y, int id = 0, double holdMs = 0);
    // Replays a touch script: lines "time_ms phase x y [id]"; '#' starts a comment. False on a bad line.
    bool loadTouchScript(const std::string& text, std::string* error = nullptr);

private:
    std::filesystem::path tempDocuments_;
    HeadlessAudio* audio_ = nullptr;
    std::unique_ptr<Platform> platform_;
    TouchTimeline pending_;  // injected touches not yet due
    int next_ = 0;
};

}  // namespace pf
