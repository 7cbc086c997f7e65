/*
 * Builds the menu as one group holding a background, two tiles and a Back image, and gives the
 * tiles and Back their touch listeners. A tile's listener carries an instance name to onTouch,
 * which turns it into a RaceRole and fades to the race scene; Back fades to the main menu. Both
 * handlers hand group_ to the fade, so create has to run before them.
 */
#include "multiplayer/levelmenuMultiplayer.h"

#include "shell/game.h"

namespace multiplayer {

namespace {

constexpr double kTileOffset = 100;  // each tile's centre from the middle of the screen
constexpr double kBackBelow = 100;   // Back's centre below the middle
constexpr const char* kHost = "hundredMetersMpHost";
constexpr const char* kJoin = "hundredMetersMpClient";

}  // namespace

pf::GroupPtr LevelmenuMultiplayer::create(const shell::SceneArgs& /*args*/) {
    pf::Platform& platform = game().platform;
    const double cx = platform.screen().contentWidth / 2;
    const double cy = platform.screen().contentHeight / 2;
    group_ = platform.newGroup();

    auto background = platform.newImage("GUI - Selection Screen - Background (1).png", 480, 320);
    background->x = cx;
    background->y = cy;
    group_->insert(background);

    // With a content width of 480, cx is 240 and the tiles are centred at 140 (host) and 340
    // (join).
    for (const auto& [instance, x] : {std::pair{kHost, cx - kTileOffset}, std::pair{kJoin, cx + kTileOffset}}) {
        pf::GroupPtr tile = makeTile();
        tile->x = x;
        tile->y = cy;
        const std::string name = instance;
        tile->addTouchListener(guard([this, name](pf::TouchEvent& event) { return onTouch(event, name); }));
        group_->insert(tile);
    }

    auto back = platform.newImage("GUI - Button - Back.png", 35, 40);
    back->x = cx;
    back->y = cy + kBackBelow;
    back->addTouchListener(guard([this](pf::TouchEvent& event) { return onHomeTouch(event); }));
    group_->insert(back);
    return group_;
}

pf::GroupPtr LevelmenuMultiplayer::makeTile() {
    shell::Game& game = this->game();
    pf::GroupPtr tile = game.platform.newGroup();
    for (const char* key : {"discipline_1b", "discipline_normal", "discipline_1"}) {
        // GAME_ANIMS may be null and a key may yield no sprite; that layer is then skipped, and
        // the tile keeps its place and listener.
        if (auto sprite = game.GAME_ANIMS ? game.GAME_ANIMS->getAnimation(key) : nullptr) tile->insert(sprite);
    }
    return tile;
}

bool LevelmenuMultiplayer::onTouch(const pf::TouchEvent& event, const std::string& instance) {
    if (event.phase == pf::TouchPhase::Ended) {
        // The role's first field is true for the join tile and false for the host tile.
        game().sceneManager.fadeOut("hundredMetersMp", group_, shell::RaceRole{instance == kJoin, ""});
    }
    return true;
}

bool LevelmenuMultiplayer::onHomeTouch(const pf::TouchEvent& event) {
    if (event.phase == pf::TouchPhase::Ended) game().sceneManager.fadeOut("mainmenu", group_);
    return true;
}

}  // namespace multiplayer
