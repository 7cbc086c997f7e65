/*
 * Plays nothing: it records the calls it gets and works out from the frame clock which channels
 * would be sounding. loadSound hands out positions in files_ as handles, play gives a channel an
 * end time, and isChannelActive compares that with now_, which update sets. Channels count from 1.
 */
#include "platform/headless/headlessAudio.h"

#include <algorithm>
#include <cstddef>

#include "platform/recent.h"

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;
// Calls recorded before the room for them grows.
constexpr std::size_t kCallsKept = 1024;

}  // namespace

HeadlessAudio::HeadlessAudio() { calls_.reserve(kCallsKept); }

AudioHandle HeadlessAudio::loadSound(const std::string& file) {
    files_.push_back(file);
    keepRecent(calls_, Call{"load", CalledFile(files_.back()), 0, 0, 0, now_});
    return static_cast<AudioHandle>(files_.size() - 1);
}

AudioHandle HeadlessAudio::loadStream(const std::string& file) { return loadSound(file); }

void HeadlessAudio::play(AudioHandle sound, int channel, int loops) {
    const bool known = sound > 0 && sound < static_cast<AudioHandle>(files_.size());
    // Recorded before the checks, so a call with an unknown sound or channel shows up in the
    // records though it starts nothing.
    keepRecent(calls_, Call{"play", fileOf(sound), channel, loops, 0, now_});
    if (!known || channel < 1 || channel > channelCount()) return;
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    ch.sound = sound;
    ch.active = true;
    // loops counts the repeats after the first playing. With a sound length of 500 ms, 2 loops
    // started at 1000 end at 2500. A negative count is stored as -1, which means no end.
    ch.endsAt = loops < 0 ? -1 : now_ + soundLengthMs * (loops + 1);
}

void HeadlessAudio::stop(int channel) {
    keepRecent(calls_, Call{"stop", CalledFile(), channel, 0, 0, now_});
    for (int c = 1; c <= channelCount(); ++c) {
        // Channel 0 stops them all.
        if (channel == 0 || channel == c) channels_[static_cast<std::size_t>(c)].active = false;
    }
}

void HeadlessAudio::setVolume(int channel, double volume) {
    keepRecent(calls_, Call{"volume", CalledFile(), channel, 0, volume, now_});
}

void HeadlessAudio::rewind(AudioHandle sound) {
    keepRecent(calls_, Call{"rewind", fileOf(sound), 0, 0, 0, now_});
}

CalledFile HeadlessAudio::fileOf(AudioHandle sound) const {
    const bool known = sound > 0 && sound < static_cast<AudioHandle>(files_.size());
    return known ? CalledFile(files_[static_cast<std::size_t>(sound)]) : CalledFile();
}

int HeadlessAudio::findFreeChannel(int from) {
    for (int c = std::max(from, 1); c <= channelCount(); ++c) {
        if (!isChannelActive(c)) return c;
    }
    // 0 is no valid channel, so it can stand for none free.
    return 0;
}

bool HeadlessAudio::isChannelActive(int channel) const {
    if (channel < 1 || channel > channelCount()) return false;
    const Channel& ch = channels_[static_cast<std::size_t>(channel)];
    // The slack makes a sound count as over in the frame that falls on its end, even when rounding
    // puts that frame slightly before it.
    return ch.active && (ch.endsAt < 0 || now_ + kTimeEpsilon < ch.endsAt);
}

void HeadlessAudio::update(double now) {
    now_ = now;
    for (int c = 1; c <= channelCount(); ++c) {
        if (!isChannelActive(c)) channels_[static_cast<std::size_t>(c)].active = false;
    }
}

std::string HeadlessAudio::playing(int channel) const {
    if (!isChannelActive(channel)) return "";
    // An active channel has a valid handle, since play checks the sound before it sets the
    // channel.
    return files_[static_cast<std::size_t>(channels_[static_cast<std::size_t>(channel)].sound)];
}

}  // namespace pf
