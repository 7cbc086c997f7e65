/*
 * Turns a time into the fixed five-character text of clockText() and shows it on digit sprites
 * laid out once in the constructor. Later calls of show() only change figures, so the text must
 * keep the layout the digits were built for.
 */
#include "disciplines/raceClock.h"

#include <utility>

#include "disciplines/raceStage.h"
#include "disciplines/scoreText.h"
#include "shell/game.h"

namespace disciplines {

namespace {

constexpr double kBackdropWidth = 118;
constexpr double kBackdropHeight = 45;

}  // namespace

// 9870 ms becomes 9.87 s and then "09.87", whose index 2 is the point.
std::string clockText(double ms) { return scoreText(ms / 1000, 5); }

RaceClock::RaceClock(shell::Game& game, ClockPlaces places, std::string backdrop)
    : game_(game), backdrop_(std::move(backdrop)) {
    // The digits left to right, then the point, as texts of clockText's layout ("09.87") place them.
    digits_.build(game, clockText(0),
                  {{0, places.digitX[0]}, {1, places.digitX[1]}, {3, places.digitX[2]}, {4, places.digitX[3]},
                   {2, places.pointX}},
                  places.y);
    digits_.group()->isVisible = false;
}

pf::DisplayPtr RaceClock::layBackdrop(const pf::GroupPtr& root, double x, double y) {
    // place() bears a null root, addImage() does not.
    if (backdrop_.empty()) return place(game_, root, "timedisplay_shadow", x, y);
    return addImage(game_, root, backdrop_, kBackdropWidth, kBackdropHeight, x, y);
}

void RaceClock::show(double ms) {
    digits_.group()->isVisible = true;
    digits_.show(clockText(ms));
}

}  // namespace disciplines
