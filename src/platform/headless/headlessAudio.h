#pragma once
// The headless backend's audio: it plays nothing but keeps track of what would be heard.

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace pf {

// The file of a recorded call, read as a std::string: the name the audio keeps for as long as it lives, so
// that recording a call copies no name.
class CalledFile {
public:
    // No file.
    CalledFile() : name_(&none()) {}
    // A name the audio keeps.
    explicit CalledFile(const std::string& name) : name_(&name) {}
    // The name.
    operator const std::string&() const { return *name_; }
    // Whether the name is this text.
    friend bool operator==(const CalledFile& file, const std::string& text) { return *file.name_ == text; }
    friend bool operator==(const CalledFile& file, const char* text) { return *file.name_ == text; }
    // Writes the name.
    friend std::ostream& operator<<(std::ostream& out, const CalledFile& file) { return out << *file.name_; }

private:
    // The empty name of a call without a file.
    static const std::string& none() {
        static const std::string empty;
        return empty;
    }
    const std::string* name_;
};

// Audio that plays nothing but keeps track of what would be heard, for tests to read.
class HeadlessAudio : public Audio {
public:
    struct Call {
        std::string what;   // "play", "stop", "volume", "rewind", "load"
        CalledFile file;    // the sound's file, when there is one
        int channel = 0;
        int loops = 0;
        double value = 0;   // volume
        double time = 0;    // frame time of the call
    };

    // Keeps room for the calls of a session's start, so that recording one later seldom needs the heap.
    HeadlessAudio();
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;
    // Registers a sound file; nothing is read.
    AudioHandle loadSound(const std::string& file) override;
    // Registers a stream file; nothing is read.
    AudioHandle loadStream(const std::string& file) override;
    // Starts a sound on a channel: busy for soundLengthMs per pass, or until stopped when endless.
    void play(AudioHandle sound, int channel, int loops) override;
    // Stops one channel, or every channel for 0.
    void stop(int channel) override;
    // Records a volume change.
    void setVolume(int channel, double volume) override;
    // Records a rewind.
    void rewind(AudioHandle sound) override;
    // The first silent channel from `from` upward, 0 when all are busy.
    int findFreeChannel(int from) override;
    // Whether a channel is still sounding at the current frame time.
    bool isChannelActive(int channel) const override;
    // Moves the simulated clock on and lets finished sounds fall silent.
    void update(double now) override;

    // A sound played once counts as active for this long per pass (ms).
    double soundLengthMs = 1000;
    // The recent calls (at least the newest kKeptRecords), oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    // The file playing on a channel now, or empty.
    std::string playing(int channel) const;
    void clearCalls() { calls_.clear(); }

private:
    // The kept name of a loaded sound, or no file for an unknown handle.
    CalledFile fileOf(AudioHandle sound) const;

    struct Channel {
        AudioHandle sound = 0;
        double endsAt = -1;  // < 0: endless
        bool active = false;
    };
    std::deque<std::string> files_{""};  // where each stays while the audio lives, for the calls to read
    std::vector<Channel> channels_ = std::vector<Channel>(33);
    std::vector<Call> calls_;
    double now_ = 0;
};

}  // namespace pf
