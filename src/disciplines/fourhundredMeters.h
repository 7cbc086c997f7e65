#pragma once
// The 400 m (`fourhundredMeters`, Discipline number 3): the sprint with stamina, which drains while the
// runner is fast and, once empty, shortens every frame's stride.

#include <memory>

#include "disciplines/staminaSprint.h"

namespace disciplines {

// The stamina sprint on the 400 m's tables.
class FourhundredMeters : public StaminaSprint {
public:
    FourhundredMeters(shell::Game& game, std::shared_ptr<Context> context);
};

// A fresh 400 m scene; making it configures the shared speed model.
std::shared_ptr<shell::Scene> makeFourhundredMeters(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
