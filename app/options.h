#pragma once
// The game binary's flags: what a run is asked to do, parsed from the command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Exit code of a run whose flags are wrong.
constexpr int kExitBadFlags = 2;

struct Options {
    bool headless = false;
    std::optional<int> frames;                       // stop after this many frames
    std::optional<std::filesystem::path> documents;  // the saved files' folder
    std::optional<std::uint64_t> seed;
    std::optional<int> screenWidth;                  // screen pixels (--screen WxH)
    std::optional<int> screenHeight;
    std::optional<std::filesystem::path> touches;    // touch script to replay
    std::optional<std::filesystem::path> screenshot; // PNG of the last frame
    bool realtime = false;                           // headless frames paced to the wall clock
    std::optional<std::string> scene;                // the scene entered after start-up (default: intro)
    std::optional<bool> joins;                       // --role: join (true) or host (false)
    std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
};

struct ParsedOptions {
    enum class Action { Run, Help, Fail };
    Action action = Action::Run;
    Options options;
    std::string error;  // one line, when the flags are wrong
};

// Parses the arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);
// The text --help prints: every flag with what it does.
std::string usage();

}  // namespace app
