// The main menu: its buttons, links, analytics, the sound switch and the game services.

#include "frontend/mainmenu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/frontendGame.h"
#include "frontend/achievements.h"
#include "platform/json.h"

using frontend_test::FrontendGame;
using frontend_test::findImage;

namespace {

// The game is held by pointer and made inside each test, so a test can choose the screen size or
// write saved files before the start. Taps go by picture name, so they follow the layout.
class MainMenuTest : public ::testing::Test {
protected:
    void enter(pf::HeadlessOptions options = frontend_test::fixtureOptions()) {
        g = std::make_unique<FrontendGame>(std::move(options));
        g->startAt("mainmenu");
        menu = g->game->sceneManager.view();
    }
    void tap(double x, double y) {
        g->tapNow(x, y);
        // Two frames deliver the touch and let the menu act on it.
        g->backend.frames(2);
    }
    // The centre of a picture of the menu.
    void centre(const std::string& file, double& x, double& y) {
        auto image = findImage(menu, file);
        ASSERT_NE(image, nullptr) << file;
        frontend_test::centreOf(*image, x, y);
    }
    void tapImage(const std::string& file) {
        double x = 0, y = 0;
        centre(file, x, y);
        tap(x, y);
    }
    // Returns copies, in the order of the calls, so the list is a snapshot and isn't affected by
    // later sounds.
    std::vector<pf::HeadlessAudio::Call> plays() {
        std::vector<pf::HeadlessAudio::Call> out;
        for (const auto& call : g->backend.audio().calls()) {
            if (call.what == "play") out.push_back(call);
        }
        return out;
    }

    std::unique_ptr<FrontendGame> g;
    pf::GroupPtr menu;
};

TEST_F(MainMenuTest, LaysOutEveryPictureAndButton) {
    enter();
    struct Placed {
        const char* file;
        double x, y;
    };
    // Expected centres in content coordinates on the default screen. The five small buttons of the
    // bottom row share the height 294.
    const Placed placed[] = {
        {"Screen - Title - Background.png", 240, 160},  {"Screen - Title - Footer.png", 240, 260},
        {"Screen - Title - Title (Back).png", 240, 100}, {"Screen - Title - Title (Font).png", 240, 120},
        {"Screen - Title - halvLogo.png", 50, 30},       {"GUI - Button - Play.png", 240, 200},
        {"GUI - Button - More-Games.png", 60, 294},      {"GUI - Button - Facebook.png", 156, 294},
        {"GUI - Button - Twitter.png", 198, 294},        {"GUI - Button - Rate.png", 240, 294},
        {"GUI - Button - Sound On Off.png", 282, 294},   {"GUI - Button - Achievements.png", 80, 110},
        {"GUI - Button - Leaderboards.png", 400, 110},
    };
    for (const auto& p : placed) {
        double x = 0, y = 0;
        centre(p.file, x, y);
        EXPECT_DOUBLE_EQ(x, p.x) << p.file;
        EXPECT_DOUBLE_EQ(y, p.y) << p.file;
    }
}

// At 1024 by 768 a layout 480 wide becomes 360 high, 40 more than 320, and half of that is the
// correction of 20. The footer moves from 260 to 280 and the buttons from 294 to 314, while the
// logo rises by 10, from 30 to 20.
TEST_F(MainMenuTest, TallScreenMovesTheBottomRowDownAndTheLogoUp) {
    pf::HeadlessOptions options = frontend_test::fixtureOptions();
    options.screenWidth = 1024;
    options.screenHeight = 768;
    enter(options);
    ASSERT_DOUBLE_EQ(g->game->DEVICE_CORRECTION_Y, 20);
    double x = 0, y = 0;
    centre("Screen - Title - Footer.png", x, y);
    EXPECT_DOUBLE_EQ(y, 280);
    centre("GUI - Button - Rate.png", x, y);
    EXPECT_DOUBLE_EQ(y, 314);
    centre("Screen - Title - halvLogo.png", x, y);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 20);
    // The background has to cover the full 360, or the strips above and below the layout would
    // stay empty.
    EXPECT_DOUBLE_EQ(findImage(menu, "Screen - Title - Background.png")->height(), 360);
}

// Each visit to the menu replaces the client in ACHIEVEMENTS, so a pointer kept from an earlier
// visit is no longer the current one.
TEST_F(MainMenuTest, StartsTheTitleMusicAndANewGameServicesClient) {
    g = std::make_unique<FrontendGame>();
    g->start();
    const auto startUpClient = g->game->ACHIEVEMENTS;
    g->game->sceneManager.changeScene("mainmenu");
    ASSERT_NE(g->game->ACHIEVEMENTS, nullptr);
    EXPECT_NE(g->game->ACHIEVEMENTS, startUpClient);
    EXPECT_EQ(g->backend.audio().playing(1), "Title Screen.mp3");

    const auto firstVisit = g->game->ACHIEVEMENTS;
    g->game->sceneManager.changeScene("levelmenuSinglePlayer");
    g->game->sceneManager.changeScene("mainmenu");
    EXPECT_NE(g->game->ACHIEVEMENTS, firstVisit);
    // Every client starts the services and the sign-in again: start-up's and the two visits'.
    const auto& requests = g->platform().gameServices().requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "init google"), 3);
    // The sign-in is finished by the frames that follow, not by entering the scene.
    g->backend.frames(2);
    EXPECT_TRUE(g->platform().gameServices().loggedIn());
}

// The first press stops the channel and saves "0"; the second saves "1" and starts the title music
// once. The switch has to reach the game's MUSIC value, the saved file and the audio object alike,
// or they would disagree after a restart.
TEST_F(MainMenuTest, SoundSwitchPressedTwiceRestartsTheTitleMusic) {
    enter();
    g->backend.audio().clearCalls();
    tapImage("GUI - Button - Sound On Off.png");
    EXPECT_EQ(g->game->MUSIC, 0);
    EXPECT_EQ(g->platform().storage().read("music.dat").content, "0");
    EXPECT_EQ(g->backend.audio().playing(1), "");
    EXPECT_TRUE(plays().empty());

    tapImage("GUI - Button - Sound On Off.png");
    EXPECT_EQ(g->game->MUSIC, 1);
    EXPECT_EQ(g->platform().storage().read("music.dat").content, "1");
    EXPECT_EQ(g->game->AUDIO->musicOn(), 1);
    // An assertion rather than an expectation, because the lines below read the first element.
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].file, "Title Screen.mp3");
    EXPECT_EQ(plays()[0].channel, 1);
    EXPECT_EQ(plays()[0].loops, -1);
    bool rewound = false;
    for (const auto& call : g->backend.audio().calls()) rewound = rewound || call.what == "rewind";
    // The music begins again from its start instead of going on where it was stopped.
    EXPECT_TRUE(rewound);
}

// The switch is saved before the start, so enter() can't be used here. The silence must last
// beyond the menu, into the selection screen.
TEST_F(MainMenuTest, EnteredWithSoundOffStaysSilent) {
    g = std::make_unique<FrontendGame>();
    ASSERT_TRUE(g->platform().storage().write("music.dat", "0"));
    g->startAt("mainmenu");
    menu = g->game->sceneManager.view();
    EXPECT_EQ(g->game->MUSIC, 0);
    EXPECT_TRUE(plays().empty());
    tapImage("GUI - Button - Play.png");
    EXPECT_TRUE(g->runUntilScene("levelmenuSinglePlayer", 5));
    EXPECT_TRUE(plays().empty());
}

// A button's picture, the key of its address in the link settings, and the analytics events one
// tap on it must log. An empty list means that no event may be logged.
struct LinkCase {
    const char* button;
    const char* role;
    std::vector<std::string> events;
};

TEST_F(MainMenuTest, OutsideLinksOpenTheConfiguredAddresses) {
    enter();
    const std::vector<LinkCase> cases = {
        {"GUI - Button - More-Games.png", "store", {"App Wall visited"}},
        {"GUI - Button - Facebook.png", "facebook", {}},
        {"GUI - Button - Twitter.png", "twitter", {}},
        {"GUI - Button - Rate.png", "rate", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const auto& links = g->game->settings.links;
        // Checked first, because at() below throws for a key that isn't there.
        ASSERT_TRUE(links.count(c.role));
        // All cases run in one game, so the opened addresses and events pile up. Taking both
        // counts before the tap lets each case look only at what its own tap added.
        const std::size_t opened = g->backend.device().openedURLs().size();
        const std::size_t logged = g->platform().analytics().events().size();
        tapImage(c.button);
        ASSERT_EQ(g->backend.device().openedURLs().size(), opened + 1);
        EXPECT_EQ(g->backend.device().openedURLs().back(), links.at(c.role));
        const auto& events = g->platform().analytics().events();
        EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(logged), events.end()), c.events);
        EXPECT_EQ(g->game->sceneManager.scene(), "mainmenu");
    }
}

// Checks the configured addresses by their paths, so a link put under the wrong key is noticed.
// The rating link has to begin with the market scheme, which Android hands to the store app.
TEST_F(MainMenuTest, ConfiguredLinksHaveTheirPagesPaths) {
    enter();
    const auto& links = g->game->settings.links;
    EXPECT_NE(links.at("store").find("/store/apps/developer?id="), std::string::npos);
    EXPECT_NE(links.at("facebook").find("/ventarothegame"), std::string::npos);
    EXPECT_NE(links.at("twitter").find("/#!/Halvorsk"), std::string::npos);
    EXPECT_EQ(links.at("rate").rfind("market://details?id=", 0), 0u);
}

TEST_F(MainMenuTest, ServicesButtonsOpenTheBuiltInScreens) {
    enter();
    tapImage("GUI - Button - Leaderboards.png");
    tapImage("GUI - Button - Achievements.png");
    // The leaderboard list lies over the menu and takes the second touch to close.
    EXPECT_EQ(g->platform().gameServices().screensShown(), (std::vector<std::string>{"leaderboards"}));
    tapImage("GUI - Button - Achievements.png");
    EXPECT_EQ(g->platform().gameServices().screensShown(),
              (std::vector<std::string>{"leaderboards", "achievements"}));
}

TEST_F(MainMenuTest, PlayLeadsToTheSelectionScreen) {
    enter();
    tapImage("GUI - Button - Play.png");
    EXPECT_EQ(g->game->sceneManager.scene(), "levelmenuSinglePlayer");
}

TEST_F(MainMenuTest, PlayPressedTwiceLeavesOnce) {
    enter();
    // A reference to the live list. The size taken next marks where the transitions of this test
    // begin.
    const auto& transitions = g->game->transitionManager.transitions();
    const std::size_t before = transitions.size();
    double x = 0, y = 0;
    centre("GUI - Button - Play.png", x, y);
    g->tapNow(x, y);
    // A second finger on the same button, with a touch id of its own, before the menu has faded
    // out.
    g->tapNow(x, y, 1, 1);
    g->backend.frames(1);
    std::vector<std::string> fades;
    for (std::size_t k = before; k < transitions.size(); ++k) fades.emplace_back(transitions[k]->name);
    // One fade means that one change of scene was asked for. A second would show up here even
    // though the final scene would be the same.
    EXPECT_EQ(fades, (std::vector<std::string>{"fadeOut"}));
    g->backend.frames(2);
    EXPECT_EQ(g->game->sceneManager.scene(), "levelmenuSinglePlayer");
}

// Hands the action "multi" directly to the scene's touch handler. The touch is accepted in both
// phases, but only its end asks for the other scene, and as that scene doesn't exist, no fade may
// start.
TEST_F(MainMenuTest, MultiActionWithoutTheMultiplayerMenuKeepsTheMenuUsable) {
    enter();
    auto scene = std::dynamic_pointer_cast<frontend::MainMenu>(g->game->sceneManager.current());
    ASSERT_NE(scene, nullptr);
    const std::size_t fades = g->game->transitionManager.transitions().size();
    pf::TouchEvent touch;
    touch.phase = pf::TouchPhase::Began;
    EXPECT_TRUE(scene->onTouch(touch, "multi"));
    EXPECT_EQ(g->game->transitionManager.transitions().size(), fades);
    touch.phase = pf::TouchPhase::Ended;
    EXPECT_TRUE(scene->onTouch(touch, "multi"));
    EXPECT_EQ(g->game->transitionManager.transitions().size(), fades);
    g->backend.frames(2);
    const auto& lines = g->platform().log().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "sceneManager: no scene named \"levelmenuMultiplayer\""),
              lines.end());
    EXPECT_EQ(g->game->sceneManager.scene(), "mainmenu");
    // A menu left partly faded would show here, even with the scene name unchanged.
    EXPECT_EQ(g->game->sceneManager.view()->alpha, 1.0);
    // The guard stays open, so Play still leaves.
    EXPECT_TRUE(scene->onTouch(touch, "single"));
    g->backend.frames(2);
    EXPECT_EQ(g->game->sceneManager.scene(), "levelmenuSinglePlayer");
}

}  // namespace
