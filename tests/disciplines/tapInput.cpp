/*
 * Checks how the gap between taps becomes a hand speed and how those speeds build up a history
 * with a weighted power. The first tests call the speed bands, TapHistory and the left/right split
 * directly. The TapInput tests go through TapRig, where the test hands in each tap's time stamp
 * while idle timers run on the headless clock, so idle ticks come only when until() moves that
 * clock. Both paths end in the history: a tap records the sum of the two hands, an idle tick the
 * rules' idle sample.
 */
#include "disciplines/tapInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "shell/transitionManager.h"

namespace {

using disciplines::Hand;
using disciplines::TapBands;
using disciplines::TapHistory;
using disciplines::TapInput;
using disciplines::TapRules;

struct BandCase {
    TapBands bands;
    double interval;
    double speed;
};

class HandSpeedRule : public ::testing::TestWithParam<BandCase> {};

TEST_P(HandSpeedRule, FollowsTheBands) {
    const BandCase& c = GetParam();
    // Speed is 0.5 up to minInterval, falls linearly to 0.35 at midInterval, then linearly to 0 at
    // maxInterval. In 120/220/400, 150 ms gives 0.5 - 0.15 * 30 / 100 = 0.455. The tolerance
    // leaves room for expected values rounded to five places, such as 0.35 * 100 / 180 = 0.19444.
    EXPECT_NEAR(disciplines::handSpeed(c.interval, c.bands), c.speed, 5e-6)
        << c.interval << " ms in " << c.bands.minInterval << "/" << c.bands.midInterval << "/"
        << c.bands.maxInterval;
}

constexpr TapBands kSprint{100, 200, 400};
constexpr TapBands kLong{120, 220, 400};

INSTANTIATE_TEST_SUITE_P(Bands, HandSpeedRule,
                         ::testing::Values(BandCase{kSprint, 0, 0.5}, BandCase{kSprint, 50, 0.5},
                                           BandCase{kSprint, 100, 0.5}, BandCase{kSprint, 150, 0.425},
                                           BandCase{kSprint, 200, 0.35}, BandCase{kSprint, 300, 0.175},
                                           BandCase{kSprint, 400, 0}, BandCase{kSprint, 10000, 0},
                                           BandCase{kLong, 100, 0.5}, BandCase{kLong, 150, 0.455},
                                           BandCase{kLong, 200, 0.38}, BandCase{kLong, 220, 0.35},
                                           BandCase{kLong, 300, 0.19444}, BandCase{kLong, 400, 0}),
                         [](const auto& info) {
                             // googletest needs unique names without punctuation. Intervals such
                             // as 150 occur in both band sets, so minInterval goes into the name
                             // too, and the casts keep decimal points out.
                             return "bands" + std::to_string(static_cast<int>(info.param.bands.minInterval)) +
                                    "interval" + std::to_string(static_cast<int>(info.param.interval));
                         });

TEST(TapHistory, PowerIsTheRecencyWeightedMean) {
    EXPECT_EQ(TapHistory().power(), 0);
    EXPECT_EQ(TapHistory(std::vector<double>(10, 1.0)).power(), 1);

    TapHistory zeros(std::vector<double>(10, 0.0));
    zeros.addTap(0.5);
    EXPECT_EQ(zeros.entries().size(), 10u);
    // Each entry weighs half as much as the next newer one. With ten entries the newest has 512 of
    // 1 + 2 + ... + 512 = 1023.
    EXPECT_DOUBLE_EQ(zeros.power(), 0.5 * 512 / 1023);

    TapHistory two(std::vector<double>{1.0, 0.0});
    // The last entry is the newest: 0.0 weighs 1 and the older 1.0 weighs 0.5, hence 0.5 / 1.5.
    EXPECT_DOUBLE_EQ(two.power(), 1.0 * 0.5 / 1.5);
}

TEST(TapHistory, TapsKeepTheLengthAndIdleSamplesLengthenUpToTen) {
    TapHistory history;
    history.addTap(0.7);
    EXPECT_EQ(history.entries().size(), 1u);
    // Only the first tap into an empty history adds an entry; later taps push out the oldest.
    history.addTap(0.4);
    ASSERT_EQ(history.entries().size(), 1u);
    EXPECT_EQ(history.entries().back(), 0.4);
    for (int i = 0; i < 12; ++i) history.addIdle(0);
    EXPECT_EQ(history.entries().size(), 10u);
    EXPECT_EQ(TapHistory(std::vector<double>(14, 1.0)).entries().size(), 10u);
}

TEST(TapHistory, HandOfSplitsAtHalfTheContentWidth) {
    // The middle itself, 240, belongs to the left hand.
    EXPECT_EQ(disciplines::handOf(240), Hand::Left);
    EXPECT_EQ(disciplines::handOf(240.5), Hand::Right);
    EXPECT_EQ(disciplines::handOf(0), Hand::Left);
    EXPECT_EQ(disciplines::handOf(479), Hand::Right);
}

// A tap input on a headless platform's timers, with the runner's two fields.
struct TapRig {
    explicit TapRig(TapRules rules = {}, std::vector<double> start = std::vector<double>(10, 1.0))
        : timers(backend.platform()), input(timers, lifetime, rules, start) {
        input.bindHands(rspeed, lspeed);
    }
    // Runs frames up to and including the time stamp.
    void until(double ms) { backend.runUntil(ms); }

    // Members are built in this order: the timers need the backend's platform, and the input needs
    // the timers and the lifetime.
    pf::HeadlessBackend backend;
    shell::TransitionManager timers;
    pf::Lifetime lifetime;
    double rspeed = 0;
    double lspeed = 0;
    TapInput input;
};

TEST(TapInput, TapsSetTheirHandAndRecordTheSumOfBoth) {
    TapRig rig;
    rig.input.startTap(0);
    // The start tap counts as the previous tap of both hands, so this interval is 150 ms and the
    // right hand's below is 200 ms.
    rig.input.tap(Hand::Left, 150);
    EXPECT_NEAR(rig.lspeed, 0.425, 1e-12);
    EXPECT_EQ(rig.rspeed, 0);
    EXPECT_NEAR(rig.input.history().entries().back(), 0.425, 1e-12);
    rig.input.tap(Hand::Right, 200);
    EXPECT_NEAR(rig.rspeed, 0.35, 1e-12);
    EXPECT_NEAR(rig.input.history().entries().back(), 0.775, 1e-12);
    EXPECT_EQ(rig.input.lastTapTime(Hand::Right), 200);
    EXPECT_EQ(rig.input.lastTapTime(Hand::Left), 150);
    EXPECT_EQ(rig.input.history().entries().size(), 10u);
}

TEST(TapInput, TwoFingersTogetherAfterTheStartTapGiveFullHandSpeed) {
    TapRig rig;
    rig.input.startTap(1000);
    // An interval of 0 lies below minInterval and so gives the full 0.5 instead of a division by
    // zero or a rest.
    rig.input.tap(Hand::Right, 1000);
    EXPECT_EQ(rig.rspeed, 0.5);
}

TEST(TapInput, AnIdleHandKeepsItsSpeedUntilItsIdleTick) {
    TapRig rig;
    rig.input.startTap(0);
    rig.until(0);
    rig.input.tap(Hand::Left, 0 + 100);  // left 0.5, its idle timer due 400 ms after arming
    rig.until(200);
    rig.input.tap(Hand::Right, 200);
    EXPECT_NEAR(rig.input.history().entries().back(), 0.5 + 0.35, 1e-12);
    rig.until(450);  // the left hand's idle tick has come
    EXPECT_EQ(rig.lspeed, 0);
    EXPECT_EQ(rig.input.history().entries().back(), 0);
    // The left hand now adds nothing, so the sum equals the right hand's speed alone.
    rig.input.tap(Hand::Right, 450);
    EXPECT_NEAR(rig.input.history().entries().back(), rig.rspeed, 1e-12);
}

TEST(TapInput, IdleTicksComeEveryMaxIntervalOnlyOnceAHandRests) {
    TapRig rig(TapRules{kSprint, 0.3});
    auto idleSamples = [&] {
        int n = 0;
        // 0.3 marks idle samples here: the steady 300 ms taps record about 0.175 and the starting
        // entries are 1.0.
        for (double e : rig.input.history().entries()) n += (e == 0.3);
        return n;
    };
    // The right hand taps every 300 ms for three seconds; the left hand never taps and has no timer.
    for (double t = 0; t <= 3000; t += 300) {
        rig.until(t);
        // Each tap starts the hand's 400 ms wait again, so a 300 ms rhythm never lets it run out.
        rig.input.tap(Hand::Right, rig.backend.time());
        EXPECT_EQ(idleSamples(), 0) << "at " << t;
    }
    rig.until(3390);
    EXPECT_EQ(idleSamples(), 0);
    rig.until(3400);
    EXPECT_EQ(idleSamples(), 1);
    EXPECT_EQ(rig.rspeed, 0);
    // Ticks at 3400, 3800 and 4200 make three; the timer repeats and stays pending.
    rig.until(4300);
    EXPECT_EQ(idleSamples(), 3);
    EXPECT_TRUE(rig.input.idleTimerPending(Hand::Right));
    EXPECT_FALSE(rig.input.idleTimerPending(Hand::Left));
}

TEST(TapInput, IdleTicksLengthenAShortHistory) {
    TapRig rig(TapRules{kLong, 0}, {});
    rig.input.tap(Hand::Right, 0);
    EXPECT_EQ(rig.input.history().entries().size(), 1u);
    rig.until(0);
    // Ticks 400 ms apart fit twice into 820 ms, and each adds an entry to the one from the tap.
    rig.until(rig.backend.time() + 820);  // two idle ticks of the right hand
    EXPECT_EQ(rig.input.history().entries().size(), 3u);
}

TEST(TapInput, StoppedOrOrphanedTimersTickNoMore) {
    TapRig rig;
    rig.input.armIdleTimers();
    rig.input.stopIdleTimers();
    rig.until(2000);
    EXPECT_EQ(rig.input.history().entries(), TapHistory(std::vector<double>(10, 1.0)).entries());

    rig.input.armIdleTimers();
    rig.lifetime.end();
    rig.until(4000);
    // The default idle sample is 0, so a single late tick would pull the power below 1.
    EXPECT_EQ(rig.input.history().power(), 1);
}

TEST(TapInput, TheTwoPlayerRuleKeepsAnIdleHandsSpeed) {
    TapRules rules{kLong, 0};
    // The idle tick still records its sample, but leaves the hand's speed as the last tap set it.
    rules.idleClearsHand = false;
    TapRig rig(rules);
    rig.input.startTap(0);
    rig.input.tap(Hand::Left, 150);
    rig.until(150);
    rig.until(700);
    EXPECT_NEAR(rig.lspeed, 0.455, 1e-12);
    EXPECT_EQ(rig.input.history().entries().back(), 0);
}

}  // namespace
