#pragma once
// The 100 m sprint (`hundredMeters`, Discipline number 1).

#include <memory>

#include "disciplines/context.h"
#include "shell/scene.h"

namespace disciplines {

// A fresh 100 m scene; making it configures the shared speed model.
std::shared_ptr<shell::Scene> makeHundredMeters(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
