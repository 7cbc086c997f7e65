#pragma once
// The game services' built-in screens as the local services show them: a list laid over everything,
// closed by a touch.

#include <string>

#include "platform/display.h"
#include "platform/lifetime.h"

namespace shell {
class Game;
}

namespace frontend {

// Lets the platform's game services show their screens through showServicesScreen while owner lasts.
void installServicesScreen(shell::Game& game, const pf::Lifetime& owner);

// Lays the list of "achievements" (unlocked per discipline) or "leaderboards" (best submitted score per
// discipline) on top of the stage and returns it.
pf::GroupPtr showServicesScreen(shell::Game& game, const std::string& which);

}  // namespace frontend
