#include "disciplines/longjump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disciplines/scoreText.h"
#include "fieldRig.h"
#include "frontend/resultGenerator.h"
#include "frontend/fixtures/frontendGame.h"
#include "frontend/gameParts.h"
#include "platform/json.h"

namespace {

using disciplines::LongJump;
using field_rig::FieldRig;
using field_rig::shownScore;

using race_rig::kFrameMs;

// Runs up, holds for `ticks` angle ticks and takes off with the track at `scroll`; the scene.
LongJump& jumpAt(FieldRig& rig, double scroll, int ticks = 13) {
    return dynamic_cast<LongJump&>(rig.attemptAt("longjump", scroll, ticks));
}

// Whether the fault sign lies on the scene.
bool faultShown(LongJump& scene) { return frontend_test::findImage(scene.root(), "GUI - Fault.png") != nullptr; }

TEST(LongJump, ATakeOffOnTheBoardFliesByTheTableAndLandsWithItsDistance) {
    FieldRig rig;
    auto& scene = jumpAt(rig, 2388);
    EXPECT_EQ(scene.angle(), 23);
    EXPECT_EQ(scene.offset(), 0);
    EXPECT_EQ(rig.plays("jump"), 1);
    EXPECT_EQ(scene.runner().getName(), "longjump_" + scene.theme());
    EXPECT_EQ(rig.liveTimers("jumpTimer"), 1);
    EXPECT_TRUE(scene.angleBar().empty());
    // The table of the written rules for this take-off speed, played back at 30 frames a second.
    const disciplines::Flight expected =
        disciplines::jumpFlight(disciplines::Launch{*scene.takeoffSpeed(), 23, 1.15, 130}, 130);
    ASSERT_EQ(scene.flight().entries.size(), expected.entries.size());
    const double played = field_rig::playedPoints(expected);
    const double cm = disciplines::jumpResult(0, played, 2388 + played);
    EXPECT_GT(cm, 500);

    ASSERT_TRUE(rig.runUntilRecorded(1));
    const double landed = rig.now();
    EXPECT_NEAR(scene.attempts().front(), cm, 1e-6);
    EXPECT_EQ(rig.plays("land"), 1);
    EXPECT_EQ(scene.runner().sprite->sequence().count, 5);  // the landing
    EXPECT_EQ(rig.liveTimers("jumpTimer"), 0);
    EXPECT_EQ(shownScore(scene), disciplines::scoreText(cm / 100, 5));
    EXPECT_FALSE(faultShown(scene));
    EXPECT_EQ(rig.plays("false_start"), 0);

    rig.backend().runUntil(landed + 1500 - kFrameMs);
    EXPECT_TRUE(rig.laid->empty());
    rig.backend().runUntil(landed + 1500 + kFrameMs);
    ASSERT_EQ(rig.laid->size(), 1u);
    const auto& request = rig.laid->front().request;
    EXPECT_EQ(request.discipline, 5);
    EXPECT_EQ(request.theme, scene.theme());
    EXPECT_EQ(std::get<shell::AttemptList>(request.results).attempts, scene.attempts());
    ASSERT_FALSE(rig.game().transitionManager.transitions().empty());
    EXPECT_EQ(rig.game().transitionManager.transitions().back()->params.time, 500);
}

TEST(LongJump, ATakeOffJustBeyondTheBoardIsAFoul) {
    FieldRig rig;
    auto& scene = jumpAt(rig, 2388.01);
    const double fouled = rig.now();
    EXPECT_EQ(rig.plays("false_start"), 1);
    EXPECT_TRUE(faultShown(scene));
    EXPECT_TRUE(scene.flight().entries.empty());
    // The first frame of the take-off stays on screen.
    EXPECT_EQ(scene.runner().getName(), "longjump_" + scene.theme());
    EXPECT_FALSE(scene.runner().sprite->isPlaying());
    EXPECT_EQ(scene.runner().sprite->frame(), 1);
    rig.backend().advance(400);
    EXPECT_EQ(scene.attempts(), std::vector<double>{0});
    EXPECT_EQ(shownScore(scene), "00.00");
    rig.backend().runUntil(fouled + 1800 - kFrameMs);
    EXPECT_TRUE(rig.laid->empty());
    rig.backend().runUntil(fouled + 1800 + kFrameMs);
    EXPECT_EQ(rig.laid->size(), 1u);
    EXPECT_EQ(rig.plays("land"), 0);
}

TEST(LongJump, AJumpThatLandsShortOfTheBoardScoresNothingWithoutAFault) {
    FieldRig rig;
    auto& scene = jumpAt(rig, 2000, 0);  // at 15 degrees
    EXPECT_LT(scene.offset(), -8);
    ASSERT_FALSE(scene.flight().entries.empty());
    ASSERT_TRUE(rig.runUntilRecorded(1));
    EXPECT_LT(rig.scroll(), 2388);
    EXPECT_EQ(scene.attempts(), std::vector<double>{0});
    EXPECT_EQ(shownScore(scene), "00.00");
    EXPECT_EQ(rig.plays("land"), 1);
    EXPECT_EQ(rig.plays("false_start"), 0);
    EXPECT_FALSE(faultShown(scene));
}

// The touch on the results screen's second button (Next Attempt or Retry).
void touchSecondButton(FieldRig& rig) { rig.backend().tap(rig.now() + 1, 237, 275); }

// The player's place on the results screen, from the row of "You".
int placeShown(FieldRig& rig) {
    auto you = frontend_test::findText(rig.game().sceneManager.view(), "You");
    return you ? static_cast<int>((you->y - 28) / 20) : 0;
}

TEST(LongJumpCompetition, ThreeAttemptsMeetTheSameOpponentsAndRetryStartsANewCompetition) {
    FieldRig rig(pf::HeadlessOptions{}, race_rig::ResultsScreen::Real);
    rig.backend().frames(5);
    auto& generator = *frontend::resultGenerator(rig.game());
    const auto view = [&rig] { return rig.game().sceneManager.view(); };
    const auto has = [&](const std::string& file) { return frontend_test::findImage(view(), file) != nullptr; };

    // First attempt: a valid jump, the results with Next Attempt, no PB line, no medal yet.
    disciplines::FieldEvent* scene = &jumpAt(rig, 2380);
    const std::string theme = scene->theme();
    ASSERT_TRUE(rig.runUntilRecorded(1));
    const double first = scene->attempts().back();
    rig.backend().advance(2200);
    ASSERT_TRUE(has("GUI - Result Screen.png"));
    EXPECT_TRUE(has("GUI - Button - Next Attempt.png"));
    EXPECT_EQ(frontend_test::findText(view(), "PB: " + frontend::formatStored(5, first)), nullptr);
    EXPECT_EQ(rig.game().highscore(5), first);
    EXPECT_EQ(rig.game().medal(5), 8);
    const auto opponents = generator.results;
    ASSERT_EQ(opponents.size(), 7u);

    // Second attempt: the same Theme at once, without the how-to overlay; a foul against the same field.
    touchSecondButton(rig);
    rig.backend().frames(3);
    ASSERT_NE(&rig.field(), scene);
    scene = &rig.field();
    EXPECT_EQ(scene->theme(), theme);
    EXPECT_FALSE(has("GUI - HowTo Screen.png"));
    EXPECT_EQ(scene->attempts(), std::vector<double>{first});
    ASSERT_TRUE(rig.runToLock());
    ASSERT_TRUE(rig.runUntilRecorded(2));
    rig.backend().advance(2200);
    EXPECT_EQ(scene->attempts(), (std::vector<double>{first, 0}));
    EXPECT_TRUE(has("GUI - Button - Next Attempt.png"));
    for (std::size_t i = 0; i < opponents.size(); ++i) EXPECT_EQ(generator.results[i].values, opponents[i].values);
    EXPECT_EQ(rig.game().highscore(5), first);

    // Third attempt: the competition is over: Retry, the PB line and the medal of the place reached.
    touchSecondButton(rig);
    rig.backend().frames(3);
    scene = &rig.field();
    EXPECT_EQ(scene->theme(), theme);
    ASSERT_TRUE(rig.runToLock());
    rig.holdForTicks(13);
    rig.liftAt(2388);
    ASSERT_TRUE(rig.runUntilRecorded(3));
    const double third = scene->attempts().back();
    rig.backend().advance(2200);
    EXPECT_TRUE(has("GUI - Button - Retry.png"));
    EXPECT_FALSE(has("GUI - Button - Next Attempt.png"));
    for (std::size_t i = 0; i < opponents.size(); ++i) EXPECT_EQ(generator.results[i].values, opponents[i].values);
    const double best = std::max(first, third);
    EXPECT_EQ(rig.game().highscore(5), best);
    EXPECT_NE(frontend_test::findText(view(), "PB: " + frontend::formatStored(5, best)), nullptr);
    const int place = placeShown(rig);
    ASSERT_GE(place, 1);
    EXPECT_EQ(rig.game().medal(5), place);
    const auto saved = pf::decodeJson(rig.game().platform.storage().read("medals.dat").content);
    ASSERT_TRUE(saved && saved->is_array() && saved->size() == 31);
    EXPECT_EQ((*saved)[4].get<double>(), place);
    const auto highscores = pf::decodeJson(rig.game().platform.storage().read("savegame.dat").content);
    ASSERT_TRUE(highscores && highscores->is_array());
    EXPECT_DOUBLE_EQ((*highscores)[4].get<double>(), best);

    // Retry: a new competition with its how-to overlay and an empty Attempt list.
    touchSecondButton(rig);
    rig.backend().frames(3);
    ASSERT_NE(&rig.field(), scene);
    EXPECT_TRUE(rig.field().attempts().empty());
    EXPECT_TRUE(has("GUI - HowTo Screen.png"));
}

}  // namespace
