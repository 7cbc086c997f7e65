/*
 * Turns the command-line words into an Options value in one pass from left to right, then checks
 * the rules that join two flags once the last word is read. Each value is checked by its flag's
 * branch before it is stored, and a failure leaves through one lambda that sets the action and the
 * error line. The number helpers split the work: one parses strictly, the other two only choose
 * the wording of a refusal. Nothing here touches the disk or the settings, so paths, scene names
 * and setting keys are checked for form alone.
 */
#include "options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "platform/quote.h"

namespace app {

namespace {

constexpr int kMaxScreenSide = 16384;
// The type's own maximum, so std::from_chars already refuses anything larger; the constant serves
// mainly to print the range.
constexpr int kMaxFrames = std::numeric_limits<int>::max();
constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();

// Whether `text` is written as a whole decimal number: digits, perhaps after a minus sign.
bool looksWhole(const std::string& text) {
    // A lone "-" has size 1, which is not above sign = 1, so it fails just as empty text does;
    // "+5" fails on its plus sign.
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // The lambda takes unsigned char because std::isdigit is undefined for negative char values,
    // which non-ASCII bytes can be.
    return text.size() > sign && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(),
                                             [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A whole decimal number that is all of `text`, within [lo, hi].
template <class T>
bool parseWhole(const std::string& text, T lo, T hi, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // std::from_chars skips no spaces and stops at the first foreign character, so "12x" parses 12
    // but leaves ptr short of end. A value too big for T sets ec. `out` is written only on
    // success.
    if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return false;
    out = value;
    return true;
}

// Why a flag's value is no whole number from lo to hi (of `unit`, when one is given): the range when it is
// a whole number beyond it, else that it must be one.
template <class T>
std::string wholeError(const std::string& flag, const std::string& text, T lo, T hi, const std::string& unit = "") {
    const std::string ofUnit = unit.empty() ? "" : " " + unit;
    // Reached only after parseWhole refused the text, so a number here must be out of range:
    // "--seed -1" gets the range, while "--seed ten" is told to use a whole number.
    if (looksWhole(text)) {
        return flag + " takes " + std::to_string(lo) + " to " + std::to_string(hi) + ofUnit + ", not " + pf::quote(text);
    }
    return flag + " needs a whole number" + (unit.empty() ? "" : " of " + unit) + ", not " + pf::quote(text);
}

}  // namespace

// Reads the flags in order; the first wrong one ends parsing with its reason.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // Returns a copy of `parsed`, so options read before the failure stay in the result; callers
    // must look at the action first.
    auto fail = [&parsed](const std::string& why) {
        parsed.action = ParsedOptions::Action::Fail;
        parsed.error = why + " (see --help)";
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Help wins at once: later words are not read and the checks after the loop are skipped,
        // but a wrong flag before it has already failed.
        if (flag == "--help" || flag == "-h") {
            parsed.action = ParsedOptions::Action::Help;
            return parsed;
        }
        if (flag == "--headless") {
            o.headless = true;
            continue;
        }
        if (flag == "--realtime") {
            o.realtime = true;
            continue;
        }
        // A new flag with a value needs both a place in this list and its own branch below; with
        // only the first it would fall into the last else and be stored as the screenshot path.
        bool takesValue = flag == "--frames" || flag == "--documents" || flag == "--seed" || flag == "--screen" ||
                          flag == "--touches" || flag == "--screenshot" || flag == "--scene" || flag == "--role" ||
                          flag == "--set";
        if (!takesValue) return fail("unknown flag " + pf::quote(flag));
        if (i + 1 >= args.size()) return fail(flag + " needs a value");
        // Steps past the value so the loop does not read it as a flag. The next word is taken
        // whatever it looks like, so "--documents --headless" names a folder "--headless".
        const std::string& value = args[++i];
        if (flag == "--frames") {
            int frames = 0;
            if (!parseWhole(value, 0, kMaxFrames, frames)) {
                return fail(wholeError(flag, value, 0, kMaxFrames, "frames"));
            }
            o.frames = frames;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            // The braces give the lower bound the same type as the others, since T is deduced from
            // all of them and a plain 0 would not compile.
            if (!parseWhole(value, std::uint64_t{0}, kMaxSeed, seed)) {
                return fail(wholeError(flag, value, std::uint64_t{0}, kMaxSeed));
            }
            o.seed = seed;
        } else if (flag == "--screen") {
            // "960x640" splits at index 3. Without an x, substr takes the whole value as the width
            // and the height is left empty, which fails the next test; "960x640x2" fails too, as
            // its height is "640x2".
            const auto cross = value.find('x');
            const std::string width = value.substr(0, cross);
            const std::string height = cross == std::string::npos ? "" : value.substr(cross + 1);
            if (!looksWhole(width) || !looksWhole(height)) {
                return fail("--screen needs WxH in pixels such as 960x640, not " + pf::quote(value));
            }
            // Both sides are parsed before either is stored, so width and height are set together.
            // "0x480" passes the form test above and is refused here for its range.
            int w = 0;
            int h = 0;
            if (!parseWhole(width, 1, kMaxScreenSide, w) || !parseWhole(height, 1, kMaxScreenSide, h)) {
                return fail("--screen takes sides of 1 to " + std::to_string(kMaxScreenSide) + " pixels, not " +
                            pf::quote(value));
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (flag == "--scene") {
            if (value.empty()) return fail("--scene needs a scene name");
            o.scene = value;
        } else if (flag == "--role") {
            if (value != "host" && value != "join") return fail("--role needs host or join, not " + pf::quote(value));
            // Three states matter: left unset, no race role is handed to the scene at start-up.
            o.joins = value == "join";
        } else if (flag == "--set") {
            // Splits at the first equals sign, so "a=b=c" sets a to "b=c" and "a=" gives an empty
            // value; only an empty key is refused.
            const auto equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                return fail("--set needs KEY=VALUE, not " + pf::quote(value));
            }
            o.sets.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (value.empty()) {
            return fail(flag + " needs a path");
        } else if (flag == "--documents") {
            o.documents = value;
        } else if (flag == "--touches") {
            o.touches = value;
        } else {
            o.screenshot = value;
        }
    }
    // Checked after the loop because the two flags may come in either order.
    if (o.joins && !o.scene) return fail("--role goes with --scene (as in --scene hundredMetersMp --role join)");
    if (o.headless && !o.documents) {
        return fail("--headless needs --documents DIR, so that a run never touches the player's own saves");
    }
    return parsed;
}

// The flag list that --help prints.
std::string usage() {
    // The defaults quoted here are plain text; 300 frames and 960x640 repeat constants in
    // app/main.cpp and must be changed along with them.
    return "Usage: quorvella [flags]\n"
           "  --headless         run without a window (virtual clock, no sound); needs --documents\n"
           "  --frames N         stop after N frames (headless: 300; window: until closed)\n"
           "  --documents DIR    folder of the saved files (default: the user's data folder)\n"
           "  --seed N           seed of the random numbers (window: from the clock; headless: 1)\n"
           "  --screen WxH       screen size in pixels (window: its first size, 960x640; headless: 480x320)\n"
           "  --touches FILE     replay touches: lines \"time_ms phase x y [id]\", '#' starts a comment;\n"
           "                     phase: began, moved, ended or cancelled; x and y in content points, from\n"
           "                     0,0 at the top left to 480,320 at the bottom right of the game's area\n"
           "                     whatever the screen's size (a screen wider or taller than 3:2 shows more\n"
           "                     beside or above and below it: x below 0 or past 480, y likewise)\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --realtime         headless: pace the frames to the wall clock (30 a second)\n"
           "  --scene NAME       enter this scene after start-up instead of the intro\n"
           "  --role host|join   the two-player race's role, handed to the --scene\n"
           "  --set KEY=VALUE    override a setting of config/settings.json for this run (VALUE as JSON,\n"
           "                     else as a text), as --set mp.presenceListenPort=9000; repeatable\n"
           "  -h, --help         show this list\n";
}

}  // namespace app
