#include "disciplines/speedometer.h"

#include "disciplines/raceStage.h"
#include "shell/game.h"

namespace disciplines {

// Back, bar and front at (x, y); the bar's mask scaled by the inverse of the bar's scale, hiding it.
void Speedometer::lay(const pf::GroupPtr& root, double x, double y) {
    x_ = x;
    y_ = y;
    bar_ = addSpeedometer(game_, root, x, y);
    if (!bar_) return;
    maskScale_ = 1 / bar_->xScale;
    maskSpeedBar(*bar_, maskScale_);
    show(0);
}

// The mask slides left by the shortfall of the value below the full scale over its travel and its extra
// travel, half the screen correction further.
void Speedometer::show(double value) {
    const double correction = game_.DEVICE_CORRECTION_X;
    const double travel = kBarTravel + settings_.extraTravel * correction;
    showOnBar(bar_, value / settings_.fullScale, travel, maskScale_, correction / 2);
}

// The locked bar where the speedometer stands, and `above` back on top.
void Speedometer::lock(const pf::GroupPtr& root, const pf::DisplayPtr& above) {
    place(game_, root, "speedometer_bar_locked", x_, y_);
    if (above) root->insert(above);
}

}  // namespace disciplines
