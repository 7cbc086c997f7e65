#include "frontend/levelmenuSinglePlayer.h"

#include "shell/game.h"

namespace frontend {

namespace {

// Scene names by Discipline number - 1.
const char* const kSceneNames[8] = {"hundredMeters", "twohundredMeters", "fourhundredMeters", "hurdles",
                                    "longjump",      "javelin",          "highjump",          "swimming"};

// The tiles in grid order, by Discipline number; the ninth place holds the inert tile.
constexpr int kTileOrder[8] = {1, 6, 8, 2, 3, 4, 5, 7};

// The centre of grid position k (0-based).
double tileX(int k) { return (k % 3) * 110 + 130; }
double tileY(int k) { return (k / 3) * 100 + 60; }

// The border key of a best place: gold, silver, bronze, otherwise the normal frame.
std::string borderOf(double place) {
    if (place == 1) return "discipline_gold";
    if (place == 2) return "discipline_silver";
    if (place == 3) return "discipline_bronze";
    return "discipline_normal";
}

// Puts a registry sprite into a tile, when the registry has one for the key.
void addSprite(shell::Game& game, const pf::GroupPtr& tile, const std::string& key) {
    if (auto sprite = game.GAME_ANIMS ? game.GAME_ANIMS->getAnimation(key) : nullptr) tile->insert(sprite);
}

}  // namespace

std::string sceneNameOf(int discipline) {
    return discipline >= 1 && discipline <= 8 ? kSceneNames[discipline - 1] : "";
}

pf::GroupPtr LevelmenuSinglePlayer::create(const shell::SceneArgs& /*args*/) {
    shell::Game& game = this->game();
    pf::Platform& platform = game.platform;
    group_ = platform.newGroup();
    guard_ = false;

    if (game.MUSIC == 1) {
        game.AUDIO->playMusic("stage_track", -1);
    } else {
        game.AUDIO->stopMusic();
    }

    auto background = platform.newImage("GUI - Selection Screen - Background (1).png", game.SCREEN_WIDTH,
                                        game.SCREEN_HEIGHT);
    background->x = platform.screen().contentWidth / 2;
    background->y = platform.screen().contentHeight / 2;
    group_->insert(background);

    for (int k = 0; k < 8; ++k) {
        pf::GroupPtr tile = makeTile(kTileOrder[k]);
        tile->x = tileX(k);
        tile->y = tileY(k);
        const std::string instance = sceneNameOf(kTileOrder[k]);
        tile->addTouchListener(
            guard([this, instance](pf::TouchEvent& event) { return onTouch(event, instance); }));
        group_->insert(tile);
    }

    pf::GroupPtr locked = platform.newGroup();
    locked->insert(platform.newImage("GUI - Selection Screen - Coming Soon (Back).png", 98, 98));
    addSprite(game, locked, "discipline_locked");
    locked->x = tileX(8);
    locked->y = tileY(8);
    group_->insert(locked);

    auto back = platform.newImage("GUI - Button - Back.png", 35, 40);
    back->x = 20;
    back->y = 25;
    back->addTouchListener(guard([this](pf::TouchEvent& event) { return onHomeTouch(event); }));
    group_->insert(back);
    return group_;
}

pf::GroupPtr LevelmenuSinglePlayer::makeTile(int discipline) {
    shell::Game& game = this->game();
    pf::GroupPtr tile = game.platform.newGroup();
    addSprite(game, tile, "discipline_" + std::to_string(discipline) + "b");
    addSprite(game, tile, borderOf(game.medal(discipline)));
    addSprite(game, tile, "discipline_" + std::to_string(discipline));
    return tile;
}

bool LevelmenuSinglePlayer::onTouch(const pf::TouchEvent& event, const std::string& instance) {
    if (event.phase != pf::TouchPhase::Ended || guard_) return true;
    guard_ = true;
    game().platform.analytics().logEvent("played discipline " + instance);
    // A discipline that is not there yet leaves the screen as it is, ready for another touch.
    if (!game().sceneManager.fadeOut(instance, group_)) guard_ = false;
    return true;
}

bool LevelmenuSinglePlayer::onHomeTouch(const pf::TouchEvent& event) {
    if (event.phase != pf::TouchPhase::Ended || guard_) return true;
    guard_ = true;
    game().sceneManager.fadeOut("mainmenu", group_);
    return true;
}

}  // namespace frontend
