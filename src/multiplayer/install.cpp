/*
 * Adds two scene factories to the game's scene table by name; each makes a new scene object
 * whenever it is called.
 */
#include "multiplayer/install.h"

#include "disciplines/context.h"
#include "multiplayer/hundredMetersMp.h"
#include "multiplayer/levelmenuMultiplayer.h"
#include "multiplayer/raceLink.h"
#include "shell/game.h"

namespace multiplayer {

void install(shell::Game& game, const std::shared_ptr<disciplines::Context>& context) {
    auto& scenes = game.modules.scenes;
    TransportFactory transports = programTransports();
    scenes.add("levelmenuMultiplayer", [](shell::Game& g) { return std::make_shared<LevelmenuMultiplayer>(g); });
    // Captures by value, since the factory outlives this call; LevelmenuMultiplayer::onTouch fades
    // to this exact name.
    scenes.add("hundredMetersMp", [context, transports](shell::Game& g) {
        return std::make_shared<HundredMetersMp>(g, context, transports);
    });
}

}  // namespace multiplayer
