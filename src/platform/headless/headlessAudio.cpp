#include "platform/headless/headlessAudio.h"

#include <algorithm>
#include <cstddef>

#include "platform/recent.h"

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

AudioHandle HeadlessAudio::loadSound(const std::string& file) {
    files_.push_back(file);
    keepRecent(calls_, Call{"load", file, 0, 0, 0, now_});
    return static_cast<AudioHandle>(files_.size() - 1);
}

AudioHandle HeadlessAudio::loadStream(const std::string& file) { return loadSound(file); }

void HeadlessAudio::play(AudioHandle sound, int channel, int loops) {
    const bool known = sound > 0 && sound < static_cast<AudioHandle>(files_.size());
    keepRecent(calls_, Call{"play", known ? files_[static_cast<std::size_t>(sound)] : "", channel, loops, 0, now_});
    if (!known || channel < 1 || channel > channelCount()) return;
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    ch.sound = sound;
    ch.active = true;
    ch.endsAt = loops < 0 ? -1 : now_ + soundLengthMs * (loops + 1);
}

void HeadlessAudio::stop(int channel) {
    keepRecent(calls_, Call{"stop", "", channel, 0, 0, now_});
    for (int c = 1; c <= channelCount(); ++c) {
        if (channel == 0 || channel == c) channels_[static_cast<std::size_t>(c)].active = false;
    }
}

void HeadlessAudio::setVolume(int channel, double volume) {
    keepRecent(calls_, Call{"volume", "", channel, 0, volume, now_});
}

void HeadlessAudio::rewind(AudioHandle sound) {
    const bool known = sound > 0 && sound < static_cast<AudioHandle>(files_.size());
    keepRecent(calls_, Call{"rewind", known ? files_[static_cast<std::size_t>(sound)] : "", 0, 0, 0, now_});
}

int HeadlessAudio::findFreeChannel(int from) {
    for (int c = std::max(from, 1); c <= channelCount(); ++c) {
        if (!isChannelActive(c)) return c;
    }
    return 0;
}

bool HeadlessAudio::isChannelActive(int channel) const {
    if (channel < 1 || channel > channelCount()) return false;
    const Channel& ch = channels_[static_cast<std::size_t>(channel)];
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
    return files_[static_cast<std::size_t>(channels_[static_cast<std::size_t>(channel)].sound)];
}

}  // namespace pf
