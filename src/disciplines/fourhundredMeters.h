#pragma once
// The 400 m (`fourhundredMeters`, Discipline number 3): the sprint frame with stamina, which drains while
// the runner is fast and, once empty, shortens every frame's stride.

#include <memory>

#include "disciplines/sprintScene.h"

namespace disciplines {

class FourhundredMeters : public SprintScene {
public:
    FourhundredMeters(shell::Game& game, std::shared_ptr<Context> context);

    double stamina() const { return stamina_; }
    const pf::SpritePtr& staminaBar() const { return staminaBar_; }

protected:
    // The stamina bar between the race clock and the red light.
    void addInterface() override;
    // Drains stamina above the draining speed; an empty runner covers less ground.
    void afterSpeedometer(double pixels, double shown) override;

private:
    double stamina_;
    double barStep_ = 0;
    pf::SpritePtr staminaBar_;
    pf::SpritePtr staminaFront;
};

// A fresh 400 m scene; making it configures the shared speed model.
std::shared_ptr<shell::Scene> makeFourhundredMeters(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
