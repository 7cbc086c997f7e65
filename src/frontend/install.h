#pragma once
// Plugs the front end into the game: its scenes, the result generator, the game-services client and the
// results screen.

namespace shell {
class Game;
}

namespace frontend {

void install(shell::Game& game);

}  // namespace frontend
