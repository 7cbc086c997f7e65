/*
 * Moves between probe scenes and checks what the scene manager does, in which order, through a
 * shared journal of events and arguments. A change starts as a short fade of the current group;
 * when the fade ends, the old scene is cleaned, its group removed and the new scene built. A plain
 * change to the scene already showing is dropped, so a restart sets a reload mark that lets the
 * same name through. Names without a registered scene are refused before any fade begins.
 */
#include "shell/sceneManager.h"

#include <gtest/gtest.h>

#include "shell/results.h"
#include "support/gameFixture.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::ProbeScene;
using testing_support::SceneJournal;

// A started game whose probe scenes stand for the intro, the menus and two disciplines.
struct SceneChanges : ::testing::Test {
    // The order of the members matters: the game comes first, the reference and the journal use
    // it, and the probe scenes are thus registered before the constructor body starts the game.
    HeadlessGame g{testing_support::shellFixtureOptions()};
    shell::Game& game = *g.game;
    std::shared_ptr<SceneJournal> journal = testing_support::addProbeScenes(
        game, {"intro", "mainmenu", "levelmenuSinglePlayer", "hundredMeters", "longjump"});
    shell::SceneManager& manager = game.sceneManager;

    SceneChanges() {
        g.start();
        g.backend.advance(100);
    }
    // An unchecked cast that holds because each scene these tests register derives from
    // ProbeScene.
    ProbeScene& current() { return static_cast<ProbeScene&>(*manager.current()); }
    // Fades the current scene to name and lets the fade finish.
    void go(const std::string& name, const std::any& p1 = {}) {
        // The view is the group being faded out; p1 is meant for the scene that follows it.
        manager.fadeOut(name, manager.view(), p1);
        g.backend.advance(100);
    }
};

TEST_F(SceneChanges, TheFirstChangeCleansNothingAndUnloadsNothing) {
    // No scene came before the intro, so there is no clean event and no collection. Later changes
    // bring one collection each.
    EXPECT_EQ(journal->events, (std::vector<std::string>{"new intro"}));
    EXPECT_EQ(g.platform().collections(), 0);
    EXPECT_FALSE(game.stageGroup->isRemoved());
    EXPECT_EQ(manager.scene(), "intro");
    EXPECT_EQ(manager.view()->parent(), &g.platform().stage());
}

TEST_F(SceneChanges, ALeftSceneIsCleanedWhileItsGroupIsStillShownAndThenDropped) {
    bool groupShownAtClean = false;
    game.modules.scenes.add("otherGames", [&groupShownAtClean](shell::Game& gm) {
        struct Watcher : ProbeScene {
            bool* seen;
            Watcher(shell::Game& gm, bool* seen) : ProbeScene(gm, "otherGames", std::make_shared<SceneJournal>()), seen(seen) {}
            // Notes the state at the moment of cleaning. A scene may still need its group here, so
            // the group must be neither removed nor without a parent.
            void clean() override { *seen = !group->isRemoved() && group->parent() != nullptr; }
        };
        return std::make_shared<Watcher>(gm, &groupShownAtClean);
    });
    go("otherGames");
    // The scene is watched weakly, to see that it is really dropped, but its group is held, so
    // that it can still be asked whether it was removed.
    std::weak_ptr<shell::Scene> left = manager.current();
    pf::GroupPtr leftGroup = manager.view();
    const int collections = g.platform().collections();
    go("mainmenu");
    EXPECT_TRUE(groupShownAtClean);
    EXPECT_TRUE(leftGroup->isRemoved());
    EXPECT_TRUE(left.expired());
    EXPECT_EQ(g.platform().collections(), collections + 1);
}

TEST_F(SceneChanges, TheNewSceneIsBuiltOnlyWhenTheFadeEnds) {
    manager.fadeOut("mainmenu", manager.view());
    // The newest transition is the last in the list. It is inspected before any frame runs, while
    // the journal still ends with the intro.
    const shell::TransitionPtr& fade = game.transitionManager.transitions().back();
    EXPECT_EQ(fade->name, "fadeOut");
    EXPECT_EQ(fade->params.time, 5);
    EXPECT_EQ(fade->params.alpha, 0);
    EXPECT_EQ(journal->events.back(), "new intro");
    // The fade takes only 5, so a single frame carries it to its end, and the whole change happens
    // within that frame.
    g.backend.frames(1);
    // The old scene is cleaned before the new one is built, so the two are not set up side by
    // side.
    EXPECT_EQ(journal->events, (std::vector<std::string>{"new intro", "clean intro", "new mainmenu"}));
    EXPECT_EQ(manager.scene(), "mainmenu");
}

TEST_F(SceneChanges, ARestartRebuildsAFreshSceneWithoutParameters) {
    go("hundredMeters");
    std::weak_ptr<shell::Scene> before = manager.current();
    current().restart();
    // The mark is set as soon as the restart is asked for and is cleared by the change itself, as
    // the later check shows.
    EXPECT_TRUE(manager.reloadPending());
    g.backend.advance(100);
    EXPECT_TRUE(before.expired());
    // Each scene object counts its own builds, so 1 means a new object. The old one built again
    // would say 2.
    EXPECT_EQ(current().builds, 1);
    EXPECT_FALSE(manager.reloadPending());
    const std::vector<std::string> tail(journal->events.end() - 3, journal->events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"restart hundredMeters", "clean hundredMeters", "new hundredMeters"}));
    EXPECT_FALSE(journal->args.back().p1.has_value());
    EXPECT_FALSE(journal->args.back().p2.has_value());
}

TEST_F(SceneChanges, AFurtherAttemptHandsTheResultsAndTheThemeToTheRebuiltScene) {
    go("longjump");
    // Restarts with two parameters: the results arrive as p1 and the theme as p2. The theme is
    // made a std::string on purpose, because std::any keeps the exact type it is given and
    // any_cast throws on another.
    manager.fadeOutRestart("longjump", manager.view(), shell::AttemptList{{612, 0}}, std::string("(02-Evening)"));
    g.backend.advance(100);
    const shell::SceneArgs& args = journal->args.back();
    ASSERT_TRUE(args.p1.has_value());
    EXPECT_EQ(std::any_cast<shell::AttemptList>(args.p1).attempts, (std::vector<double>{612, 0}));
    EXPECT_EQ(std::any_cast<std::string>(args.p2), "(02-Evening)");
}

TEST_F(SceneChanges, APlainFadeHandsOverOneParameterOnly) {
    manager.fadeOut("hundredMeters", manager.view(), std::string("role"));
    g.backend.advance(100);
    EXPECT_EQ(std::any_cast<std::string>(journal->args.back().p1), "role");
    EXPECT_FALSE(journal->args.back().p2.has_value());
}

TEST_F(SceneChanges, APlainFadeToTheSceneShownChangesNothing) {
    go("mainmenu");
    ProbeScene* shown = &current();
    const std::size_t events = journal->events.size();
    // Without the reload mark this change is dropped only after the fade has run, so the same
    // scene object stays, nothing is journalled, and its group is left faded.
    go("mainmenu");
    EXPECT_EQ(&current(), shown);
    EXPECT_EQ(journal->events.size(), events);
    EXPECT_EQ(manager.view()->alpha, 0) << "the faded group stays invisible";
}

TEST_F(SceneChanges, CancellingAllTransitionsDuringTheFadeCancelsTheChange) {
    go("hundredMeters");
    manager.fadeOutRestart("hundredMeters", manager.view());
    manager.fadeOut("mainmenu", manager.view());
    game.transitionManager.cancelAllTimers();
    // The change hangs on the end of the fade, so cancelling the transitions drops both the
    // restart and the move to the main menu. The intact build count and the last journal entry
    // show that neither took place.
    game.transitionManager.cancelAllTransitions();
    g.backend.advance(200);
    EXPECT_EQ(manager.scene(), "hundredMeters");
    EXPECT_EQ(current().builds, 1);
    EXPECT_EQ(journal->events.back(), "new hundredMeters");
    EXPECT_TRUE(manager.reloadPending()) << "the mark stays until the next change";
}

// The platform hears of every scene built, by name (its window then holds the new scene's pictures and
// releases the last one's), and of nothing else.
TEST_F(SceneChanges, ThePlatformIsToldOfEveryBuiltSceneAndOfNoOtherChange) {
    EXPECT_EQ(g.platform().scenesBuilt(), 1u) << "the intro";
    go("mainmenu");
    EXPECT_EQ(g.platform().scenesBuilt(), 2u);
    EXPECT_EQ(g.platform().sceneName(), "mainmenu");
    go("mainmenu");
    EXPECT_EQ(g.platform().scenesBuilt(), 2u) << "the scene shown: no change";
    manager.fadeOut("no such scene", manager.view());
    g.backend.advance(100);
    EXPECT_EQ(g.platform().scenesBuilt(), 2u) << "an unknown name: no change";
    go("hundredMeters");
    current().restart();
    g.backend.advance(100);
    // Two builds before, for the intro and the main menu, then one for entering the race and one
    // for its reload, make 4.
    EXPECT_EQ(g.platform().scenesBuilt(), 4u) << "a reload builds the scene afresh";
    EXPECT_EQ(g.platform().sceneName(), "hundredMeters");
}

TEST_F(SceneChanges, AChangeWithoutANameIsIgnored) {
    // Calls the change directly, without a fade, so the manager itself has to turn the missing
    // name away.
    manager.changeScene("");
    EXPECT_EQ(manager.scene(), "intro");
}

TEST_F(SceneChanges, AnUnknownSceneNameLeavesTheCurrentSceneAndSaysSo) {
    ::testing::internal::CaptureStderr();
    // The complaint goes both to the error output, captured around this call, and to the
    // platform's log, where it must appear exactly once.
    go("tournament");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("tournament"), std::string::npos);
    EXPECT_EQ(manager.scene(), "intro");
    EXPECT_EQ(journal->events, (std::vector<std::string>{"new intro"}));
    const auto& lines = g.platform().log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("tournament") != std::string::npos; }),
              1);
    // No fade was started, so the scene is still visible and can still be used.
    EXPECT_EQ(manager.view()->alpha, 1.0);
    // A refused restart returns false and must not set the reload mark, or the next plain change
    // to the scene showing would rebuild it.
    EXPECT_FALSE(manager.fadeOutRestart("tournament", manager.view()));
    EXPECT_FALSE(manager.reloadPending());
    EXPECT_TRUE(manager.fadeOut("mainmenu", manager.view()));
}

TEST_F(SceneChanges, NothingOfALeftSceneIsCalledBackAnyMore) {
    struct Counts {
        int frames = 0, ticks = 0, touches = 0;
    };
    // Shared by the test and the scene, because the counts are read after the scene has been
    // destroyed.
    auto counts = std::make_shared<Counts>();
    game.modules.scenes.add("otherGames", [counts](shell::Game& gm) {
        struct Busy : ProbeScene {
            std::shared_ptr<Counts> counts;
            pf::ListenerId frameListener = 0;
            Busy(shell::Game& gm, std::shared_ptr<Counts> c)
                : ProbeScene(gm, "otherGames", std::make_shared<SceneJournal>()), counts(std::move(c)) {}
            pf::GroupPtr create(const shell::SceneArgs& args) override {
                pf::GroupPtr root = ProbeScene::create(args);
                auto button = game().platform.newRect(480, 320);
                button->x = 240;
                button->y = 160;
                // Touch, frame and timer callbacks all go through the scene's guard, which is what
                // must silence them once the scene is left. The root and its button are not
                // enough, since the frame listener and the timer do not belong to the group.
                button->addTouchListener(guard([this](pf::TouchEvent&) { return ++counts->touches > 0; }));
                root->insert(button);
                frameListener = game().platform.addEnterFrameListener(
                    guard([this](const pf::FrameEvent&) { ++counts->frames; }));
                game().transitionManager.newTimer(10, guard([this](const pf::TimerEvent&) { ++counts->ticks; }), 0);
                return root;
            }
        };
        return std::make_shared<Busy>(gm, counts);
    });
    go("otherGames");
    g.tapNow(240, 160);
    g.backend.advance(100);
    // Shows first that each callback works while the scene is there; otherwise the equal counts at
    // the end would prove nothing. One tap reaches the button as 2 touch events.
    ASSERT_GT(counts->frames, 0);
    ASSERT_GT(counts->ticks, 0);
    ASSERT_EQ(counts->touches, 2);
    go("mainmenu");
    // Copies the numbers, not the pointer, so that later callbacks cannot change what is compared
    // against.
    const Counts before = *counts;
    g.tapNow(240, 160);
    // Five times as long as the wait above, so a surviving frame listener or timer would have
    // ample time to raise its count.
    g.backend.advance(500);
    EXPECT_EQ(counts->frames, before.frames);
    EXPECT_EQ(counts->ticks, before.ticks);
    EXPECT_EQ(counts->touches, before.touches);
}

}  // namespace
