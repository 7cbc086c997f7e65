/*
 * Plays the logo animation over a plain background and then fades to the main menu. create starts
 * the animation, its sprite events drive onLogoEvent, and the Ended event leads to finish, which
 * waits on a timer before leaving. When there is no logo, create calls finish directly.
 */
#include "frontend/intro.h"

#include "shell/game.h"

namespace frontend {

namespace {

const pf::Color kBackground{203, 143, 66, 1.0};
constexpr double kLogoOffsetX = 60;
constexpr double kLogoSlide = 5;
constexpr int kFirstBarkFrame = 13;
constexpr int kSecondBarkFrame = 17;
constexpr double kWaitAfterLogoMs = 1000;

}  // namespace

pf::GroupPtr Intro::create(const shell::SceneArgs& /*args*/) {
    shell::Game& game = this->game();
    pf::Platform& platform = game.platform;
    const double cx = platform.screen().contentWidth / 2;
    const double cy = platform.screen().contentHeight / 2;
    group_ = platform.newGroup();

    auto background = platform.newRect(game.SCREEN_WIDTH, game.SCREEN_HEIGHT);
    background->fill = kBackground;
    background->x = cx;
    background->y = cy;
    group_->insert(background);

    // A missing registry and a missing animation are treated alike: the intro still moves on,
    // showing only the background.
    logo_ = game.GAME_ANIMS ? game.GAME_ANIMS->getAnimation("intro_gfx") : nullptr;
    if (!logo_) {
        finish();
        return group_;
    }
    logo_->x = cx + kLogoOffsetX;
    logo_->y = cy;
    logo_->xScale = 0.5;
    logo_->yScale = 0.5;
    group_->insert(logo_);
    logo_->addSpriteListener(guard([this](const pf::SpriteEvent& event) { onLogoEvent(event); }));
    logo_->play();
    return group_;
}

void Intro::onLogoEvent(const pf::SpriteEvent& event) {
    const int frame = logo_->frame();
    if (frame < kFirstBarkFrame) {
        // The slide is per event, not per unit of time. One event for each of frames 1 to 12 moves
        // the logo 12 * 5 = 60, which cancels kLogoOffsetX and leaves it centred.
        logo_->x -= kLogoSlide;
    } else if (frame == kFirstBarkFrame) {
        game().AUDIO->playSfx("bark1", 0);
    } else if (frame == kSecondBarkFrame) {
        game().AUDIO->playSfx("bark2", 0);
    } else if (event.phase == pf::SpritePhase::Ended) {
        finish();
    }
}

void Intro::finish() {
    game().platform.addTimer(kWaitAfterLogoMs, guard([this](const pf::TimerEvent&) {
        // Null when create found no animation.
        if (logo_) logo_->removeSelf();
        game().sceneManager.fadeOut("mainmenu", group_);
    }));
}

}  // namespace frontend
