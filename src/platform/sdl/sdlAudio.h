#pragma once
// Audio through SDL2_mixer: the game's channel n is mixer channel n - 1 for sounds, which are held whole in
// memory; a stream (the music) is read from its file while it plays, on SDL_mixer's one music stream, and
// counts as playing on the game channel it was started on. Without an audio device every call does nothing
// and the game plays on in silence.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "platform/services.h"

namespace pf {

class SdlAudio : public Audio {
public:
    using AssetResolver = std::function<std::filesystem::path(const std::string& file)>;

    // Opens the audio device (none: sound off).
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Where sound files are found and where failures are logged (set once the platform exists); logs
    // why there is no sound when the device did not open.
    void attach(Log* log, AssetResolver resolve);
    bool deviceOpen() const { return open_; }

    AudioHandle loadSound(const std::string& file) override;
    AudioHandle loadStream(const std::string& file) override;
    void play(AudioHandle sound, int channel, int loops) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    void rewind(AudioHandle sound) override;
    int findFreeChannel(int from) override;
    bool isChannelActive(int channel) const override;

private:
    // A loaded file: a sound held whole or a stream opened on its file; neither plays nothing.
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    // Loads a file into a new handle, whole or as a stream; a file that cannot be loaded gets a silent one.
    AudioHandle load(const std::string& file, bool stream);
    // Stops what plays on a game channel, the music included.
    void halt(int channel);
    bool validChannel(int channel) const { return channel >= 1 && channel <= channelCount(); }

    Log* log_ = nullptr;
    AssetResolver resolve_;
    bool open_ = false;
    std::string openError_;
    std::vector<Loaded> loaded_{Loaded{}};  // by handle
    std::vector<int> levels_;               // volume by game channel, 0 to MIX_MAX_VOLUME
    int musicChannel_ = 0;                  // the game channel the music was started on; 0 none
    AudioHandle music_ = 0;                 // the stream started there
};

}  // namespace pf
