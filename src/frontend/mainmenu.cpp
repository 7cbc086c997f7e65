/*
 * Builds the title screen from two tables, one of plain pictures and one of buttons, and routes
 * every button through onTouch by its instance text. Play leaves through the scene manager; the
 * other buttons open links, switch the music or show the game services' screens, and the menu
 * stays. create also makes the game-services client that the achievements and leaderboards buttons
 * look up later.
 */
#include "frontend/mainmenu.h"

#include <memory>

#include "frontend/achievements.h"
#include "frontend/gameParts.h"
#include "shell/game.h"
#include "shell/utility.h"

namespace frontend {

namespace {

// A picture of the title screen: file, size and centre.
struct Picture {
    // The tables below fill these fields by position, so their order matters.
    const char* file;
    double width;
    double height;
    double x;
    double y;
};

}  // namespace

pf::GroupPtr MainMenu::create(const shell::SceneArgs& /*args*/) {
    shell::Game& game = this->game();
    pf::Platform& platform = game.platform;
    const double cx = platform.screen().contentWidth / 2;
    const double cy = platform.screen().contentHeight / 2;
    // The corrections move the footer and bottom buttons down by the full dcy, and the corner logo
    // by half of dcx and dcy towards the top left.
    const double dcx = game.DEVICE_CORRECTION_X;
    const double dcy = game.DEVICE_CORRECTION_Y;
    group_ = platform.newGroup();

    const Picture pictures[] = {
        {"Screen - Title - Background.png", game.SCREEN_WIDTH, game.SCREEN_HEIGHT, cx, cy},
        {"Screen - Title - Footer.png", game.SCREEN_WIDTH, game.SCREEN_HEIGHT, cx, cy + 100 + dcy},
        {"Screen - Title - Title (Back).png", 140, 120, cx, 100},
        {"Screen - Title - Title (Font).png", 280, 36, cx, cy - 40},
        {"Screen - Title - halvLogo.png", 34, 34, 50 - dcx / 2, 30 - dcy / 2},
    };
    // Inserted in table order, background first, so that the rest lies over it.
    for (const Picture& picture : pictures) {
        auto image = platform.newImage(picture.file, picture.width, picture.height);
        image->x = picture.x;
        image->y = picture.y;
        group_->insert(image);
    }

    struct Button {
        Picture picture;
        // Must match one of the texts tested in onTouch; a text unknown there does nothing.
        const char* instance;
    };
    const Button buttons[] = {
        {{"GUI - Button - Play.png", 95, 40, cx, 200}, "single"},
        {{"GUI - Button - More-Games.png", 95, 40, cx - 180, 294 + dcy}, "other"},
        {{"GUI - Button - Facebook.png", 35, 40, cx - 84, 294 + dcy}, "facebook"},
        {{"GUI - Button - Twitter.png", 35, 40, cx - 42, 294 + dcy}, "twitter"},
        {{"GUI - Button - Rate.png", 35, 40, cx, 294 + dcy}, "rate"},
        {{"GUI - Button - Sound On Off.png", 35, 40, cx + 42, 294 + dcy}, "music"},
        {{"GUI - Button - Achievements.png", 35, 40, cx - 160, cy - 50}, "ach"},
        {{"GUI - Button - Leaderboards.png", 35, 40, cx + 160, cy - 50}, "leaderboards"},
    };
    for (const Button& button : buttons) {
        auto image = platform.newImage(button.picture.file, button.picture.width, button.picture.height);
        image->x = button.picture.x;
        image->y = button.picture.y;
        // The handler captures its own copy, as the table ends with create.
        const std::string instance = button.instance;
        image->addTouchListener(
            guard([this, instance](pf::TouchEvent& event) { return onTouch(event, instance); }));
        group_->insert(image);
    }

    // Each visit to the menu replaces the client, and its constructor starts the sign-in again.
    game.ACHIEVEMENTS = std::make_shared<GameServicesClient>(game);
    if (game.MUSIC == 1) game.AUDIO->playMusic("title_track", -1);
    return group_;
}

bool MainMenu::onTouch(const pf::TouchEvent& event, const std::string& instance) {
    // Other phases are answered with true but trigger nothing, so a press acts once, on release.
    if (event.phase != pf::TouchPhase::Ended) return true;
    shell::Game& game = this->game();
    // Only the ways out of the menu are blocked after leaving; links, music and services still
    // respond.
    if ((instance == "single" || instance == "multi") && guard_) return true;
    if (instance == "single") {
        guard_ = true;
        game.sceneManager.fadeOut("levelmenuSinglePlayer", group_);
    } else if (instance == "multi") {
        // Here the guard depends on the fade: if it does not start, the menu stays usable.
        guard_ = game.sceneManager.fadeOut("levelmenuMultiplayer", group_);
    } else if (instance == "other") {
        game.platform.analytics().logEvent("App Wall visited");
        openLink("store");
    } else if (instance == "facebook" || instance == "twitter" || instance == "rate") {
        openLink(instance);
    } else if (instance == "music") {
        // Anything other than 1 counts as off, so it turns on. The new value is saved first and
        // then applied to the audio.
        game.MUSIC = game.MUSIC == 1 ? 0 : 1;
        shell::utility::saveValue(game.platform.storage(), game.MUSIC_FILENAME, game.MUSIC);
        game.AUDIO->setMusic(game.MUSIC);
    } else if (instance == "leaderboards") {
        // Null when ACHIEVEMENTS holds no client of this type; the button then does nothing.
        if (GameServicesClient* client = achievements(game)) client->showLeaderboard();
    } else if (instance == "ach") {
        if (GameServicesClient* client = achievements(game)) client->showAchievements();
    }
    return true;
}

void MainMenu::openLink(const std::string& role) {
    const auto& links = game().settings.links;
    // find adds no entry for an unknown role. A missing link and an empty one are both ignored.
    const auto link = links.find(role);
    if (link != links.end() && !link->second.empty()) game().platform.device().openURL(link->second);
}

}  // namespace frontend
