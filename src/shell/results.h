#pragma once
// What a finished discipline hands to the results screen.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display.h"

namespace shell {

class DisciplineScene;

// One race time in ms, from the green light's animation beginning to the finish frame (disciplines 1-4, 8).
struct RaceTimeList {
    double time = 0;
};

// Long jump and javelin: one distance in cm per attempt, 0 for a foul, at most three.
struct AttemptList {
    std::vector<double> attempts;
};

// One high-jump attempt: the cleared height in cm, 0 for a failure, or the "finish" mark that stands
// in place of the third failure in a row.
struct HighJumpOutcome {
    double height = 0;
    bool finish = false;
};

// The best cleared height (0 for none), the bar of the latest attempt, and one outcome per attempt.
struct HighJumpRecord {
    double best = 0;
    double bar = 0;
    std::vector<HighJumpOutcome> outcomes;
};

using ResultList = std::variant<RaceTimeList, AttemptList, HighJumpRecord>;

// Everything the results screen is given when it is laid over a finished scene.
struct LevelEndRequest {
    std::weak_ptr<DisciplineScene> scene;
    pf::GroupPtr sceneGroup;
    std::string mode;                  // "single" or "multi"
    ResultList results;
    int discipline = 1;                // Discipline number 1 to 8
    std::optional<std::string> theme;  // long jump, javelin, high jump
};

}  // namespace shell
