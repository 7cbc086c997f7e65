/*
 * Spends stamina on race frames whose shown speed is high, slides the bar's mask along with it,
 * and shortens the runner's stride once nothing is left.
 */
#include "disciplines/staminaSprint.h"

namespace disciplines {

// A long sprint with full stamina.
StaminaSprint::StaminaSprint(shell::Game& game, std::shared_ptr<Context> context, DisciplineValues values,
                             StaminaValues stamina)
    : SprintScene(game, std::move(context), std::move(values)), values_(stamina), stamina_(stamina.start) {}

void StaminaSprint::addInterface() {
    place(root(), "stamina_back", values_.barX, values_.barY);
    staminaBar_ = place(root(), "stamina_bar", values_.barX, values_.barY);
    if (staminaBar_) {
        staminaBar_->mask = pf::Mask{"stamina_mask.png", 0, 0, maskScale(), maskScale()};
        // With the default values stamina lasts 100 / 0.25 = 400 draining frames, so each one
        // moves the mask by a 400th of the bar's width.
        barStep_ = staminaBar_->width() * values_.step / values_.start;
    }
    staminaFront_ = place(root(), "stamina_front", values_.barX, values_.barY);
}

void StaminaSprint::afterSpeedometer(double pixels, double shown) {
    if (shown > values_.drainingSpeed && stamina_ > 0) {
        stamina_ -= values_.step;
        if (staminaBar_ && staminaBar_->mask) staminaBar_->mask->x -= barStep_;
    }
    // Nothing here refills stamina, so once it is empty the cut applies on each later call.
    if (stamina_ <= 0) runnerSprite().speed = values_.exhaustedFactor * pixels;
}

}  // namespace disciplines
