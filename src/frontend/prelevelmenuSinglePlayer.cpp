/*
 * Turns a touch on one of four texts into a scene change. A single discipline or the way back
 * fades straight to a named scene, while a tournament is first created and stored on the game,
 * then asked for the scene to open.
 */
#include "frontend/prelevelmenuSinglePlayer.h"

#include <memory>

#include "frontend/tournament.h"
#include "shell/game.h"

namespace frontend {

namespace {

// The texts, their heights relative to the content centre and their instances.
const std::vector<TextButton> kButtons = {
    {"Single Discipline", -100, "single"},
    {"4 Kampf", -50, "four"},
    {"8 Kampf", 0, "eight"},
    {"Back", 100, "goHome"},
};

}  // namespace

PrelevelmenuSinglePlayer::PrelevelmenuSinglePlayer(shell::Game& game) : TextScreen(game, kButtons) {}

bool PrelevelmenuSinglePlayer::onTouch(const pf::TouchEvent& event, const std::string& instance) {
    // Only the end of a touch acts, and guard_, which holds what fadeOut returned, stops a second
    // press.
    if (event.phase != pf::TouchPhase::Ended || guard_) return true;
    if (instance == "single") {
        guard_ = game().sceneManager.fadeOut("levelmenuSinglePlayer", group_);
    } else if (instance == "four") {
        startTournament(4);
    } else if (instance == "eight") {
        startTournament(8);
    } else if (instance == "goHome") {
        guard_ = game().sceneManager.fadeOut("mainmenu", group_);
    }
    return true;
}

void PrelevelmenuSinglePlayer::startTournament(int size) {
    shell::Game& game = this->game();
    auto made = std::make_shared<Tournament>(size);
    // Stored before the fade starts; getNextDiscipline also advances the tournament, so its next
    // call gives the following event.
    game.tournament = made;
    guard_ = game.sceneManager.fadeOut(made->getNextDiscipline(), group_);
}

}  // namespace frontend
