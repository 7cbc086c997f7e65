#pragma once
// The race clock: the seconds with two decimals as four digit sprites and the point, made once, whose
// digits change their figures as the time goes on, so that a race frame makes and drops no sprites; and
// the backdrop it stands on.

#include <array>
#include <string>
#include <vector>

#include "disciplines/raceStage.h"
#include "platform/display.h"

namespace shell {
class Game;
}

namespace disciplines {

// Where the race clock's sprites stand on one line: the four digits (two before the point, two after),
// left to right, and the point.
struct ClockPlaces {
    std::array<double, 4> digitX;
    double pointX;
    double y;
};

// The text the race clock shows for a time in ms ("09.87"): five characters, a negative time as 0.
std::string clockText(double ms);

class RaceClock {
public:
    // A clock at its places on a backdrop: the registry's "timedisplay_shadow", or an image of the
    // discipline's own (empty: the shadow). Its sprites are made now, with the scene, and hidden until the
    // first time shown.
    RaceClock(shell::Game& game, ClockPlaces places, std::string backdrop = {});

    // The group the clock's sprites stand in.
    const pf::GroupPtr& group() const { return digits_.group(); }
    // Shows a time in ms.
    void show(double ms);
    // Lays the backdrop at (x, y) on top of root; the backdrop, when there is one.
    pf::DisplayPtr layBackdrop(const pf::GroupPtr& root, double x, double y);

private:
    shell::Game& game_;
    std::string backdrop_;
    DigitRow digits_;
};

}  // namespace disciplines
