#pragma once
// The sound interface a backend provides, and the silent sound the platform falls back to.

#include <string>

namespace pf {

using AudioHandle = int;  // 0 is no sound

// Numbered channels, 1 to channelCount(); a missing file loads as a silent sound.
class Audio {
public:
    virtual ~Audio() = default;
    // Loads a sound effect by file name.
    virtual AudioHandle loadSound(const std::string& file) = 0;
    // Loads a long sound (music) that is read while it plays.
    virtual AudioHandle loadStream(const std::string& file) = 0;
    // Plays a sound on a channel. loops: 0 plays once, -1 endlessly, n plays n + 1 times.
    virtual void play(AudioHandle sound, int channel, int loops) = 0;
    // Stops one channel; channel 0 stops every channel.
    virtual void stop(int channel) = 0;
    // Sets a channel's volume, 0 to 1.
    virtual void setVolume(int channel, double volume) = 0;
    // Starts a sound from its beginning the next time it plays.
    virtual void rewind(AudioHandle sound) = 0;
    // The first channel from `from` upward that plays nothing; 0 when all are busy.
    virtual int findFreeChannel(int from) = 0;
    // Whether a channel is playing now.
    virtual bool isChannelActive(int channel) const = 0;
    // How many channels there are.
    virtual int channelCount() const { return 32; }
    // Called once per frame with the frame time, so simulated sounds can end (platform use).
    virtual void update(double /*now*/) {}
};

// Audio that plays nothing and never keeps a channel busy: the platform's own when a backend gives none.
class SilentAudio : public Audio {
public:
    AudioHandle loadSound(const std::string&) override { return 0; }
    AudioHandle loadStream(const std::string&) override { return 0; }
    void play(AudioHandle, int, int) override {}
    void stop(int) override {}
    void setVolume(int, double) override {}
    void rewind(AudioHandle) override {}
    int findFreeChannel(int from) override { return from < 1 ? 1 : from <= channelCount() ? from : 0; }
    bool isChannelActive(int) const override { return false; }
};

}  // namespace pf
