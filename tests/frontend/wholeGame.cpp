// The whole game from start-up: through the intro, the main menu and the selection screen into a discipline.

#include <gtest/gtest.h>

#include "disciplines/install.h"
#include "fixtures/frontendGame.h"

namespace {

TEST(WholeGameTest, TouchesLeadFromStartUpIntoTheHundredMeters) {
    testing_support::HeadlessGame g(frontend_test::fixtureOptions(), [](shell::Game& game) {
        frontend::install(game);
        disciplines::install(game);
        frontend_test::addStandIn(game, "hundredMeters");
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
}

}  // namespace
