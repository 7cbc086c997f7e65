// The tournament selector: its four texts, where each leads, and the tournament it keeps.

#include "frontend/prelevelmenuSinglePlayer.h"

#include <gtest/gtest.h>

#include "fixtures/frontendGame.h"
#include "frontend/gameParts.h"
#include "fixtures/textScreen.h"
#include "frontend/tournament.h"
#include "shell/startup.h"

using frontend_test::FrontendGame;

namespace {

// Tests call enter() themselves instead of relying on SetUp, so they can choose the screen size or
// begin again with a fresh game in mid-test.
class TournamentSelectorTest : public ::testing::Test {
protected:
    void enter(pf::HeadlessOptions options = frontend_test::fixtureOptions()) {
        // Replaces any earlier game. Until the last step below, screen still refers to the
        // previous game's view, so it must be read again after every start.
        g = std::make_unique<FrontendGame>(std::move(options));
        g->startAt("prelevelmenuSinglePlayer");
        screen = g->game->sceneManager.view();
    }

    std::unique_ptr<FrontendGame> g;
    pf::GroupPtr screen;
};

TEST_F(TournamentSelectorTest, ShowsItsFourTextsOnWhite) {
    enter();
    frontend_test::expectTextScreen(*g->game, screen,
                                    {{"Single Discipline", 240, 60}, {"4 Kampf", 240, 110}, {"8 Kampf", 240, 160},
                                     {"Back", 240, 260}});
}

TEST_F(TournamentSelectorTest, TheBackgroundCoversAWideScreen) {
    pf::HeadlessOptions options = frontend_test::fixtureOptions();
    // The expected text positions are the same as on the default screen, but the first rectangle,
    // the background, must span the full width: 1136 pixels at two pixels per unit make 568.
    options.screenWidth = 1136;
    options.screenHeight = 640;
    enter(options);
    frontend_test::expectTextScreen(*g->game, screen,
                                    {{"Single Discipline", 240, 60}, {"4 Kampf", 240, 110}, {"8 Kampf", 240, 160},
                                     {"Back", 240, 260}});
    EXPECT_DOUBLE_EQ(frontend_test::allOf<pf::Rect>(screen)[0]->width(), 568);
}

// One row per text: the scene it must lead to and the tournament that must exist afterwards.
struct Destination {
    const char* text;
    const char* scene;
    std::vector<std::string> tournament;  // the events of the tournament kept; empty: none kept
};

TEST_F(TournamentSelectorTest, EachTextLeadsWhereItSays) {
    // The numbers in the labels are not the event counts expected here: "4 Kampf" keeps two events
    // and "8 Kampf" three. Both begin with the scene of their first event.
    const std::vector<Destination> cases = {
        {"Single Discipline", "levelmenuSinglePlayer", {}},
        {"4 Kampf", "hundredMeters", {"hundredMeters", "hurdles"}},
        {"8 Kampf", "hundredMeters", {"hundredMeters", "hurdles", "javelin"}},
        {"Back", "mainmenu", {}},
    };
    for (const Destination& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh game for each row, so a tournament kept by the row before cannot satisfy or
        // spoil the check.
        enter();
        frontend_test::tapText(*g, screen, c.text);
        g->backend.frames(3);
        EXPECT_EQ(g->game->sceneManager.scene(), c.scene);
        // An empty list demands a null tournament, so the row ends here before the checks that
        // dereference it.
        if (c.tournament.empty()) {
            EXPECT_EQ(g->game->tournament, nullptr);
            continue;
        }
        ASSERT_NE(g->game->tournament, nullptr);
        EXPECT_EQ(frontend::tournament(*g->game)->disciplines, c.tournament);
        // The index is already 1 when the first event's scene is entered, and the score starts at
        // 0.
        EXPECT_EQ(frontend::tournament(*g->game)->currentIndex, 1);
        EXPECT_EQ(frontend::tournament(*g->game)->getScore(), 0);
    }
}

TEST_F(TournamentSelectorTest, TheScreenActsOnceAndOnlyWhenATouchEnds) {
    enter();
    const auto label = frontend_test::findText(screen, "4 Kampf");
    double x = 0, y = 0;
    // The centre is worked out once and used for both halves of the touch, so it begins and ends
    // on the same text.
    frontend_test::centreOf(*label, x, y);
    g->backend.touch(g->backend.time(), pf::TouchPhase::Began, x, y);
    // Three frames would complete a scene change, so the unchanged scene and null tournament show
    // that the beginning of a touch triggers nothing.
    g->backend.frames(3);
    EXPECT_EQ(g->game->sceneManager.scene(), "prelevelmenuSinglePlayer");
    EXPECT_EQ(g->game->tournament, nullptr);

    // The end of the touch makes the choice. The two taps that follow before the test runs another
    // frame must be ignored.
    g->backend.touch(g->backend.time(), pf::TouchPhase::Ended, x, y);
    frontend_test::tapText(*g, screen, "8 Kampf", 1);
    frontend_test::tapText(*g, screen, "Back", 2);
    g->backend.frames(3);
    EXPECT_EQ(g->game->sceneManager.scene(), "hundredMeters");
    ASSERT_NE(g->game->tournament, nullptr);
    // Two events identify "4 Kampf"; had the later tap on "8 Kampf" won, there would be three.
    EXPECT_EQ(frontend::tournament(*g->game)->disciplines.size(), 2u);
}

TEST_F(TournamentSelectorTest, EveryTouchStopsAtTheScreen) {
    enter();
    int heard = 0;
    // The listener counts a touch and returns true. A count of zero means that the screen consumed
    // the touch before it got to the runtime listeners.
    g->platform().addRuntimeTouchListener([&heard](pf::TouchEvent&) { return ++heard, true; });
    frontend_test::tapText(*g, screen, "4 Kampf");
    g->backend.frames(1);
    EXPECT_EQ(heard, 0);
}

// Enters through startUp instead of the fixture's startAt, which covers the route by scene name.
// The tournament is checked right after start-up, before the scene is reached.
TEST(ScreensNoControlReachesTest, StartUpEntersEitherScreenByNameAndLeavesNoTournament) {
    for (const char* name : {"prelevelmenuSinglePlayer", "otherGames"}) {
        SCOPED_TRACE(name);
        FrontendGame g;
        shell::startUp(*g.game, name);
        EXPECT_EQ(g.game->tournament, nullptr);
        EXPECT_TRUE(g.runUntilScene(name, 5));
    }
}

}  // namespace
