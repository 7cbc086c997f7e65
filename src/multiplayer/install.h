#pragma once
// Plugs the multiplayer menu and the two-player race into the game.

#include <memory>

namespace shell {
class Game;
}

namespace disciplines {
struct Context;
}

namespace multiplayer {

// Registers the multiplayer menu and the two-player race, which runs on the given speed model and reaches
// the other device through the program's transports.
void install(shell::Game& game, const std::shared_ptr<disciplines::Context>& context);

}  // namespace multiplayer
