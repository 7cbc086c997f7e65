/*
 * Runs the long jump and the javelin through one set of tests, with a Field record holding what is
 * expected of either event. A test builds its own FieldRig, drives the scene with simulated
 * touches and frames, and reads back layers, timers, speeds and scores. The order of play is
 * fixed: enter, dismiss the how-to, run up past the lock point, hold to raise the angle, then lift
 * or run into the foul. The run-up position is the negated x of the track layer, so some tests
 * place the athlete by writing that x.
 */
#include "disciplines/fieldEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "disciplines/javelin.h"
#include "disciplines/longjump.h"
#include "fieldRig.h"

namespace {

using disciplines::FieldEvent;
using field_rig::FieldRig;
using field_rig::shownScore;

using race_rig::kFrameMs;

// What the two field events differ in, as far as these tests look.
struct Field {
    const char* scene;
    int discipline;
    // Numbers of images in the parallax layer, told apart by y alone: 40 for the far row, 102.5
    // for the near one.
    int farImages, nearImages;
    std::vector<std::string> upperTiles;  // after "Game - Back02 " and the Theme
    // The x of the last five sprites at y 140 in the track layer; sprites before them at that y
    // are not compared.
    std::vector<double> countdownSigns;
    const char* title;
    const char* text;
    const char* help;
    double athleteX, athleteY;
    const char* athleteSheet;  // before the Theme
    int standingFrame;
    // Points scrolled, both exclusive: the tests expect the lock and the foul once the scroll is
    // greater than these, not equal to them.
    double lockPoint, foulPoint;
    // The angle stands at startAngle until the first tick, jumps to firstAngle, then climbs by
    // angleStep to maxAngle and stays there. For the long jump that reads 15, 17, 17.5, 18 and so
    // on up to 38.
    double startAngle, firstAngle, angleStep, maxAngle;
    // The y of the angle bar's mask, which drops 2 points for each step after the first tick. The
    // two ends must agree with the angles: the long jump has 42 steps from 17 to 38, so 82 - 84 =
    // -2; the javelin has 27, so 56 - 54 = 2.
    double maskStart, maskAtMax;
    const char* holdTimer;
    const char* foulShown;
    std::vector<double> scoreX;
    const char* angleBar;  // the angle bar's images' name
};

// The upper tiles of a track: five lanes, then the field's own.
std::vector<std::string> tiles(std::vector<std::string> field, int count) {
    // The count includes these five lanes, so a count of 5 or less adds none of the field's own
    // tiles.
    std::vector<std::string> all(5, " - Lane01.png");
    while (static_cast<int>(all.size()) < count) {
        // Uses up the field's tiles from the front but keeps the last one, which then repeats
        // until the count is reached. The javelin's 18 are five lanes, one "Javelin01" and twelve
        // "Javelin02-Loop". The field list must not be empty, as front() and back() need an
        // element.
        all.push_back(field.size() > 1 ? field.front() : field.back());
        if (field.size() > 1) field.erase(field.begin());
    }
    return all;
}

// Seven upper tiles: the five lanes and one of each jump tile, with no repeat.
const Field kLongJump{"longjump", 5, 3, 4,
                      tiles({" - Long Jump01.png", " - Long Jump02.png"}, 7), {680, 1160, 1640, 2120, 2310},
                      "Long Jump",
                      "tap both screen halfs as fast as possible and hold the fingers to start jumping. Choose the "
                      "right angle!",
                      "longjump_help.png", 70, 130, "run_anim ", 9, 1968, 2588, 15, 17, 0.5, 38, 82, -2, "jumpTimer",
                      "00.00", {212, 229, 240, 251, 268}, "Long Jump"};
const Field kJavelin{"javelin", 6, 5, 8,
                     tiles({" - Javelin01.png", " - Javelin02-Loop.png"}, 18), {580, 1060, 1540, 2020, 2260},
                     "Javelin",
                     "tap both screen halfs as fast as possible and hold the fingers to start throwing. Choose the "
                     "right angle!",
                     "javelin_help.png", 120, 120, "javelin_run", 1, 1840, 2420, 20, 23, 1, 50, 56, 2, "throwTimer",
                     "000.00", {204, 221, 238, 249, 260, 277}, "Javelin"};

// The files of the images of a layer at a y, in order.
std::vector<std::string> imageFiles(const pf::GroupPtr& layer, double y) {
    std::vector<std::string> files;
    for (const auto& child : layer->children()) {
        // Children of another type give a null pointer here and are skipped, so a layer may mix
        // images, sprites and groups.
        auto image = std::dynamic_pointer_cast<pf::Image>(child);
        if (image && image->y == y) files.push_back(image->file());
    }
    return files;
}

// The x of the sprites of a layer at a y, in order.
std::vector<double> spriteXs(const pf::GroupPtr& layer, double y) {
    std::vector<double> xs;
    for (const auto& child : layer->children()) {
        // The y is compared exactly, so a sprite set even slightly off the row drops out of the
        // list and shows up as a wrong count.
        if (std::dynamic_pointer_cast<pf::Sprite>(child) && child->y == y) xs.push_back(child->x);
    }
    return xs;
}

// The parameter is the whole Field, so a new expectation for both events needs a member there and
// a value in both constants.
class FieldEvents : public ::testing::TestWithParam<Field> {};

// Looks at the scene straight after entering, with the how-to still up, since the overlay is
// itself one of the root's children being checked.
TEST_P(FieldEvents, BuildTheirFieldWithoutLightsOrClockAndShowTheHowTo) {
    const Field& c = GetParam();
    FieldRig rig;
    rig.enter(c.scene);
    auto& scene = rig.field();
    const std::string& theme = scene.theme();
    EXPECT_EQ(rig.game().CURRENT_THEME, theme);
    EXPECT_EQ(imageFiles(scene.parallaxLayer(), 40).size(), static_cast<std::size_t>(c.farImages));
    EXPECT_EQ(imageFiles(scene.parallaxLayer(), 102.5).size(), static_cast<std::size_t>(c.nearImages));
    std::vector<std::string> upper;
    for (const auto& tile : c.upperTiles) upper.push_back("Game - Back02 " + theme + tile);
    EXPECT_EQ(imageFiles(scene.trackLayer(), 130), upper);
    EXPECT_EQ(imageFiles(scene.trackLayer(), 290),
              std::vector<std::string>(c.upperTiles.size(), "Game - Back01 " + theme + ".png"));
    const auto signs = spriteXs(scene.trackLayer(), 140);
    // Has to stop the test here: with fewer than five signs, end() - 5 below would point before
    // the start of the vector.
    ASSERT_GE(signs.size(), 5u);
    EXPECT_EQ(std::vector<double>(signs.end() - 5, signs.end()), c.countdownSigns);
    const auto banners = spriteXs(scene.trackLayer(), 254);
    ASSERT_EQ(banners.size(), 20u);
    EXPECT_EQ(banners.back(), 2340);
    EXPECT_TRUE(spriteXs(scene.trackLayer(), 176).empty());  // no distance signs, no start or end line

    // Sky, parallax, track, runner, the speedometer's three sprites, the clock backdrop, navigation, how-to.
    const auto& root = scene.root();
    ASSERT_EQ(root->numChildren(), 10);
    // Children 4 to 6 are the speedometer, so index 5 is its middle sprite, the one whose mask
    // shows the speed. The fixed indexes below break if anything is inserted earlier in the root.
    EXPECT_EQ(root->child(5), scene.speedBar());
    EXPECT_EQ(root->child(7)->y, 28);
    const auto& athlete = scene.runner();
    EXPECT_EQ(athlete.getName(), c.athleteSheet + theme);
    EXPECT_EQ(std::make_pair(athlete.sprite->x, athlete.sprite->y), std::make_pair(c.athleteX, c.athleteY));
    EXPECT_EQ(athlete.sprite->frame(), c.standingFrame);
    EXPECT_FALSE(athlete.sprite->isPlaying());

    auto howTo = std::dynamic_pointer_cast<pf::Group>(root->child(9));
    ASSERT_NE(howTo, nullptr);
    ASSERT_EQ(howTo->numChildren(), 6);
    auto title = std::dynamic_pointer_cast<pf::Text>(howTo->child(1));
    EXPECT_EQ(title->text(), c.title);
    auto text = std::dynamic_pointer_cast<pf::Text>(howTo->child(2));
    EXPECT_EQ(text->text(), c.text);
    EXPECT_EQ(text->size(), 16);
    EXPECT_EQ(std::make_pair(text->x, text->y), std::make_pair(240.0, 92.0));
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Image>(howTo->child(3))->file(), c.help);
    auto glow = std::dynamic_pointer_cast<pf::Image>(howTo->child(4));
    auto finger = std::dynamic_pointer_cast<pf::Image>(howTo->child(5));
    EXPECT_EQ(glow->file(), "GUI - ZZZ - Finger FX1.png");
    EXPECT_EQ(std::make_pair(glow->x, glow->y), std::make_pair(290.0, 200.0));
    EXPECT_EQ(finger->file(), "GUI - ZZZ - Finger.png");
    EXPECT_EQ(std::make_pair(finger->x, finger->y), std::make_pair(270.0, 260.0));
}

// Takes the values of the locking frame first, then keeps tapping to show that none of them moves
// any more.
TEST_P(FieldEvents, TheLockPointFreezesTheRunUpSpeedAndShowsTheLockedBar) {
    const Field& c = GetParam();
    FieldRig rig;
    ASSERT_TRUE(rig.startLocked(c.scene));
    auto& scene = rig.field();
    EXPECT_GT(rig.scroll(), c.lockPoint);
    // Points covered in the locking frame, read before another frame runs, because the speed is
    // halved from the next frame on.
    const double lockPixels = scene.runner().speed;
    ASSERT_TRUE(scene.takeoffSpeed());
    EXPECT_EQ(*scene.takeoffSpeed(), scene.speedMS());
    // Turns points per frame into metres per second, at 48 points to the metre and 30 frames a
    // second: 16 points a frame are 16 / 48 * 30 = 10 m/s.
    EXPECT_NEAR(*scene.takeoffSpeed(), lockPixels / 48 * 30, 1e-9);
    const double takeoffSpeed = *scene.takeoffSpeed();
    const double maskX = scene.speedBar()->mask->x;
    // The mask slides left by the missing share of the top speed: 0 at top speed, -106 at half of
    // it, -212 at a standstill.
    EXPECT_NEAR(maskX, -212 * (1 - *scene.takeoffSpeed() / rig.field().values().topSpeed), 1e-9);
    // The locked bar on top, the clock backdrop over it.
    const auto& root = scene.root();
    auto locked = std::dynamic_pointer_cast<pf::Sprite>(root->child(root->numChildren() - 2));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(std::make_pair(locked->x, locked->y), std::make_pair(240.0, 46.0));
    EXPECT_EQ(root->child(root->numChildren() - 1)->y, 28);

    // From now on the athlete covers half the lock frame's points, whatever the taps do.
    for (int frame = 0; frame < 10; ++frame) {
        // Taps fall 1 ms ahead of now so that the single frame run next takes them in; without
        // them the loop would not show that taps have stopped counting.
        rig.tapBoth(rig.now() + 1);
        rig.backend().frames(1);
        EXPECT_EQ(scene.runner().speed, lockPixels / 2);
        EXPECT_EQ(scene.speedBar()->mask->x, maskX);
        EXPECT_EQ(*scene.takeoffSpeed(), takeoffSpeed);
    }
}

TEST_P(FieldEvents, AShortPressOpensNothingAndTheAngleRisesEveryFrameOnceHeld) {
    const Field& c = GetParam();
    FieldRig rig;
    ASSERT_TRUE(rig.startLocked(c.scene));
    auto& scene = rig.field();
    // Leaves 619 points to the foul for the long jump and 579 for the javelin. Without the reset,
    // the abandoned hold, the second hold and the ticks past the maximum would start from wherever
    // the run-up happened to lock.
    scene.trackLayer()->x = -(c.lockPoint + 1);  // room for the whole angle phase before the foul point
    auto& timers = rig.game().transitionManager;
    // A lift before 300 ms abandons the hold.
    rig.backend().touch(rig.now() + 1, pf::TouchPhase::Began, 240, 200, 9);
    rig.backend().frames(1);
    // back() on an empty list is undefined, so the test must end here if the press started no
    // timer.
    ASSERT_FALSE(timers.timers().empty());
    const auto hold = timers.timers().back();
    EXPECT_EQ(hold->name, c.holdTimer);
    EXPECT_EQ(hold->duration, 300);
    // 200 ms after a press that needs 300, so the hold is still pending; the 400 ms that follow
    // run past the moment it would have opened the angle phase.
    rig.backend().touch(rig.now() + 200, pf::TouchPhase::Ended, 240, 200, 9);
    rig.backend().advance(400);
    EXPECT_TRUE(hold->shouldRemove);
    EXPECT_FALSE(scene.anglePhase());
    EXPECT_TRUE(scene.angleBar().empty());

    // A new press holds again; 300 ms later the bar shows and every frame brings one angle tick.
    const double pressed = rig.now() + 1;
    rig.backend().touch(pressed, pf::TouchPhase::Began, 240, 200, 9);
    // Stops 1 ms short of the full hold, so an angle phase that opens early is caught. The loop
    // after it then finds the opening frame, which must come within one frame of the 300 ms.
    rig.backend().runUntil(pressed + 300 - 1);
    EXPECT_FALSE(scene.anglePhase());
    while (!scene.anglePhase()) rig.backend().frames(1);
    EXPECT_LT(rig.now(), pressed + 300 + kFrameMs);
    ASSERT_EQ(scene.angleBar().size(), 3u);
    const char* parts[] = {" (Back).png", " (Middle).png", " (Front).png"};
    for (int i = 0; i < 3; ++i) {
        auto image = std::dynamic_pointer_cast<pf::Image>(scene.angleBar()[static_cast<std::size_t>(i)]);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->file(), std::string("GUI - Angle - ") + c.angleBar + parts[i]);
        EXPECT_EQ(image->parent(), scene.root().get());
    }
    // Only the middle piece is looked at for a mask, as it is the one that fills between the back
    // and the front.
    const auto middle = scene.angleBar()[1];
    ASSERT_TRUE(middle->mask);
    EXPECT_EQ(middle->mask->file, "javelin_mask.png");
    EXPECT_EQ(std::make_tuple(middle->mask->x, middle->mask->y), std::make_tuple(0.0, c.maskStart));
    EXPECT_EQ(std::make_tuple(middle->x, middle->y, middle->width(), middle->height()),
              std::make_tuple(240.0, 160.0, 25.0, 107.0));
    EXPECT_EQ(scene.angle(), c.startAngle);
    // The 1 counts the tick that lands on firstAngle itself: (38 - 17) / 0.5 + 1 = 43 ticks for
    // the long jump, (50 - 23) / 1 + 1 = 28 for the javelin.
    const int ticksToMax = static_cast<int>((c.maxAngle - c.firstAngle) / c.angleStep) + 1;
    // Five ticks more than needed, to show that angle and mask stop at their limits instead of
    // running on.
    for (int n = 1; n <= ticksToMax + 5; ++n) {
        rig.backend().frames(1);
        // Steps made after the first tick, capped at the maximum. Tick 1 gives 0, so the angle is
        // already at firstAngle while the mask has not moved; tick 2 of the javelin gives 1, so 24
        // degrees and a mask at 54.
        const int later = std::min(n, ticksToMax) - 1;
        ASSERT_EQ(scene.angle(), c.firstAngle + c.angleStep * later) << "tick " << n;
        ASSERT_EQ(middle->mask->y, c.maskStart - 2 * later) << "tick " << n;
    }
    EXPECT_EQ(scene.angle(), c.maxAngle);
    EXPECT_EQ(middle->mask->y, c.maskAtMax);
}

// Covers the gap between the bar opening and its first tick, the only time the angle is still
// startAngle.
TEST_P(FieldEvents, ALiftBeforeTheFirstAngleTickLaunchesAtTheStartingAngleAndStopsTheIdleTicks) {
    const Field& c = GetParam();
    FieldRig rig;
    ASSERT_TRUE(rig.startLocked(c.scene));
    auto& scene = rig.field();
    // Shows the idle timer running before the hold, without which the zero counts at the end would
    // prove nothing.
    EXPECT_EQ(rig.liveTimers("zeroIntervalTimerRight"), 1);
    // With no ticks asked for, the hold returns in the frame that opens the angle phase.
    rig.holdForTicks(0);
    rig.lift();
    EXPECT_EQ(scene.angle(), c.startAngle);
    // The launch power must come from the starting angle too: for the long jump, 15 degrees give
    // about 0.80.
    EXPECT_EQ(scene.launchPower(), disciplines::anglePower(c.startAngle, scene.field().power));
    EXPECT_EQ(rig.liveTimers("zeroIntervalTimerRight"), 0);
    EXPECT_EQ(rig.liveTimers("zeroIntervalTimerLeft"), 0);
    EXPECT_EQ(rig.liveTimers("angleTimer"), 0);
}

TEST_P(FieldEvents, RunningPastTheFoulPointIsAFoulThatScoresNothing) {
    const Field& c = GetParam();
    FieldRig rig;
    ASSERT_TRUE(rig.startLocked(c.scene));
    auto& scene = rig.field();
    // A press that begins less than 300 ms before the foul point: the foul drops the hold.
    while (rig.scroll() + 5 * scene.runner().speed <= c.foulPoint) rig.backend().frames(1);
    // At most about five frames of running are left here, roughly 167 ms, so the 300 ms hold
    // cannot finish before the foul. The finger is never lifted in this test.
    rig.backend().touch(rig.now() + 1, pf::TouchPhase::Began, 240, 200, 9);
    while (rig.scroll() <= c.foulPoint) rig.backend().frames(1);
    // The clock of the frame that went past the foul point; the wait for the results is measured
    // from it.
    const double fouled = rig.now();
    EXPECT_EQ(rig.plays("false_start"), 1);
    EXPECT_FALSE(scene.runner().sprite->isPlaying());
    // A hold timer that survived the foul would open the angle phase later on. The 500 ms run
    // further down is longer than the hold, so it would bring that to light.
    EXPECT_EQ(rig.liveTimers(c.holdTimer), 0);
    EXPECT_EQ(rig.liveTimers("zeroIntervalTimerRight"), 0);
    const auto& root = scene.root();
    auto fault = std::dynamic_pointer_cast<pf::Image>(root->child(root->numChildren() - 1));
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(fault->file(), "GUI - Fault.png");
    rig.backend().advance(500);
    EXPECT_FALSE(scene.anglePhase());
    EXPECT_TRUE(scene.angleBar().empty());
    // A foul still uses up the attempt: it is recorded as 0 rather than left out.
    EXPECT_EQ(scene.attempts(), std::vector<double>{0});
    EXPECT_EQ(shownScore(scene), c.foulShown);
    EXPECT_EQ(spriteXs(scene.scoreGroup(), 26), c.scoreX);
    EXPECT_EQ(scene.scoreGroup()->parent(), scene.root().get());

    // The results come 300 + 1500 ms after the foul and fade in over 500 ms.
    rig.backend().runUntil(fouled + 1800 - kFrameMs);
    // One frame before the 1800 ms nothing may be laid yet, and one frame after them exactly one
    // request must be, which pins the delay to within a frame.
    EXPECT_TRUE(rig.laid->empty());
    rig.backend().runUntil(fouled + 1800 + kFrameMs);
    ASSERT_EQ(rig.laid->size(), 1u);
    const auto& request = rig.laid->front().request;
    EXPECT_EQ(request.discipline, c.discipline);
    EXPECT_EQ(request.theme, scene.theme());
    // std::get throws if the request carries another kind of result, so this also checks that an
    // attempt list was sent.
    EXPECT_EQ(std::get<shell::AttemptList>(request.results).attempts, std::vector<double>{0});
    ASSERT_FALSE(rig.game().transitionManager.transitions().empty());
    EXPECT_EQ(rig.game().transitionManager.transitions().back()->params.time, 500);
}

TEST_P(FieldEvents, AFurtherAttemptKeepsTheListAndTheThemeAndStartsAtOnce) {
    const Field& c = GetParam();
    FieldRig rig;
    rig.start(c.scene);
    auto* first = &rig.field();
    // A copy, not a reference, so the comparison below does not depend on the first scene still
    // being there after the switch.
    const std::string theme = first->theme();
    // The results screen's Next Attempt, with a list as it would hand it back.
    first->nextAttempt(shell::AttemptList{{612.5}}, theme);
    rig.backend().frames(2);
    auto& next = rig.field();
    // The old pointer is used only as an address here, to prove that a new scene has taken over.
    ASSERT_NE(&next, first);
    EXPECT_EQ(next.theme(), theme);
    EXPECT_EQ(rig.game().CURRENT_THEME, theme);
    EXPECT_EQ(next.attempts(), std::vector<double>{612.5});
    EXPECT_EQ(next.root()->numChildren(), 9);  // no how-to overlay
    // One crowd sound for each of the two scenes entered.
    EXPECT_EQ(rig.plays("crowd"), 2);
    // The run-up begins without dismissing anything. No finger is held after the lock, so the
    // athlete runs on over the foul point and the second entry becomes 0.
    ASSERT_TRUE(rig.runToLock());
    while (next.attempts().size() < 2 && rig.now() < 60000) rig.backend().frames(1);
    EXPECT_EQ(next.attempts(), (std::vector<double>{612.5, 0}));
}

TEST_P(FieldEvents, EachHandsFirstTapCountsFrom9999MsOnTheClock) {
    const Field& c = GetParam();
    // The rig is built inside the loop, so both cases start with a fresh clock and no earlier
    // taps.
    for (double firstTap : {1500.0, 10450.0}) {
        FieldRig rig;
        rig.start(c.scene);
        rig.backend().runUntil(firstTap - 150);
        auto& scene = rig.field();
        rig.backend().tap(firstTap, race_rig::kRight, race_rig::kTapY, 1);
        rig.backend().runUntil(firstTap + kFrameMs);
        // The same first tap is worth 0.5 at 1500 ms and 0 at 10450 ms; the second tap, 150 ms
        // later, must bring both runs to the same 0.455.
        EXPECT_EQ(scene.runner().rspeed, firstTap < 10119 ? 0.5 : 0) << firstTap;
        rig.backend().tap(firstTap + 150, race_rig::kRight, race_rig::kTapY, 1);
        rig.backend().runUntil(firstTap + 150 + kFrameMs);
        EXPECT_NEAR(scene.runner().rspeed, 0.455, 1e-12) << firstTap;
        // Each tap within 400 ms of the last keeps one entry: the newest sum of both hands.
        EXPECT_EQ(scene.tapInput().history().entries().size(), 1u);
        EXPECT_EQ(scene.tapInput().power(), scene.runner().rspeed + scene.runner().lspeed);
    }
}

TEST_P(FieldEvents, AFrameOfNoLengthShowsNoSpeedAndLocksAtNone) {
    const Field& c = GetParam();
    FieldRig rig;
    rig.start(c.scene);
    rig.backend().advance(1500);
    rig.tapBoth(rig.now() + 1);
    rig.backend().advance(500);
    auto& scene = rig.field();
    // Puts the track just past the lock point, so the very next frame is the one that locks.
    scene.trackLayer()->x = -(c.lockPoint + 1);
    pf::Platform& platform = rig.game().platform;
    // Running a frame at the time it already is makes its length zero, and a speed worked out by
    // dividing by that length would be infinite or not a number.
    platform.runFrame(platform.now());
    // Must hold before the next line, which dereferences the optional take-off speed.
    ASSERT_TRUE(scene.locked());
    EXPECT_EQ(*scene.takeoffSpeed(), 0);
    EXPECT_EQ(scene.speedMS(), 0);
    EXPECT_FALSE(std::isnan(scene.speedBar()->mask->x));
    // The empty end of the bar. The scale factor belongs to the mask, so the value also holds if
    // the mask is stretched.
    EXPECT_EQ(scene.speedBar()->mask->x, -212 * scene.speedBar()->mask->xScale);
}

// The scene name becomes the end of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Both, FieldEvents, ::testing::Values(kLongJump, kJavelin),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
