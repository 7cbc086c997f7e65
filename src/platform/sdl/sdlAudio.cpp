#include "platform/sdl/sdlAudio.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <SDL.h>

namespace pf {

// Opens SDL's audio and the mixer with one mixer channel per game channel.
SdlAudio::SdlAudio() {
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

// Keeps where files are found and where failures go; logs a missing device.
void SdlAudio::attach(Log* log, AssetResolver resolve) {
    log_ = log;
    resolve_ = std::move(resolve);
    if (!open_ && log_) log_->line("sdl audio: no audio device, sound off: " + openError_);
}

// Stops every sound, frees them and closes the device.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Loads a whole file into memory under a new handle.
AudioHandle SdlAudio::load(const std::string& file) {
    Mix_Chunk* chunk = nullptr;
    if (open_ && resolve_) {
        auto path = resolve_(file);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            chunk = Mix_LoadWAV(path.string().c_str());
            if (!chunk && log_) log_->line("sdl audio: cannot load " + path.string() + ": " + Mix_GetError());
        } else if (log_) {
            log_->line("sdl audio: missing " + file + ", silent");
        }
    }
    chunks_.push_back(chunk);
    return static_cast<AudioHandle>(chunks_.size() - 1);
}

// Loads an effect.
AudioHandle SdlAudio::loadSound(const std::string& file) {
    return load(file);
}

// Loads music, held whole like an effect so that it plays on a numbered channel.
AudioHandle SdlAudio::loadStream(const std::string& file) {
    return load(file);
}

// Plays a sound on a channel in place of what played there; a silent sound leaves it free.
void SdlAudio::play(AudioHandle sound, int channel, int loops) {
    if (!open_ || !validChannel(channel)) return;
    Mix_HaltChannel(channel - 1);
    if (sound <= 0 || sound >= static_cast<AudioHandle>(chunks_.size())) return;
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(sound)];
    if (!chunk) return;
    if (Mix_PlayChannel(channel - 1, chunk, std::max(-1, loops)) < 0 && log_) {
        log_->line(std::string("sdl audio: cannot play: ") + Mix_GetError());
    }
}

// Stops one channel, or every channel for 0.
void SdlAudio::stop(int channel) {
    if (!open_) return;
    if (channel == 0) {
        Mix_HaltChannel(-1);
    } else if (validChannel(channel)) {
        Mix_HaltChannel(channel - 1);
    }
}

// Sets the volume of one channel (every channel for 0), 0 to 1.
void SdlAudio::setVolume(int channel, double volume) {
    if (!open_) return;
    int level = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    if (channel == 0) {
        Mix_Volume(-1, level);
    } else if (validChannel(channel)) {
        Mix_Volume(channel - 1, level);
    }
}

// Nothing to do: sounds are held whole in memory and every play starts at their beginning.
void SdlAudio::rewind(AudioHandle /*sound*/) {}

// The first channel from `from` upward that plays nothing.
int SdlAudio::findFreeChannel(int from) {
    for (int channel = std::max(1, from); channel <= channelCount(); ++channel) {
        if (!isChannelActive(channel)) return channel;
    }
    return 0;
}

// Whether a channel plays now.
bool SdlAudio::isChannelActive(int channel) const {
    return open_ && validChannel(channel) && Mix_Playing(channel - 1) != 0;
}

}  // namespace pf
