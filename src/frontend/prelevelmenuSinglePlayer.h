#pragma once
// The tournament selector: a single discipline, a four- or eight-event tournament, or Back to the main
// menu. No menu control leads here; the start-scene flag does.

#include <string>

#include "frontend/textScreen.h"

namespace frontend {

class PrelevelmenuSinglePlayer : public TextScreen {
public:
    // The selector's four texts.
    explicit PrelevelmenuSinglePlayer(shell::Game& game);
    // Acts by the text's instance on "ended"; the screen acts once.
    bool onTouch(const pf::TouchEvent& event, const std::string& instance) override;

private:
    // Makes a tournament of the size, keeps it as the game's tournament and starts its first event.
    void startTournament(int size);
};

}  // namespace frontend
