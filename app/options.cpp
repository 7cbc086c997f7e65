#include "options.h"

#include <charconv>
#include <limits>

namespace app {

namespace {

constexpr int kMaxScreenSide = 16384;

// A whole decimal number that is all of `text`, within [lo, hi].
template <class T>
bool parseWhole(const std::string& text, T lo, T hi, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return false;
    out = value;
    return true;
}

// "WxH" with both sides whole and positive.
bool parseScreen(const std::string& text, int& width, int& height) {
    auto cross = text.find('x');
    if (cross == std::string::npos) return false;
    return parseWhole(text.substr(0, cross), 1, kMaxScreenSide, width) &&
           parseWhole(text.substr(cross + 1), 1, kMaxScreenSide, height);
}

}  // namespace

// Reads the flags in order; the first wrong one ends parsing with its reason.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&parsed](const std::string& why) {
        parsed.action = ParsedOptions::Action::Fail;
        parsed.error = why + " (see --help)";
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help") {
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
        bool takesValue = flag == "--frames" || flag == "--documents" || flag == "--seed" || flag == "--screen" ||
                          flag == "--touches" || flag == "--screenshot" || flag == "--scene" || flag == "--role" ||
                          flag == "--set";
        if (!takesValue) return fail("unknown flag \"" + flag + "\"");
        if (i + 1 >= args.size()) return fail(flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--frames") {
            int frames = 0;
            if (!parseWhole(value, 0, std::numeric_limits<int>::max(), frames)) {
                return fail("--frames needs a whole number of frames, not \"" + value + "\"");
            }
            o.frames = frames;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!parseWhole(value, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), seed)) {
                return fail("--seed needs a whole number, not \"" + value + "\"");
            }
            o.seed = seed;
        } else if (flag == "--screen") {
            int width = 0;
            int height = 0;
            if (!parseScreen(value, width, height)) {
                return fail("--screen needs WxH in pixels such as 960x640, not \"" + value + "\"");
            }
            o.screenWidth = width;
            o.screenHeight = height;
        } else if (flag == "--scene") {
            if (value.empty()) return fail("--scene needs a scene name");
            o.scene = value;
        } else if (flag == "--role") {
            if (value != "host" && value != "join") return fail("--role needs host or join, not \"" + value + "\"");
            o.joins = value == "join";
        } else if (flag == "--set") {
            const auto equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                return fail("--set needs KEY=VALUE, not \"" + value + "\"");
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
    if (o.joins && !o.scene) return fail("--role goes with --scene (as in --scene hundredMetersMp --role join)");
    return parsed;
}

// The flag list that --help prints.
std::string usage() {
    return "Usage: quorvella [flags]\n"
           "  --headless         run without a window (virtual clock, no sound)\n"
           "  --frames N         stop after N frames (headless: 300; window: until closed)\n"
           "  --documents DIR    folder of the saved files (default: the user's data folder)\n"
           "  --seed N           seed of the random numbers (window: from the clock; headless: 1)\n"
           "  --screen WxH       screen size in pixels (window: its first size, 960x640; headless: 480x320)\n"
           "  --touches FILE     replay touches: lines \"time_ms phase x y [id]\" in content points\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --realtime         headless: pace the frames to the wall clock (30 a second)\n"
           "  --scene NAME       enter this scene after start-up instead of the intro\n"
           "  --role host|join   the two-player race's role, handed to the --scene\n"
           "  --set KEY=VALUE    override a setting of config/settings.json for this run (VALUE as JSON,\n"
           "                     else as a text), as --set mp.presenceListenPort=9000; repeatable\n"
           "  --help             show this list\n";
}

}  // namespace app
