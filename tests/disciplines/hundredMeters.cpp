#include "disciplines/hundredMeters.h"

#include <gtest/gtest.h>

#include "raceRig.h"

namespace {

using race_rig::RaceRig;

constexpr double kTwoFrames = 2 * 1000.0 / 30;

TEST(HundredMeters, BothHandsEvery100msRunItInAboutNinePointSixSeconds) {
    RaceRig rig;
    ASSERT_TRUE(rig.runRace("hundredMeters", 300, 100));
    EXPECT_NEAR(*rig.scene().raceTime(), 9600, kTwoFrames);
    EXPECT_EQ(rig.plays("silver"), 1);
    // At the finish the runner stands past the end line, in track coordinates.
    const auto& scene = rig.scene();
    EXPECT_GT(scene.runner().sprite->x - scene.trackLayer()->x, 4800 + 40);
    EXPECT_GT(scene.runner().sprite->x, 240);
}

}  // namespace
