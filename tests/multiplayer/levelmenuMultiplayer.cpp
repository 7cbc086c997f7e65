// The multiplayer menu: its tiles and Back, the roles they hand to the race, and every way the rest of
// the game leads to it.

#include "multiplayer/levelmenuMultiplayer.h"

#include <gtest/gtest.h>

#include "frontend/mainmenu.h"
#include "raceFixture.h"

namespace {

using race_test::RaceGame;

// The tests check that the menu's children sit at these points and also lift fingers at them, so
// moving a tile or Back in the menu means changing the numbers here.
constexpr double kHostX = 140, kJoinX = 340, kTileY = 160;
constexpr double kBackX = 240, kBackY = 260;

// A game showing the multiplayer menu, entered from the main menu as its "multi" action does.
struct MenuGame : RaceGame {
    // Hands the main menu a lifted finger with the action "multi" directly, so the setup does not
    // depend on where that button is drawn. The scene changes some time later, hence the wait.
    MenuGame() {
        game().sceneManager.changeScene("mainmenu");
        auto menu = std::dynamic_pointer_cast<frontend::MainMenu>(game().sceneManager.current());
        pf::TouchEvent release;
        release.phase = pf::TouchPhase::Ended;
        menu->onTouch(release, "multi");
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a throw is what keeps the
        // test body from running against the wrong scene.
        if (!untilScene("levelmenuMultiplayer")) throw std::runtime_error("no multiplayer menu");
    }
    // A finger lifted at (x, y) now.
    void release(double x, double y) { backend().touch(now() + 1, pf::TouchPhase::Ended, x, y); }
};

TEST(LevelmenuMultiplayer, TwoLikeTilesAndBackOverTheSelectionBackground) {
    MenuGame g;
    const pf::GroupPtr root = g.game().sceneManager.view();
    ASSERT_EQ(root->numChildren(), 4);
    auto background = std::dynamic_pointer_cast<pf::Image>(root->child(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->file(), "GUI - Selection Screen - Background (1).png");
    EXPECT_EQ(std::pair(background->x, background->y), std::pair(240.0, 160.0));
    EXPECT_EQ(std::pair(background->width(), background->height()), std::pair(480.0, 320.0));
    // Child order is fixed: 0 background, 1 host tile, 2 join tile, 3 Back.
    for (int k : {1, 2}) {
        auto tile = std::dynamic_pointer_cast<pf::Group>(root->child(k));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->x, k == 1 ? kHostX : kJoinX);
        EXPECT_EQ(tile->y, kTileY);
        ASSERT_EQ(tile->numChildren(), 3);
        std::vector<std::string> sheets;
        for (const auto& child : tile->children()) {
            sheets.push_back(std::dynamic_pointer_cast<pf::Sprite>(child)->currentFrame()->name);
        }
        // Both tiles are held to the same three frames in the same order, so only their position
        // tells them apart.
        std::vector<std::string> expected;
        for (const char* key : {"discipline_1b", "discipline_normal", "discipline_1"}) {
            expected.push_back(g.game().GAME_ANIMS->getAnimation(key)->currentFrame()->name);
        }
        EXPECT_EQ(sheets, expected);
    }
    auto back = std::dynamic_pointer_cast<pf::Image>(root->child(3));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->file(), "GUI - Button - Back.png");
    EXPECT_EQ(std::pair(back->x, back->y), std::pair(kBackX, kBackY));
    EXPECT_EQ(std::pair(back->width(), back->height()), std::pair(35.0, 40.0));
}

TEST(LevelmenuMultiplayer, TheLeftTileHostsAndTheRightOneJoins) {
    // Releasing a tile leaves the menu, so each role gets a game of its own.
    for (const auto& [x, joins] : {std::pair{kHostX, false}, std::pair{kJoinX, true}}) {
        MenuGame g;
        g.release(x, kTileY);
        ASSERT_TRUE(g.untilScene("hundredMetersMp"));
        EXPECT_EQ(g.race().role().joins, joins);
        // The address is empty for the joining role too: the menu picks a role but names no host.
        EXPECT_EQ(g.race().role().hostAddress, "");
    }
}

TEST(LevelmenuMultiplayer, OnlyALiftedFingerActsAndEveryTouchStopsThere) {
    MenuGame g;
    int beneath = 0;
    // Counts the touches that get past the menu. It returns true from the first one on, as the
    // count is raised before it is compared.
    g.game().platform.addRuntimeTouchListener([&beneath](pf::TouchEvent&) { return ++beneath > 0; });
    // Nine touches, three phases at three points, none of them Ended; the advance below gives a
    // wrongly started scene change time to show.
    for (pf::TouchPhase phase : {pf::TouchPhase::Began, pf::TouchPhase::Moved, pf::TouchPhase::Cancelled}) {
        for (const auto& [x, y] : {std::pair{kHostX, kTileY}, std::pair{kJoinX, kTileY}, std::pair{kBackX, kBackY}}) {
            g.backend().touch(g.now() + 1, phase, x, y);
        }
    }
    g.advance(200);
    EXPECT_EQ(g.game().sceneManager.scene(), "levelmenuMultiplayer");
    EXPECT_EQ(beneath, 0);
}

TEST(LevelmenuMultiplayer, TwoTilesReleasedTogetherStartOneRaceInTheFirstRole) {
    MenuGame g;
    // Both releases are queued before the game runs on, two milliseconds apart, with join first.
    // The second arrives while the menu is already on its way out and must neither start another
    // race nor change the role.
    g.backend().touch(g.now() + 1, pf::TouchPhase::Ended, kJoinX, kTileY);
    g.backend().touch(g.now() + 3, pf::TouchPhase::Ended, kHostX, kTileY);
    g.advance(300);
    ASSERT_EQ(g.game().sceneManager.scene(), "hundredMetersMp");
    EXPECT_TRUE(g.race().role().joins);
    // A race traces one of these lines according to its role, so a sum of 1 means one race in all.
    EXPECT_EQ(g.traced("making client") + g.traced("server"), 1);
}

TEST(LevelmenuMultiplayer, BackLeadsToTheMainMenuWithTheMusicPlayingOn) {
    MenuGame g;
    const std::string title = g.game().AUDIO->fileOf("title_track");
    EXPECT_EQ(g.backend().audio().playing(1), title) << "the menu leaves the music alone";
    // Forgets the calls made on the way in, so the loop below judges just the second spent in the
    // menu.
    g.backend().audio().clearCalls();
    g.advance(1000);
    for (const auto& call : g.backend().audio().calls()) EXPECT_NE(call.what, "stop");
    g.release(kBackX, kBackY);
    ASSERT_TRUE(g.untilScene("mainmenu"));
    EXPECT_EQ(g.backend().audio().playing(1), title);
}

TEST(LevelmenuMultiplayer, TheRacesBackAndTheResultsScreensMultiBackLeadHere) {
    MenuGame g;
    g.release(kHostX, kTileY);
    ASSERT_TRUE(g.untilScene("hundredMetersMp"));
    // The qualified kBackX is the race's own button; the bare name in this file is the menu's
    // Back.
    g.backend().tap(g.now() + 10, race_test::kBackX, race_test::kButtonY);
    EXPECT_TRUE(g.untilScene("levelmenuMultiplayer"));

    // A results screen in the mode "multi" goes back here too, once.
    g.release(kHostX, kTileY);
    ASSERT_TRUE(g.untilScene("hundredMetersMp"));
    // Fetched after the second entry, because the race reached earlier was left through its Back.
    auto& race = g.race();
    // The request is filled in by hand, so the results screen can be shown without running a race.
    // The mode "multi" is what sends its Back to this menu.
    shell::LevelEndRequest request;
    request.scene = std::static_pointer_cast<shell::DisciplineScene>(g.game().sceneManager.current());
    request.sceneGroup = race.root();
    request.mode = "multi";
    request.results = shell::RaceTimeList{12000};
    race.root()->insert(g.game().modules.levelEndScreen(request));
    // Works out to (177, 275), the results screen's Back, written as offsets from the screen
    // centre (240, 160).
    g.backend().tap(g.now() + 10, 240 - 80 + 17, 160 + 95 + 20);
    EXPECT_TRUE(g.untilScene("levelmenuMultiplayer"));
}

}  // namespace
