/*
 * Turns touch scripts, given as text or as a file, into touches and plays them out in time order.
 * Both readers parse line by line through the same helper and hand over a sorted list only when
 * the whole script is good. The timeline merges such lists with single touches into one sorted
 * vector, where an index splits what was delivered from what still waits. Each delivery queues the
 * due touches on the platform and then trims the delivered front.
 */
#include "platform/touchScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/platform.h"
#include "platform/quote.h"

namespace pf {

namespace {

// The phases a touch script may name.
constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled};

// Reads a whole token as a finite number.
bool parseNumber(const std::string& token, double& out) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(first, last, out);
    // Trailing characters fail the whole token, as in "1.5x"; from_chars also accepts "inf" and
    // "nan", which the finite test turns away.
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

// Parses one line of a touch script (without its line break) onto the touches; false, and why, when bad.
bool parseTouchLine(std::string_view line, int number, std::vector<ScriptedTouch>& touches, std::string* error) {
    // Lines are split at '\n' alone, so a file with CRLF breaks leaves a '\r' here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fail = [&](const std::string& why) {
        if (error) *error = "touch script line " + std::to_string(number) + ": " + why + " (" + quote(line) + ")";
        return false;
    };
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream fields{std::string(line.substr(0, line.find('#')))};
    std::vector<std::string> tokens;
    // Reading stops at a sixth token, which is enough to tell that a line has too many.
    for (std::string token; tokens.size() <= 5 && fields >> token;) tokens.push_back(token);
    // Blank and comment-only lines are good and add no touch, but the callers still count them, so
    // line numbers in messages match the file.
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
    // The sort must be stable: a began and an ended with the same time would otherwise be free to
    // swap.
    std::stable_sort(touches.begin(), touches.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.time < b.time; });
}

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;
// Delivered touches in front of the timeline that are always worth dropping.
constexpr std::size_t kDropDeliveredAtLeast = 1024;

// Orders touches by time stamp alone, so that touches of one time keep their order.
bool earlier(const TouchEvent& a, const TouchEvent& b) { return a.time < b.time; }

// A file descriptor closed when it goes.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        // A copy of this struct would close the same descriptor twice, so keep one owner for each.
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// Parses into a local list, so a bad line leaves `out` as it was. A last line without a break
// counts like the others, a final break starts no extra line, and empty text gives an empty
// script.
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

// Reads in chunks and parses each line as soon as it is complete, holding only the unfinished tail
// between reads. As with the text version, `out` changes only on success.
bool readTouchScript(const std::filesystem::path& file, std::vector<ScriptedTouch>& out, std::string& error) {
    const auto cannot = [&](const std::string& why) {
        error = "cannot read the touch script " + quote(file.string()) + ": " + why;
        return false;
    };
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the
    // regular file test below then refuses.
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
        // The size is checked again while reading, since the file may grow after fstat.
        if (total > kMaxTouchScriptBytes) return cannot(tooLarge);
        // What was left over holds no line break, so the search starts at the new bytes. With "0
        // beg" pending and "an 5 5\n" read, it starts at 5, finds the break at 11 and parses "0
        // began 5 5" from 0.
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
    // The last line may end without a break and is then still pending here.
    if (!pending.empty() && !parseTouchLine(pending, ++number, parsed, &error)) return false;
    sortByTime(parsed);
    out = std::move(parsed);
    return true;
}

TouchEvent scriptedTouchEvent(const ScriptedTouch& line) {
    TouchEvent touch;
    touch.phase = line.phase;
    touch.x = touch.xStart = line.x;
    touch.y = touch.yStart = line.y;
    touch.time = line.time;
    touch.id = line.id;
    return touch;
}

// Appends when the touch is no earlier than the last one. Otherwise it goes after waiting touches
// of the same time: 20 added to 10, 20, 30 lands just before 30. The search starts at next_, so a
// late touch is never placed among the delivered ones, where it would be skipped.
void TouchTimeline::add(const TouchEvent& touch) {
    if (size() == 0 || !(touch.time < touches_.back().time)) {
        touches_.push_back(touch);
        return;
    }
    const auto at = std::upper_bound(touches_.begin() + static_cast<std::ptrdiff_t>(next_), touches_.end(), touch, earlier);
    touches_.insert(at, touch);
}

void TouchTimeline::add(const std::vector<ScriptedTouch>& script) {
    std::vector<TouchEvent> added;
    added.reserve(script.size());
    for (const auto& line : script) added.push_back(scriptedTouchEvent(line));
    // std::merge needs both ranges sorted, and the caller's script need not be.
    std::stable_sort(added.begin(), added.end(), earlier);
    std::vector<TouchEvent> merged;
    merged.reserve(size() + added.size());
    // On equal times merge takes from the first range, so touches already waiting stay ahead of
    // the script's. Delivered ones are left out, which is why next_ returns to 0.
    std::merge(touches_.begin() + static_cast<std::ptrdiff_t>(next_), touches_.end(), added.begin(), added.end(),
               std::back_inserter(merged), earlier);
    touches_.swap(merged);
    next_ = 0;
}

// The slack lets a touch at 50 go out in a frame computed as 49.9999999. Trimming waits until the
// loop is over because it shifts the indexes.
void TouchTimeline::deliverDue(double frameTime, Platform& platform) {
    for (; next_ < touches_.size() && touches_[next_].time <= frameTime + kTimeEpsilon; ++next_) {
        platform.queueTouch(touches_[next_]);
    }
    dropDelivered();
}

// Erasing moves the waiting touches forward, so it is put off until at least half the vector is
// delivered; no more are moved than dropped. With 3000 touches, 1024 delivered is too few (2048 <
// 3000), while 1500 is enough.
void TouchTimeline::dropDelivered() {
    if (next_ == touches_.size()) {
        touches_.clear();
        next_ = 0;
    } else if (next_ >= kDropDeliveredAtLeast && next_ * 2 >= touches_.size()) {
        touches_.erase(touches_.begin(), touches_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
}

}  // namespace pf
