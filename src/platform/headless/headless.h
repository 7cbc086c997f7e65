#pragma once
// The headless backend: the same platform with a virtual clock, injected touches and recorded audio.
// Frame k has the time stamp k * 1000 / 30 ms, computed from k, never accumulated.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/recent.h"

namespace pf {

// Audio that plays nothing but keeps track of what would be heard, for tests to read.
class HeadlessAudio : public Audio {
public:
    struct Call {
        std::string what;   // "play", "stop", "volume", "rewind", "load"
        std::string file;   // the sound's file, when there is one
        int channel = 0;
        int loops = 0;
        double value = 0;   // volume
        double time = 0;    // frame time of the call
    };

    AudioHandle loadSound(const std::string& file) override;
    AudioHandle loadStream(const std::string& file) override;
    void play(AudioHandle sound, int channel, int loops) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    void rewind(AudioHandle sound) override;
    int findFreeChannel(int from) override;
    bool isChannelActive(int channel) const override;
    void update(double now) override;

    // A sound played once counts as active for this long per pass (ms).
    double soundLengthMs = 1000;
    // The recent calls (at least the newest kKeptRecords), oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    // The file playing on a channel now, or empty.
    std::string playing(int channel) const;
    void clearCalls() { calls_.clear(); }

private:
    struct Channel {
        AudioHandle sound = 0;
        double endsAt = -1;  // < 0: endless
        bool active = false;
    };
    std::vector<std::string> files_{""};
    std::vector<Channel> channels_ = std::vector<Channel>(33);
    std::vector<Call> calls_;
    double now_ = 0;
};

// One line of a touch script: a touch in content points and the time it is due.
struct ScriptedTouch {
    double time = 0;
    TouchPhase phase = TouchPhase::Began;
    double x = 0;
    double y = 0;
    int id = 0;
};

// Parses a touch script: lines "time_ms phase x y [id]"; '#' starts a comment. The touches come out in time
// order, lines of one time in file order. False (and, when asked, why) on a bad line, leaving `out` as it was.
bool parseTouchScript(const std::string& text, std::vector<ScriptedTouch>& out, std::string* error = nullptr);

// A touch script file larger than this is refused.
constexpr std::uintmax_t kMaxTouchScriptBytes = 8 << 20;

// Reads a touch script file as parseTouchScript reads its text: a regular file of at most
// kMaxTouchScriptBytes, line by line. False with a one-line reason when it cannot be read or a line is bad,
// leaving `out` as it was.
bool readTouchScript(const std::filesystem::path& file, std::vector<ScriptedTouch>& out, std::string& error);

struct HeadlessOptions {
    std::filesystem::path documents{};  // empty: a fresh temporary folder
    std::uint64_t seed = 1;
    int screenWidth = 480;             // screen pixels start-up's correction sees
    int screenHeight = 320;
    std::string platformName = "Linux";
    std::vector<std::filesystem::path> dataDirs = defaultDataDirs();  // hold sheets/, assets/ and config/
    std::vector<std::filesystem::path> artworkDirs = defaultArtworkDirs();  // the generated set, after assets/
};

class HeadlessBackend {
public:
    explicit HeadlessBackend(HeadlessOptions options = {});
    ~HeadlessBackend();

    Platform& platform() { return *platform_; }
    HeadlessAudio& audio() { return *audio_; }
    Device& device() { return platform_->device(); }

    // Time stamp of frame k.
    static double frameTime(int k) { return k * 1000.0 / 30.0; }
    // Index of the next frame to run (frame 0 runs first).
    int nextFrame() const { return next_; }
    double time() const { return platform_->now(); }

    // Runs n frames.
    void frames(int n);
    // Runs every frame whose time stamp is at most now + ms.
    void advance(double ms);
    // Runs frames until the given time stamp is reached (frames at or before it).
    void runUntil(double timeMs);

    // Queues a touch at an exact time (content points); it is delivered in the first frame at or after it.
    void touch(double timeMs, TouchPhase phase, double x, double y, int id = 0);
    // "began" and "ended" at the same point, `holdMs` apart.
    void tap(double timeMs, double x, double y, int id = 0, double holdMs = 0);
    // Replays a touch script: lines "time_ms phase x y [id]"; '#' starts a comment. False on a bad line.
    bool loadTouchScript(const std::string& text, std::string* error = nullptr);

private:
    void deliverDue(double frameTime);
    std::filesystem::path tempDocuments_;
    HeadlessAudio* audio_ = nullptr;
    std::unique_ptr<Platform> platform_;
    struct Pending {
        double time;
        TouchEvent touch;
    };
    std::vector<Pending> pending_;  // sorted by time, then by order of injection
    int next_ = 0;
};

}  // namespace pf
