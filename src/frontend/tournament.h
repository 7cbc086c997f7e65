#pragma once
// A tournament: a fixed row of disciplines handed out one after another, and a running score.

#include <string>
#include <vector>

#include "shell/gamePart.h"

namespace frontend {

class Tournament : public shell::GamePart {
public:
    // A tournament of size 4 or 8; any other size has no events.
    explicit Tournament(int size);

    // The Scene name of the next event, or "end" once every event has been handed out.
    std::string getNextDiscipline();
    // Adds points to the running score.
    void addScore(double points);
    // The running score.
    double getScore() const;

    std::vector<std::string> disciplines;
    int currentIndex = 0;
    double score = 0;
};

}  // namespace frontend
