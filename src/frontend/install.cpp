#include "frontend/install.h"

#include "shell/game.h"

namespace frontend {

// Registers the front end's scenes and hooks with the game.
void install(shell::Game& /*game*/) {}

}  // namespace frontend
