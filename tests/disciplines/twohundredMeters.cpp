/*
 * Runs whole 200 m races through RaceRig and checks the finishing time, the clock on screen and
 * the request handed on afterwards.
 */
#include "disciplines/twohundredMeters.h"

#include <gtest/gtest.h>

#include "raceRig.h"

namespace {

using disciplines::DisciplineFrame;
using race_rig::RaceRig;

// Two frames at 30 per second, about 66.7 ms, as the tolerance for the finishing time.
constexpr double kTwoFrames = 2 * 1000.0 / 30;

TEST(TwohundredMeters, BothHandsEvery100msRunItInAboutNineteenPointTwoSeconds) {
    RaceRig rig;
    ASSERT_TRUE(rig.runRace("twohundredMeters", 300, 100));
    EXPECT_NEAR(*rig.scene().raceTime(), 19200, kTwoFrames);
    EXPECT_EQ(rig.plays("silver"), 0);
    EXPECT_LT(rig.scene().trackLayer()->x, -9400);
}

TEST(TwohundredMeters, ARaceOverAHundredSecondsHandsOnTheFullTime) {
    RaceRig rig;
    ASSERT_TRUE(rig.runRace("twohundredMeters", 90000, 100, 1e9, 200000));
    const double raceTime = *rig.scene().raceTime();
    EXPECT_GT(raceTime, 100000);
    // The shown clock drops the first 100 seconds, so 101500 ms reads as 1500 ms would, while the
    // request below must carry the full time.
    EXPECT_EQ(race_rig::shownClock(rig.scene()), DisciplineFrame::clockText(raceTime - 100000));
    rig.backend().advance(1600);
    ASSERT_EQ(rig.laid->size(), 1u);
    EXPECT_EQ(rig.laid->front().request.discipline, 2);
    EXPECT_EQ(std::get<shell::RaceTimeList>(rig.laid->front().request.results).time, raceTime);
}

}  // namespace
