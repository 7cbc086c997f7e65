#pragma once
// The 200 m sprint (`twohundredMeters`, Discipline number 2).

#include <memory>

#include "disciplines/context.h"
#include "shell/scene.h"

namespace disciplines {

// A fresh 200 m scene; making it configures the shared speed model.
std::shared_ptr<shell::Scene> makeTwohundredMeters(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
