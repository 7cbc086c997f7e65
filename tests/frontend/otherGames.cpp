// The more-games screen: its two texts, the other game's store page and Back.

#include "frontend/otherGames.h"

#include <gtest/gtest.h>

#include "fixtures/frontendGame.h"
#include "fixtures/textScreen.h"

using frontend_test::FrontendGame;

namespace {

// Written out in full, so a change to the host, country, name, number or query of the built
// address fails the comparison.
constexpr const char* kPlimsetPage = "https://itunes.apple.com/ch/app/plimset/id583917264?mt=8";

// Each test gets its own game, already on the screen, because gtest builds a new fixture per test.
class OtherGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.startAt("otherGames");
        // The view is read after startAt, when the scene manager holds this screen; tapText looks
        // its texts up in that group.
        screen = g.game->sceneManager.view();
    }
    void tap(const std::string& text) {
        frontend_test::tapText(g, screen, text);
        // Three frames are enough for a scene change to finish, as the Back test shows, so a scene
        // name unchanged after a tap really means the screen stayed.
        g.backend.frames(3);
    }
    const std::vector<std::string>& opened() { return g.backend.device().openedURLs(); }

    FrontendGame g;
    pf::GroupPtr screen;
};

TEST_F(OtherGamesTest, ShowsItsTwoTextsOnWhite) {
    frontend_test::expectTextScreen(*g.game, screen, {{"Plimset", 240, 110}, {"Back", 240, 260}});
}

TEST_F(OtherGamesTest, PlimsetOpensItsStorePageAndStays) {
    tap("Plimset");
    // A second tap must open the page again: unlike Back, this text is not used up by its first
    // touch.
    tap("Plimset");
    EXPECT_EQ(opened(), (std::vector<std::string>{kPlimsetPage, kPlimsetPage}));
    EXPECT_EQ(g.game->sceneManager.scene(), "otherGames");
}

TEST_F(OtherGamesTest, TheStorePageFollowsTheSettings) {
    std::string error;
    ASSERT_TRUE(g.game->settings.set("appStore.numbers.plimset", "1234", error)) << error;
    // A host may carry a port. Country, name and query stay as they were; only the host and the
    // number come from the settings.
    ASSERT_TRUE(g.game->settings.set("appStore.host", "store.test:8443", error)) << error;
    tap("Plimset");
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.test:8443/ch/app/plimset/id1234?mt=8"}));
}

TEST_F(OtherGamesTest, AHostThatIsNoHostNameOpensNothing) {
    std::string error;
    // The setting takes the text without an error; the refusal shows only at the tap, which opens
    // no page.
    ASSERT_TRUE(g.game->settings.set("appStore.host", "evil.test/x?y=", error)) << error;
    tap("Plimset");
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(g.game->sceneManager.scene(), "otherGames");
}

TEST_F(OtherGamesTest, BackLeadsToTheMainMenuOnce) {
    const auto& transitions = g.game->transitionManager.transitions();
    // Counted beforehand because reaching the screen may already have recorded transitions; only
    // the growth is checked.
    const std::size_t before = transitions.size();
    frontend_test::tapText(g, screen, "Back");
    // The second tap comes before the test advances a frame. Just one transition may result from
    // both.
    frontend_test::tapText(g, screen, "Back", 1);
    g.backend.frames(1);
    ASSERT_EQ(transitions.size(), before + 1);
    EXPECT_EQ(transitions.back()->name, "fadeOut");
    // One frame starts the fade and two more complete the change of scene.
    g.backend.frames(2);
    EXPECT_EQ(g.game->sceneManager.scene(), "mainmenu");
    EXPECT_TRUE(opened().empty());
}

}  // namespace
