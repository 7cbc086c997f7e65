#pragma once
// Plugs the discipline scenes into the game.

namespace shell {
class Game;
}

namespace disciplines {

void install(shell::Game& game);

}  // namespace disciplines
