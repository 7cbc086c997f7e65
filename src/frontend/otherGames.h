#pragma once
// The more-games screen: a link to the maker's other game in Apple's App Store, and Back to the main
// menu. No menu control leads here; the start-scene flag does.

#include <string>

#include "frontend/textScreen.h"

namespace frontend {

class OtherGames : public TextScreen {
public:
    // The screen's two texts.
    explicit OtherGames(shell::Game& game);
    // Opens the other game's store page, or leaves for the main menu once; acts on "ended".
    bool onTouch(const pf::TouchEvent& event, const std::string& instance) override;
};

}  // namespace frontend
