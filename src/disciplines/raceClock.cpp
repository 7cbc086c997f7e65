#include "disciplines/raceClock.h"

#include <utility>

#include "disciplines/raceStage.h"
#include "disciplines/scoreText.h"
#include "shell/game.h"

namespace disciplines {

namespace {

constexpr double kBackdropWidth = 118;
constexpr double kBackdropHeight = 45;

}  // namespace

std::string clockText(double ms) { return scoreText(ms / 1000, 5); }

RaceClock::RaceClock(shell::Game& game, ClockPlaces places, std::string backdrop)
    : game_(game), places_(places), backdrop_(std::move(backdrop)), group_(game.platform.newGroup()) {}

pf::DisplayPtr RaceClock::layBackdrop(const pf::GroupPtr& root, double x, double y) {
    if (backdrop_.empty()) return place(game_, root, "timedisplay_shadow", x, y);
    return addImage(game_, root, backdrop_, kBackdropWidth, kBackdropHeight, x, y);
}

void RaceClock::show(double ms) {
    if (!built_) build();
    const std::string text = clockText(ms);
    const std::size_t characters[4] = {0, 1, 3, 4};
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        const char c = characters[i] < text.size() ? text[characters[i]] : '0';
        digits_[i]->setFrame(c >= '0' && c <= '9' ? c - '0' + 1 : 1);
    }
}

// The clock's sprites in its group, made once: four digits that show any figure, and the point.
void RaceClock::build() {
    built_ = true;
    if (!game_.GAME_ANIMS) return;
    std::vector<std::string> figures;
    for (int d = 0; d <= 9; ++d) figures.push_back("timer_" + std::to_string(d));
    for (double x : places_.digitX) {
        pf::SpritePtr digit = game_.GAME_ANIMS->getFrames(figures);
        if (!digit) break;
        digit->x = x;
        digit->y = places_.y;
        group_->insert(digit);
        digits_.push_back(digit);
    }
    place(game_, group_, "timer_point", places_.pointX, places_.y);
}

}  // namespace disciplines
