// The two-player race on one device: its track and runners, the start sequence once the other device is
// there, the taps, the frame step with its position messages, false starts on either device, the finish.

#include "multiplayer/hundredMetersMp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "raceFixture.h"

namespace {

using race_test::RaceGame;

using testing_support::xsOf;

// Checks the scene straight after entering, with no other device there yet, so whatever plays or
// moves here started without the light sequence.
TEST(HundredMetersMp, BuildsTheTrackWithBothRunnersStillAtTheirPlaces) {
    RaceGame g;
    g.enter(false);
    auto& race = g.race();
    EXPECT_EQ(xsOf<pf::Image>(race.farLayer(), 40).size(), 4u);
    EXPECT_EQ(xsOf<pf::Image>(race.farLayer(), 103).size(), 6u);
    EXPECT_EQ(xsOf<pf::Image>(race.trackLayer(), 130).size(), 12u);
    EXPECT_EQ(xsOf<pf::Image>(race.trackLayer(), 290).size(), 12u);
    std::vector<double> lines{480, 960, 1440, 1920, 2400, 2880, 3360, 3840, 4320, 4800, 120, 4800};
    // Vector equality makes the order count as well as the positions: ten lines every 480 from 480
    // to 4800, then two more at 120 and 4800. The value 4800 is expected twice.
    EXPECT_EQ(xsOf<pf::Sprite>(race.trackLayer(), 176), lines);
    const auto banners = xsOf<pf::Sprite>(race.trackLayer(), 254);
    ASSERT_EQ(banners.size(), 48u);
    // The last of the 48 banners stands at 60 + 120 * 47 = 5700, beyond the last line at 4800.
    EXPECT_EQ(banners.back(), 60 + 120 * 47);

    const auto& host = race.hostRunner();
    const auto& joiner = race.joiningRunner();
    ASSERT_TRUE(host.sprite && joiner.sprite);
    EXPECT_EQ(std::pair(host.sprite->x, host.sprite->y), std::pair(70.0, 150.0));
    EXPECT_EQ(std::pair(joiner.sprite->x, joiner.sprite->y), std::pair(110.0, 110.0));
    EXPECT_EQ(host.getName(), "ready_set_anim " + race.theme());
    EXPECT_FALSE(host.sprite->isPlaying());
    EXPECT_FALSE(joiner.sprite->isPlaying());
    // The host's runner is drawn in front of the joining one.
    const pf::Group* runners = host.group->parent();
    ASSERT_EQ(runners, joiner.group->parent());
    EXPECT_EQ(runners->child(0), joiner.group);
    EXPECT_EQ(runners->child(1), host.group);
    EXPECT_EQ(g.game().CURRENT_THEME, race.theme());

    // Back only, over the red light that does not play yet; the clock waits unseen.
    ASSERT_NE(race.startLight(), nullptr);
    EXPECT_FALSE(race.startLight()->isPlaying());
    EXPECT_EQ(race.clock()->alpha, 0);
    // The navigation group is found only by its place as the last child of the root, so anything
    // added to the scene after it breaks this lookup.
    const auto navigation = std::dynamic_pointer_cast<pf::Group>(race.root()->child(race.root()->numChildren() - 1));
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->numChildren(), 1);
    EXPECT_EQ(g.traced("isClient? false none"), 1);
    EXPECT_EQ(g.traced("server"), 1);
}

// The scale follows the screen size against 480 by 320, so 720 by 480 gives 1.5. The last case
// would give 3 and shows the cap at 2.
TEST(HundredMetersMp, TheBarMaskScalesWithTheScreenUpToTwo) {
    struct Case {
        int width, height;
        double scale;
    };
    for (const Case& c : {Case{480, 320, 1}, Case{960, 640, 2}, Case{720, 480, 1.5}, Case{1440, 960, 2}}) {
        pf::HeadlessOptions options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        RaceGame g(1, options);
        g.enter(true);
        EXPECT_DOUBLE_EQ(g.race().maskScale(), c.scale) << c.width;
        ASSERT_TRUE(g.race().speedBar() && g.race().speedBar()->mask);
        EXPECT_DOUBLE_EQ(g.race().speedBar()->mask->xScale, c.scale);
        // The mask starts unshifted, and later tests see it move left as power is lost.
        EXPECT_EQ(g.race().speedBar()->mask->x, 0);
    }
}

// Waits 8000 ms, longer than the whole light sequence takes in the tests below, so lights started
// by the tap would show up here as a played sound or a started game.
TEST(HundredMetersMp, TouchesBeforeTheOtherDeviceIsThereDoNothing) {
    RaceGame g;
    g.enter(false);
    g.tapBoth(g.now() + 10);
    g.advance(8000);
    auto& race = g.race();
    EXPECT_FALSE(race.gameStarted());
    EXPECT_FALSE(race.startLight()->isPlaying());
    EXPECT_EQ(g.plays("ready") + g.plays("false_start"), 0);
    EXPECT_EQ(race.hostRunner().sprite->x, 70);
    EXPECT_TRUE(g.sentMessages().empty());
}

TEST(HundredMetersMp, TheOtherDeviceStartsTheLightsAndBothRunnersRiseTogether) {
    RaceGame g;
    // The random numbers are scripted so that the waits are known: the 200 and 300 turn up below
    // as the ends of 1200 ms from red to set and 1700 ms from set to green.
    g.game().platform.random().script({1, 200, 300});
    g.enter(true);
    ASSERT_TRUE(g.peerArrives());
    auto& race = g.race();
    const double red = g.now();
    EXPECT_TRUE(race.gameStarted());
    EXPECT_TRUE(race.startLight()->isPlaying());
    EXPECT_TRUE(race.hostRunner().sprite->isPlaying());
    EXPECT_TRUE(race.joiningRunner().sprite->isPlaying());
    EXPECT_EQ(g.plays("ready"), 1);

    g.runUntil(red + 1200 + 1);
    EXPECT_EQ(g.plays("set"), 1);
    for (const auto* runner : {&race.hostRunner(), &race.joiningRunner()}) {
        EXPECT_EQ(runner->getName(), "ready_set_anim " + race.theme());  // the set pose shares the sheet
        // The sheet name is the same for the crouch and the set pose, so the frame count is what
        // tells them apart.
        EXPECT_EQ(runner->sprite->sequence().count, 5);
        EXPECT_TRUE(runner->sprite->isPlaying());
    }
    EXPECT_EQ(race.hostRunner().sprite->x, 70);
    EXPECT_EQ(race.joiningRunner().sprite->x, 110);
    EXPECT_FALSE(race.raceStarted());

    // The extra 34 ms give the timers room, since they fire on a frame and not at the exact moment
    // they are due.
    g.runUntil(red + 1200 + 1700 + 34);
    EXPECT_TRUE(race.raceStarted());
    EXPECT_EQ(g.plays("go"), 1);
    // The clock is still hidden at green. It is visible and the start light is gone only by the
    // check one second later.
    EXPECT_EQ(race.clock()->alpha, 0);
    g.advance(1000);
    EXPECT_EQ(race.clock()->alpha, 1);
    EXPECT_EQ(race.startLight(), nullptr);
    EXPECT_EQ(g.plays("crowd"), 1);
}

// Pins the numbers of the first step. The start tap makes the runner move and push off, and only
// the tap after it is measured as a running tap.
TEST(HundredMetersMp, TheFirstRaceFrameAndARightTapGiveTheWorkedValues) {
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    const double startTap = g.now() + 100;
    g.backend().tap(startTap, race_test::kLeft, race_test::kTapY);
    g.runThrough(startTap);
    // The runner moves 0.24518 from x 70 in this frame, which is less than the algorithm's own
    // speed of 0.30957. The two values are not interchangeable.
    EXPECT_NEAR(race.hostRunner().sprite->x, 70.24518, 1e-5);
    EXPECT_NEAR(g.context->sprintAlgorithm.speed(), 0.30957, 1e-5);
    EXPECT_EQ(race.hostRunner().sprite->sequence().count, 4) << "the push-off";
    // The history begins as ten entries of 1.0, which stands for full power. An entry added by the
    // start tap would change this.
    EXPECT_TRUE(race.tapInput().history().entries() == std::deque<double>(10, 1.0)) << "the start tap adds nothing";

    g.backend().tap(startTap + 150, race_test::kRight, race_test::kTapY);
    g.runThrough(startTap + 150);
    // The interval counts from the start tap although that was made with the other hand. 150 ms
    // lies between 120 and 220, where the speed falls from 0.5 to 0.35: 0.5 - 30 * 0.0015 = 0.455.
    EXPECT_DOUBLE_EQ(race.hostRunner().rspeed, 0.455);
    EXPECT_DOUBLE_EQ(race.hostRunner().lspeed, 0);
    EXPECT_NEAR(race.tapInput().power(), 0.72723, 1e-5);
    // The shift is 212 times the power missing from 1: (1 - 0.72723) * 212 = 57.83, to the left.
    EXPECT_NEAR(race.speedBar()->mask->x, -57.83, 1e-2);
}

// Between the three bounds the speed falls in straight lines: 0.5 up to 120 ms, down to 0.35 at
// 220 and to 0 at 400. So 170 gives 0.5 - 50 * 0.0015 = 0.425, and 310, halfway from 220 to 400,
// gives 0.175. Each case needs a new race, because the interval counts from the start tap.
TEST(HundredMetersMp, TapBandsAre120And220And400) {
    struct Case {
        double interval, speed;
    };
    for (const Case& c : {Case{60, 0.5}, Case{120, 0.5}, Case{170, 0.425}, Case{220, 0.35}, Case{310, 0.175},
                          Case{400, 0}, Case{900, 0}}) {
        RaceGame g;
        g.toGreen();
        const double startTap = g.now() + 50;
        g.backend().tap(startTap, race_test::kRight, race_test::kTapY);
        g.backend().tap(startTap + c.interval, race_test::kLeft, race_test::kTapY);
        g.runThrough(startTap + c.interval);
        EXPECT_NEAR(g.race().hostRunner().lspeed, c.speed, 1e-12) << c.interval;
    }
}

// Separates two things a pause does: the hand's last speed stays as it was, while the history that
// feeds the power receives zeros.
TEST(HundredMetersMp, AHandThatRestsKeepsItsSpeedWhileItsIdleTicksAddZeros) {
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    const double startTap = g.now() + 50;
    g.backend().tap(startTap, race_test::kRight, race_test::kTapY);
    g.advance(600);  // the push-off has played: both idle timers run
    // The two right taps are 150 ms apart and follow a long gap, so the 0.455 comes from this
    // hand's own last tap and not from the start tap.
    const double right = g.now();
    g.backend().tap(right, race_test::kRight, race_test::kTapY);
    g.backend().tap(right + 150, race_test::kRight, race_test::kTapY);
    g.runThrough(right + 150);
    ASSERT_DOUBLE_EQ(race.hostRunner().rspeed, 0.455);
    // 400 ms without a tap is the idle limit, counted from the second right tap. The added 34 ms
    // let the idle tick fall on a frame.
    g.runUntil(right + 150 + 400 + 34);
    EXPECT_DOUBLE_EQ(race.hostRunner().rspeed, 0.455) << "an idle tick keeps the hand's speed";
    EXPECT_EQ(race.tapInput().history().entries().back(), 0);
    // The left hand has not tapped for far more than 400 ms, so it brings a speed of 0. The new
    // entry of 0.455 is then the right hand's kept speed alone.
    g.backend().tap(g.now(), race_test::kLeft, race_test::kTapY);
    g.frames(1);
    EXPECT_DOUBLE_EQ(race.tapInput().history().entries().back(), 0.455) << "the resting hand's speed still counts";
}

// Runs as the joining device, whose own runner starts at x 110, and follows the messages from the
// start tap until after the finish.
TEST(HundredMetersMp, EveryRaceFrameSendsTheOwnRunnerUpToTheFinish) {
    RaceGame g;
    g.toGreen(true);
    auto& race = g.race();
    EXPECT_TRUE(g.sentMessages().empty()) << "nothing goes out before the start tap";
    ASSERT_TRUE(g.runToFinish());
    const auto sent = g.sentMessages();
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GT(sent.size(), 100u);
    for (const auto& message : sent) {
        ASSERT_TRUE(message.is_array() && message.size() == 3);
        EXPECT_EQ(message[0], 3);
    }
    // The joining device sends its own runner, which scrolls the track from x 240 on.
    EXPECT_NEAR(sent.front()[1].get<double>(), 110.24518, 1e-5);
    // The third element is the distance moved in the frame, 110.24518 - 110 = 0.24518, not the
    // algorithm's speed.
    EXPECT_NEAR(sent.front()[2].get<double>(), 0.24518, 1e-5);
    // The last message holds the runner's final place and speed, so the finish frame still sends
    // after it has moved the runner.
    EXPECT_EQ(sent.back()[1].get<double>(), race.joiningRunner().sprite->x);
    EXPECT_EQ(sent.back()[2].get<double>(), race.joiningRunner().speed);
    g.advance(3000);
    EXPECT_EQ(g.sentMessages().size(), sent.size()) << "after the finish frame nothing more goes out";
}

// Races to the end and compares what was handed to the results screen with the race's own
// green-light time.
TEST(HundredMetersMp, TheFinishHandsItsOwnTimeInMillisecondsToTheResultsScreen) {
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    const double green = race.raceStartTime();
    ASSERT_TRUE(g.runToFinish());
    ASSERT_EQ(g.shown->size(), 1u);
    const auto& shown = g.shown->front();
    EXPECT_EQ(shown.request.mode, "single");
    EXPECT_EQ(shown.request.discipline, 1);
    EXPECT_EQ(shown.request.sceneGroup, race.root());
    ASSERT_TRUE(std::holds_alternative<shell::RaceTimeList>(shown.request.results));
    const double time = std::get<shell::RaceTimeList>(shown.request.results).time;
    // The time counts from the green light and not from the start tap, so the player's reaction is
    // part of it.
    EXPECT_EQ(time, shown.time - green);
    EXPECT_GT(time, 9000) << "milliseconds, not seconds";
    // With the track at -4600 the line at x 4800 lies at 200 on the screen, left of the runner,
    // who is held a little past 240.
    EXPECT_LT(race.trackLayer()->x, -4600);
    EXPECT_FALSE(race.hostRunner().sprite->isPlaying());

    // The results screen lies on top, fading in over one second; the Back button stays beneath it.
    const auto screen = race.root()->child(race.root()->numChildren() - 1);
    EXPECT_EQ(screen->alpha, 0);
    g.advance(500);
    // The tolerance of 0.05 equals 50 ms of the one-second fade and absorbs where the frames
    // happen to fall.
    EXPECT_NEAR(screen->alpha, 0.5, 0.05);
    g.advance(600);
    EXPECT_EQ(screen->alpha, 1);
    // It ranks the race as a 100 m and keeps it as the personal best.
    EXPECT_EQ(g.game().highscore(1), time);
}

}  // namespace

namespace {

// The image of a file among the root group's own children, if it is there.
std::shared_ptr<pf::Image> imageOn(const pf::GroupPtr& root, const std::string& file) {
    // Looks at direct children only and not inside nested groups. The first match wins.
    for (const auto& child : root->children()) {
        auto image = std::dynamic_pointer_cast<pf::Image>(child);
        // The cast gives null for children of other kinds, so the pointer is tested before the
        // file name is read.
        if (image && image->file() == file) return image;
    }
    return nullptr;
}

// Both runners are back in their crouch at their start places, on a track back at 0.
void expectAtTheStart(multiplayer::HundredMetersMp& race) {
    // The animation key has no space before the theme, while the name that getName returns below
    // has one. Both spellings are needed.
    const auto* crouch = race.game().CHAR_ANIMS->getAnimation("ready_set_anim" + race.theme());
    // A failed ASSERT leaves only this helper, and the calling test carries on with its next line.
    ASSERT_NE(crouch, nullptr);
    for (const auto* runner : {&race.hostRunner(), &race.joiningRunner()}) {
        ASSERT_NE(runner->sprite, nullptr);
        EXPECT_EQ(runner->getName(), "ready_set_anim " + race.theme());
        // The name alone would also fit the set pose, so the frame count is compared with that of
        // the crouch.
        EXPECT_EQ(runner->sprite->sequence().count, crouch->count);
        EXPECT_EQ(runner->speed, 0);
        EXPECT_EQ(runner->group->x, 0);
    }
    EXPECT_EQ(race.hostRunner().sprite->x, 70);
    EXPECT_EQ(race.joiningRunner().sprite->x, 110);
    EXPECT_EQ(race.trackLayer()->x, 0);
    EXPECT_EQ(race.farLayer()->x, 0);
    EXPECT_FALSE(race.raceStarted());
    EXPECT_TRUE(race.startTapPending());
}

// The parameter is the time in milliseconds from the other device's arrival, which starts the red
// light, to the early touch.
class OwnFalseStart : public ::testing::TestWithParam<double> {};

TEST_P(OwnFalseStart, ShowsTheFaultThenTellsTheOtherDeviceAndStartsAgain) {
    RaceGame g;
    // The 300 puts the set signal 1300 ms after red, so a touch at 500 comes before it and one at
    // 1800 after it.
    g.game().platform.random().script({1, 300, 400});
    g.enter(false);
    ASSERT_TRUE(g.peerArrives());
    const double touch = g.now() + GetParam();
    g.backend().tap(touch, race_test::kRight, race_test::kTapY);
    g.runThrough(touch);
    auto& race = g.race();
    const auto fault = imageOn(race.root(), "GUI - Fault.png");
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(race.root()->child(race.root()->numChildren() - 1), fault);
    EXPECT_EQ(std::pair(fault->x, fault->y), std::pair(240.0, 160.0));
    EXPECT_EQ(std::pair(fault->width(), fault->height()), std::pair(70.0, 73.0));
    EXPECT_EQ(fault->alpha, 0);
    EXPECT_EQ(g.plays("false_start"), 1);

    // A tap during the fade counts as a running tap, but the runner stays put.
    g.backend().tap(touch + 100, race_test::kLeft, race_test::kTapY);
    g.runThrough(touch + 100);
    // 100 ms after the false start touch is under the 120 ms bound, so the tap earns the full 0.5.
    EXPECT_DOUBLE_EQ(race.hostRunner().lspeed, 0.5);
    EXPECT_TRUE(g.sentMessages().empty());
    // For the touch at 500 the set signal was still to come at 1300 and must now never sound. For
    // the touch at 1800 it had already sounded once.
    EXPECT_EQ(g.plays("set"), GetParam() > 1400 ? 1 : 0) << "the pending light goes with the false start";

    // The sign fades in for 300 ms, and only at its end does the race send the signal and reset.
    // Nothing was sent up to here.
    g.runUntil(touch + 300 + 34);
    ASSERT_EQ(g.sentMessages().size(), 1u);
    // The signal has the shape of a position message: the own runner's start place, then 99 where
    // the speed would be. The inner parentheses keep the macro from splitting the braces at their
    // commas.
    EXPECT_EQ(g.sentMessages().front(), (nlohmann::json{3, 70, 99}));
    EXPECT_TRUE(fault->isRemoved());
    expectAtTheStart(race);
    EXPECT_TRUE(race.startLight()->isPlaying()) << "the new red light";
    EXPECT_EQ(g.plays("ready"), 2);

    // The next touch after the green light is the start tap.
    ASSERT_TRUE(g.waitForGreen());
    const double startTap = g.now() + 200;
    g.backend().tap(startTap, race_test::kRight, race_test::kTapY);
    g.runThrough(startTap);
    EXPECT_FALSE(race.startTapPending());
    EXPECT_EQ(race.hostRunner().sprite->sequence().count, 4) << "the push-off";
    // One message is the false start signal, the other comes from the first frame step after the
    // start tap.
    EXPECT_EQ(g.sentMessages().size(), 2u) << "the frame step runs";
    EXPECT_EQ(g.plays("false_start"), 1);
}

// The bound 1301 lies just after the set signal at 1300. Test names must be unique, so a third
// value needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Lights, OwnFalseStart, ::testing::Values(500, 1800),
                         [](const auto& info) { return info.param < 1301 ? "Red" : "Orange"; });

// Brings the race well under way on both sides, then lets a message with 99 as its speed arrive.
TEST(HundredMetersMp, TheOtherDevicesFalseStartPutsARunningRaceBackToTheStart) {
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    g.backend().tap(g.now() + 100, race_test::kRight, race_test::kTapY);
    // Taps 110 ms apart stay within the 120 ms bound and so keep both hands at their top speed.
    for (int k = 1; k <= 20; ++k) g.tapBoth(g.now() + 100 + 110 * k);
    g.advance(2500);
    g.peerSends({3, 130, 2.5});
    g.frames(1);
    // Makes sure there is something to undo: the runner has left its start place at 70 before the
    // reset is tested.
    ASSERT_GT(race.hostRunner().sprite->x, 100);
    const int ready = g.plays("ready");

    g.peerSends({3, 110, 99});
    expectAtTheStart(race);
    EXPECT_EQ(g.plays("ready"), ready + 1);
    EXPECT_TRUE(race.startLight()->isPlaying());
    EXPECT_EQ(g.context->sprintAlgorithm.speed(), 0);
    EXPECT_TRUE(race.tapInput().history().entries().size() > 0) << "the Tap history is kept";
    const std::size_t sent = g.sentMessages().size();
    g.advance(1000);
    // The race goes through its lights again but waits for a touch, so a whole second passes
    // without a position message.
    EXPECT_EQ(g.sentMessages().size(), sent) << "no frame step until the next start tap";
    EXPECT_EQ(race.joiningRunner().sprite->x, 110) << "the other runner waits for its next message";

    // From a standstill again: the first frame step moves one frame's worth, not the time since the reset.
    ASSERT_TRUE(g.waitForGreen());
    const double startTap = g.now() + 500;
    g.backend().tap(startTap, race_test::kRight, race_test::kTapY);
    g.runThrough(startTap);
    // The same 70.24518 as in a first race, although the start tap comes 500 ms after green here
    // and 100 ms there. Neither old speed nor waiting time leaks into the step.
    EXPECT_NEAR(race.hostRunner().sprite->x, 70.24518, 1e-5);
}

// After the finish the value 99 must not reset the race, since its result is already on show, yet
// ordinary positions still have to be applied.
TEST(HundredMetersMp, AFalseStartSignalAfterTheFinishIsIgnoredButTheOtherRunnerStillMoves) {
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    ASSERT_TRUE(g.runToFinish());
    const double trackX = race.trackLayer()->x;
    g.peerSends({3, 200, 99});
    g.advance(500);
    EXPECT_EQ(race.trackLayer()->x, trackX);
    EXPECT_TRUE(race.raceTime().has_value());
    EXPECT_EQ(g.shown->size(), 1u);
    // The single play is from the start of this race, so no second light sequence began.
    EXPECT_EQ(g.plays("ready"), 1);
    g.peerSends({3, 222, 4});
    EXPECT_EQ(race.joiningRunner().sprite->x, 222);
    EXPECT_EQ(race.joiningRunner().getName(), "run_anim " + race.theme());
}

TEST(HundredMetersMp, FalseStartsOnBothDevicesAtOnceLeaveNoFaultSign) {
    RaceGame g;
    g.enter(true);
    ASSERT_TRUE(g.peerArrives());
    g.backend().tap(g.now() + 300, race_test::kRight, race_test::kTapY);
    // The touch falls 300 ms in, so the sign is about 100 ms into its 300 ms fade when the other
    // device's signal arrives.
    g.advance(400);
    auto& race = g.race();
    ASSERT_NE(race.faultSign(), nullptr);
    // The sign is held here so that its removal can still be asked for after the reset.
    const auto fault = race.faultSign();
    g.peerSends({3, 70, 99});  // the other device's fault sign had faded in first
    EXPECT_TRUE(fault->isRemoved());
    EXPECT_EQ(imageOn(race.root(), "GUI - Fault.png"), nullptr);
    expectAtTheStart(race);
    // The rest of the fade would have ended well within this second, so a timer that survived the
    // reset would have sent its signal by now.
    g.advance(1000);
    EXPECT_TRUE(g.sentMessages().empty()) << "the cut-short fade sends no signal of its own";
    EXPECT_EQ(imageOn(race.root(), "GUI - Fault.png"), nullptr);
}

// Back during the race: a message of the other device that arrives in the frame of Back, and touches in
// that frame and the next, find a race being left. They start no lights, reset nothing and move no
// runner, and the fade to the multiplayer menu goes on.
TEST(HundredMetersMp, ARaceBeingLeftAnswersNoMessageAndNoTouch) {
    struct Case {
        const char* name;
        nlohmann::json message;
    };
    // The position would move the other runner to 300, and the false start would put both back to
    // their start places. Both effects would show in the checks below.
    for (const Case& c : {Case{"position", {3, 300, 4}}, Case{"false start", {3, 110, 99}}}) {
        RaceGame g;
        g.toGreen();
        std::shared_ptr<shell::Scene> held = g.game().sceneManager.current();
        // The pointer held above shares ownership of the scene, so this reference stays valid even
        // if the scene manager lets go of it.
        auto& race = dynamic_cast<multiplayer::HundredMetersMp&>(*held);
        g.backend().tap(g.now() + 100, race_test::kRight, race_test::kTapY);
        for (int k = 1; k <= 10; ++k) g.tapBoth(g.now() + 100 + 110 * k);
        g.advance(1500);

        // How many frames a message of the other device takes to reach the race.
        int arrivals = g.arrivals;
        // A trial message measures the delay in frames. The limit of 10 keeps a lost message from
        // looping for ever, and the assert after the loop then reports it.
        g.other().client->send({3, 120, 1});
        int lag = 0;
        while (g.arrivals == arrivals && lag < 10) {
            g.frames(1);
            ++lag;
        }
        ASSERT_EQ(g.arrivals, arrivals + 1) << c.name;

        // A message sent now arrives in the last of the next lag frames. With the next frame 100
        // and a lag of 2, those are 100 and 101, so Back is set for 100 + 2 - 1 = 101.
        const int backFrame = g.backend().nextFrame() + lag - 1;
        const double back = pf::HeadlessBackend::frameTime(backFrame);
        const double next = pf::HeadlessBackend::frameTime(backFrame + 1);
        const int ready = g.plays("ready");
        const int faults = g.plays("false_start");
        // Places and counts are noted after the trial message, which itself moved the other
        // runner, so that only the message under test could change them.
        const double hostX = race.hostRunner().sprite->x;
        const double joinerX = race.joiningRunner().sprite->x;
        arrivals = g.arrivals;
        g.other().client->send(c.message);
        g.backend().tap(back, race_test::kBackX, race_test::kButtonY);
        g.tapBoth(back);
        g.tapBoth(next);
        g.runThrough(back);
        // Without this check a message that came early or late would let the test pass without
        // touching the case it is about.
        ASSERT_EQ(g.arrivals, arrivals + 1) << c.name << ": the message arrives in the frame of Back";
        g.runThrough(next);

        EXPECT_TRUE(race.leaving()) << c.name;
        EXPECT_EQ(g.plays("ready"), ready) << c.name << ": no lights";
        // The light may already be gone, as it is removed some time after green, so both a missing
        // and a still light are accepted.
        EXPECT_TRUE(race.startLight() == nullptr || !race.startLight()->isPlaying()) << c.name;
        EXPECT_EQ(g.plays("false_start"), faults) << c.name;
        EXPECT_EQ(race.hostRunner().sprite->x, hostX) << c.name << ": no reset";
        EXPECT_EQ(race.joiningRunner().sprite->x, joinerX) << c.name << ": the other runner stays";
        EXPECT_TRUE(g.untilScene("levelmenuMultiplayer")) << c.name;
    }
}

// Feeds positions one at a time. The first message only changes the animation, and a later one
// with a new x sets it playing.
TEST(HundredMetersMp, TheOtherRunnerRunsFromItsFirstMessageAndPlaysOnceItMoved) {
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    const auto& peer = race.joiningRunner();
    g.peerSends({3, 70.245, 0.245});
    EXPECT_EQ(peer.getName(), "run_anim " + race.theme());
    EXPECT_FALSE(peer.sprite->isPlaying());
    // The exact comparison works because JSON text written by nlohmann reads back as the same
    // double.
    EXPECT_EQ(peer.sprite->x, 70.245);
    EXPECT_EQ(peer.sprite->y, 110);
    EXPECT_EQ(peer.speed, 0.245);
    g.peerSends({3, 71, 0.3});
    EXPECT_TRUE(peer.sprite->isPlaying());
    EXPECT_EQ(peer.sprite->x, 71);
    g.peerSends({3, 71, 0});
    // The message is sent twice with the same x, and the animation is checked only after the
    // second.
    g.peerSends({3, 71, 0});
    EXPECT_FALSE(peer.sprite->isPlaying()) << "it stops once it stood still";
    g.peerSends({3, 75, 1, "more"});
    EXPECT_EQ(peer.sprite->x, 75) << "elements after the third are no matter";
}

TEST(HundredMetersMp, MessagesThatAreNoPositionAreIgnored) {
    // Covers a wrong outer type, too few elements, and a second or third element that is not a
    // number. A boolean and a numeral in quotes do not count as numbers either.
    const nlohmann::json bad[] = {
        nullptr,
        "3,100,2",
        3,
        nlohmann::json::array(),
        {3, 100},
        nlohmann::json{{"x", 100}, {"speed", 2}},
        {3, "100", 2},
        {3, 100, "2"},
        {3, 100, nullptr},
        {3, true, 2},
        {3, {100}, 2},
    };
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    for (const auto& message : bad) {
        const int before = g.arrivals;
        g.peerSends(message);
        // Shows that the message did reach the race, so the unchanged runner below means it was
        // ignored and not lost on the way.
        ASSERT_EQ(g.arrivals, before + 1) << message.dump();
        EXPECT_EQ(race.joiningRunner().sprite->x, 110) << message.dump();
        EXPECT_EQ(race.joiningRunner().getName(), "ready_set_anim " + race.theme()) << message.dump();
    }
    EXPECT_TRUE(race.raceStarted()) << "nothing reset the race";
}

// Calls the reader directly, because nlohmann writes infinity and NaN as null and they could not
// come through as JSON text. The first element is not checked: 0 and "x" pass as well as 3.
TEST(PositionMessage, IsAnArrayWhoseSecondAndThirdElementsAreFiniteNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        nlohmann::json message;
        bool valid;
    };
    const Case cases[] = {
        {{3, 70.245, 0.245}, true}, {{0, -5, 0}, true},       {{"x", 1, 2, "more"}, true},
        {{3, inf, 2}, false},       {{3, 100, -inf}, false},  {{3, std::nan(""), 2}, false},
        {{3, 100, std::nan("")}, false}, {{3, 100}, false},   {nlohmann::json::object(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(multiplayer::readPositionMessage(c.message).has_value(), c.valid) << c.message.dump();
    }
    const auto position = multiplayer::readPositionMessage({3, 70.245, 0.245});
    ASSERT_TRUE(position);
    EXPECT_EQ(position->x, 70.245);
    EXPECT_EQ(position->speed, 0.245);
}

TEST(HundredMetersMp, TheCameraFollowsTheOwnRunnerAndShiftsTheOtherByTheDifference) {
    RaceGame g;
    g.toGreen(true);
    auto& race = g.race();
    g.backend().tap(g.now() + 100, race_test::kRight, race_test::kTapY);
    // Sixty taps 110 ms apart keep both hands at top speed for about 6.7 seconds, time enough to
    // pass x 240, where the track begins to scroll.
    for (int k = 1; k <= 60; ++k) g.tapBoth(g.now() + 100 + 110 * k);
    while (race.trackLayer()->x == 0 && g.now() < race.raceStartTime() + 8000) g.frames(1);
    ASSERT_LT(race.trackLayer()->x, 0);
    const auto& own = race.joiningRunner();
    EXPECT_GT(own.sprite->x, 240);
    g.peerSends({3, 250, 3});
    // The places are noted after the peer's message has arrived, so exactly one frame lies between
    // them and the checks.
    const double ownX = own.sprite->x;
    const double track = race.trackLayer()->x;
    const double far = race.farLayer()->x;
    const double peerGroup = race.hostRunner().group->x;
    g.frames(1);
    EXPECT_EQ(own.sprite->x, ownX) << "the own runner stands, the world moves";
    // The speed is read after the frame, so it is the one that this frame moved the track by. The
    // far layer moves a quarter as much, which gives the depth.
    EXPECT_DOUBLE_EQ(race.trackLayer()->x, track - own.speed);
    EXPECT_DOUBLE_EQ(race.farLayer()->x, far - own.speed / 4);
    // The other runner's group makes up the difference of the speeds. With an own speed of 5
    // against the peer's 3 it would shift 2 to the left, as the other falls behind.
    EXPECT_DOUBLE_EQ(race.hostRunner().group->x, peerGroup - (own.speed - 3));
    EXPECT_EQ(race.joiningRunner().group->x, 0);
}

}  // namespace

namespace {

// Plays one session with a false start, a restart, two measured taps and Back, then compares the
// whole console output.
TEST(HundredMetersMp, WritesItsTraceLinesToTheConsole) {
    RaceGame g;
    g.game().platform.random().script({1, 300, 400});
    g.enter(false);
    ASSERT_TRUE(g.peerArrives());
    g.backend().tap(g.now() + 200, race_test::kRight, race_test::kTapY);
    // 600 ms cover the touch at 200 and the 300 ms fade after it, so the reset is done before the
    // wait for green.
    g.advance(600);
    ASSERT_TRUE(g.waitForGreen());
    const double startTap = g.now() + 50;
    g.backend().tap(startTap, race_test::kRight, race_test::kTapY);
    // 150 ms after the start tap the left hand gets 0.455. The right tap at 450 is over the 400 ms
    // limit, so it writes the interval line and its speed stays 0. Each speed line shows left,
    // then right.
    g.backend().tap(startTap + 150, race_test::kLeft, race_test::kTapY);
    g.backend().tap(startTap + 450, race_test::kRight, race_test::kTapY);
    g.runThrough(startTap + 450);
    g.backend().tap(g.now() + 10, race_test::kBackX, race_test::kButtonY);
    ASSERT_TRUE(g.untilScene("levelmenuMultiplayer"));

    const std::vector<std::string> lines(g.app.platform().console().lines().begin(),
                                         g.app.platform().console().lines().end());
    const std::vector<std::string> expected = {
        "isClient? false none", "server", "PLAYER joined", "FEHLSTART", "RESET GAME", "0.455\t0",
        "IntervalRight > NO_TOUCH_INTERVAL: 450", "0.455\t0", "custom pause", "clean"};
    // The full list is compared in order, so any new console output along this path has to be
    // added here.
    EXPECT_EQ(lines, expected);
}

// Looks just before and just after 100 seconds. The single start tap is not enough to reach the
// finish, so the clock is still running by then.
TEST(HundredMetersMp, TheClockWrapsFromAHundredSecondsOn) {
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    g.backend().tap(g.now() + 100, race_test::kRight, race_test::kTapY);
    g.runUntil(race.raceStartTime() + 99900);
    EXPECT_EQ(g.traced("restart, da ueber 100 Sekunden"), 0);
    EXPECT_FALSE(race.raceTime().has_value()) << "without taps the runner has stopped short of the finish";
    g.runUntil(race.raceStartTime() + 100100);
    EXPECT_GT(g.traced("restart, da ueber 100 Sekunden"), 0);
    // 100100 ms are 100.10 seconds, and with two digits before the point the clock shows 00.10.
    EXPECT_EQ(race_rig::shownDigits(race.timeDisplay()), "00.10");
}

// The clock is four digit sprites and the point at the race's own places, made once: from the green light
// through the start tap into the race, each frame only changes what the digits show.
TEST(HundredMetersMp, TheClockKeepsItsDigitSpritesAndChangesTheirFigures) {
    RaceGame g;
    g.toGreen();
    auto& race = g.race();
    g.frames(1);
    const pf::GroupPtr digits = race.timeDisplay();
    ASSERT_EQ(race.clock()->numChildren(), 1);
    EXPECT_EQ(race.clock()->child(0), digits);
    const std::vector<pf::DisplayPtr> sprites = digits->children();
    ASSERT_EQ(sprites.size(), 5u);
    std::vector<std::pair<double, double>> places;
    for (const auto& sprite : sprites) places.emplace_back(sprite->x, sprite->y);
    // The digits stand in pairs 18 apart, and the point at 240 is midway between 228 and 252. The
    // point comes last among the children, after the four digits.
    const std::vector<std::pair<double, double>> expected = {{210, 26}, {228, 26}, {252, 26}, {270, 26}, {240, 26}};
    EXPECT_EQ(places, expected);

    const double startTap = g.now() + 300;
    g.backend().tap(startTap, race_test::kRight, race_test::kTapY);
    std::vector<std::string> shown;
    // The start tap lies 300 ms ahead, so the 40 frames cover both the wait before it and the race
    // after it.
    for (int k = 0; k < 40; ++k) {
        g.frames(1);
        EXPECT_EQ(race.timeDisplay(), digits);
        EXPECT_EQ(race.clock()->numChildren(), 1);
        // The vectors hold pointers, so this compares identity: a new sprite at the same place
        // would fail.
        EXPECT_EQ(digits->children(), sprites);
        shown.push_back(race_rig::shownDigits(digits));
        EXPECT_EQ(shown.back(), disciplines::clockText(g.now() - race.raceStartTime()));
    }
    EXPECT_GT(g.now(), startTap) << "the race frames drew the clock too";
    EXPECT_FALSE(g.sentMessages().empty());
    EXPECT_NE(shown.front(), shown.back());
    // Stops at four because the fifth child is the point. Each digit has a sheet of ten frames and
    // must stand still, or the figure would change by itself.
    for (int i = 0; i < 4; ++i) {
        const auto digit = std::dynamic_pointer_cast<pf::Sprite>(sprites[i]);
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->sheet().frames.size(), 10u);
        EXPECT_FALSE(digit->isPlaying());
    }
}

}  // namespace
