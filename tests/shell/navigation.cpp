/*
 * Taps the Back and Retry buttons laid over a race and follows the result through a journal of
 * scene events and the scene that ends up showing. Back pauses the race and fades to a selection
 * menu chosen by the overlay's mode; Retry exists in the single mode only and restarts the race.
 * Both buttons share one guard in the game's navigation, so once a tap has been accepted the next
 * does nothing. The guard is free again when the race is rebuilt or when the change could not be
 * made.
 */
#include "shell/navigation.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/gameFixture.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::ProbeScene;
using testing_support::SceneJournal;

// A discipline probe that lays the overlay in the given mode and keeps a pending timer and the crowd going.
struct RaceScene : ProbeScene {
    RaceScene(shell::Game& game, std::string name, std::shared_ptr<SceneJournal> journal, std::string mode)
        : ProbeScene(game, std::move(name), std::move(journal)), mode(std::move(mode)) {}

    // Builds the probe's group with the overlay on top.
    pf::GroupPtr create(const shell::SceneArgs& args) override {
        pf::GroupPtr root = ProbeScene::create(args);
        // shared_from_this works only once a shared pointer owns the scene, so the overlay is made
        // here and not in the constructor.
        overlay = game().navigation.create(std::static_pointer_cast<shell::DisciplineScene>(shared_from_this()),
                                           root, mode);
        root->insert(overlay);
        // A trace for timers that outlive the race: if leaving did not cancel this one, lesTimer
        // would turn up in the journal after 1000.
        game().transitionManager.newTimer(1000, guard([this](const pf::TimerEvent&) {
            journal->events.push_back("lesTimer");
        }));
        return root;
    }

    std::string mode;
    pf::GroupPtr overlay;
};

// A started game that is showing a race with the overlay in a mode, on a screen of the given pixels.
struct Overlay {
    explicit Overlay(const std::string& mode, int width = 480, int height = 320, bool multiplayerMenu = true)
        : g(testing_support::shellFixtureOptions(width, height)) {
        journal = testing_support::addProbeScenes(*g.game, {"intro", "levelmenuSinglePlayer"});
        if (multiplayerMenu) testing_support::addProbeScenes(*g.game, {"levelmenuMultiplayer"}, journal);
        // Runs on each entry to the race, a retry included, so each entry gets a new scene and a
        // new overlay. It reaches the journal through this, so the Overlay object must stay where
        // it was built.
        g.game->modules.scenes.add("hundredMeters", [this, mode](shell::Game& game) {
            return std::make_shared<RaceScene>(game, "hundredMeters", journal, mode);
        });
        g.start();
        g.backend.advance(100);
        // The first advance lets the intro settle, this fades to the race, and the second advance
        // lets the fade finish, so a test starts with the race already showing.
        g.game->sceneManager.fadeOut("hundredMeters", g.game->sceneManager.view());
        g.backend.advance(100);
    }
    // The cast is unchecked, so call this only while the race is the current scene.
    RaceScene& race() { return static_cast<RaceScene&>(*g.game->sceneManager.current()); }
    // The button images of the overlay, by file.
    std::shared_ptr<pf::Image> button(const std::string& file) {
        for (const pf::DisplayPtr& child : race().overlay->children()) {
            auto image = std::dynamic_pointer_cast<pf::Image>(child);
            if (image && image->file() == file) return image;
        }
        // Null tells the caller that the overlay has no such button, which is how the absence of
        // Retry is tested.
        return nullptr;
    }
    // How often an event was journalled.
    long times(const std::string& event) const {
        return std::count(journal->events.begin(), journal->events.end(), event);
    }

    HeadlessGame g;
    std::shared_ptr<SceneJournal> journal;
};

// Centres of the 35 by 40 buttons on the 480 by 320 screen: Back at 67.5, Retry at 412.5, both at
// height 30. They do not fit the other screens, where the corners lie elsewhere.
constexpr double kBackCentreX = 50 + 35 / 2.0;
constexpr double kRetryCentreX = 395 + 35 / 2.0;
constexpr double kButtonCentreY = 10 + 40 / 2.0;

TEST(Navigation, ButtonsStandInTheCornersOfEveryScreen) {
    struct Case {
        int width, height;
        double backX, retryX, y;
    };
    // The buttons move out by the space beyond the logical 480 by 320. At 1136 by 640 the scale is
    // 2 and the width 568, which adds 44 on each side: 50 becomes 6 and 395 becomes 439. At 1024
    // by 768 the height is 360, which adds 20 above, so 10 becomes -10.
    const Case cases[] = {{480, 320, 50, 395, 10}, {1136, 640, 6, 439, 10}, {1024, 768, 50, 395, -10}};
    for (const Case& c : cases) {
        Overlay o("single", c.width, c.height);
        auto back = o.button("GUI - Button - Back.png");
        auto retry = o.button("GUI - Button - Retry.png");
        ASSERT_TRUE(back && retry) << c.width;
        for (const auto& [image, left] : {std::pair{back, c.backX}, std::pair{retry, c.retryX}}) {
            double x = 0, y = 0;
            // The image's own origin is its centre, so minus half its size is its top left corner,
            // here carried over into screen units.
            image->contentTransform().apply(-image->width() / 2, -image->height() / 2, x, y);
            EXPECT_NEAR(x, left, 1e-9) << image->file() << " on " << c.width;
            EXPECT_NEAR(y, c.y, 1e-9) << image->file() << " on " << c.width;
            EXPECT_EQ(image->width(), 35);
            EXPECT_EQ(image->height(), 40);
        }
    }
}

TEST(Navigation, MakingTheOverlayStopsEverySound) {
    Overlay o("single");
    shell::Game& game = *o.g.game;
    // The race's first overlay was made while the scene was being built, so the crowd is started
    // afterwards and a second overlay is made to show the silencing.
    game.AUDIO->playSfx("crowd", -1);
    game.navigation.create(std::static_pointer_cast<shell::DisciplineScene>(game.sceneManager.current()),
                           game.sceneManager.view(), "single");
    EXPECT_EQ(o.g.backend.audio().playing(2), "");
}

TEST(Navigation, BackStopsTheRaceAndFadesToTheSelectionScreenOnce) {
    Overlay o("single");
    o.g.game->AUDIO->playSfx("crowd", -1);
    o.g.tapNow(kBackCentreX, kButtonCentreY);
    // The second tap must find the guard taken, so the pause and the new menu each appear once in
    // the journal.
    o.g.tapNow(kBackCentreX, kButtonCentreY, 10);
    // Well past the race timer's 1000, so a timer left running would have fired by now.
    o.g.backend.advance(2000);
    EXPECT_EQ(o.times("pause hundredMeters"), 1);
    EXPECT_EQ(o.times("new levelmenuSinglePlayer"), 1);
    EXPECT_EQ(o.times("lesTimer"), 0) << "the race's timers are cancelled";
    EXPECT_EQ(o.g.backend.audio().playing(2), "");
    EXPECT_EQ(o.g.game->sceneManager.scene(), "levelmenuSinglePlayer");
}

TEST(Navigation, TheOverlayDoesNotKeepALeftSceneAlive) {
    Overlay o("single");
    // Weak pointers, since a shared one held by the test would itself keep the old groups alive.
    std::weak_ptr<pf::Group> root = o.race().group;
    std::weak_ptr<pf::Group> overlay = o.race().overlay;
    o.g.tapNow(kBackCentreX, kButtonCentreY);
    o.g.backend.advance(500);
    ASSERT_EQ(o.g.game->sceneManager.scene(), "levelmenuSinglePlayer");
    EXPECT_TRUE(root.expired()) << "the images of two scenes are never held at once";
    EXPECT_TRUE(overlay.expired());
}

TEST(Navigation, RetryThenBackOnlyRetries) {
    Overlay o("single");
    o.g.tapNow(kRetryCentreX, kButtonCentreY);
    // Tapped before a frame is run, so the restart is still under way. Retry has taken the shared
    // guard and Back must not pause the race or open the menu.
    o.g.tapNow(kBackCentreX, kButtonCentreY);
    o.g.backend.frames(1);
    EXPECT_EQ(o.times("restart hundredMeters"), 1);
    EXPECT_EQ(o.times("pause hundredMeters"), 0);
    o.g.backend.advance(500);
    // One build from entering the race and one from the retry.
    EXPECT_EQ(o.times("new hundredMeters"), 2);
    EXPECT_EQ(o.times("new levelmenuSinglePlayer"), 0);
    EXPECT_EQ(o.g.game->sceneManager.scene(), "hundredMeters");
    EXPECT_FALSE(o.g.game->navigation.guard()) << "the rebuilt race has a fresh overlay";
}

TEST(Navigation, WithoutTheSingleModeThereIsNoRetryAndBackLeadsToTheMultiplayerMenu) {
    Overlay o("");
    EXPECT_FALSE(o.button("GUI - Button - Retry.png"));
    // A tap on the spot where Retry would stand must not restart the race.
    o.g.tapNow(kRetryCentreX, kButtonCentreY);
    o.g.backend.advance(100);
    EXPECT_EQ(o.times("restart hundredMeters"), 0);
    o.g.tapNow(kBackCentreX, kButtonCentreY);
    o.g.backend.advance(100);
    EXPECT_EQ(o.g.game->sceneManager.scene(), "levelmenuMultiplayer");
}

TEST(Navigation, BackToAMenuThatIsNotThereLeavesBackUsable) {
    // The multiplayer menu is left unregistered, so Back asks for a scene the game does not know.
    // The race has to stay and the guard has to be released, or the button would be dead from then
    // on.
    Overlay o("", 480, 320, false);
    o.g.tapNow(kBackCentreX, kButtonCentreY);
    o.g.backend.advance(100);
    EXPECT_EQ(o.g.game->sceneManager.scene(), "hundredMeters");
    EXPECT_FALSE(o.g.game->navigation.guard());
    // With the menu now registered, the same button of the same overlay must work, which proves
    // the failed attempt left nothing locked.
    testing_support::addProbeScenes(*o.g.game, {"levelmenuMultiplayer"}, o.journal);
    o.g.tapNow(kBackCentreX, kButtonCentreY);
    o.g.backend.advance(100);
    EXPECT_EQ(o.g.game->sceneManager.scene(), "levelmenuMultiplayer");
}

TEST(Navigation, ButtonsActOnlyOnTheEndOfATouchAndSwallowEveryTouch) {
    Overlay o("single");
    int beneath = 0;
    // Counts a touch and returns true in one expression. It hears only what the buttons let
    // through, so any of the six touches below that was not swallowed would raise the count.
    o.g.platform().addRuntimeTouchListener([&beneath](pf::TouchEvent&) { return ++beneath > 0; });
    for (pf::TouchPhase phase : {pf::TouchPhase::Began, pf::TouchPhase::Moved, pf::TouchPhase::Cancelled}) {
        o.g.backend.touch(o.g.backend.time(), phase, kBackCentreX, kButtonCentreY);
        o.g.backend.touch(o.g.backend.time(), phase, kRetryCentreX, kButtonCentreY);
    }
    o.g.backend.advance(100);
    EXPECT_FALSE(o.g.game->navigation.guard());
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(o.times("pause hundredMeters") + o.times("restart hundredMeters"), 0);
}

}  // namespace
