#pragma once
// Touch scripts: lines "time_ms phase x y [id]" in content points, replayed at those times by either backend.

#include <cstdint>
#include <filesystem>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pf {

class Platform;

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

// The touch event a script line stands for, its time stamp the line's time.
TouchEvent scriptedTouchEvent(const ScriptedTouch& line);

// Touches waiting for their time stamps, as a backend replays them: in time order, touches of one time in the
// order they were added. Handing out the due touches moves none of the others, so touches far in the future
// cost a frame nothing.
class TouchTimeline {
public:
    // Adds a touch due at its time stamp, after those of the same time.
    void add(const TouchEvent& touch);
    // Adds touches of a script, each after those of its time (lines of one time in their order).
    void add(const std::vector<ScriptedTouch>& script);
    // Queues on the platform every touch due by the frame time, in order, and drops them.
    void deliverDue(double frameTime, Platform& platform);
    // How many touches wait.
    std::size_t size() const { return touches_.size() - next_; }

private:
    // Drops the delivered touches in front once they are the larger part, so that each is moved at most once
    // on average.
    void dropDelivered();

    std::vector<TouchEvent> touches_;  // from next_ on: waiting, by time stamp, then by order of adding
    std::size_t next_ = 0;
};

}  // namespace pf
