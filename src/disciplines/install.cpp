#include "disciplines/install.h"

#include "shell/game.h"

namespace disciplines {

// Registers the discipline scenes by their Scene names.
void install(shell::Game& /*game*/) {}

}  // namespace disciplines
