#include "platform/sdl/sdlAudio.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <SDL.h>

namespace pf {

SdlAudio::SdlAudio() : levels_(static_cast<std::size_t>(channelCount()) + 1, MIX_MAX_VOLUME) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError_ = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        openError_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(channelCount());
    open_ = true;
}

void SdlAudio::attach(Log* log, AssetResolver resolve) {
    log_ = log;
    resolve_ = std::move(resolve);
    if (!open_ && log_) log_->line("sdl audio: no audio device, sound off: " + openError_);
}

// Stops every sound and the music, frees them and closes the device.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (const Loaded& loaded : loaded_) {
        if (loaded.chunk) Mix_FreeChunk(loaded.chunk);
        if (loaded.music) Mix_FreeMusic(loaded.music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioHandle SdlAudio::load(const std::string& file, bool stream) {
    Loaded loaded;
    if (open_ && resolve_) {
        auto path = resolve_(file);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            if (stream) {
                // Known by its content, not its name: the generated tracks are WAV files named ".mp3".
                if (SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb")) {
                    loaded.music = Mix_LoadMUSType_RW(file, MUS_NONE, 1);
                }
            } else {
                loaded.chunk = Mix_LoadWAV(path.string().c_str());
            }
            if (!loaded.chunk && !loaded.music && log_) {
                log_->line("sdl audio: cannot load " + path.string() + ": " + Mix_GetError());
            }
        } else if (log_) {
            log_->line("sdl audio: missing " + file + ", silent");
        }
    }
    loaded_.push_back(loaded);
    return static_cast<AudioHandle>(loaded_.size() - 1);
}

// Loads an effect whole.
AudioHandle SdlAudio::loadSound(const std::string& file) {
    return load(file, false);
}

// Opens music as a stream: its file is read and decoded while it plays, not now.
AudioHandle SdlAudio::loadStream(const std::string& file) {
    return load(file, true);
}

void SdlAudio::halt(int channel) {
    Mix_HaltChannel(channel - 1);
    if (channel == musicChannel_) {
        Mix_HaltMusic();
        musicChannel_ = 0;
    }
}

// Plays a sound on a channel in place of what played there; a silent sound leaves it free. A stream
// replaces the music wherever that played.
void SdlAudio::play(AudioHandle sound, int channel, int loops) {
    if (!open_ || !validChannel(channel)) return;
    halt(channel);
    if (sound <= 0 || sound >= static_cast<AudioHandle>(loaded_.size())) return;
    const Loaded& loaded = loaded_[static_cast<std::size_t>(sound)];
    if (loaded.music) {
        // The mixer counts the plays of music, not its repeats.
        if (Mix_PlayMusic(loaded.music, loops < 0 ? -1 : loops + 1) < 0) {
            if (log_) log_->line(std::string("sdl audio: cannot play: ") + Mix_GetError());
            return;
        }
        musicChannel_ = channel;
        music_ = sound;
        Mix_VolumeMusic(levels_[static_cast<std::size_t>(channel)]);
        return;
    }
    if (!loaded.chunk) return;
    if (Mix_PlayChannel(channel - 1, loaded.chunk, std::max(-1, loops)) < 0 && log_) {
        log_->line(std::string("sdl audio: cannot play: ") + Mix_GetError());
    }
}

// Stops one channel, or every channel and the music for 0.
void SdlAudio::stop(int channel) {
    if (!open_) return;
    if (channel == 0) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        musicChannel_ = 0;
    } else if (validChannel(channel)) {
        halt(channel);
    }
}

// Sets the volume of one channel (every channel for 0), 0 to 1; the music follows its channel's.
void SdlAudio::setVolume(int channel, double volume) {
    if (!open_) return;
    int level = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    if (channel == 0) {
        Mix_Volume(-1, level);
        std::fill(levels_.begin(), levels_.end(), level);
        Mix_VolumeMusic(level);
    } else if (validChannel(channel)) {
        Mix_Volume(channel - 1, level);
        levels_[static_cast<std::size_t>(channel)] = level;
        if (channel == musicChannel_) Mix_VolumeMusic(level);
    }
}

// Starts the stream again from its beginning when it is the music that plays now; sounds, and streams
// that do not play, start at their beginning on every play.
void SdlAudio::rewind(AudioHandle sound) {
    if (open_ && sound > 0 && sound == music_ && musicChannel_ != 0 && Mix_PlayingMusic()) Mix_RewindMusic();
}

// The first channel from `from` upward that plays nothing.
int SdlAudio::findFreeChannel(int from) {
    for (int channel = std::max(1, from); channel <= channelCount(); ++channel) {
        if (!isChannelActive(channel)) return channel;
    }
    return 0;
}

// Whether a channel plays now, a sound or the music started there.
bool SdlAudio::isChannelActive(int channel) const {
    if (!open_ || !validChannel(channel)) return false;
    return Mix_Playing(channel - 1) != 0 || (channel == musicChannel_ && Mix_PlayingMusic() != 0);
}

}  // namespace pf
