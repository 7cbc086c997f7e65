/*
 * Fetches the game's shared parts as their frontend types; the checked cast gives null for an
 * empty pointer or another type.
 */
#include "frontend/gameParts.h"

namespace frontend {

ResultGenerator* resultGenerator(const shell::Game& game) {
    return dynamic_cast<ResultGenerator*>(game.RESULT_GENERATOR.get());
}

GameServicesClient* achievements(const shell::Game& game) {
    return dynamic_cast<GameServicesClient*>(game.ACHIEVEMENTS.get());
}

Tournament* tournament(const shell::Game& game) { return dynamic_cast<Tournament*>(game.tournament.get()); }

}  // namespace frontend
