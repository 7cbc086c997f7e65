#pragma once
// The sprint scene with stamina, for the long sprints: stamina drains while the runner is fast and, once
// empty, shortens every frame's stride. A discipline gives its sprint table and its stamina table.

#include <memory>

#include "disciplines/sprintScene.h"

namespace disciplines {

// The stamina of one long sprint and where its bar stands.
struct StaminaValues {
    double start = 100;
    double step = 0.25;          // per draining frame
    double drainingSpeed = 9.5;  // m/s shown, strictly above
    double exhaustedFactor = 0.9;
    double barX = 280;
    double barY = 57;
};

class StaminaSprint : public SprintScene {
public:
    StaminaSprint(shell::Game& game, std::shared_ptr<Context> context, DisciplineValues values,
                  StaminaValues stamina);

    double stamina() const { return stamina_; }
    const pf::SpritePtr& staminaBar() const { return staminaBar_; }

protected:
    // The stamina bar between the race clock and the red light.
    void addInterface() override;
    // Drains stamina above the draining speed; an empty runner covers less ground.
    void afterSpeedometer(double pixels, double shown) override;

private:
    StaminaValues values_;
    double stamina_;
    double barStep_ = 0;
    pf::SpritePtr staminaBar_;
    pf::SpritePtr staminaFront_;
};

}  // namespace disciplines
