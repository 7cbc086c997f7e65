/*
 * Hands out a tournament's scene names in order and sums its points.
 */
#include "frontend/tournament.h"

namespace frontend {

namespace {

// The events of each size, in order.
const std::vector<std::string> kFourEvents = {"hundredMeters", "hurdles"};
const std::vector<std::string> kEightEvents = {"hundredMeters", "hurdles", "javelin"};
constexpr const char* kEnd = "end";

}  // namespace

Tournament::Tournament(int size) {
    // Any size other than 4 or 8 leaves the list empty, so the first request already gives "end".
    if (size == 4) disciplines = kFourEvents;
    if (size == 8) disciplines = kEightEvents;
}

std::string Tournament::getNextDiscipline() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(disciplines.size())) return kEnd;
    // The index moves on after the read; once past the list, every call gives "end".
    return disciplines[static_cast<std::size_t>(currentIndex++)];
}

void Tournament::addScore(double points) { score += points; }

double Tournament::getScore() const { return score; }

}  // namespace frontend
