#pragma once
// The headless backend's audio: it plays nothing but keeps track of what would be heard.

#include <string>
#include <vector>

#include "platform/audio.h"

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

}  // namespace pf
