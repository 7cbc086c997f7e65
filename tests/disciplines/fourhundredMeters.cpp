#include "disciplines/fourhundredMeters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "raceRig.h"

namespace {

using disciplines::FourhundredMeters;
using race_rig::RaceRig;

constexpr double kFrameMs = 1000.0 / 30;

// The race time of a runner at full tap power all the way who never tires: the model alone, from the
// frame after a start tap `reactionMs` after green, until the finish distance is covered.
double untiringTime(double reactionMs, double distancePx) {
    disciplines::SprintAlgorithm model;
    model.create(0.75, 10, 0.5, 400);
    double covered = 0;
    double t = std::ceil(reactionMs / kFrameMs) * kFrameMs;
    while (covered <= distancePx) {
        t += kFrameMs;
        covered += model.run(1, kFrameMs);
    }
    return t;
}

TEST(FourhundredMeters, ASteadyTapperRunsOutOfStaminaAndLosesSeconds) {
    RaceRig rig;
    ASSERT_TRUE(rig.runRace("fourhundredMeters", 300, 100));
    auto& scene = rig.sceneAs<FourhundredMeters>();
    EXPECT_EQ(scene.stamina(), 0);
    const auto& bar = scene.staminaBar();
    ASSERT_TRUE(bar->mask.has_value());
    EXPECT_EQ(bar->mask->file, "stamina_mask.png");
    EXPECT_NEAR(bar->mask->x, -bar->width(), 1e-9);
    // The runner moves from x 70 to the middle, then the track scrolls past the finish threshold.
    const double distance = (240 - 70) + 19000;
    const double lost = *scene.raceTime() - untiringTime(300, distance);
    EXPECT_GT(lost, 2000) << "race " << *scene.raceTime() << " ms";
    // Exhaustion never reaches the model: the speedometer still shows nearly 10 m/s.
    EXPECT_GT(scene.speedBar()->mask->x, -212 * 0.05);
    EXPECT_EQ(rig.plays("silver"), 0);
    rig.backend().advance(1600);
    ASSERT_EQ(rig.laid->size(), 1u);
    EXPECT_EQ(rig.laid->front().request.discipline, 3);
}

TEST(FourhundredMeters, TheLastDrainAlreadyShortensItsFrameAndNoDrainFollows) {
    RaceRig rig;
    rig.enter("fourhundredMeters");
    rig.dismissHowTo();
    ASSERT_TRUE(rig.waitForGreen());
    auto& scene = rig.sceneAs<FourhundredMeters>();
    const double startTap = scene.raceStartTime() + 300;
    rig.backend().tap(startTap, race_rig::kRight, race_rig::kTapY, 3);
    double next = startTap + 100;
    const auto& mask = *scene.speedBar()->mask;
    // The model's pixels of the frame just run, read back from the speedometer (no screen correction here).
    auto modelPixels = [&] { return 10 * (1 + mask.x / (212 * mask.xScale)) * 48 * kFrameMs / 1000; };
    while (scene.stamina() > 0 && rig.now() < startTap + 60000) {
        while (next <= rig.now() + 1000) {
            rig.tapBoth(next);
            next += 100;
        }
        const double before = scene.stamina();
        rig.backend().frames(1);
        if (scene.stamina() > 0) {
            // From the second race frame on, every frame step is a thirtieth of a second.
            if (rig.now() > startTap + 3 * kFrameMs) {
                EXPECT_NEAR(scene.runner().speed, modelPixels(), 1e-9) << "at " << rig.now();
            }
        } else {
            EXPECT_EQ(before, 0.25);
        }
    }
    ASSERT_EQ(scene.stamina(), 0);
    EXPECT_NEAR(scene.runner().speed, 0.9 * modelPixels(), 1e-9);
    const double barX = scene.staminaBar()->mask->x;
    EXPECT_NEAR(barX, -scene.staminaBar()->width(), 1e-9);
    for (int i = 0; i < 30; ++i) {
        rig.tapBoth(rig.now() + 1);
        rig.backend().frames(1);
        EXPECT_EQ(scene.stamina(), 0);
        EXPECT_EQ(scene.staminaBar()->mask->x, barX);
        EXPECT_NEAR(scene.runner().speed, 0.9 * modelPixels(), 1e-9);
    }
}

TEST(FourhundredMeters, StaminaDrainsOnlyAboveNinePointFive) {
    RaceRig rig;
    ASSERT_TRUE(rig.runRace("fourhundredMeters", 300, 300, 1e9, 200000));
    auto& scene = rig.sceneAs<FourhundredMeters>();
    EXPECT_EQ(scene.stamina(), 100);
    EXPECT_EQ(scene.staminaBar()->mask->x, 0);
}

TEST(FourhundredMeters, RetryShowsAFullStaminaBarAgain) {
    RaceRig rig;
    EXPECT_FALSE(rig.runRace("fourhundredMeters", 300, 100, 1e9, 20000));
    ASSERT_TRUE(rig.scene().raceStarted());
    auto* first = &rig.sceneAs<FourhundredMeters>();
    EXPECT_LT(first->stamina(), 100);
    rig.backend().tap(rig.now() + 10, race_rig::kRetryX, race_rig::kButtonY);
    rig.backend().advance(100);
    auto& fresh = rig.sceneAs<FourhundredMeters>();
    ASSERT_NE(&fresh, first);
    EXPECT_EQ(fresh.stamina(), 100);
    EXPECT_EQ(fresh.staminaBar()->mask->x, 0);
    // The stamina bar lies between the race clock and the red light.
    const auto& root = fresh.root();
    EXPECT_EQ(root->child(8), fresh.timeDisplay());
    EXPECT_EQ(root->child(10), fresh.staminaBar());
}

// The 400 m with its per-frame stamina step open to a test.
struct OpenFourhundredMeters : FourhundredMeters {
    using FourhundredMeters::FourhundredMeters;
    using FourhundredMeters::afterSpeedometer;
};

// Stamina drains only while the speed shown is strictly above 9.5 m/s: a runner at exactly 9.5 keeps it.
TEST(FourhundredMeters, DrainsOnlyStrictlyAboveNinePointFive) {
    struct Case {
        double shown;
        double staminaAfter;
    };
    const Case cases[] = {{9, 100}, {9.5, 100}, {std::nextafter(9.5, 10.0), 99.75}, {10, 99.75}};
    for (const Case& c : cases) {
        RaceRig rig;
        rig.game().modules.scenes.add("fourhundredMeters", [](shell::Game& game) {
            return std::make_shared<OpenFourhundredMeters>(game, std::make_shared<disciplines::Context>());
        });
        rig.enter("fourhundredMeters");
        auto& scene = rig.sceneAs<OpenFourhundredMeters>();
        scene.afterSpeedometer(15, c.shown);
        EXPECT_EQ(scene.stamina(), c.staminaAfter) << c.shown;
        const double barStep = scene.staminaBar()->width() / 400;
        EXPECT_NEAR(scene.staminaBar()->mask->x, c.staminaAfter == 100 ? 0 : -barStep, 1e-12) << c.shown;
    }
}

}  // namespace
