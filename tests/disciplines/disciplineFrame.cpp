/*
 * Drives whole race scenes on a simulated backend and checks what the player would see and hear.
 * RaceRig loads a scene by name, feeds it timed touches and advances its clock in frames of 1/30
 * s, so expected times are exact or off by at most a frame or two. Most races pass through the
 * same order: lift a finger from the how-to overlay, wait through red and orange to green, give
 * the start tap, then keep tapping to the finish and the results. Tests that cut this path short
 * look for what must not happen afterwards, such as a late light, a live timer or a crowd sound.
 * Parameterised tests check per-discipline tables of scenery, instructions, speeds and tap bands.
 */
#include "disciplines/disciplineFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "disciplines/fourhundredMeters.h"
#include "raceRig.h"

namespace {

using disciplines::DisciplineFrame;
using race_rig::RaceRig;

// The time of the first play of a Sound key's file, or -1.
double firstPlay(RaceRig& rig, const std::string& key) {
    // Works on file names because the audio log stores files, not Sound keys. Only the earliest
    // play counts, so a sound that starts again after a reload still reports its first time.
    const std::string file = rig.game().AUDIO->fileOf(key);
    for (const auto& call : rig.backend().audio().calls()) {
        if (call.what == "play" && call.file == file) return call.time;
    }
    return -1;
}

// The image of a file name on top of the root group, if it is there.
std::shared_ptr<pf::Image> topImage(const pf::GroupPtr& root, const std::string& file) {
    // Searches the direct children in order from child 0 and returns the first match. An image
    // nested in another group, such as one inside an overlay, is not found.
    for (const auto& child : root->children()) {
        auto image = std::dynamic_pointer_cast<pf::Image>(child);
        if (image && image->file() == file) return image;
    }
    return nullptr;
}

TEST(ClockText, HasFiveCharactersCutFromTheLeft) {
    struct Case {
        double ms;
        const char* text;
    };
    for (const Case& c : {Case{0, "00.00"}, Case{9870, "09.87"}, Case{10000, "10.00"}, Case{99996, "00.00"},
                          Case{123450, "23.45"}, Case{103210, "03.21"}, Case{59994, "59.99"},
                          Case{-5, "00.00"}, Case{-12000, "00.00"}}) {
        EXPECT_EQ(DisciplineFrame::clockText(c.ms), c.text) << c.ms << " ms";
    }
}

// A touch that only begins must leave the overlay fully opaque however long it is held, since the
// start sequence hangs on the lift. The long hold of 1000 ms shows that no timeout dismisses it
// either.
TEST(DisciplineFrame, HowToOverlayGoesOnlyOnALiftedFinger) {
    RaceRig rig;
    rig.enter("hundredMeters");
    auto root = rig.scene().root();
    // The how-to overlay is the last child because it is laid over everything else. It is fetched
    // now, as that index names another object once lights and signs are added.
    const auto howTo = root->child(root->numChildren() - 1);

    rig.backend().touch(rig.now() + 10, pf::TouchPhase::Began, 240, 160);
    rig.backend().advance(1000);
    EXPECT_FALSE(howTo->isRemoved());
    EXPECT_EQ(howTo->alpha, 1);
    EXPECT_EQ(rig.plays("ready"), 0);

    // The lift comes 10 ms from now, so the first 100 ms end about 90 ms into the 300 ms fade,
    // with the alpha somewhere between 1 and 0.
    rig.backend().touch(rig.now() + 10, pf::TouchPhase::Ended, 240, 160);
    rig.backend().advance(100);
    EXPECT_LT(howTo->alpha, 1);
    // A touch on the scene during the fade does nothing; the red light comes only after the fade.
    rig.backend().tap(rig.now() + 10, race_rig::kRight, race_rig::kTapY);
    rig.backend().advance(100);
    EXPECT_EQ(rig.plays("ready"), 0);
    // About 390 ms have passed since the lift, so the fade is over. The single "ready" and the
    // lack of a fault sign show that the tap during the fade was dropped, not kept for later.
    rig.backend().advance(200);
    EXPECT_TRUE(howTo->isRemoved());
    EXPECT_EQ(rig.plays("ready"), 1);
    EXPECT_EQ(rig.plays("false_start"), 0);
    EXPECT_EQ(topImage(root, "GUI - Fault.png"), nullptr);
}

// The parameter is a light's number, and the same test body serves both lights by shifting the
// moment of the early touch.
class FalseStart : public ::testing::TestWithParam<int> {};

TEST_P(FalseStart, ReloadsTheSceneWithANewTheme) {
    const int lightShown = GetParam();  // 2 red, 1 orange
    RaceRig rig;
    // The Theme, the red light's wait, the orange light's wait, then the reloaded scene's Theme.
    rig.game().platform.random().script({1, 300, 400, 3});
    // The script is set before the scene is entered because loading already draws the Theme. Value
    // 1 gives "(01-Day)" and the last value, 3, gives "(03-Night)" on the reload.
    rig.enter("hundredMeters");
    auto* first = &rig.scene();
    EXPECT_EQ(first->theme(), "(01-Day)");
    EXPECT_EQ(rig.game().CURRENT_THEME, "(01-Day)");
    rig.dismissHowTo();
    const double red = firstPlay(rig, "ready");
    ASSERT_GE(red, 0);
    // With 300 scripted, the red light lasts 1000 + 300 = 1300 ms. The touch therefore falls 200
    // ms into red or 200 ms into orange, and the orange wait of 1400 + 400 ms leaves green well
    // ahead.
    const double touchAt = lightShown == 2 ? red + 200 : red + 1300 + 200;
    // Stopping 1 ms before the touch proves which light is on: "set" has not played during red and
    // has played once during orange.
    rig.backend().runUntil(touchAt - 1);
    EXPECT_EQ(rig.plays("set"), lightShown == 2 ? 0 : 1);
    rig.backend().tap(touchAt, race_rig::kLeft, race_rig::kTapY);
    rig.backend().advance(50);
    // Touches until the reload count as taps; their idle timers end with the scene.
    rig.backend().tap(rig.now() + 10, race_rig::kRight, race_rig::kTapY);
    rig.backend().advance(50);
    // The second touch was taken as an ordinary tap, which armed the right hand's idle timer.
    // Without this live timer, the later check for zero would prove nothing.
    EXPECT_EQ(rig.liveTimers("zeroIntervalTimerRight"), 1);

    auto fault = topImage(first->root(), "GUI - Fault.png");
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(rig.plays("false_start"), 1);
    // Some 400 ms after the touch the sign's 300 ms fade is complete, and the race must still not
    // have started.
    rig.backend().advance(300);
    EXPECT_EQ(fault->alpha, 1);
    EXPECT_FALSE(first->raceStarted());
    EXPECT_EQ(rig.plays("go"), 0);
    // The reload follows the 300 ms fade and a 1000 ms wait, so it is due about 1300 ms after the
    // touch. The two checks at 1250 and 1450 ms bracket that moment and leave room for frame
    // rounding.
    rig.backend().runUntil(touchAt + 1250);
    EXPECT_EQ(&rig.scene(), first);
    rig.backend().runUntil(touchAt + 1450);
    // From here on `first` serves only as an address to compare with; the scene it pointed to has
    // been replaced.
    ASSERT_NE(&rig.scene(), first);
    EXPECT_EQ(rig.liveTimers("zeroIntervalTimerRight"), 0);
    EXPECT_EQ(rig.scene().theme(), "(03-Night)");
    EXPECT_EQ(rig.game().CURRENT_THEME, "(03-Night)");
    // The reloaded scene starts at its how-to overlay, and no light of the old one comes.
    rig.backend().advance(5000);
    // Five seconds is longer than the longest start sequence of 3800 ms, so a leftover light of
    // the old scene would have shown itself. "ready" stays at one play because the new scene waits
    // for a lifted finger.
    EXPECT_EQ(rig.plays("go"), 0);
    EXPECT_EQ(rig.plays("ready"), 1);
}

INSTANTIATE_TEST_SUITE_P(Lights, FalseStart, ::testing::Values(2, 1),
                         [](const auto& info) { return info.param == 2 ? "DuringRed" : "DuringOrange"; });

TEST(DisciplineFrame, BackDuringTheStartSequenceIsNoFalseStart) {
    RaceRig rig;
    rig.enter("hundredMeters");
    rig.dismissHowTo();
    rig.backend().tap(rig.now() + 10, race_rig::kBackX, race_rig::kButtonY);
    rig.backend().advance(100);
    EXPECT_EQ(rig.plays("false_start"), 0);
    EXPECT_EQ(topImage(rig.scene().root(), "GUI - Fault.png"), nullptr);
    // The longest sequence is 1000 + 600 ms of red and 1400 + 800 ms of orange, 3800 ms in total.
    // Waiting 5000 ms without green therefore means the sequence was cancelled, not merely slow.
    EXPECT_FALSE(rig.waitForGreen(5000));
}

TEST(DisciplineFrame, BackInTheFrameTheGreenLightEndsStartsNoCrowd) {
    // A first run finds the frame in which the green light's animation ends.
    RaceRig probe;
    // Both rigs are built alike, so the start waits fall the same way and the frame measured here
    // holds for the second game too. The clock is invisible until the green light's animation
    // ends, which makes its alpha the sign to watch for.
    probe.enter("hundredMeters");
    probe.dismissHowTo();
    ASSERT_TRUE(probe.waitForGreen());
    while (probe.scene().timeDisplay()->alpha == 0 && probe.now() < 20000) probe.backend().frames(1);
    const double greenEnds = probe.now();
    // Confirms that the crowd starts in the very frame the clock appears; the second half depends
    // on this being the contested frame.
    ASSERT_EQ(firstPlay(probe, "crowd"), greenEnds);

    // The same game with Back lifted in that frame: the scene stops before its light can start the crowd.
    RaceRig rig;
    rig.enter("hundredMeters");
    rig.dismissHowTo();
    ASSERT_TRUE(rig.waitForGreen());
    // Frames are about 33 ms apart, so a touch 5 ms before the frame time is handled in that same
    // frame, ahead of the light's end. The run then goes on for 500 ms so that a crowd started
    // late would be noticed.
    rig.backend().tap(greenEnds - 5, race_rig::kBackX, race_rig::kButtonY);
    rig.backend().advance(greenEnds - rig.now() + 500);
    EXPECT_EQ(rig.plays("crowd"), 0);
}

TEST(DisciplineFrame, RetryDuringTheStartSequenceIsNoFalseStart) {
    RaceRig rig;
    rig.enter("hundredMeters");
    auto* first = &rig.scene();
    rig.dismissHowTo();
    rig.backend().advance(1500);
    rig.backend().tap(rig.now() + 10, race_rig::kRetryX, race_rig::kButtonY);
    rig.backend().advance(100);
    EXPECT_EQ(rig.plays("false_start"), 0);
    // Retry reloads the same scene name, so the name alone could not tell a reload from no
    // reaction. The changed address shows that a new scene was made.
    EXPECT_NE(&rig.scene(), first);
    EXPECT_EQ(rig.game().sceneManager.scene(), "hundredMeters");
}

TEST(DisciplineFrame, WithoutAStartTapTheClockRunsAndTheRunnerWaits) {
    RaceRig rig;
    rig.enter("hundredMeters");
    rig.dismissHowTo();
    ASSERT_TRUE(rig.waitForGreen());
    auto& scene = rig.scene();
    // At green the race time already runs, but the clock stays hidden until the light's animation
    // is over.
    EXPECT_EQ(scene.timeDisplay()->alpha, 0);
    rig.backend().advance(5000);
    EXPECT_EQ(scene.timeDisplay()->alpha, 1);
    EXPECT_EQ(rig.plays("crowd"), 1);
    // The clock counts from green and not from the start tap, so a player who never taps still
    // sees time pass. The runner and the track must keep their starting places meanwhile.
    EXPECT_EQ(race_rig::shownClock(scene), DisciplineFrame::clockText(rig.now() - scene.raceStartTime()));
    EXPECT_EQ(scene.runner().sprite->x, 70);
    EXPECT_EQ(scene.runner().sprite->sequence().count, 5);  // still the set position
    EXPECT_EQ(scene.trackLayer()->x, 0);
}

// The clock is four digit sprites and the point, made once: each frame changes what the digits show.
TEST(DisciplineFrame, TheClockKeepsItsDigitSpritesAndChangesTheirFigures) {
    RaceRig rig;
    rig.enter("hundredMeters");
    rig.dismissHowTo();
    ASSERT_TRUE(rig.waitForGreen());
    auto& scene = rig.scene();
    rig.backend().frames(1);
    const auto& display = scene.timeDisplay();
    // The display holds one group with five members, four digits and the point. Keeping the group
    // and the member list lets the loop compare identities frame by frame, so digits rebuilt on
    // each frame would fail.
    ASSERT_EQ(display->numChildren(), 1);
    const auto numerals = std::dynamic_pointer_cast<pf::Group>(display->child(0));
    ASSERT_NE(numerals, nullptr);
    const std::vector<pf::DisplayPtr> sprites = numerals->children();
    ASSERT_EQ(sprites.size(), 5u);
    std::vector<std::string> shown;
    // Forty frames cover about 1333 ms, long enough for the shown text to change and for the
    // seconds to move as well as the hundredths.
    for (int k = 0; k < 40; ++k) {
        rig.backend().frames(1);
        EXPECT_EQ(display->child(0), numerals);
        EXPECT_EQ(numerals->children(), sprites);
        shown.push_back(race_rig::shownClock(scene));
        EXPECT_EQ(shown.back(), DisciplineFrame::clockText(rig.now() - scene.raceStartTime()));
    }
    EXPECT_NE(shown.front(), shown.back());
    // The digits are the first four members and the point comes last in the group, whatever its
    // place on screen. Each digit sheet has ten frames and is not playing, because its frame is
    // chosen from the time and must not advance by itself.
    for (int i = 0; i < 4; ++i) {
        const auto digit = std::dynamic_pointer_cast<pf::Sprite>(sprites[i]);
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->sheet().frames.size(), 10u);
        EXPECT_FALSE(digit->isPlaying());
    }
}

TEST(DisciplineFrame, StartTapPushesOffThenRunsWithBothIdleTimers) {
    RaceRig rig;
    rig.enter("hundredMeters");
    rig.dismissHowTo();
    ASSERT_TRUE(rig.waitForGreen());
    auto& scene = rig.scene();
    rig.backend().tap(scene.raceStartTime() + 300, race_rig::kRight, race_rig::kTapY);
    // The sequence length identifies the animation: the push-off has 4 frames and the set position
    // has 5. No idle timer may run yet, since the start tap is not one of the running taps.
    rig.backend().runUntil(scene.raceStartTime() + 300);
    EXPECT_EQ(scene.runner().sprite->sequence().count, 4);  // the push-off
    EXPECT_FALSE(scene.tapInput().idleTimerPending(disciplines::Hand::Right));
    rig.backend().advance(300);
    EXPECT_EQ(scene.runner().getName(), "run_anim " + scene.theme());
    EXPECT_TRUE(scene.runner().sprite->isPlaying());
    EXPECT_TRUE(scene.tapInput().idleTimerPending(disciplines::Hand::Right));
    // Only the right hand has touched the screen, yet both timers are pending once the run begins.
    // A hand that never taps must lose its speed too.
    EXPECT_TRUE(scene.tapInput().idleTimerPending(disciplines::Hand::Left));
    EXPECT_GT(scene.runner().sprite->x, 70);
}

// Both touches carry the same time and arrive in order. The first is used up as the start tap, and
// the second already counts for the left hand.
TEST(DisciplineFrame, TwoFingersTogetherMakeTheStartTapAndAFullSpeedTap) {
    RaceRig rig;
    rig.enter("hundredMeters");
    rig.dismissHowTo();
    ASSERT_TRUE(rig.waitForGreen());
    auto& scene = rig.scene();
    const double t = scene.raceStartTime() + 200;
    rig.backend().tap(t, race_rig::kRight, race_rig::kTapY, 1);
    rig.backend().tap(t, race_rig::kLeft, race_rig::kTapY, 2);
    rig.backend().runUntil(t + 1);
    // A full-speed tap is worth 0.5 to its hand, so two hands tapping at full speed make up the
    // model's full power of 1. The right hand still has 0 because its touch only started the race,
    // although its time is recorded as that hand's last tap.
    EXPECT_EQ(scene.runner().lspeed, 0.5);
    EXPECT_EQ(scene.runner().rspeed, 0);
    EXPECT_EQ(scene.tapInput().lastTapTime(disciplines::Hand::Right), t);
}

TEST(DisciplineFrame, TheRaceTimeRunsFromGreenToTheFinishFrame) {
    RaceRig rig;
    ASSERT_TRUE(rig.runRace("hundredMeters", 300, 100));
    auto& scene = rig.scene();
    const double raceTime = *scene.raceTime();
    // The race time is taken from the frame in which the finish is noticed, with no interpolation
    // between frames, which is why exact equality holds.
    EXPECT_EQ(raceTime, rig.finishFrameTime - scene.raceStartTime());
    // The track moves left, so its x falls as the runner advances. The finish is the first frame
    // with x below -4600, and the frame before must not have passed that limit.
    EXPECT_LT(scene.trackLayer()->x, -4600);
    EXPECT_GE(rig.trackXBeforeFinish, -4600);
    EXPECT_EQ(race_rig::shownClock(scene), DisciplineFrame::clockText(raceTime));
    EXPECT_EQ(firstPlay(rig, "silver"), rig.finishFrameTime);
    EXPECT_FALSE(scene.runner().sprite->isPlaying());

    // The results screen comes 1.5 s later, in place of the navigation overlay, and fades in.
    auto root = scene.root();
    // Fetched before the results come, because they take this overlay's place and its index would
    // then lead to another object.
    const auto navigation = root->child(root->numChildren() - 1);
    rig.backend().runUntil(rig.finishFrameTime + 1450);
    EXPECT_TRUE(rig.laid->empty());
    rig.backend().runUntil(rig.finishFrameTime + 1550);
    ASSERT_EQ(rig.laid->size(), 1u);
    const auto& laid = rig.laid->front();
    EXPECT_EQ(laid.request.mode, "single");
    EXPECT_EQ(laid.request.discipline, 1);
    EXPECT_FALSE(laid.request.theme.has_value());
    EXPECT_EQ(laid.request.sceneGroup, root);
    // The request holds the scene weakly, so a results screen does not keep a scene alive after it
    // has been left.
    EXPECT_EQ(laid.request.scene.lock().get(), &scene);
    ASSERT_TRUE(std::holds_alternative<shell::RaceTimeList>(laid.request.results));
    EXPECT_EQ(std::get<shell::RaceTimeList>(laid.request.results).time, raceTime);
    EXPECT_TRUE(navigation->isRemoved());
    EXPECT_EQ(laid.group->parent(), root.get());
    EXPECT_LT(laid.group->alpha, 1);
    // The results fade in over 500 ms, so 600 ms more is enough for full opacity.
    rig.backend().advance(600);
    EXPECT_EQ(laid.group->alpha, 1);
}

TEST(DisciplineFrame, TheReactionTimeIsPartOfTheRaceTime) {
    // The same seed gives both rigs the same random waits, which leaves the reaction time as the
    // one difference: 800 - 300 = 500 ms.
    RaceRig quick(11), slow(11);
    ASSERT_TRUE(quick.runRace("hundredMeters", 300, 100));
    ASSERT_TRUE(slow.runRace("hundredMeters", 800, 100));
    const double difference = *slow.scene().raceTime() - *quick.scene().raceTime();
    // Each finish is rounded up to a frame, so the difference may be off by one frame of 33.3 ms;
    // the extra 1 ms covers rounding.
    EXPECT_NEAR(difference, 500, 1000.0 / 30 + 1);
}

TEST(DisciplineFrame, WithoutTapsTheRunnerBrakesToAStandAndNeverFinishes) {
    RaceRig rig;
    // The taps stop at 3000 ms, too early to reach the finish, and the run is given up at 40000
    // ms. The false result is the expected one.
    EXPECT_FALSE(rig.runRace("hundredMeters", 300, 100, 3000, 40000));
    ASSERT_TRUE(rig.scene().raceStarted());
    auto& scene = rig.scene();
    const double x = scene.trackLayer()->x;
    EXPECT_GT(x, -4600);
    EXPECT_EQ(scene.runner().speed, 0);
    EXPECT_FALSE(scene.runner().sprite->isPlaying());
    rig.backend().advance(5000);
    // The positions must match exactly: a runner at a stand may not creep on through leftover
    // speed.
    EXPECT_EQ(scene.trackLayer()->x, x);
    EXPECT_TRUE(rig.laid->empty());
}

TEST(DisciplineFrame, IdleTimersStopWithTheRace) {
    RaceRig rig;
    ASSERT_TRUE(rig.runRace("hundredMeters", 300, 100));
    EXPECT_EQ(rig.liveTimers("zeroIntervalTimerRight"), 0);
    EXPECT_EQ(rig.liveTimers("zeroIntervalTimerLeft"), 0);
    EXPECT_FALSE(rig.scene().tapInput().idleTimerPending(disciplines::Hand::Left));
}

TEST(DisciplineFrame, IdleTimersStopWhenTheSceneIsLeft) {
    for (double buttonX : {race_rig::kBackX, race_rig::kRetryX}) {
        RaceRig rig;
        EXPECT_FALSE(rig.runRace("hundredMeters", 300, 100, 2000, 1500));
        ASSERT_TRUE(rig.scene().raceStarted());
        // The race is cut off at 1500 ms while taps are still coming, so a timer is certainly
        // live. This makes the zero after Back or Retry mean that leaving the scene cancelled it.
        ASSERT_EQ(rig.liveTimers("zeroIntervalTimerRight"), 1);
        rig.backend().tap(rig.now() + 10, buttonX, race_rig::kButtonY);
        rig.backend().advance(100);
        EXPECT_EQ(rig.liveTimers("zeroIntervalTimerRight"), 0) << buttonX;
        EXPECT_EQ(rig.liveTimers("zeroIntervalTimerLeft"), 0) << buttonX;
    }
}

TEST(DisciplineFrame, LongFramesNeverThrowTheRunnerBackAndEmptyFramesShowNoSpeed) {
    RaceRig rig;
    EXPECT_FALSE(rig.runRace("hundredMeters", 300, 100, 1e9, 3000));
    ASSERT_TRUE(rig.scene().raceStarted());
    auto& scene = rig.scene();
    const double trackX = scene.trackLayer()->x;
    const double runnerX = scene.runner().sprite->x;
    pf::Platform& platform = rig.game().platform;

    // A single frame of ten seconds, as after a stall. Slowing down over such a step could push
    // the speed below zero, which would carry the track to the right and the runner backwards.
    platform.runFrame(rig.now() + 10000);
    EXPECT_LE(scene.trackLayer()->x, trackX);
    EXPECT_GE(scene.runner().sprite->x, runnerX);
    EXPECT_GE(scene.runner().speed, 0);
    EXPECT_EQ(race_rig::shownClock(scene), DisciplineFrame::clockText(platform.now() - scene.raceStartTime()));

    const double trackAfter = scene.trackLayer()->x;
    // A frame of zero length would make a speed worked out as distance over time 0/0. The mask
    // must then sit at its zero-speed place and not at NaN, and the track must not move.
    platform.runFrame(platform.now());
    EXPECT_EQ(scene.trackLayer()->x, trackAfter);
    ASSERT_TRUE(scene.speedBar()->mask.has_value());
    EXPECT_FALSE(std::isnan(scene.speedBar()->mask->x));
    EXPECT_EQ(scene.speedBar()->mask->x, -212 * scene.speedBar()->mask->xScale);
}

}  // namespace

namespace {

// One row of scenery counts and positions per discipline. Distances are in track points, 48 to the
// metre, so 100 m ends at 4800.
struct Layout {
    const char* scene;
    int farImages, nearImages, trackPairs;
    std::vector<double> signXs;
    double endLineX;
    int banners;
    int interfaceSprites;  // between the clock and the red light
};

class Scenery : public ::testing::TestWithParam<Layout> {};

using testing_support::xsOf;

TEST_P(Scenery, FollowsTheDisciplinesTable) {
    const Layout& layout = GetParam();
    RaceRig rig;
    rig.enter(layout.scene);
    auto& scene = rig.scene();
    ASSERT_NE(scene.runner().sprite, nullptr);
    // The pictures of a layer are told apart by their y alone: 40 for the far row and 103 for the
    // near one.
    EXPECT_EQ(xsOf<pf::Image>(scene.parallaxLayer(), 40).size(), static_cast<std::size_t>(layout.farImages));
    EXPECT_EQ(xsOf<pf::Image>(scene.parallaxLayer(), 103).size(), static_cast<std::size_t>(layout.nearImages));
    const auto tiles = xsOf<pf::Image>(scene.trackLayer(), 130);
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(layout.trackPairs));
    // Tiles are 480 wide and placed by their centres, the first at 240. With 12 pairs the last one
    // is at 240 + 480 * 11 = 5520.
    EXPECT_EQ(tiles.back(), 240 + 480.0 * (layout.trackPairs - 1));
    EXPECT_EQ(xsOf<pf::Image>(scene.trackLayer(), 290).size(), static_cast<std::size_t>(layout.trackPairs));

    // The comparison respects child order: the signs come first, then the start line at 120, then
    // the end line. At 100 m the last sign and the end line share x 4800, and both must be there.
    std::vector<double> lines = xsOf<pf::Sprite>(scene.trackLayer(), 176);
    std::vector<double> expected = layout.signXs;
    expected.push_back(120);
    expected.push_back(layout.endLineX);
    EXPECT_EQ(lines, expected);

    const auto banners = xsOf<pf::Sprite>(scene.trackLayer(), 254);
    ASSERT_EQ(banners.size(), static_cast<std::size_t>(layout.banners));
    EXPECT_EQ(banners.front(), 60);
    // Banners stand 120 apart from 60 on, so 48 of them end at 5700 and cover the same 5760 points
    // as 12 track tiles.
    EXPECT_EQ(banners.back(), 60 + 120.0 * (layout.banners - 1));

    // Root: sky, parallax, track, runner, speedometer (3), clock backdrop, clock, interface, red light,
    // navigation overlay, how-to overlay.
    auto root = scene.root();
    // The sum is 12 children for the 100 m and 15 for the 400 m, whose three extra interface
    // sprites come after the clock. The fixed indices below stay valid because those extras sit
    // above index 8.
    EXPECT_EQ(root->numChildren(), 4 + 3 + 1 + 1 + layout.interfaceSprites + 1 + 1 + 1);
    EXPECT_EQ(root->child(1), scene.parallaxLayer());
    EXPECT_EQ(root->child(2), scene.trackLayer());
    EXPECT_EQ(root->child(5), scene.speedBar());
    EXPECT_EQ(root->child(8), scene.timeDisplay());
    EXPECT_EQ(scene.timeDisplay()->alpha, 0);
    EXPECT_EQ(scene.runner().sprite->x, 70);
    EXPECT_EQ(scene.runner().sprite->y, 150);
    EXPECT_EQ(scene.runner().getName(), "ready_set_anim " + scene.theme());
    // The speedometer's mask hides the whole bar at the start.
    ASSERT_TRUE(scene.speedBar()->mask.has_value());
    EXPECT_EQ(scene.speedBar()->mask->file, "speedbar_mask.png");
    // The bar is revealed by sliding its mask, and 212 points to the left is the position of zero
    // speed. The factor xScale adapts the shift to the screen's density.
    EXPECT_EQ(scene.speedBar()->mask->x, -212 * scene.speedBar()->mask->xScale);
}

// The x of the signs from 10 m to 100 m.
std::vector<double> signsUpTo100() {
    std::vector<double> xs;
    // A sign every 10 m is 480 points at 48 points per metre.
    for (int n = 1; n <= 10; ++n) xs.push_back(480.0 * n);
    return xs;
}

// The list with more values appended.
std::vector<double> with(std::vector<double> xs, std::initializer_list<double> more) {
    xs.insert(xs.end(), more);
    return xs;
}

// Beyond 100 m the signs come every 50 m, so 7200 is the 150 m sign. The hurdles end at 5280 / 48
// = 110 m and still fit on the 12 tiles that the 100 m uses.
INSTANTIATE_TEST_SUITE_P(
    Races, Scenery,
    ::testing::Values(Layout{"hundredMeters", 4, 6, 12, signsUpTo100(), 4800, 48, 0},
                      Layout{"twohundredMeters", 8, 12, 24, with(signsUpTo100(), {7200, 9600}), 9600, 96, 0},
                      Layout{"fourhundredMeters", 16, 24, 48,
                             with(signsUpTo100(), {7200, 9600, 12000, 14400, 16800, 19200}), 19200, 192, 3},
                      Layout{"hurdles", 4, 6, 12, with(signsUpTo100(), {5280}), 5280, 48, 0}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace

namespace {

struct FullScale {
    const char* scene;
    double topSpeed;
};

class Speedometer : public ::testing::TestWithParam<FullScale> {};

TEST_P(Speedometer, ShowsTheSpeedAgainstTheDisciplinesTopSpeed) {
    RaceRig rig;
    EXPECT_FALSE(rig.runRace(GetParam().scene, 300, 100, 1e9, 4000));
    ASSERT_TRUE(rig.scene().raceStarted());
    const auto& scene = rig.scene();
    // The runner's speed is in points per frame: dividing by 48 gives metres per frame and
    // multiplying by 30 gives metres per second. A speed of 16 is thus 10 m/s.
    const double shown = scene.runner().speed / 48 * 30;  // a frame of 1/30 s
    ASSERT_GT(shown, 5);
    const auto& mask = *scene.speedBar()->mask;
    // The mask moves in proportion to the missing speed. At 10 m/s against a top speed of 12.5, a
    // fifth is missing and the mask stands at -42.4 times its scale.
    EXPECT_NEAR(mask.x, -212 * (1 - shown / GetParam().topSpeed) * mask.xScale, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Races, Speedometer,
                         ::testing::Values(FullScale{"hundredMeters", 12.5}, FullScale{"twohundredMeters", 11.4},
                                           FullScale{"fourhundredMeters", 10}, FullScale{"hurdles", 10.2}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace

namespace {

TEST(DisciplineFrame, OnAWideDenseScreenTheBarMasksScaleAndTheSpeedometerShifts) {
    pf::HeadlessOptions options;
    options.screenWidth = 1136;
    options.screenHeight = 640;
    RaceRig rig(options);
    // At 640 pixels for 320 points the scale is 2, so the screen is 568 points wide. The 88 points
    // beyond 480 are split between both sides, which gives 44.
    ASSERT_EQ(rig.game().DEVICE_CORRECTION_X, 44);
    rig.enter("fourhundredMeters");
    auto& scene = rig.sceneAs<disciplines::FourhundredMeters>();
    const auto& speed = *scene.speedBar()->mask;
    EXPECT_EQ(speed.xScale, 2);
    EXPECT_EQ(speed.yScale, 2);
    // The empty position -212 doubles with the scale, and half of the 44 point correction is taken
    // off as well, giving -446. The stamina mask stays at 0 because its bar is full at the start.
    EXPECT_EQ(speed.x, -212 * 2 - 22);
    const auto& stamina = *scene.staminaBar()->mask;
    EXPECT_EQ(stamina.xScale, 2);
    EXPECT_EQ(stamina.x, 0);
}

}  // namespace

namespace {

struct Instructions {
    const char* scene;
    const char* title;
    const char* text;
    const char* help;
};

class HowToOverlay : public ::testing::TestWithParam<Instructions> {};

// What one piece of the overlay is: its file or text, box, place and colour.
struct Piece {
    // Fields that do not apply to a kind are placeholders: a text has 0 for its size, which is not
    // compared, and a rectangle has an empty `what`.
    pf::DisplayKind kind;
    std::string what;
    double width, height, x, y;
};

TEST_P(HowToOverlay, ShowsTheInstructionsAndTheTwoHandHintOverEverything) {
    const Instructions& c = GetParam();
    RaceRig rig;
    rig.enter(c.scene);
    const auto& root = rig.scene().root();
    auto howTo = std::dynamic_pointer_cast<pf::Group>(root->child(root->numChildren() - 1));
    ASSERT_NE(howTo, nullptr);
    using K = pf::DisplayKind;
    // The order is the drawing order from bottom to top, so the fingers must come last to lie over
    // the coloured halves and the help picture.
    const std::vector<Piece> expected = {
        {K::Image, "GUI - HowTo Screen.png", 480, 320, 240, 160},
        {K::Text, c.title, 0, 0, 240, 51},
        {K::Text, c.text, 0, 0, 240, 86},
        {K::Image, c.help, 240, 160, 240, 200},
        {K::Rect, "", 80, 120, 165, 210},
        {K::Rect, "", 80, 120, 315, 210},
        {K::Image, "GUI - ZZZ - Finger FX1.png", 70, 70, 160, 220},
        {K::Image, "GUI - ZZZ - Finger FX1.png", 70, 70, 320, 200},
        {K::Image, "GUI - ZZZ - Finger.png", 70, 130, 150, 270},
        {K::Image, "GUI - ZZZ - Finger.png", 70, 130, 330, 260},
    };
    ASSERT_EQ(howTo->numChildren(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Piece& piece = expected[i];
        const auto child = howTo->child(static_cast<int>(i));
        ASSERT_EQ(child->kind(), piece.kind) << i;
        EXPECT_EQ(child->x, piece.x) << i;
        EXPECT_EQ(child->y, piece.y) << i;
        // The kind was checked above, so the casts below simply select the comparisons that fit
        // this piece.
        if (auto image = std::dynamic_pointer_cast<pf::Image>(child)) {
            EXPECT_EQ(image->file(), piece.what) << i;
            EXPECT_EQ(image->width(), piece.width) << i;
            EXPECT_EQ(image->height(), piece.height) << i;
        }
        if (auto rect = std::dynamic_pointer_cast<pf::Rect>(child)) {
            EXPECT_EQ(rect->width(), 80);
            EXPECT_EQ(rect->height(), 120);
            EXPECT_EQ(std::make_tuple(rect->fill.r, rect->fill.g, rect->fill.b), std::make_tuple(103, 218, 8));
            EXPECT_EQ(rect->alpha, 0.5);
        }
        if (auto text = std::dynamic_pointer_cast<pf::Text>(child)) {
            EXPECT_EQ(text->text(), piece.what) << i;
            EXPECT_EQ(text->font(), rig.game().FONT) << i;
        }
    }
    EXPECT_EQ(howTo->child(8)->xScale, 1);
    EXPECT_EQ(howTo->child(9)->xScale, -1);  // the right hand's finger, mirrored

    auto title = std::dynamic_pointer_cast<pf::Text>(howTo->child(1));
    EXPECT_EQ(title->size(), 20);
    EXPECT_EQ(std::make_tuple(title->color.r, title->color.g, title->color.b), std::make_tuple(99, 99, 99));
    auto text = std::dynamic_pointer_cast<pf::Text>(howTo->child(2));
    EXPECT_EQ(text->size(), 18);
    EXPECT_EQ(text->wrapWidth(), 360);
    EXPECT_EQ(std::make_tuple(text->color.r, text->color.g, text->color.b), std::make_tuple(194, 133, 128));

    // A lifted finger fades it out over 300 ms with the transition of that name.
    rig.backend().tap(rig.now() + 10, 240, 160);
    // Checked 50 ms in, while the 300 ms fade is still running and its transition is still listed,
    // with the newest at the back.
    rig.backend().advance(50);
    const auto& transitions = rig.game().transitionManager.transitions();
    ASSERT_FALSE(transitions.empty());
    EXPECT_EQ(transitions.back()->name, "gameStartTransition");
    EXPECT_EQ(transitions.back()->params.time, 300);
    EXPECT_EQ(transitions.back()->params.alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Races, HowToOverlay,
    ::testing::Values(
        Instructions{"hundredMeters", "100m Sprint", "tap both screen halfs as fast as possible!", "100m_help.png"},
        Instructions{"twohundredMeters", "200m Sprint", "tap both screen halfs as fast as possible!", "200m_help.png"},
        Instructions{"fourhundredMeters", "400m", "tap both screen halfs as fast as possible but watch your stamina!",
                     "400m_help.png"}),
    [](const auto& info) { return std::string(info.param.scene); });

struct Waits {
    const char* what;
    int red, orange;  // the random parts of the two waits
};

class StartLights : public ::testing::TestWithParam<Waits> {};

// The first frame time at or after t.
double frameAtOrAfter(double t) { return std::ceil(t * 30 / 1000 - 1e-9) * 1000 / 30; }

TEST_P(StartLights, ComeAfterTheirRandomWaitsOnTopAtTheClock) {
    const Waits& c = GetParam();
    RaceRig rig;
    // The three draws are the Theme, the red wait and the orange wait, in that order. The fixed
    // parts of 1000 and 1400 ms are not scripted.
    rig.game().platform.random().script({1, static_cast<double>(c.red), static_cast<double>(c.orange)});
    rig.enter("hundredMeters");
    rig.dismissHowTo();
    auto& scene = rig.scene();
    const auto& root = scene.root();
    const double red = firstPlay(rig, "ready");
    ASSERT_GE(red, 0);
    // The red light plays from its step, under the navigation overlay (the how-to overlay has gone).
    auto light = std::dynamic_pointer_cast<pf::Sprite>(root->child(9));
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->isPlaying());
    EXPECT_EQ(light->x, 240);
    EXPECT_EQ(light->y, 28);
    // A reference to the registry's own list, so the checks after the orange light see its new
    // timer without fetching the list again.
    const auto& timers = rig.game().transitionManager.timers();
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(timers.back()->name, "countdownTimer");
    EXPECT_EQ(timers.back()->duration, 1000 + c.red);

    // Timers take effect on frames, so the due time is rounded up to the next one: 1310 ms is 39.3
    // frames and becomes frame 40 at 1333.3 ms. The small amount subtracted in the helper keeps a
    // time already on a frame from slipping to the following one.
    const double orange = frameAtOrAfter(red + 1000 + c.red);
    EXPECT_EQ(firstPlay(rig, "set"), -1);
    rig.backend().runUntil(orange);
    EXPECT_EQ(firstPlay(rig, "set"), orange);
    EXPECT_TRUE(light->isRemoved());
    // Unlike the red light at index 9, this one is added on top as the last child, above the
    // navigation overlay.
    light = std::dynamic_pointer_cast<pf::Sprite>(root->child(root->numChildren() - 1));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->x, 240);
    EXPECT_EQ(light->y, 28);
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(timers.back()->name, "countdownTimer");
    EXPECT_EQ(timers.back()->duration, 1400 + c.orange);
    EXPECT_EQ(scene.runner().sprite->sequence().count, 5);  // the rise into the set position

    const double green = frameAtOrAfter(orange + 1400 + c.orange);
    // One millisecond before green the race must still be closed, since a tap at that moment is a
    // false start.
    rig.backend().runUntil(green - 1);
    EXPECT_FALSE(scene.raceStarted());
    rig.backend().runUntil(green);
    EXPECT_EQ(firstPlay(rig, "go"), green);
    EXPECT_TRUE(scene.raceStarted());
    EXPECT_EQ(scene.raceStartTime(), green);
    EXPECT_TRUE(light->isRemoved());
    EXPECT_EQ(root->child(root->numChildren() - 1)->y, 28);
    // The shortest waits are 1001 + 1401 = 2402 ms and the longest 1600 + 2200 = 3800 ms. Each of
    // the two waits can end up to one frame late, hence the two frames of slack above.
    EXPECT_GE(green - red, 2402 - 1000.0 / 30);
    EXPECT_LE(green - red, 3800 + 2 * 1000.0 / 30);
}

INSTANTIATE_TEST_SUITE_P(Races, StartLights,
                         ::testing::Values(Waits{"Shortest", 1, 1}, Waits{"Longest", 600, 800},
                                           Waits{"Between", 250, 400}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

namespace {

// The newest listed timer of the registry with the given name, if any.
shell::TimerPtr newestTimer(RaceRig& rig, const std::string& name) {
    // Goes from the back because names repeat: both start waits are called "countdownTimer", and
    // the latest one is wanted.
    const auto& timers = rig.game().transitionManager.timers();
    for (auto it = timers.rbegin(); it != timers.rend(); ++it) {
        if ((*it)->name == name) return *it;
    }
    return nullptr;
}

TEST(DisciplineFrame, TheFaultSignFadesInByItsNamedTransitionAndTimer) {
    RaceRig rig;
    rig.enter("hundredMeters");
    rig.dismissHowTo();
    rig.backend().tap(rig.now() + 10, race_rig::kRight, race_rig::kTapY);
    rig.backend().advance(40);
    const auto& root = rig.scene().root();
    auto fault = std::dynamic_pointer_cast<pf::Image>(root->child(root->numChildren() - 1));
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(fault->file(), "GUI - Fault.png");
    EXPECT_EQ(std::make_tuple(fault->width(), fault->height(), fault->x, fault->y), std::make_tuple(70., 73., 240., 160.));
    // Everything the start sequence had pending is gone; the fault's fade is the one transition.
    EXPECT_EQ(newestTimer(rig, "countdownTimer"), nullptr);
    // Exactly one transition shows that the fault cleared the start sequence's own before adding
    // its fade.
    const auto& transitions = rig.game().transitionManager.transitions();
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions.front()->name, "endScreenTransition");
    EXPECT_EQ(transitions.front()->params.time, 300);
    EXPECT_EQ(transitions.front()->params.alpha, 1);
    // The fade takes 300 ms; afterwards the single-shot timer that leads to the reload must be
    // listed.
    rig.backend().advance(320);
    const auto wait = newestTimer(rig, "fehlstartTimer");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->duration, 1000);
    EXPECT_EQ(wait->count, 1);
}

TEST(DisciplineFrame, TheResultsComeByTheirNamedTimerAndFadeIn) {
    RaceRig rig;
    ASSERT_TRUE(rig.runRace("hundredMeters", 300, 100));
    const auto les = newestTimer(rig, "lesTimer");
    ASSERT_NE(les, nullptr);
    EXPECT_EQ(les->duration, 1500);
    EXPECT_EQ(les->count, 1);
    // Just 50 ms past the timer's 1500 ms, so the results are laid but their 500 ms fade is still
    // in the list.
    rig.backend().advance(1550);
    ASSERT_EQ(rig.laid->size(), 1u);
    const auto& transitions = rig.game().transitionManager.transitions();
    ASSERT_FALSE(transitions.empty());
    EXPECT_EQ(transitions.back()->name, "endScreenTransition");
    EXPECT_EQ(transitions.back()->params.time, 500);
    EXPECT_EQ(transitions.back()->params.alpha, 1);
}

// Every tap re-arms an idle timer: finished and cancelled timers leave the registry, so a long session
// does not fill it.
TEST(DisciplineFrame, TheTimerRegistryHoldsAsManyTimersAfterFiftyRacesAsAfterOne) {
    RaceRig rig;
    std::vector<std::size_t> timers;
    // The 100 m and the 200 m by turns, so that every race is entered afresh.
    for (int race = 0; race < 50; ++race) {
        ASSERT_TRUE(rig.runRace(race % 2 == 0 ? "hundredMeters" : "twohundredMeters", 300, 100)) << "race " << race;
        // Long enough for the 1500 ms wait and the 500 ms fade, so nothing of this race is still
        // under way when the timers are counted.
        rig.backend().advance(2500);
        ASSERT_EQ(rig.laid->size(), static_cast<std::size_t>(race + 1));
        timers.push_back(rig.game().transitionManager.timers().size());
    }
    // Like is compared with like: races 0 and 48 are both the 100 m, races 1 and 49 both the 200
    // m.
    EXPECT_EQ(timers[48], timers[0]);
    EXPECT_EQ(timers[49], timers[1]);
    for (const auto& timer : rig.game().transitionManager.timers()) EXPECT_FALSE(timer->shouldRemove) << timer->name;
}

}  // namespace

namespace {

// What each race configures when it is loaded: the shared model's values and the tap bands, and the length
// its first race frame is counted as.
struct RaceModel {
    const char* scene;
    double acceleration, topSpeed, drag;
    disciplines::TapBands bands;
};

class RaceValues : public ::testing::TestWithParam<RaceModel> {};

TEST_P(RaceValues, ConfigureTheModelAndTheTapBandsAndCountTheFirstRaceFrameAs33Ms) {
    const RaceModel& race = GetParam();
    RaceRig rig;
    rig.enter(race.scene);
    const disciplines::SprintAlgorithm& model = rig.scene().sprintAlgorithm();
    EXPECT_EQ(model.acceleration(), race.acceleration);
    EXPECT_EQ(model.topSpeed(), race.topSpeed);
    EXPECT_EQ(model.drag(), race.drag);
    const disciplines::TapRules& rules = rig.scene().tapInput().rules();
    EXPECT_EQ(rules.bands.minInterval, race.bands.minInterval);
    EXPECT_EQ(rules.bands.midInterval, race.bands.midInterval);
    EXPECT_EQ(rules.bands.maxInterval, race.bands.maxInterval);
    EXPECT_EQ(rules.idleSample, 0);
    // The tap history begins with ten entries of 1.0, so the runner leaves at full power before
    // any running tap has been made.
    EXPECT_EQ(rig.scene().tapInput().history().entries(), std::deque<double>(10, 1.0));

    // The start tap, then no tap: the first race frame runs the model at full power for 33 ms.
    rig.dismissHowTo();
    ASSERT_TRUE(rig.waitForGreen());
    rig.backend().tap(rig.now() + 300, race_rig::kRight, race_rig::kTapY, 3);
    // The push-off has to play before the runner gains speed, so frames are stepped one by one
    // until the first with a speed, at most 30 of them or one second.
    for (int i = 0; i < 30 && rig.scene().runner().speed == 0; ++i) rig.backend().frames(1);
    disciplines::SprintAlgorithm fresh;
    fresh.create(race.acceleration, race.topSpeed, race.drag);
    // A fresh model run once at power 1 gives the expected speed. The tolerance of 1e-12 is tight
    // enough to tell the counted 33 ms from the real frame length of 33.33 ms.
    EXPECT_NEAR(rig.scene().runner().speed, fresh.run(1, 33), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Races, RaceValues,
                         ::testing::Values(RaceModel{"hundredMeters", 0.76, 12.5, 0.5, {100, 200, 400}},
                                           RaceModel{"twohundredMeters", 0.75, 11.4, 0.5, {100, 200, 400}},
                                           RaceModel{"fourhundredMeters", 0.75, 10, 0.5, {120, 220, 400}}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Scenery images carry the Theme after a blank ("Game - Back01 (01-Day).png"); the banner row starts with
// the second board and runs 2, 3, 4, 1, 2.
TEST(DisciplineFrame, SceneryNamesTheThemeAfterABlankAndTheBannersStartAtTheSecondBoard) {
    RaceRig rig;
    rig.enter("hundredMeters");
    const auto& scene = rig.scene();
    const std::string theme = scene.theme();
    // A set folds the many repeated tiles into one entry per picture, so the comparison asks which
    // pictures are used and not how often.
    std::set<std::string> files;
    const auto sky = std::dynamic_pointer_cast<pf::Group>(scene.root()->child(0));
    ASSERT_NE(sky, nullptr);
    for (const pf::GroupPtr& layer : {sky, scene.parallaxLayer(), scene.trackLayer()}) {
        for (const auto& child : layer->children()) {
            if (auto image = std::dynamic_pointer_cast<pf::Image>(child)) files.insert(image->file());
        }
    }
    EXPECT_EQ(files, (std::set<std::string>{"Game - Back05 " + theme + ".png", "Game - Back04 " + theme + ".png",
                                            "Game - Back03 " + theme + ".png", "Game - Back02 " + theme + ".png",
                                            "Game - Back01 " + theme + ".png"}));
    std::vector<std::string> boards;
    for (const auto& child : scene.trackLayer()->children()) {
        auto sprite = std::dynamic_pointer_cast<pf::Sprite>(child);
        // Banners are recognised by y 254, and the first five in child order show the pattern
        // passing from board 4 back to 1.
        if (sprite && sprite->y == 254 && boards.size() < 5) boards.push_back(sprite->currentFrame()->name);
    }
    std::vector<std::string> expected;
    for (int k : {2, 3, 4, 1, 2}) {
        expected.push_back("Game - Back01 " + theme + " - Advert0" + std::to_string(k) + ".png");
    }
    EXPECT_EQ(boards, expected);
}

// The crowd that starts as the green light goes out loops until something stops it.
TEST(DisciplineFrame, TheCrowdLoopsEndlessly) {
    RaceRig rig;
    // The run is stopped at 6000 ms, before the finish, so the crowd should still be playing on
    // its channel at the end.
    EXPECT_FALSE(rig.runRace("hundredMeters", 300, 100, 1e9, 6000));
    const std::string crowd = rig.game().AUDIO->fileOf("crowd");
    const auto& calls = rig.backend().audio().calls();
    const auto play = std::find_if(calls.begin(), calls.end(),
                                   [&](const auto& call) { return call.what == "play" && call.file == crowd; });
    ASSERT_NE(play, calls.end());
    EXPECT_EQ(play->loops, -1);
    EXPECT_EQ(rig.backend().audio().playing(play->channel), crowd);
}



// Every race scene announces, while it is built, the pictures of the results screen it lays later
// (both second buttons and the badge, since which of them shows depends on the result), so that the window
// loads them with the scene and not in the frame the screen fades in.
class ResultsPictures : public ::testing::TestWithParam<const char*> {};

TEST_P(ResultsPictures, AreAnnouncedWhileTheSceneIsBuilt) {
    RaceRig rig(race_rig::optionsWithSeed(3), race_rig::ResultsScreen::Real);
    rig.enter(GetParam());
    // The hold lists resolved image files, so each logical picture name goes through imageFileFor
    // before it is looked up; the plain names need not match. No race is run here, which shows
    // that entering the scene is enough.
    const std::vector<std::string>& held = rig.game().platform.sceneHold().pictures();
    for (const char* picture : {"GUI - Result Screen.png", "GUI - Button - Back.png", "GUI - Button - Next Attempt.png",
                                "GUI - Button - Retry.png", "GUI - Personal Best (4).png"}) {
        const std::string file = rig.game().platform.imageFileFor(picture);
        EXPECT_NE(std::find(held.begin(), held.end(), file), held.end()) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(DisciplineFrame, ResultsPictures,
                         ::testing::Values("hundredMeters", "fourhundredMeters", "hurdles", "longjump", "javelin",
                                           "highjump", "swimming"));

}  // namespace
