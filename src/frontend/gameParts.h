#pragma once
// The frontend's parts of a game's context, as the frontend made them.

#include "frontend/achievements.h"
#include "frontend/resultGenerator.h"
#include "frontend/tournament.h"
#include "shell/game.h"

namespace frontend {

// The game's result generator; null before start-up made it.
ResultGenerator* resultGenerator(const shell::Game& game);
// The game's game-services client (ACHIEVEMENTS); null before start-up made it.
GameServicesClient* achievements(const shell::Game& game);
// The current tournament; null when none is being played.
Tournament* tournament(const shell::Game& game);

}  // namespace frontend
