// The headless backend: a virtual clock, touches injected at exact times, and audio that keeps records.

#include "platform/headless/headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/quote.h"

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;
// The phases a touch script may name.
constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled};

// Reads a whole token as a finite number.
bool parseNumber(const std::string& token, double& out) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last && std::isfinite(out);
}

// Reads a whole token as a whole number.
bool parseInt(const std::string& token, int& out) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last;
}

// Reads a phase name.
bool parsePhase(const std::string& token, TouchPhase& out) {
    for (TouchPhase phase : kPhases) {
        if (token == phaseName(phase)) {
            out = phase;
            return true;
        }
    }
    return false;
}

// The phase names a script may use, as a list for a message: "began, moved, ended or cancelled".
std::string phaseList() {
    std::string list;
    const std::size_t count = std::size(kPhases);
    for (std::size_t i = 0; i < count; ++i) {
        list += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(phaseName(kPhases[i]));
    }
    return list;
}

// Makes a fresh folder for the documents of one run.
std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvella-documents-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

// Registers a sound file; nothing is read.
AudioHandle HeadlessAudio::loadSound(const std::string& file) {
    files_.push_back(file);
    keepRecent(calls_, Call{"load", file, 0, 0, 0, now_});
    return static_cast<AudioHandle>(files_.size() - 1);
}

// Registers a stream file; nothing is read.
AudioHandle HeadlessAudio::loadStream(const std::string& file) { return loadSound(file); }

// Starts a sound on a channel: busy for soundLengthMs per pass, or until stopped when endless.
void HeadlessAudio::play(AudioHandle sound, int channel, int loops) {
    const bool known = sound > 0 && sound < static_cast<AudioHandle>(files_.size());
    keepRecent(calls_, Call{"play", known ? files_[static_cast<std::size_t>(sound)] : "", channel, loops, 0, now_});
    if (!known || channel < 1 || channel > channelCount()) return;
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    ch.sound = sound;
    ch.active = true;
    ch.endsAt = loops < 0 ? -1 : now_ + soundLengthMs * (loops + 1);
}

// Stops one channel, or every channel for 0.
void HeadlessAudio::stop(int channel) {
    keepRecent(calls_, Call{"stop", "", channel, 0, 0, now_});
    for (int c = 1; c <= channelCount(); ++c) {
        if (channel == 0 || channel == c) channels_[static_cast<std::size_t>(c)].active = false;
    }
}

// Records a volume change.
void HeadlessAudio::setVolume(int channel, double volume) {
    keepRecent(calls_, Call{"volume", "", channel, 0, volume, now_});
}

// Records a rewind.
void HeadlessAudio::rewind(AudioHandle sound) {
    const bool known = sound > 0 && sound < static_cast<AudioHandle>(files_.size());
    keepRecent(calls_, Call{"rewind", known ? files_[static_cast<std::size_t>(sound)] : "", 0, 0, 0, now_});
}

// The first silent channel from `from` upward, 0 when all are busy.
int HeadlessAudio::findFreeChannel(int from) {
    for (int c = std::max(from, 1); c <= channelCount(); ++c) {
        if (!isChannelActive(c)) return c;
    }
    return 0;
}

// Whether a channel is still sounding at the current frame time.
bool HeadlessAudio::isChannelActive(int channel) const {
    if (channel < 1 || channel > channelCount()) return false;
    const Channel& ch = channels_[static_cast<std::size_t>(channel)];
    return ch.active && (ch.endsAt < 0 || now_ + kTimeEpsilon < ch.endsAt);
}

// Moves the simulated clock on and lets finished sounds fall silent.
void HeadlessAudio::update(double now) {
    now_ = now;
    for (int c = 1; c <= channelCount(); ++c) {
        if (!isChannelActive(c)) channels_[static_cast<std::size_t>(c)].active = false;
    }
}

// The file sounding on a channel, or empty.
std::string HeadlessAudio::playing(int channel) const {
    if (!isChannelActive(channel)) return "";
    return files_[static_cast<std::size_t>(channels_[static_cast<std::size_t>(channel)].sound)];
}

// Makes the platform with a stretched screen, recorded audio, a plain device and the estimated text measure.
HeadlessBackend::HeadlessBackend(HeadlessOptions options) {
    std::filesystem::path documents = options.documents;
    if (documents.empty()) {
        tempDocuments_ = makeTemporaryFolder();
        documents = tempDocuments_;
    }
    auto audio = std::make_unique<HeadlessAudio>();
    audio_ = audio.get();
    PlatformConfig config{documents, options.dataDirs,
                          ScreenMetrics::stretched(options.screenWidth, options.screenHeight), options.seed,
                          options.platformName, options.artworkDirs};
    platform_ = std::make_unique<Platform>(std::move(config), std::move(audio), std::make_unique<Device>());
    platform_->setTextMeasure(estimatingTextMeasure());
    if (!options.documents.empty()) return;
    if (tempDocuments_.empty()) platform_->log().line("headless: cannot make a temporary documents folder");
}

// Ends the platform, then removes the temporary documents folder if one was made.
HeadlessBackend::~HeadlessBackend() {
    platform_.reset();
    if (!tempDocuments_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(tempDocuments_, error);
    }
}

// Hands the platform every injected touch that is due by a frame time.
void HeadlessBackend::deliverDue(double frameTime) {
    auto it = pending_.begin();
    while (it != pending_.end() && it->time <= frameTime + kTimeEpsilon) {
        platform_->queueTouch(it->touch);
        ++it;
    }
    pending_.erase(pending_.begin(), it);
}

// Runs n frames of the virtual clock.
void HeadlessBackend::frames(int n) {
    for (int i = 0; i < n; ++i) {
        const double t = frameTime(next_);
        deliverDue(t);
        ++next_;
        platform_->runFrame(t);
    }
}

// Runs every frame whose time stamp is at most the current time plus ms.
void HeadlessBackend::advance(double ms) { runUntil(time() + ms); }

// Runs every frame whose time stamp is at most the given time.
void HeadlessBackend::runUntil(double timeMs) {
    while (frameTime(next_) <= timeMs + kTimeEpsilon) frames(1);
}

// Injects a touch at an exact time; touches of equal time keep their order of injection.
void HeadlessBackend::touch(double timeMs, TouchPhase phase, double x, double y, int id) {
    TouchEvent event;
    event.phase = phase;
    event.x = x;
    event.y = y;
    event.xStart = x;
    event.yStart = y;
    event.time = timeMs;
    event.id = id;
    const auto at = std::upper_bound(pending_.begin(), pending_.end(), timeMs,
                                     [](double t, const Pending& p) { return t < p.time; });
    pending_.insert(at, Pending{timeMs, event});
}

// Injects a press and a release at one point.
void HeadlessBackend::tap(double timeMs, double x, double y, int id, double holdMs) {
    touch(timeMs, TouchPhase::Began, x, y, id);
    touch(timeMs + std::max(holdMs, 0.0), TouchPhase::Ended, x, y, id);
}

namespace {

// Parses one line of a touch script (without its line break) onto the touches; false, and why, when bad.
bool parseTouchLine(std::string_view line, int number, std::vector<ScriptedTouch>& touches, std::string* error) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fail = [&](const std::string& why) {
        if (error) *error = "touch script line " + std::to_string(number) + ": " + why + " (" + quote(line) + ")";
        return false;
    };
    std::istringstream fields{std::string(line.substr(0, line.find('#')))};
    std::vector<std::string> tokens;
    for (std::string token; tokens.size() <= 5 && fields >> token;) tokens.push_back(token);
    if (tokens.empty()) return true;
    if (tokens.size() < 4 || tokens.size() > 5) return fail("expected \"time_ms phase x y [id]\"");
    ScriptedTouch entry;
    if (!parseNumber(tokens[0], entry.time) || entry.time < 0) return fail("bad time " + quote(tokens[0]));
    if (!parsePhase(tokens[1], entry.phase)) {
        return fail("unknown phase " + quote(tokens[1]) + " (a phase is " + phaseList() + ")");
    }
    if (!parseNumber(tokens[2], entry.x)) return fail("bad x " + quote(tokens[2]));
    if (!parseNumber(tokens[3], entry.y)) return fail("bad y " + quote(tokens[3]));
    if (tokens.size() == 5 && !parseInt(tokens[4], entry.id)) return fail("bad id " + quote(tokens[4]));
    touches.push_back(entry);
    return true;
}

// Puts the touches of a script in time order, lines of one time in file order.
void sortByTime(std::vector<ScriptedTouch>& touches) {
    std::stable_sort(touches.begin(), touches.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.time < b.time; });
}

// A file descriptor closed when it goes.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// Parses a touch script into its touches in time order; nothing is kept when a line is bad.
bool parseTouchScript(const std::string& text, std::vector<ScriptedTouch>& out, std::string* error) {
    std::vector<ScriptedTouch> parsed;
    const std::string_view rest(text);
    int number = 0;
    for (std::size_t start = 0; start < rest.size();) {
        const std::size_t end = std::min(rest.find('\n', start), rest.size());
        if (!parseTouchLine(rest.substr(start, end - start), ++number, parsed, error)) return false;
        start = end + 1;
    }
    sortByTime(parsed);
    out = std::move(parsed);
    return true;
}

// Reads a touch script file line by line into its touches in time order; nothing is kept on a failure.
bool readTouchScript(const std::filesystem::path& file, std::vector<ScriptedTouch>& out, std::string& error) {
    const auto cannot = [&](const std::string& why) {
        error = "cannot read the touch script " + quote(file.string()) + ": " + why;
        return false;
    };
    OpenFile in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat info{};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0) return cannot(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return cannot("not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(kMaxTouchScriptBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxTouchScriptBytes) return cannot(tooLarge);
    std::vector<ScriptedTouch> parsed;
    std::string pending;
    std::uintmax_t total = 0;
    int number = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannot(std::strerror(errno));
        if (n == 0) break;
        total += static_cast<std::uintmax_t>(n);
        if (total > kMaxTouchScriptBytes) return cannot(tooLarge);
        const std::size_t scanned = pending.size();
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t end = pending.find('\n', scanned); end != std::string::npos; end = pending.find('\n', start)) {
            if (!parseTouchLine(std::string_view(pending).substr(start, end - start), ++number, parsed, &error)) {
                return false;
            }
            start = end + 1;
        }
        pending.erase(0, start);
    }
    if (!pending.empty() && !parseTouchLine(pending, ++number, parsed, &error)) return false;
    sortByTime(parsed);
    out = std::move(parsed);
    return true;
}

// Injects the touches of a script; nothing is injected when a line is bad.
bool HeadlessBackend::loadTouchScript(const std::string& text, std::string* error) {
    std::vector<ScriptedTouch> parsed;
    if (!parseTouchScript(text, parsed, error)) return false;
    for (const auto& entry : parsed) touch(entry.time, entry.phase, entry.x, entry.y, entry.id);
    return true;
}

}  // namespace pf
