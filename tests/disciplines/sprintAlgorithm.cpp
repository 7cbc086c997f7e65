/*
 * Runs a SprintAlgorithm over single frames and compares the pixels it returns and the speed it is
 * left with to worked numbers. Each model is created before it runs: create sets its values and
 * stands it still, and run then moves it by a power and a frame length. A run starts from the
 * speed the last one left, unless it is given another. speedShown goes the other way, from a
 * step's pixels and frame length back to a speed.
 */
#include "disciplines/sprintAlgorithm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/caseName.h"

namespace {

using disciplines::SprintAlgorithm;

// The values up to frameMs go into create and one run; pixels and speedAfter must come out. Both
// are written to at most five decimals, hence the tolerance of 5e-6.
struct ModelCase {
    const char* what;
    double acceleration, topSpeed, drag;
    double startSpeed;
    double power;
    double frameMs;
    double pixels;
    double speedAfter;
};

class ModelStep : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelStep, MatchesTheWrittenSteps) {
    const ModelCase& c = GetParam();
    SprintAlgorithm model;
    model.create(c.acceleration, c.topSpeed, c.drag);
    const double pixels = model.run(c.power, c.frameMs, c.startSpeed);
    EXPECT_NEAR(pixels, c.pixels, 5e-6) << c.what;
    EXPECT_NEAR(model.speed(), c.speedAfter, 5e-6) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ModelStep,
    ::testing::Values(
        ModelCase{"first step of the 100 m at full power", 0.76, 12.5, 0.5, 0, 1, 33, 0.24518, 0.30957},
        ModelCase{"braking at 5 m/s", 0.76, 12.5, 0.5, 5, 0, 33, 7.524, 4.5},
        ModelCase{"braking below the floor", 0.76, 12.5, 0.5, 0.1, 0, 33, 0, 0},
        ModelCase{"braking just above the floor", 0.76, 12.5, 0.5, 0.3, 0, 33, 0.0792, 0},
        ModelCase{"power exactly at the threshold only drags", 0.76, 12.5, 0.5, 10, 0.25, 1000.0 / 30, 15.9936, 9.992},
        ModelCase{"full power at top speed holds it", 0.76, 12.5, 0.5, 12.5, 1, 33, 19.8, 12.5},
        ModelCase{"part power with drag at 30 fps", 0.76, 12.5, 0.5, 8, 0.6, 1000.0 / 30, 12.83984, 8.04980},
        ModelCase{"400 m at 30 fps", 0.75, 10, 0.5, 9, 0.8, 1000.0 / 30, 14.41232, 9.01540},
        ModelCase{"braking is per step, not per second", 0.76, 12.5, 0.5, 5, 0, 100, 22.8, 4.5},
        ModelCase{"a frame of no length moves nothing", 0.76, 12.5, 0.5, 6, 1, 0, 0, 6},
        ModelCase{"one second at full power", 0.76, 12.5, 0.5, 0, 1, 1000, 141.36, 5.89},
        ModelCase{"a ten second frame counts as one second", 0.76, 12.5, 0.5, 0, 1, 10000, 141.36, 5.89}),
    [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(SprintAlgorithm, CreateStandsStillAndReplacesAllFourValues) {
    SprintAlgorithm model;
    // A distance and a run come first, so that anything the second create failed to replace would
    // show.
    model.create(0.76, 12.5, 0.5, 100);
    model.run(1, 33);
    ASSERT_GT(model.speed(), 0);
    SprintAlgorithm& same = model.create(0.75, 11.4, 0.4);
    EXPECT_EQ(&same, &model);
    EXPECT_EQ(model.speed(), 0);
    EXPECT_EQ(model.acceleration(), 0.75);
    EXPECT_EQ(model.topSpeed(), 11.4);
    EXPECT_EQ(model.drag(), 0.4);
    EXPECT_EQ(model.distance(), 0);  // a call without a distance leaves none
    model.create(0.76, 12.5, 0.5, 200);
    EXPECT_EQ(model.distance(), 200);
}

TEST(SprintAlgorithm, ReplacementSpeedActsOnThatStepOnly) {
    SprintAlgorithm model;
    model.create(0.76, 12.5, 0.5);
    model.run(1, 33, 4.0);
    const double afterOverride = model.speed();
    EXPECT_GT(afterOverride, 4.0);
    // Without a start speed this run goes on from afterOverride; were 4.0 still in force it would
    // end at the same speed again.
    model.run(1, 33);
    EXPECT_GT(model.speed(), afterOverride);
}

TEST(SprintAlgorithm, LongFramesNeverMoveBackwards) {
    for (double ms : {2600.0, 2700.0, 5000.0, 10000.0, 60000.0}) {
        for (double power : {0.25, 0.5, 1.0}) {
            SprintAlgorithm model;
            model.create(0.76, 12.5, 0.5);
            for (double start : {0.0, 6.0, 12.5}) {
                const double pixels = model.run(power, ms, start);
                EXPECT_GE(pixels, 0) << ms << " ms at power " << power << " from " << start;
                EXPECT_GE(model.speed(), 0);
                EXPECT_LE(model.speed(), 12.5 + 1e-9);
            }
        }
    }
}

TEST(SprintAlgorithm, SpeedShownIsZeroForAFrameOfNoLength) {
    EXPECT_EQ(disciplines::speedShown(0, 0), 0);
    EXPECT_EQ(disciplines::speedShown(5, 0), 0);
    EXPECT_FALSE(std::isnan(disciplines::speedShown(0, 0)));
    EXPECT_NEAR(disciplines::speedShown(19.8, 33), 12.5, 1e-12);
    EXPECT_EQ(disciplines::speedShown(-1, 33), 0);
}

TEST(SprintAlgorithm, SpeedShownDividesByTheStepTheModelTookNotALongerFrame) {
    // A runner holding 9.9 m/s: each step of up to a second covers 9.9 m/s of it, however long the frame.
    for (double frameMs : {1000.0 / 30, 1000.0, 1500.0, 3000.0}) {
        disciplines::SprintAlgorithm model;
        model.create(0.75, 9.9, 0.5);
        // At 1500 ms the step still covers one second, 9.9 * 48 = 475.2 pixels; divided by the
        // whole frame that would show 6.6.
        const double pixels = model.run(1, frameMs, 9.9);
        EXPECT_NEAR(disciplines::speedShown(pixels, frameMs), 9.9, 1e-9) << frameMs << " ms";
    }
}

}  // namespace
