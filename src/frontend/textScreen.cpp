/*
 * Builds a screen from a list of text buttons and sends their touches to the derived class. The
 * constructor only keeps the list; create makes a new group from it, and a derived onTouch uses
 * group_ and guard_ to leave the screen.
 */
#include "frontend/textScreen.h"

#include "shell/game.h"

namespace frontend {

namespace {

const pf::Color kBackground{255, 255, 255, 1.0};
const pf::Color kTextColour{0, 0, 0, 1.0};
constexpr double kTextSize = 40;

}  // namespace

// Keeps the texts the screen shows.
TextScreen::TextScreen(shell::Game& game, std::vector<TextButton> buttons)
    : Scene(game), buttons_(std::move(buttons)) {}

pf::GroupPtr TextScreen::create(const shell::SceneArgs& /*args*/) {
    shell::Game& game = this->game();
    pf::Platform& platform = game.platform;
    const double cx = platform.screen().contentWidth / 2;
    const double cy = platform.screen().contentHeight / 2;
    group_ = platform.newGroup();
    // Cleared at each creation, or a screen left once would ignore touches when shown again.
    guard_ = false;

    auto background = platform.newRect(game.SCREEN_WIDTH, game.SCREEN_HEIGHT);
    background->fill = kBackground;
    background->x = cx;
    background->y = cy;
    group_->insert(background);

    for (const TextButton& button : buttons_) {
        auto text = platform.newText(button.text, game.FONT, kTextSize);
        text->color = kTextColour;
        text->x = cx;
        text->y = cy + button.dy;
        // The listener captures its own copy of the instance, so it does not depend on the loop's
        // reference.
        const std::string instance = button.instance;
        text->addTouchListener(guard([this, instance](pf::TouchEvent& event) { return onTouch(event, instance); }));
        group_->insert(text);
    }
    return group_;
}

}  // namespace frontend
