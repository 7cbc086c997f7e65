#pragma once
// Touch scripts: lines "time_ms phase x y [id]" in content points, replayed at those times by either backend.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pf {

// One line of a touch script: a touch in content points and the time it is due.
struct ScriptedTouch {
    double time = 0;
    TouchPhase phase = TouchPhase::Began;
    double x = 0;
    double y = 0;
    int id = 0;
};

// Parses a touch script: lines "time_ms phase x y [id]"; '#' starts a comment. The touches come out in time
// order, lines of one time in file order. False (and, when asked, why) on a bad line, leaving `out` as it was.
bool parseTouchScript(const std::string& text, std::vector<ScriptedTouch>& out, std::string* error = nullptr);

// A touch script file larger than this is refused.
constexpr std::uintmax_t kMaxTouchScriptBytes = 8 << 20;

// Reads a touch script file as parseTouchScript reads its text: a regular file of at most
// kMaxTouchScriptBytes, line by line. False with a one-line reason when it cannot be read or a line is bad,
// leaving `out` as it was.
bool readTouchScript(const std::filesystem::path& file, std::vector<ScriptedTouch>& out, std::string& error);

}  // namespace pf
