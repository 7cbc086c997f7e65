#pragma once
// The speedometer of a single-player race scene as a part its scene holds: back, bar and front, the bar
// masked so that it shows a value against the full scale; at a lock point the locked bar is laid over it.

#include "platform/display.h"

namespace shell {
class Game;
}

namespace disciplines {

// What the bar shows and how far its mask travels.
struct SpeedometerSettings {
    double fullScale = 1;  // the value that fills the bar (the top speed, or 1 for a mean grade)
    double extraTravel = 0;  // how far further the mask travels, in screen corrections (the crawl's: one)
    bool locks = false;      // it locks at a lock point: its locked bar is made as it is laid
};

class Speedometer {
public:
    static constexpr double kBarTravel = 212;

    Speedometer(shell::Game& game, SpeedometerSettings settings) : game_(game), settings_(settings) {}

    // Lays back, bar and front at (x, y) on top of root, the bar masked at its scale and empty; makes the
    // locked bar, not yet shown, when the speedometer locks.
    void lay(const pf::GroupPtr& root, double x, double y);
    // The bar shows a value against the full scale.
    void show(double value);
    // The locked bar over the whole speedometer on top of root, with `above` put back on top of it.
    void lock(const pf::GroupPtr& root, const pf::DisplayPtr& above);

    const pf::SpritePtr& bar() const { return bar_; }
    // The mask scale of the interface bars: 2 with the half-scale high-resolution sheets, else 1.
    double maskScale() const { return maskScale_; }

private:
    shell::Game& game_;
    SpeedometerSettings settings_;
    pf::SpritePtr bar_;
    pf::SpritePtr locked_;
    double maskScale_ = 1;
    double x_ = 0;
    double y_ = 0;
};

}  // namespace disciplines
