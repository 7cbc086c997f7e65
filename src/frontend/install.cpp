/*
 * Connects the front end to the game by filling in its module table: scene factories by name,
 * makers for two shared parts, and the results screen's hooks. Each factory builds a new scene
 * when called, while one results screen, made here, serves every request.
 */
#include "frontend/install.h"

#include <memory>

#include "frontend/achievements.h"
#include "frontend/intro.h"
#include "frontend/levelEndScreen.h"
#include "frontend/levelmenuSinglePlayer.h"
#include "frontend/mainmenu.h"
#include "frontend/otherGames.h"
#include "frontend/prelevelmenuSinglePlayer.h"
#include "frontend/resultGenerator.h"
#include "shell/game.h"

namespace frontend {

// Registers the front end's scenes and hooks with the game.
void install(shell::Game& game) {
    game.modules.scenes.add("intro", [](shell::Game& g) { return std::make_shared<Intro>(g); });
    game.modules.scenes.add("mainmenu", [](shell::Game& g) { return std::make_shared<MainMenu>(g); });
    game.modules.scenes.add("levelmenuSinglePlayer",
                            [](shell::Game& g) { return std::make_shared<LevelmenuSinglePlayer>(g); });
    game.modules.scenes.add("prelevelmenuSinglePlayer",
                            [](shell::Game& g) { return std::make_shared<PrelevelmenuSinglePlayer>(g); });
    game.modules.scenes.add("otherGames", [](shell::Game& g) { return std::make_shared<OtherGames>(g); });
    // The maker stores its product in the game itself, where resultGenerator() looks it up.
    game.modules.makeResultGenerator = [](shell::Game& g) {
        g.RESULT_GENERATOR = std::make_shared<ResultGenerator>(g);
    };
    game.modules.makeAchievements = [](shell::Game& g) {
        g.ACHIEVEMENTS = std::make_shared<GameServicesClient>(g);
    };
    // Both hooks share ownership, which keeps the screen alive as long as either is installed. It
    // has to be held by a shared_ptr because create calls weak_from_this for its button handlers.
    auto levelEndScreen = std::make_shared<LevelEndScreen>(game);
    game.modules.levelEndScreen = [levelEndScreen](const shell::LevelEndRequest& request) {
        return levelEndScreen->create(request);
    };
    game.modules.holdLevelEndPictures = [levelEndScreen] { levelEndScreen->holdPictures(); };
}

}  // namespace frontend
