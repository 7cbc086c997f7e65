#pragma once
// The audio player: all music and effects by Sound key, under the one sound switch.

#include <map>
#include <optional>
#include <string>

#include "platform/services.h"

namespace shell {

class AudioPlayer {
public:
    static constexpr double kVolume = 0.6;
    static constexpr int kMusicChannel = 1;

    // Loads every Sound key's file; `musicOn` becomes the sound switch. The effects switch plays no part.
    // An effect that finds no free channel is skipped with a line in `log`, when one is given.
    AudioPlayer(pf::Audio& audio, int effectsSwitch, int soundSwitch, pf::Log* log = nullptr);

    // Starts a music stream on channel 1 from its beginning (loops: 0 once, -1 endless).
    void playMusic(const std::string& key, int loops);
    // Starts an effect on the first free channel from 2.
    void playSfx(const std::string& key, int loops);
    void stopMusic();
    // Sets the switch; off stops every channel, on restarts the title music.
    void setMusic(int soundSwitch);
    void stopAllSounds();

    int musicOn() const { return musicOn_; }
    // The file behind a Sound key ("" for an unknown key).
    std::string fileOf(const std::string& key) const;

private:
    // The loaded sound of a key; no value (and a log line) for an unknown key.
    std::optional<pf::AudioHandle> lookup(const std::string& key) const;

    pf::Audio& audio_;
    pf::Log* log_ = nullptr;
    std::map<std::string, pf::AudioHandle> sounds_;
    std::map<std::string, std::string> files_;
    int musicOn_ = 1;
};

}  // namespace shell
