#include "disciplines/hurdles.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <set>

#include "raceRig.h"

namespace {

using disciplines::Hurdles;
using race_rig::RaceRig;

constexpr double kTopY = 80;
using race_rig::kFrameMs;

// Enters the hurdles and makes the start tap 300 ms after green at (x, y); the scene, pushing off.
Hurdles& startRace(RaceRig& rig, double x = race_rig::kRight, double y = race_rig::kTapY) {
    rig.enter("hurdles");
    rig.dismissHowTo();
    EXPECT_TRUE(rig.waitForGreen());
    auto& scene = rig.sceneAs<Hurdles>();
    const double startTap = scene.raceStartTime() + 300;
    rig.backend().tap(startTap, x, y, 3);
    rig.backend().runUntil(startTap);
    return scene;
}

// The next hurdle's screen x.
double nextHurdleScreenX(Hurdles& scene) {
    return Hurdles::hurdleX(scene.nextHurdle()) + scene.trackLayer()->x;
}

TEST(HurdlesRules, TheReachPointComesNearerTheSlowerTheRunner) {
    for (auto [shown, x] : {std::pair{0.0, 296.0}, {5.1, 323.0}, {10.2, 350.0}}) {
        EXPECT_DOUBLE_EQ(disciplines::reachPoint(shown), x) << shown << " m/s";
    }
}

TEST(HurdlesRules, ACrashKeepsAQuarterOfThePixelsButNeverMoreThanTheFramesSpeed) {
    struct Case {
        double frameMs;
        double pixels;  // at full power from 9 m/s, 0.74 / 10.2 / 0.5
        double crash;
    };
    // At 100 ms a quarter of the pixels would be 10.85 m/s, faster than the runner was.
    for (const Case& c : {Case{33, 14.27893, 3.56973}, Case{kFrameMs, 14.42339, 3.60585},
                          Case{100, 43.40523, 9.04276}, Case{0, 0, 0}}) {
        disciplines::SprintAlgorithm model;
        model.create(0.74, 10.2, 0.5);
        const double pixels = model.run(1, c.frameMs, 9);
        EXPECT_NEAR(pixels, c.pixels, 5e-6) << c.frameMs << " ms";
        const double crash = disciplines::crashSpeed(pixels, disciplines::speedShown(pixels, c.frameMs));
        EXPECT_NEAR(crash, c.crash, 5e-6) << c.frameMs << " ms";
        EXPECT_LE(crash, 9.1);  // a long frame no longer speeds the crashing runner up
    }
}

TEST(HurdlesScene, StandsTenHurdlesBetweenTheSignsAndTheStartLine) {
    RaceRig rig;
    rig.enter("hurdles");
    auto& scene = rig.sceneAs<Hurdles>();
    const auto& track = scene.trackLayer();
    ASSERT_EQ(scene.hurdleList().size(), 10u);
    // Tiles (12 pairs), the eleven signs, then the hurdles, then the start and end lines and the banners.
    for (int i = 0; i < 10; ++i) {
        const auto& hurdle = scene.hurdleList()[static_cast<std::size_t>(i)];
        ASSERT_NE(hurdle, nullptr);
        EXPECT_EQ(track->child(24 + 11 + i), hurdle);
        EXPECT_EQ(hurdle->x, 456 + 480.0 * i);
        EXPECT_EQ(hurdle->y, 186);
        EXPECT_FALSE(hurdle->isPlaying());
        EXPECT_EQ(hurdle->frame(), 1);
    }
    EXPECT_EQ(track->child(24 + 10)->x, 5280);  // the 110 m sign
    EXPECT_EQ(track->child(24 + 21)->x, 120);   // the start line
    EXPECT_EQ(track->child(24 + 22)->x, 5280);  // the end line
    // The jump, crash and run athletes wait off screen, so their sheets are loaded before the race.
    const auto& runners = scene.runner().sprite->parent()->children();
    ASSERT_EQ(runners.size(), 4u);
    for (std::size_t i = 1; i < runners.size(); ++i) {
        EXPECT_EQ(runners[i]->x, -300);
        EXPECT_EQ(runners[i]->y, 150);
    }

    // The how-to overlay: the hurdles' text a little lower and five hint images, no tap zones.
    const auto& root = scene.root();
    auto howTo = std::dynamic_pointer_cast<pf::Group>(root->child(root->numChildren() - 1));
    ASSERT_NE(howTo, nullptr);
    auto text = std::dynamic_pointer_cast<pf::Text>(howTo->child(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(),
              "tap both bottom screen halfs as fast as possible and touch top half to jump over the hurdle!");
    EXPECT_EQ(text->y, 90);
    struct Hint {
        const char* file;
        double x, y, xScale;
    };
    const Hint hints[] = {{"GUI - ZZZ - Finger FX1.png", 160, 220, 1}, {"GUI - ZZZ - Finger.png", 150, 270, 1},
                          {"GUI - ZZZ - Finger FX1.png", 320, 240, 1}, {"GUI - ZZZ - Finger.png", 330, 290, -1},
                          {"GUI - ZZZ - Finger FX1.png", 240, 140, 1}};
    ASSERT_EQ(howTo->numChildren(), 4 + 5);
    for (int i = 0; i < 5; ++i) {
        auto image = std::dynamic_pointer_cast<pf::Image>(howTo->child(4 + i));
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->file(), hints[i].file) << i;
        EXPECT_EQ(std::make_tuple(image->x, image->y, image->xScale),
                  std::make_tuple(hints[i].x, hints[i].y, hints[i].xScale)) << i;
    }
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Image>(howTo->child(3))->file(), "hurdles_help.png");
}

struct LeadCase {
    const char* what;
    double scroll;                 // |trackLayer x| when the top-half touch comes
    bool requested;
    std::optional<double> sample;  // appended to the Tap history
};

class JumpRequest : public ::testing::TestWithParam<LeadCase> {};

TEST_P(JumpRequest, AddsTheSampleOfItsLeadToTheFirstHurdle) {
    const LeadCase& c = GetParam();
    RaceRig rig;
    auto& scene = startRace(rig);
    rig.backend().frames(2);
    const auto before = scene.tapInput().history().entries();
    scene.trackLayer()->x = -c.scroll;
    rig.backend().tap(rig.now() + 1, 240, kTopY);
    rig.backend().frames(1);
    EXPECT_EQ(scene.jumpRequested(), c.requested);
    const auto& after = scene.tapInput().history().entries();
    ASSERT_EQ(after.size(), 10u);
    if (c.sample) {
        EXPECT_EQ(after.back(), *c.sample);
        EXPECT_EQ(after[8], before.back());
    } else {
        EXPECT_EQ(after, before);
    }
    // A top-half touch is no tap of either hand.
    EXPECT_EQ(scene.runner().rspeed, 0);
    EXPECT_EQ(scene.tapInput().lastTapTime(disciplines::Hand::Right), scene.raceStartTime() + 300);
}

INSTANTIATE_TEST_SUITE_P(
    Leads, JumpRequest,
    ::testing::Values(LeadCase{"Lead86", 50, true, 0.5}, LeadCase{"LeadExactly50", 86, true, 0.2},
                      LeadCase{"Lead49", 87, true, std::nullopt}, LeadCase{"LeadExactly100", 36, true, 0.2},
                      LeadCase{"BeforeTheCameraMoves", 0, true, 0.2},
                      LeadCase{"ScreenX306OutsideTheWindow", 150, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(HurdlesScene, TheFirstRaceTouchInTheTopHalfIsTheStartTapAndRequestsNothing) {
    RaceRig rig;
    auto& scene = startRace(rig, 240, kTopY);
    EXPECT_EQ(scene.runner().sprite->sequence().count, 4);  // the push-off
    EXPECT_FALSE(scene.jumpRequested());
    EXPECT_EQ(scene.tapInput().history().entries(), std::deque<double>(10, 1.0));
}

TEST(HurdlesScene, WithoutTapsThePowerSettlesAtTheFloorAndTheRunnerNeverBrakes) {
    RaceRig rig;
    auto& scene = startRace(rig);
    rig.backend().advance(2500);
    for (int frame = 0; frame < 150; ++frame) {
        const double trackX = scene.trackLayer()->x;
        rig.backend().frames(1);
        ASSERT_EQ(scene.tapPower(), 0.3) << "frame " << frame;
        ASSERT_GT(scene.runner().speed, 0) << "frame " << frame;
        ASSERT_LT(scene.trackLayer()->x, trackX) << "frame " << frame;
    }
    // The idle samples of 0.3 have replaced the ten 1s; only knocked-over hurdles put 0s among them.
    for (double sample : scene.tapInput().history().entries()) EXPECT_TRUE(sample == 0.3 || sample == 0) << sample;
}

TEST(HurdlesScene, ACrashStartsTheNextStepFromTheCrashSpeedForExactlyOneStep) {
    RaceRig rig;
    auto& scene = startRace(rig);
    auto& model = rig.context->sprintAlgorithm;
    while (scene.nextHurdle() == 1 && rig.now() < 30000) rig.backend().frames(1);
    ASSERT_EQ(scene.nextHurdle(), 2);
    // The crash frame: the hurdle falls, the runner crashes and a 0 joins the Tap history.
    const double pixels = scene.runner().speed;
    const auto crash = scene.pendingCrashSpeed();
    ASSERT_TRUE(crash);
    EXPECT_DOUBLE_EQ(*crash, 0.25 * pixels);
    EXPECT_TRUE(scene.hurdleList()[0]->isPlaying());
    EXPECT_EQ(scene.runner().getName(), "hurdles_crashing");
    EXPECT_EQ(scene.tapInput().history().entries().back(), 0);

    disciplines::SprintAlgorithm expected = model;
    expected.run(scene.tapPower(), kFrameMs, *crash);
    rig.backend().frames(1);
    EXPECT_NEAR(model.speed(), expected.speed(), 1e-12);
    EXPECT_FALSE(scene.pendingCrashSpeed());
    expected = model;
    expected.run(scene.tapPower(), kFrameMs);
    rig.backend().frames(1);
    EXPECT_NEAR(model.speed(), expected.speed(), 1e-12);
    // The crash animation's end brings the run back.
    rig.backend().advance(600);
    EXPECT_EQ(scene.runner().getName(), "run_anim " + scene.theme());
    EXPECT_TRUE(scene.runner().sprite->isPlaying());
}

TEST(HurdlesScene, ATopHalfTouchAfterTheTenthHurdleDoesNothing) {
    RaceRig rig;
    auto& scene = startRace(rig);
    double next = rig.now() + 100;
    while (scene.nextHurdle() <= 10 && rig.now() < 60000) {
        while (next <= rig.now() + kFrameMs) {
            rig.tapBoth(next);
            next += 100;
        }
        rig.backend().frames(1);
    }
    ASSERT_EQ(scene.nextHurdle(), 11);
    ASSERT_FALSE(scene.raceTime());
    rig.backend().advance(600);  // the last crash animation is over
    ASSERT_FALSE(scene.raceTime());
    const auto before = scene.tapInput().history().entries();
    rig.backend().tap(rig.now() + 1, 240, kTopY);
    rig.backend().frames(1);
    EXPECT_FALSE(scene.jumpRequested());
    EXPECT_EQ(scene.tapInput().history().entries(), before);
}

// Runs the race to its finish (or 60 s), both hands tapping every 100 ms, and asks for a jump over each
// hurdle that `asks` names, once, 50 to 100 points ahead of the lead origin.
void runAsking(RaceRig& rig, Hurdles& scene, const std::function<bool(int)>& asks) {
    double next = rig.now() + 100;
    int asked = 0;
    while (!scene.raceTime() && rig.now() < 60000) {
        while (next <= rig.now() + kFrameMs) {
            rig.tapBoth(next);
            next += 100;
        }
        const int hurdle = scene.nextHurdle();
        if (asks(hurdle) && asked < hurdle && hurdle <= 10 && nextHurdleScreenX(scene) < 410) {
            rig.backend().tap(rig.now() + 1, 240, kTopY, 5);
            asked = hurdle;
        }
        rig.backend().frames(1);
    }
}

TEST(HurdlesScene, OnlyTheRequestedHurdlesAreJumped) {
    const std::set<int> requested = {1, 4, 5, 8};
    RaceRig rig;
    auto& scene = startRace(rig);
    runAsking(rig, scene, [&requested](int hurdle) { return requested.count(hurdle) > 0; });
    ASSERT_TRUE(scene.raceTime());
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(scene.hurdleList()[static_cast<std::size_t>(i - 1)]->frame() > 1, !requested.count(i)) << i;
    }
}

class WholeRace : public ::testing::TestWithParam<bool> {};

TEST_P(WholeRace, ReachesTheResultsWithoutAFinishSound) {
    const bool jumpEvery = GetParam();
    RaceRig rig;
    auto& scene = startRace(rig);
    runAsking(rig, scene, [jumpEvery](int) { return jumpEvery; });
    ASSERT_TRUE(scene.raceTime());
    EXPECT_EQ(scene.nextHurdle(), 11);
    for (const auto& hurdle : scene.hurdleList()) EXPECT_EQ(hurdle->frame() > 1, !jumpEvery);
    EXPECT_EQ(rig.plays("silver"), 0);
    rig.backend().advance(1600);
    ASSERT_EQ(rig.laid->size(), 1u);
    const auto& request = rig.laid->front().request;
    EXPECT_EQ(request.discipline, 4);
    EXPECT_FALSE(request.theme);
    ASSERT_TRUE(std::holds_alternative<shell::RaceTimeList>(request.results));
    EXPECT_EQ(std::get<shell::RaceTimeList>(request.results).time, *scene.raceTime());
}

INSTANTIATE_TEST_SUITE_P(Hurdles, WholeRace, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EveryJumpRequested" : "EveryHurdleKnockedOver"; });

}  // namespace
