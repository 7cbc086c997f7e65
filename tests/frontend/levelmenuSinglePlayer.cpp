// The discipline selection screen: the tile grid, its medal borders, analytics and the scene changes.

#include "frontend/levelmenuSinglePlayer.h"

#include <gtest/gtest.h>

#include "fixtures/frontendGame.h"

using frontend_test::FrontendGame;

namespace {

// Grid positions of the tiles (Discipline numbers in grid order) and the inert ninth.
constexpr int kOrder[8] = {1, 6, 8, 2, 3, 4, 5, 7};
// Centres of the tiles, row by row: columns 110 apart, rows 100 apart. Index k goes with
// kOrder[k], so k = 1 is discipline 6 at (240, 60). Index 8, at (350, 260), has no discipline.
constexpr double kTileX[9] = {130, 240, 350, 130, 240, 350, 130, 240, 350};
constexpr double kTileY[9] = {60, 60, 60, 160, 160, 160, 260, 260, 260};

// The tests read the screen through its groups and frame names. Entering is not part of a SetUp(),
// because some tests must change the medals or the saved files before the screen is built.
class SelectionScreenTest : public ::testing::Test {
protected:
    // Enters the selection screen.
    void enter() {
        // Goes straight to the screen, past the intro and the main menu, once the game has started
        // and run two frames.
        g.start();
        g.backend.frames(2);
        g.game->sceneManager.changeScene("levelmenuSinglePlayer");
        screen = g.game->sceneManager.view();
    }
    // The tile groups of the screen, in grid order (the ninth included).
    std::vector<pf::GroupPtr> tiles() {
        std::vector<pf::GroupPtr> out;
        for (const auto& child : screen->children()) {
            // Only groups that are direct children count as tiles. Pictures lying directly on the
            // screen are left out, and the order of the children is the grid order.
            if (auto group = std::dynamic_pointer_cast<pf::Group>(child)) out.push_back(group);
        }
        return out;
    }
    // The frame name a registry key shows.
    std::string frameOf(const std::string& key) {
        auto sprite = g.game->GAME_ANIMS->getAnimation(key);
        // An unknown key gives an empty name, so comparing two unknown keys would succeed. The
        // tests therefore check some names for being filled or different.
        return sprite && sprite->currentFrame() ? sprite->currentFrame()->name : "";
    }
    // The frame names a tile shows, bottom to top.
    std::vector<std::string> framesOf(const pf::GroupPtr& tile) {
        std::vector<std::string> names;
        // Only sprites are listed. A plain picture, such as the back of the ninth tile, doesn't
        // appear among the names.
        for (const auto& sprite : frontend_test::allOf<pf::Sprite>(tile)) {
            names.push_back(sprite->currentFrame() ? sprite->currentFrame()->name : "");
        }
        return names;
    }
    // The border a discipline tile shows, or "no border" when the tile is not back, border and front.
    std::string borderOf(const pf::GroupPtr& tile) {
        const auto names = framesOf(tile);
        return names.size() == 3 ? names[1] : "no border";
    }
    void tap(double x, double y) {
        g.tapNow(x, y);
        g.backend.frames(2);
    }

    FrontendGame g;
    pf::GroupPtr screen;
};

TEST_F(SelectionScreenTest, TilesStandInTheirGridWithBackBorderAndFront) {
    enter();
    const auto grid = tiles();
    ASSERT_EQ(grid.size(), 9u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(grid[k]->x, kTileX[k]);
        EXPECT_DOUBLE_EQ(grid[k]->y, kTileY[k]);
        const std::string n = std::to_string(kOrder[k]);
        // For k = 1 the number is 6, so the tile must show discipline_6b, the normal border and
        // discipline_6, in this order from bottom to top.
        EXPECT_EQ(framesOf(grid[k]), (std::vector<std::string>{frameOf("discipline_" + n + "b"),
                                                               frameOf("discipline_normal"),
                                                               frameOf("discipline_" + n)}));
    }
    EXPECT_DOUBLE_EQ(grid[8]->x, 350);
    EXPECT_DOUBLE_EQ(grid[8]->y, 260);
    EXPECT_NE(frontend_test::findImage(grid[8], "GUI - Selection Screen - Coming Soon (Back).png"), nullptr);
    EXPECT_EQ(framesOf(grid[8]), (std::vector<std::string>{frameOf("discipline_locked")}));
    // Without this, a missing animation would give empty names on both sides and the border checks
    // above would pass for nothing.
    EXPECT_FALSE(frameOf("discipline_normal").empty());
}

// The table is changed after the start but before the scene is entered, since the borders are
// chosen when the screen is built. Places 1 to 3 give gold, silver and bronze; the 4 of discipline
// 8 gives the normal border, like the starting value.
TEST_F(SelectionScreenTest, BordersFollowTheMedalTable) {
    g.start();
    g.game->MEDALS[6] = 2;
    g.game->MEDALS[1] = 1;
    g.game->MEDALS[7] = 3;
    g.game->MEDALS[8] = 4;
    g.backend.frames(2);
    g.game->sceneManager.changeScene("levelmenuSinglePlayer");
    screen = g.game->sceneManager.view();
    const auto grid = tiles();
    EXPECT_EQ(borderOf(grid[0]), frameOf("discipline_gold"));
    EXPECT_EQ(borderOf(grid[1]), frameOf("discipline_silver"));
    EXPECT_EQ(borderOf(grid[2]), frameOf("discipline_normal"));
    EXPECT_EQ(borderOf(grid[7]), frameOf("discipline_bronze"));
    EXPECT_NE(frameOf("discipline_gold"), frameOf("discipline_silver"));
}

TEST_F(SelectionScreenTest, BordersTolerateAShortSavedMedalTable) {
    // Written before the start, which reads the saved medals. The list has one entry, so
    // discipline 1 is gold and the others fall back to the normal border.
    ASSERT_TRUE(g.platform().storage().write("medals.dat", "[1]"));
    g.start();
    g.backend.frames(2);
    g.game->sceneManager.changeScene("levelmenuSinglePlayer");
    screen = g.game->sceneManager.view();
    const auto grid = tiles();
    EXPECT_EQ(borderOf(grid[0]), frameOf("discipline_gold"));
    EXPECT_EQ(borderOf(grid[1]), frameOf("discipline_normal"));
}

TEST_F(SelectionScreenTest, EveryTileLogsOneEventAndStartsItsDiscipline) {
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // A new game for each tile, because the tap leaves the screen.
        FrontendGame game;
        game.start();
        game.backend.frames(2);
        game.game->sceneManager.changeScene("levelmenuSinglePlayer");
        // A reference to the growing list, which is why its size is copied before the taps.
        const auto& events = game.platform().analytics().events();
        const std::size_t before = events.size();
        game.tapNow(kTileX[k], kTileY[k]);
        // A tap on the next tile, wrapping from the eighth to the first, while the first tap is
        // already leaving. It must neither log an event nor change the target.
        game.tapNow(kTileX[(k + 1) % 8], kTileY[(k + 1) % 8], 1);
        game.backend.frames(3);
        const std::string name = frontend::sceneNameOf(kOrder[k]);
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), "played discipline " + name);
        EXPECT_EQ(game.game->sceneManager.scene(), name);
    }
}

// The numbers 0 and 9 lie just outside the disciplines and give an empty name.
TEST_F(SelectionScreenTest, SceneNamesOfTheDisciplineNumbers) {
    const std::vector<std::string> names = {"", "hundredMeters", "twohundredMeters", "fourhundredMeters",
                                            "hurdles", "longjump", "javelin", "highjump", "swimming", ""};
    for (int n = 0; n <= 9; ++n) EXPECT_EQ(frontend::sceneNameOf(n), names[static_cast<std::size_t>(n)]) << n;
}

TEST_F(SelectionScreenTest, NinthTileDoesNothing) {
    enter();
    const std::size_t before = g.platform().analytics().events().size();
    tap(350, 260);
    EXPECT_EQ(g.platform().analytics().events().size(), before);
    EXPECT_EQ(g.game->sceneManager.scene(), "levelmenuSinglePlayer");
}

TEST_F(SelectionScreenTest, BackLeadsToTheMainMenuOnce) {
    enter();
    g.tapNow(20, 25);
    g.tapNow(130, 60, 1);
    g.backend.frames(3);
    EXPECT_EQ(g.game->sceneManager.scene(), "mainmenu");
    // Testing for an empty list first keeps back() from being called on one. The tile tapped after
    // Back must not have logged a start.
    EXPECT_TRUE(g.platform().analytics().events().empty() ||
                g.platform().analytics().events().back().rfind("played discipline", 0) != 0);
}

TEST_F(SelectionScreenTest, MusicFollowsTheSoundSwitch) {
    enter();
    EXPECT_EQ(g.backend.audio().playing(1), "Stage Select.mp3");

    FrontendGame silent;
    // Saved before the start, so that the game comes up with its sound switched off.
    ASSERT_TRUE(silent.platform().storage().write("music.dat", "0"));
    silent.start();
    silent.backend.frames(2);
    silent.backend.audio().clearCalls();
    silent.game->sceneManager.changeScene("levelmenuSinglePlayer");
    bool stoppedMusic = false, played = false;
    for (const auto& call : silent.backend.audio().calls()) {
        stoppedMusic = stoppedMusic || (call.what == "stop" && call.channel == 1);
        played = played || call.what == "play";
    }
    // With the sound off the screen still stops the music channel, so nothing from the previous
    // scene plays on, and it starts nothing itself.
    EXPECT_TRUE(stoppedMusic);
    EXPECT_FALSE(played);
}

}  // namespace

TEST(SelectionScreenWithoutADisciplineTest, ATileOfAMissingDisciplineLeavesTheScreenUsable) {
    // Only the 100 m is there: the javelin tile (second in the grid) leads nowhere yet.
    testing_support::HeadlessGame game({}, [](shell::Game& g) {
        frontend::install(g);
        frontend_test::addStandIn(g, "hundredMeters");
    });
    game.start();
    game.backend.frames(2);
    game.game->sceneManager.changeScene("levelmenuSinglePlayer");
    game.tapNow(kTileX[1], kTileY[1]);
    game.backend.frames(3);
    EXPECT_EQ(game.game->sceneManager.scene(), "levelmenuSinglePlayer");
    EXPECT_EQ(game.game->sceneManager.view()->alpha, 1.0);
    game.tapNow(kTileX[0], kTileY[0]);
    game.backend.frames(3);
    EXPECT_EQ(game.game->sceneManager.scene(), "hundredMeters");
}
