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
