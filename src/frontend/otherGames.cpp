#include "frontend/otherGames.h"

#include "frontend/outsideLink.h"
#include "shell/game.h"

namespace frontend {

namespace {

// The texts, their heights relative to the content centre and their instances.
const std::vector<TextButton> kButtons = {
    {"Plimset", -50, "plimset"},
    {"Back", 100, "back"},
};

// Where the other game's store page is: the store's country and the game's name there.
constexpr const char* kStoreCountry = "ch";
constexpr const char* kOtherGame = "plimset";

}  // namespace

OtherGames::OtherGames(shell::Game& game) : TextScreen(game, kButtons) {}

bool OtherGames::onTouch(const pf::TouchEvent& event, const std::string& instance) {
    if (event.phase != pf::TouchPhase::Ended) return true;
    shell::Game& game = this->game();
    if (instance == "plimset") {
        if (const auto page = appStorePage(game.settings, kStoreCountry, kOtherGame)) {
            game.platform.device().openURL(*page);
        } else {
            game.platform.log().line("otherGames: no store page configured for " + std::string(kOtherGame));
        }
    } else if (instance == "back" && !guard_) {
        guard_ = game.sceneManager.fadeOut("mainmenu", group_);
    }
    return true;
}

}  // namespace frontend
