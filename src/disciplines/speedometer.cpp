/*
 * Shows a value by sliding a mask over the bar; lay comes first, as it sets the bar, mask scale
 * and position the other methods use.
 */
#include "disciplines/speedometer.h"

#include "disciplines/raceStage.h"
#include "shell/game.h"

namespace disciplines {

namespace {

constexpr const char* kLockedBar = "speedometer_bar_locked";

}  // namespace

void Speedometer::lay(const pf::GroupPtr& root, double x, double y) {
    x_ = x;
    y_ = y;
    bar_ = addSpeedometer(game_, root, x, y);
    if (settings_.locks) locked_ = place(game_, nullptr, kLockedBar, x, y);
    if (!bar_) return;
    // Offsets the sprite's own scale: 0.5 gives 2.
    maskScale_ = 1 / bar_->xScale;
    maskSpeedBar(*bar_, maskScale_);
    show(0);
}

void Speedometer::show(double value) {
    const double correction = game_.DEVICE_CORRECTION_X;
    const double travel = kBarTravel + settings_.extraTravel * correction;
    showOnBar(bar_, value / settings_.fullScale, travel, maskScale_, correction / 2);
}

void Speedometer::lock(const pf::GroupPtr& root, const pf::DisplayPtr& above) {
    // Makes the locked bar late when the settings did not ask for it; above is inserted last to
    // end on top.
    if (!locked_) locked_ = place(game_, nullptr, kLockedBar, x_, y_);
    if (locked_) root->insert(locked_);
    if (above) root->insert(above);
}

}  // namespace disciplines
