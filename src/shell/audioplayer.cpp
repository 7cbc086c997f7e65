/*
 * Plays music and effects by key through the platform's audio. The constructor loads all files of
 * a fixed table, so playing is just a lookup followed by calls on a channel. Music has channel 1
 * to itself and effects share the channels from 2 up, so an effect does not cut off the music. One
 * switch, musicOn_, is checked before anything starts, and a key that is not in the table is
 * logged and skipped.
 */
#include "shell/audioplayer.h"

namespace shell {

namespace {

// Every Sound key, its file and whether it is streamed music.
struct SoundFile {
    const char* key;
    const char* file;
    bool music;
};

// The last column picks the loader: true opens the file as a stream, false loads it as a sound. A
// new key needs just a row here.
constexpr SoundFile kSounds[] = {
    {"title_track", "Title Screen.mp3", true},
    {"stage_track", "Stage Select.mp3", true},
    {"result_track", "Result Screen.mp3", true},
    {"ready", "SFX - Voice - Ready.wav", false},
    {"set", "SFX - Voice - Set.wav", false},
    {"go", "SFX - Voice - Go.wav", false},
    {"false_start", "SFX - Crowd - Angry.wav", false},
    {"crowd", "SFX - Crowd - Normal.wav", false},
    {"personal_best", "SFX - Crowd - PB.wav", false},
    {"gold", "SFX - Crowd - Gold.wav", false},
    {"silver", "SFX - Crowd - SilverBronze.wav", false},
    {"land", "SFX - Char - Long Jump and High Jump Land.wav", false},
    {"jump", "SFX - Char - Jump and Javelin Throw.wav", false},
    {"bark1", "Bark01.wav", false},
    {"bark2", "Bark02.wav", false},
};

// Must stay above kMusicChannel, or an effect could be given the music's channel.
constexpr int kFirstEffectChannel = 2;

}  // namespace

AudioPlayer::AudioPlayer(pf::Audio& audio, int /*effectsSwitch*/, int soundSwitch, pf::Log* log)
    : audio_(audio), log_(log), musicOn_(soundSwitch) {
    // Loading ignores the switch, so sounds are ready if it is turned on later.
    for (const SoundFile& sound : kSounds) {
        sounds_[sound.key] = sound.music ? audio_.loadStream(sound.file) : audio_.loadSound(sound.file);
        files_[sound.key] = sound.file;
    }
}

void AudioPlayer::playMusic(const std::string& key, int loops) {
    // Stops first, before the switch and the key are checked: even a call that starts nothing ends
    // the music that was playing.
    audio_.stop(kMusicChannel);
    if (musicOn_ != 1) return;
    const std::optional<pf::AudioHandle> sound = lookup(key);
    if (!sound) return;
    // The handle is shared by all plays of the key, so a stream played before has to be set back
    // to its beginning.
    audio_.rewind(*sound);
    audio_.setVolume(kMusicChannel, kVolume);
    audio_.play(*sound, kMusicChannel, loops);
}

void AudioPlayer::playSfx(const std::string& key, int loops) {
    if (musicOn_ != 1) return;
    const std::optional<pf::AudioHandle> sound = lookup(key);
    if (!sound) return;
    const int channel = audio_.findFreeChannel(kFirstEffectChannel);
    // Any result below 2 counts as no free channel, which also keeps effects off channel 1.
    if (channel < kFirstEffectChannel) {
        if (log_) log_->line("audio: no free channel for \"" + key + "\", not played");
        return;
    }
    audio_.setVolume(channel, kVolume);
    audio_.play(*sound, channel, loops);
}

std::optional<pf::AudioHandle> AudioPlayer::lookup(const std::string& key) const {
    auto found = sounds_.find(key);
    if (found != sounds_.end()) return found->second;
    if (log_) log_->line("audio: no sound \"" + key + "\"");
    return std::nullopt;
}

// Stops the music channel.
void AudioPlayer::stopMusic() { audio_.stop(kMusicChannel); }

void AudioPlayer::setMusic(int soundSwitch) {
    // Set before the branch, because playMusic reads the new value: with the old 0 still in place
    // the title music would not start.
    musicOn_ = soundSwitch;
    if (musicOn_ == 0) {
        // Channel 0 stands for all channels here, so running effects end along with the music.
        stopAllSounds();
    } else {
        playMusic("title_track", -1);
    }
}

// Stops every channel.
void AudioPlayer::stopAllSounds() { audio_.stop(0); }

// Unlike lookup, this logs nothing for an unknown key.
std::string AudioPlayer::fileOf(const std::string& key) const {
    auto found = files_.find(key);
    return found == files_.end() ? std::string() : found->second;
}

}  // namespace shell
