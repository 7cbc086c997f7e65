// The whole game from start-up: through the intro, the main menu and the selection screen into the 100 m,
// a tapped race, the results screen and the new personal best in "savegame.dat".

#include <gtest/gtest.h>

#include "disciplines/install.h"
#include "fixtures/frontendGame.h"
#include "frontend/resultGenerator.h"
#include "platform/json.h"

namespace {

TEST(WholeGameTest, TouchesLeadFromStartUpThroughARaceToTheResultsAndANewPersonalBest) {
    testing_support::HeadlessGame g(frontend_test::fixtureOptions(), [](shell::Game& game) {
        frontend::install(game);
        disciplines::install(game);
    });
    g.start();
    auto runUntil = [&g](const std::string& name) {
        for (int k = 0; k < 900 && g.game->sceneManager.scene() != name; ++k) g.backend.frames(1);
        return g.game->sceneManager.scene() == name;
    };
    ASSERT_TRUE(runUntil("intro"));
    g.tapNow(240, 200);
    ASSERT_TRUE(runUntil("mainmenu"));
    g.backend.frames(3);
    g.tapNow(240, 200);
    ASSERT_TRUE(runUntil("levelmenuSinglePlayer"));
    g.backend.frames(3);
    g.tapNow(130, 60);
    ASSERT_TRUE(runUntil("hundredMeters"));
    const auto& events = g.platform().analytics().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "played discipline hundredMeters");

    // Dismiss the how-to overlay; the green light comes at most 0.3 + 3.8 s later. Then start and run
    // with both hands, each every 100 ms, well past the finish.
    g.backend.frames(3);
    g.tapNow(240, 160);
    const double start = g.backend.time() + 4500;
    g.backend.tap(start, 300, 200, 1);
    for (int k = 1; k <= 140; ++k) {
        g.backend.tap(start + 100.0 * k, 120, 200, 2);
        g.backend.tap(start + 100.0 * k + 50, 360, 200, 3);
    }
    g.backend.runUntil(start + 100.0 * 140 + 3000);
    ASSERT_EQ(g.game->sceneManager.scene(), "hundredMeters");
    EXPECT_NE(frontend_test::findText(g.game->sceneManager.view(), "You"), nullptr);

    const double best = g.game->highscore(1);
    EXPECT_GT(best, 9000);
    EXPECT_LT(best, 14000);
    const pf::Storage::ReadResult saved = g.platform().storage().read("savegame.dat");
    ASSERT_EQ(saved.status, pf::Storage::Status::Ok);
    const auto table = pf::decodeJson(saved.content);
    ASSERT_TRUE(table && table->is_array() && table->size() == 31);
    EXPECT_DOUBLE_EQ((*table)[0].get<double>(), best);
    EXPECT_NE(frontend_test::findText(g.game->sceneManager.view(), "PB: " + frontend::formatStored(1, best)),
              nullptr);
}

}  // namespace
