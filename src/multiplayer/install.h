#pragma once
// Plugs the multiplayer menu and the two-player race into the game.

#include <memory>

#include "multiplayer/raceLink.h"

namespace shell {
class Game;
}

namespace disciplines {
struct Context;
}

namespace multiplayer {

// Registers the multiplayer menu and the two-player race, which runs on the given speed model and reaches
// the other device through the transports the factory makes.
void install(shell::Game& game, const std::shared_ptr<disciplines::Context>& context, TransportFactory transports);

}  // namespace multiplayer
