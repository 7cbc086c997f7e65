/*
 * Plays javelin attempts headlessly, from the taps of the run-up to the laid results, and compares
 * what the scene does with the flight and result functions called directly. An attempt goes
 * through throwAt, which runs up, holds for the angle and lifts at a given scroll, then
 * runUntilReleased, which steps frames until the flight table is filled or an attempt is recorded.
 * Most outcomes turn on the track's scroll at the release: up to and including 2320 the javelin
 * flies, beyond it there is no flight and the attempt scores 0. No rig is shared between tests, so
 * the tests can run in any order.
 */
#include "disciplines/javelin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disciplines/scoreText.h"
#include "fieldRig.h"
#include "frontend/fixtures/frontendGame.h"

namespace {

using disciplines::Javelin;
using field_rig::FieldRig;
using field_rig::shownScore;

using race_rig::kFrameMs;

// Runs up to the lock point, holds for `ticks` angle ticks and lifts with the track at `scroll`.
Javelin& throwAt(FieldRig& rig, double scroll, int ticks = 11) {
    // The cast is to a reference, so a rig holding another scene throws std::bad_cast here instead
    // of handing the test a null.
    return dynamic_cast<Javelin&>(rig.attemptAt("javelin", scroll, ticks));
}

// Runs frames until the javelin flies (or the attempt is over); the scroll at its release.
double runUntilReleased(FieldRig& rig, Javelin& scene) {
    while (scene.flight().entries.empty() && scene.attempts().empty() && rig.now() < 60000) rig.backend().frames(1);
    // This is a release scroll only if the flight table was filled. After a foul or the 60 s limit
    // it is merely where the track stopped, so callers check flight() as well.
    return rig.scroll();
}

TEST(Javelin, TheRunUpBeginsOnlyWhenTheStartAnimationHasPlayed) {
    FieldRig rig;
    rig.start("javelin");
    auto& scene = rig.sceneAs<Javelin>();
    EXPECT_EQ(scene.runner().getName(), "javelin_run" + scene.theme());
    EXPECT_TRUE(scene.runner().sprite->isPlaying());
    EXPECT_EQ(rig.plays("crowd"), 1);
    // The tap falls inside the start animation and must leave no trace: no speed, and the athlete
    // still at x 120. The same tap after the animation gives 0.5.
    rig.tapBoth(rig.now() + 1);
    rig.backend().frames(3);
    EXPECT_EQ(scene.runner().rspeed, 0);
    EXPECT_EQ(scene.runner().sprite->x, 120);
    rig.backend().advance(1000);
    EXPECT_EQ(scene.runner().getName(), "javelin_run_loop" + scene.theme());
    rig.tapBoth(rig.now() + 1);
    rig.backend().frames(1);
    EXPECT_EQ(scene.runner().rspeed, 0.5);
    // The throwing field's signs, each with its distance line, lie between the tiles and the countdown signs.
    const auto& track = scene.trackLayer();
    // Signs and lines alternate as children, so sign n is child 36 + 2(n - 1) and its line the one
    // after: n = 3 gives children 40 and 41, at x 3940 and 3876. Inserting anything below them in
    // the track shifts these indices.
    for (int n = 1; n <= 10; ++n) {
        const auto& sign = track->child(36 + 2 * (n - 1));
        const auto& line = track->child(36 + 2 * (n - 1) + 1);
        EXPECT_EQ(std::make_pair(sign->x, sign->y), std::make_pair(2980 + 480.0 * (n - 1), 140.0)) << n;
        EXPECT_EQ(std::make_pair(line->x, line->y), std::make_pair(2916 + 480.0 * (n - 1), 215.0)) << n;
    }
    auto backdrop = std::dynamic_pointer_cast<pf::Image>(scene.root()->child(7));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->file(), "GUI - Timer - Art (Javelin).png");
    EXPECT_EQ(std::make_tuple(backdrop->width(), backdrop->height(), backdrop->x, backdrop->y),
              std::make_tuple(118.0, 45.0, 240.0, 28.0));
}

TEST(Javelin, AValidThrowFliesByTheTableAndItsResultsFadeInSlowly) {
    FieldRig rig;
    auto& scene = throwAt(rig, 2000);
    EXPECT_EQ(scene.angle(), 33);
    EXPECT_EQ(scene.launchPower(), 3.5);
    EXPECT_EQ(scene.runner().getName(), "javelin_throw" + scene.theme());
    // Read before the release because both the javelin's starting height and the expected table
    // are derived from it, 20 points above the athlete's y.
    const double athleteY = scene.runner().sprite->y;
    const double released = runUntilReleased(rig, scene);
    ASSERT_LE(released, 2320);
    EXPECT_EQ(rig.plays("jump"), 1);
    const auto& javelin = scene.javelin();
    ASSERT_NE(javelin, nullptr);
    // The javelin hangs on the scene's root, not on the track, so the scrolling track does not
    // carry it along.
    EXPECT_EQ(javelin->parent(), scene.root().get());
    EXPECT_EQ(javelin->y, athleteY - 20);
    EXPECT_EQ(javelin->rotation, -30);
    EXPECT_EQ(rig.liveTimers("javelinTimer"), 1);

    // The launch speed comes from the scene itself, so this checks that the scene hands the right
    // launch to the table, not which speed the run-up reaches.
    const disciplines::Flight expected =
        disciplines::throwFlight(disciplines::Launch{*scene.takeoffSpeed(), 33, 3.5, athleteY - 20}, 188, 75);
    ASSERT_EQ(scene.flight().entries.size(), expected.entries.size());
    // The release scroll plus the points played in flight is the scroll at landing, from which the
    // result in centimetres follows.
    const double cm = disciplines::throwResult(released + field_rig::playedPoints(expected),
                                               expected.entries.back().rotation);
    EXPECT_GT(cm, 8000);
    rig.backend().frames(3);
    // The camera follows the javelin; the athlete leaves with the track.
    EXPECT_LT(scene.runner().sprite->parent()->x, 0);
    EXPECT_GT(javelin->rotation, -30);

    ASSERT_TRUE(rig.runUntilRecorded(1));
    const double landed = rig.now();
    EXPECT_NEAR(scene.attempts().front(), cm, 1e-6);
    EXPECT_EQ(rig.plays("land"), 1);
    EXPECT_EQ(shownScore(scene), disciplines::scoreText(cm / 100, 6));
    EXPECT_NEAR(javelin->y, expected.landingY, 1e-9);
    // One frame either side of 1500 ms pins the delay without depending on where the frames fall.
    rig.backend().runUntil(landed + 1500 - kFrameMs);
    EXPECT_TRUE(rig.laid->empty());
    rig.backend().runUntil(landed + 1500 + kFrameMs);
    ASSERT_EQ(rig.laid->size(), 1u);
    EXPECT_EQ(rig.laid->front().request.discipline, 6);
    EXPECT_EQ(rig.laid->front().request.theme, scene.theme());
    ASSERT_FALSE(rig.game().transitionManager.transitions().empty());
    EXPECT_EQ(rig.game().transitionManager.transitions().back()->params.time, 2500);
}

TEST(Javelin, APressAtTheLineStartsNothingAndTheAttemptEndsAsAFoul) {
    FieldRig rig;
    ASSERT_TRUE(rig.startLocked("javelin"));
    auto& scene = rig.sceneAs<Javelin>();
    scene.trackLayer()->x = -2320;
    // Only the touch's beginning is sent, so the finger stays down for the 400 ms in which an
    // angle phase would have shown itself.
    rig.backend().touch(rig.now() + 1, pf::TouchPhase::Began, 240, 200, 9);
    rig.backend().advance(400);
    EXPECT_EQ(rig.liveTimers("throwTimer"), 0);
    EXPECT_FALSE(scene.anglePhase());
    ASSERT_TRUE(rig.runUntilRecorded(1));
    EXPECT_EQ(scene.attempts(), std::vector<double>{0});
    EXPECT_EQ(shownScore(scene), "000.00");
    EXPECT_EQ(rig.plays("false_start"), 1);
}

TEST(Javelin, AThrowEndingBeyondTheLinePlaysItsSoundAndFoulsPastTheFoulPoint) {
    FieldRig rig;
    // The lift comes 2 points before the line, but the athlete keeps moving while the throw
    // animation plays, so its end falls beyond 2320.
    auto& scene = throwAt(rig, 2318);
    runUntilReleased(rig, scene);
    EXPECT_TRUE(scene.flight().entries.empty());
    EXPECT_EQ(scene.javelin(), nullptr);
    EXPECT_EQ(rig.plays("jump"), 1);
    EXPECT_EQ(rig.plays("false_start"), 1);
    EXPECT_GT(rig.scroll(), 2420);
    rig.backend().advance(400);
    EXPECT_EQ(scene.attempts(), std::vector<double>{0});
    EXPECT_EQ(shownScore(scene), "000.00");
    rig.backend().advance(1600);
    ASSERT_EQ(rig.laid->size(), 1u);
    ASSERT_FALSE(rig.game().transitionManager.transitions().empty());
    EXPECT_EQ(rig.game().transitionManager.transitions().back()->params.time, 500);
}

TEST(Javelin, AThrowWhoseAnimationEndsExactlyOnTheLineFlies) {
    FieldRig rig;
    auto& scene = throwAt(rig, 2000);
    // The track stands on the line whenever a frame could end the throw.
    while (scene.flight().entries.empty() && scene.attempts().empty() && rig.now() < 60000) {
        // Set again before every frame, since each frame may scroll the track on.
        scene.trackLayer()->x = -2320;
        rig.backend().frames(1);
    }
    EXPECT_FALSE(scene.flight().entries.empty());
    EXPECT_NE(scene.javelin(), nullptr);
    EXPECT_EQ(rig.plays("jump"), 1);
    EXPECT_EQ(rig.plays("false_start"), 0);
    EXPECT_TRUE(scene.attempts().empty());
}

TEST(Javelin, AJavelinThatLandsBehindTheLineScoresNothing) {
    FieldRig rig;
    rig.start("javelin");
    rig.backend().advance(1100);
    auto& scene = rig.sceneAs<Javelin>();
    // A slow run-up frozen early: the javelin cannot reach the line.
    for (int i = 0; i < 4; ++i) {
        rig.tapBoth(rig.now() + 1);
        rig.backend().advance(100);
    }
    ASSERT_GT(scene.runner().speed, 0);
    ASSERT_LT(scene.speedMS(), 3);
    scene.trackLayer()->x = -1841;
    rig.backend().frames(1);
    ASSERT_TRUE(scene.locked());
    rig.holdForTicks(0);
    rig.lift();
    const double released = runUntilReleased(rig, scene);
    ASSERT_FALSE(scene.flight().entries.empty());
    ASSERT_TRUE(rig.runUntilRecorded(1));
    // At 48 points to a metre, the 500 cm asked for below are 240 points, so the track has to stop
    // short of 2080, not just of 2320.
    EXPECT_LT(rig.scroll(), 2320);
    // Measured without its sign, this throw would score as if it had landed beyond the line.
    EXPECT_GT((2320 - rig.scroll()) / 48 * 100, 500) << "released at " << released;
    EXPECT_EQ(scene.attempts(), std::vector<double>{0});
    EXPECT_EQ(shownScore(scene), "000.00");
    // The landing sound without the foul sound tells this zero from a foul: the javelin flew and
    // came down.
    EXPECT_EQ(rig.plays("land"), 1);
    EXPECT_EQ(rig.plays("false_start"), 0);
}

TEST(Javelin, OneThrowGivesOneResultWithEitherSheetResolution) {
    std::vector<double> results;
    for (int screenWidth : {480, 960}) {
        pf::HeadlessOptions options = race_rig::optionsWithSeed(7);
        options.screenWidth = screenWidth;
        options.screenHeight = screenWidth * 2 / 3;
        FieldRig rig(options);
        auto& scene = throwAt(rig, 2000);
        EXPECT_EQ(scene.runner().sprite->xScale, screenWidth == 960 ? 0.5 : 1);
        ASSERT_TRUE(rig.runUntilRecorded(1));
        results.push_back(scene.attempts().front());
    }
    // Two fouls would also be equal, so the result must first be above 0.
    EXPECT_GT(results.front(), 0);
    EXPECT_EQ(results.front(), results.back());
}

struct LateEvent {
    const char* what;
    double buttonX;
    int framesEarly;  // how many frames before the throw ends the button is lifted
};

class ThrowEndAfterTheButtons : public ::testing::TestWithParam<LateEvent> {};

TEST_P(ThrowEndAfterTheButtons, StartsNoFlightNoResultsAndNoRecord) {
    const LateEvent& c = GetParam();
    // A first run finds the frame in which the throw ends and the javelin leaves the hand.
    FieldRig probe;
    auto& thrown = throwAt(probe, 2000);
    runUntilReleased(probe, thrown);
    ASSERT_FALSE(thrown.flight().entries.empty());
    const double throwEnds = probe.now();

    // The same game with Back or Retry lifted in that frame or the one before.
    FieldRig rig;
    auto& scene = throwAt(rig, 2000);
    // The 5 ms put the tap just ahead of the chosen frame, so that frame handles it. With
    // framesEarly 0 the button and the throw's end meet in one frame, and the button has to win.
    rig.backend().tap(throwEnds - c.framesEarly * kFrameMs - 5, c.buttonX, race_rig::kButtonY);
    rig.backend().runUntil(throwEnds);
    EXPECT_TRUE(scene.flight().entries.empty());
    EXPECT_EQ(scene.javelin(), nullptr);
    EXPECT_EQ(rig.plays("jump"), 0);
    // Far longer than the 1500 ms from landing to results, so a timer left running would have time
    // to show.
    rig.backend().advance(5000);
    EXPECT_EQ(rig.liveTimers("javelinTimer"), 0);
    EXPECT_EQ(rig.liveTimers("lesTimer"), 0);
    EXPECT_TRUE(rig.laid->empty());
    EXPECT_EQ(rig.plays("land"), 0);
    EXPECT_EQ(rig.game().highscore(6), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ThrowEndAfterTheButtons,
    ::testing::Values(LateEvent{"BackInThatFrame", race_rig::kBackX, 0},
                      LateEvent{"BackTheFrameBefore", race_rig::kBackX, 1},
                      LateEvent{"RetryInThatFrame", race_rig::kRetryX, 0}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
