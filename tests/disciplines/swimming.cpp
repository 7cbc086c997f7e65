/*
 * Plays the crawl in a headless game, from the how-to overlay to the results, and checks the scene
 * at chosen frames. The helpers build on each other: toGreen enters and waits for the light, dive
 * taps and waits for the strokes, and swim then presses and releases on each mark until the
 * finish. Touches are given time stamps ahead of the clock and take effect as frames run up to
 * them. What ties the stages together is the list of grades: the dive puts in 1, presses and
 * releases add their worth, a missed mark adds 0, and the mean times 4 is the swimmer's speed in
 * points per frame.
 */
#include "disciplines/swimming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "frontend/fixtures/frontendGame.h"
#include "frontend/resultGenerator.h"
#include "platform/json.h"
#include "raceRig.h"

namespace {

using disciplines::Swimming;
using race_rig::RaceRig;

// The middle of the width and well below the buttons, which are touched at y 30, so a touch here
// counts as a stroke and not as Back or Retry.
constexpr double kTouchX = 240;
constexpr double kTouchY = 200;
constexpr double kFrameMs = 1000.0 / 30;

// The crawl shown now.
Swimming& crawl(RaceRig& rig) { return rig.sceneAs<Swimming>(); }

// The ms after a stroke's mark came at which it stands `distance` points right of a target x.
double strokeTime(double target, double distance) { return (360 - (target + distance)) / 330 * 1800; }

// A mark goes from x 360 to x 30 in 1800 ms. It is due for the press at x 160, after 200 / 330 *
// 1800 = 1090.9 ms, and for the release at x 96, after 264 / 330 * 1800 = 1440 ms.
const double kPerfectPress = strokeTime(160, 0);
const double kPerfectRelease = strokeTime(96, 0);

// Enters the crawl, lifts a finger on its how-to overlay and waits for the green light; whether it came.
bool toGreen(RaceRig& rig) {
    rig.enter("swimming");
    rig.dismissHowTo();
    return rig.waitForGreen();
}

// Enters the crawl, starts it `reactionMs` after the green light and runs until the dive has ended;
// whether the strokes began.
bool dive(RaceRig& rig, double reactionMs = 300) {
    if (!toGreen(rig)) return false;
    // The tap is timed from the green light and not from now, so the reaction is exact whatever
    // frame the wait ended in.
    rig.backend().tap(rig.scene().raceStartTime() + reactionMs, kTouchX, kTouchY, 1);
    // The limit turns a dive that never ends into a false result instead of an endless loop.
    const double until = rig.now() + 5000;
    while (!crawl(rig).stroking() && rig.now() < until) rig.backend().frames(1);
    return crawl(rig).stroking();
}

// Strokes every mark: a press `pressMs` and a release `releaseMs` after it came, until the finish or the
// limit; whether the finish came.
bool swim(RaceRig& rig, double pressMs, double releaseMs, double limitMs = 60000) {
    Swimming& scene = crawl(rig);
    const double until = rig.now() + limitMs;
    // The number of the last mark given its touches. It starts at 0, so the mark that came with
    // the end of the dive is picked up in the first pass.
    int scheduled = 0;
    while (!scene.raceTime() && rig.now() < until) {
        // Each rise of the spawn count is served once, in the first pass that sees it, when the
        // new mark is the last in the list. Marks come 1000 ms apart and a released one is gone
        // within 500 ms, so by the next press, at 2091 ms, the mark released at 1440 ms no longer
        // stands first and takes no grade meant for its follower.
        if (scene.rhythm().spawned() > scheduled && !scene.rhythm().marks().empty()) {
            scheduled = scene.rhythm().spawned();
            const double start = scene.rhythm().marks().back()->travelStart;
            // A finger number of its own for each mark pairs the press with its release and keeps
            // both apart from the finger that started the dive.
            rig.backend().touch(start + pressMs, pf::TouchPhase::Began, kTouchX, kTouchY, 10 + scheduled);
            rig.backend().touch(start + releaseMs, pf::TouchPhase::Ended, kTouchX, kTouchY, 10 + scheduled);
        }
        // Read before each frame, so after the loop it holds the position one frame short of the
        // finish.
        rig.trackXBeforeFinish = scene.trackLayer()->x;
        rig.backend().frames(1);
    }
    rig.finishFrameTime = rig.now();
    return scene.raceTime().has_value();
}

TEST(CrawlRules, PressesAndReleasesAreWorthTheirBands) {
    struct Case {
        double distance, value;
    };
    // Up to 10 points off, a touch is worth 1 - 0.015 per point, so 9 points give 0.865; between
    // 10 and 20 it is 1.1 - 0.025 per point, so 11 points give 0.825. Exactly 10 and exactly 20
    // belong to neither band and are worth 0.
    for (const Case& c : {Case{0, 1.0}, Case{9, 0.865}, Case{10, 0}, Case{10.1, 0.8475}, Case{11, 0.825},
                          Case{19.9, 0.6025}, Case{20, 0}, Case{90, 0}}) {
        EXPECT_NEAR(disciplines::kStrokeValues.of(disciplines::gradeOf(c.distance), c.distance), c.value, 1e-12)
            << c.distance;
    }
}

// The image file of a layer's i-th child.
std::string fileOf(const pf::GroupPtr& layer, int i) {
    // A child that is not an image gives an empty name, so a wrong layer fails the comparison
    // instead of dereferencing null.
    auto image = std::dynamic_pointer_cast<pf::Image>(layer->child(i));
    return image ? image->file() : "";
}

TEST(Crawl, BuildsThePoolWithItsForegroundAndTheSwimmerOnTheBlock) {
    RaceRig rig;
    rig.enter("swimming");
    Swimming& scene = crawl(rig);
    const std::string pool = "Game - Back02 " + scene.theme() + " - Swimming Pool";
    const auto& track = scene.trackLayer();
    // Asserted before the children are read by index: the first seven are the pool's far row, and
    // the next row starts at index 7 with its last piece at 13.
    ASSERT_EQ(track->numChildren(), 14);
    const char* pieces[7] = {" (01-Start).png", " (02-Loop).png", " (02-Loop).png", " (02-Loop).png",
                             " (02-Loop).png",  " (03-End).png",  " (01-Start).png"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(fileOf(track, i), pool + pieces[i]) << i;
        // Centres are 480 apart, from 240 to 3120. The seventh piece matters at the finish, where
        // the track stands at -2404 and the right edge of a 480 wide screen looks at 2884, past
        // the end piece centred on 2640.
        EXPECT_EQ(std::make_pair(track->child(i)->x, track->child(i)->y), std::make_pair(240 + 480.0 * i, 146.)) << i;
    }
    EXPECT_EQ(fileOf(track, 7), "Game - Back01 " + scene.theme() + " - Swimming Pool.png");
    EXPECT_EQ(track->child(13)->y, 306);
    const auto& front = scene.frontLayer();
    ASSERT_EQ(front->numChildren(), 6);
    EXPECT_EQ(fileOf(front, 0), pool + " (Frontground) (01-Start).png");
    EXPECT_EQ(fileOf(front, 5), pool + " (Frontground) (03-End).png");
    EXPECT_EQ(front->child(5)->y, 144);
    const auto& parallax = scene.parallaxLayer();
    ASSERT_EQ(parallax->numChildren(), 10);
    EXPECT_EQ(fileOf(parallax, 0), "Game - Back04 " + scene.theme() + " - Swimming Pool.png");
    EXPECT_EQ(std::make_pair(parallax->child(9)->x, parallax->child(9)->y), std::make_pair(2640., 94.));
    ASSERT_EQ(scene.rhythmLayer()->numChildren(), 3);
    EXPECT_EQ(fileOf(scene.rhythmLayer(), 1), "GUI - Rythm - Bar.png");

    // Root: sky, parallax, track, foreground, rhythm bar, the swimmer's layer, speedometer (3), clock
    // backdrop, clock, red light, navigation, how-to overlay.
    const auto& root = scene.root();
    // The indexes below follow this order: 7 is the second of the three speedometer parts and 10
    // the clock. The swimmer's layer still lies over the foreground here, since the dive starts in
    // front of it; the end of the dive changes that.
    ASSERT_EQ(root->numChildren(), 6 + 3 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(root->child(3), scene.frontLayer());
    EXPECT_EQ(root->child(4), scene.rhythmLayer());
    EXPECT_EQ(root->child(5), scene.runnerLayer());
    EXPECT_EQ(root->child(7), scene.speedBar());
    EXPECT_EQ(root->child(10), scene.timeDisplay());

    EXPECT_EQ(scene.runner().getName(), "swim_ready" + scene.theme());
    EXPECT_EQ(std::make_pair(scene.runner().sprite->x, scene.runner().sprite->y), std::make_pair(2., 160.));
    const auto& runners = scene.runnerLayer();
    ASSERT_EQ(runners->numChildren(), 2);
    auto cycle = std::dynamic_pointer_cast<pf::Sprite>(runners->child(1));
    ASSERT_NE(cycle, nullptr);
    // The swimming cycle is loaded from the start but waits off the left edge, stopped, until the
    // dive has ended.
    EXPECT_EQ(std::make_tuple(cycle->x, cycle->y, cycle->isPlaying()), std::make_tuple(-300., 160., false));
    EXPECT_EQ(cycle->sequence().count, 17);

    auto howTo = std::dynamic_pointer_cast<pf::Group>(root->child(root->numChildren() - 1));
    ASSERT_NE(howTo, nullptr);
    ASSERT_EQ(howTo->numChildren(), 6);
    auto text = std::dynamic_pointer_cast<pf::Text>(howTo->child(2));
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Text>(howTo->child(1))->text(), "50m Crawl");
    EXPECT_EQ(text->text(), "tap and release the long marks precisely! The more precise, the more speed you get!");
    EXPECT_EQ(std::make_tuple(text->size(), text->x, text->y), std::make_tuple(18., 240., 92.));
    EXPECT_EQ(fileOf(howTo, 3), "swimming_help.png");
    EXPECT_EQ(fileOf(howTo, 4), "GUI - ZZZ - Finger FX1.png");
    EXPECT_EQ(std::make_pair(howTo->child(4)->x, howTo->child(4)->y), std::make_pair(280., 200.));
    EXPECT_EQ(fileOf(howTo, 5), "GUI - ZZZ - Finger.png");
    EXPECT_EQ(std::make_pair(howTo->child(5)->x, howTo->child(5)->y), std::make_pair(260., 260.));
}

// The block's pose stands inside the screen in both sheet resolutions: the dive's box is placed by its
// left edge, so the swimmer at x 2 is seen on the block.
TEST(Crawl, TheSwimmerOnTheBlockStandsInsideTheScreen) {
    for (const auto& [width, height] : {std::pair{480, 320}, std::pair{960, 640}}) {
        pf::HeadlessOptions options = race_rig::optionsWithSeed(7);
        options.screenWidth = width;
        options.screenHeight = height;
        RaceRig rig(options);
        rig.enter("swimming");
        const pf::Sprite& swimmer = *crawl(rig).runner().sprite;
        const pf::Frame* frame = swimmer.currentFrame();
        ASSERT_NE(frame, nullptr);
        // The part of the frame that has pixels, measured from the corner of the full source box.
        // Testing the whole box would count its empty margins too.
        const pf::IntRect& seen = frame->spriteColorRect;
        const double halfW = frame->spriteSourceSize.width / 2.0;
        const double halfH = frame->spriteSourceSize.height / 2.0;
        double left = 0, top = 0, right = 0, bottom = 0;
        // The transform takes points measured from the middle of the box, so half the box is taken
        // off first. The two mapped corners are the left top and right bottom ones as long as the
        // sprite is neither flipped nor turned.
        const pf::Affine toContent = swimmer.contentTransform();
        toContent.apply(seen.x - halfW, seen.y - halfH, left, top);
        toContent.apply(seen.x + seen.width - halfW, seen.y + seen.height - halfH, right, bottom);
        EXPECT_GE(left, 0) << width;
        // Both screen sizes are checked against 480 by 320, because the transform gives content
        // points and not screen pixels.
        EXPECT_LE(right, 480) << width;
        EXPECT_GE(top, 0) << width;
        EXPECT_LE(bottom, 320) << width;
    }
}

TEST(Crawl, OnAWideScreenTheSpeedometerEmptiesByTheScreenCorrectionToo) {
    pf::HeadlessOptions options;
    options.screenWidth = 1136;
    options.screenHeight = 640;
    RaceRig rig(options);
    // The screen is 568 by 320 points at a scale of 2, which leaves 88 points beyond the usual 480
    // in width, 44 on each side.
    ASSERT_EQ(rig.game().DEVICE_CORRECTION_X, 44);
    rig.enter("swimming");
    const auto& mask = *crawl(rig).speedBar()->mask;
    EXPECT_EQ(mask.xScale, 2);
    // The correction is added before the doubling, so 44 moves the empty position by 88, to -534.
    EXPECT_EQ(mask.x, -(212 + 44) * 2 - 22);
}

TEST(Crawl, TheSwimmerGetsReadyAtTheRedLightAndHoldsAtTheOrange) {
    RaceRig rig;
    rig.enter("swimming");
    rig.dismissHowTo();
    Swimming& scene = crawl(rig);
    // The address is kept to show that the orange light leaves this very sprite in place and does
    // not put in another one of the same name.
    const pf::Sprite* ready = scene.runner().sprite.get();
    EXPECT_TRUE(scene.runner().sprite->isPlaying());
    while (rig.plays("set") == 0 && rig.now() < 10000) rig.backend().frames(1);
    ASSERT_EQ(rig.plays("set"), 1);
    EXPECT_EQ(scene.runner().sprite.get(), ready);
    EXPECT_EQ(scene.runner().getName(), "swim_ready" + scene.theme());
}

TEST(Crawl, ATouchUpToTheFrameOfTheGreenLightIsAFalseStart) {
    // A first game finds the frame in which the green light comes and begins.
    RaceRig probe;
    probe.enter("swimming");
    probe.dismissHowTo();
    ASSERT_TRUE(probe.waitForGreen());
    // Both games use the default seed and take the same steps, so this time stamp holds for the
    // second one as well.
    const double green = probe.scene().raceStartTime();

    // In that frame touches come before the light: the touch is a false start, and no green light comes.
    RaceRig rig;
    rig.enter("swimming");
    disciplines::DisciplineFrame* first = &rig.scene();
    rig.dismissHowTo();
    // Five ms is less than a frame, so the touch falls after the previous frame and is handled in
    // the one that would have brought the light.
    rig.backend().tap(green - 5, kTouchX, kTouchY);
    rig.backend().runUntil(green);
    EXPECT_EQ(rig.plays("go"), 0);
    EXPECT_FALSE(first->raceStarted());
    EXPECT_EQ(rig.plays("false_start"), 1);
    EXPECT_NE(frontend_test::findImage(first->root(), "GUI - Fault.png"), nullptr);
    // Time for the reload. The old scene's pointer is not used after this; the checks below ask
    // the rig for the scene shown then.
    rig.backend().advance(1500);
    // Reloaded: a fresh scene behind its how-to overlay.
    EXPECT_EQ(frontend_test::findImage(rig.scene().root(), "GUI - Fault.png"), nullptr);
    EXPECT_NE(frontend_test::findImage(rig.scene().root(), "GUI - HowTo Screen.png"), nullptr);
}

TEST(Crawl, TouchesDuringTheDiveNeitherGradeNorRestart) {
    RaceRig rig;
    ASSERT_TRUE(toGreen(rig));
    Swimming& scene = crawl(rig);
    const double startTap = scene.raceStartTime() + 200;
    rig.backend().tap(startTap, kTouchX, kTouchY, 1);
    // Five more fingers, 50 to 250 ms after the start tap, all while the dive is still playing.
    for (int k = 1; k <= 5; ++k) rig.backend().tap(startTap + 50.0 * k, kTouchX, kTouchY, 1 + k);
    rig.backend().runUntil(startTap + 300);
    EXPECT_EQ(scene.runner().getName(), "swim_ready" + scene.theme());  // the dive: the block's sheet
    EXPECT_FALSE(scene.stroking());
    // Even the dive's own grade is missing here, as it is entered only when the dive ends; an
    // entry now could only come from a touch.
    EXPECT_TRUE(scene.rhythm().grades().empty());
    EXPECT_EQ(rig.plays("false_start"), 0);
    // A false start or a retry would have put another scene in place.
    EXPECT_EQ(&rig.scene(), &scene);
}

TEST(Crawl, TheDiveEndsBehindTheForegroundAndTheStrokesBeginWithAMark) {
    RaceRig rig;
    ASSERT_TRUE(dive(rig));
    Swimming& scene = crawl(rig);
    const auto& root = scene.root();
    const int n = root->numChildren();
    // The foreground, then the rhythm bar, over the swimmer and the rest of the scene; the navigation
    // overlay over them, and the first mark on top.
    ASSERT_FALSE(scene.rhythm().marks().empty());
    // Counted from the top because the end of the dive lifts these layers over the others. With
    // the foreground gone from index 3, the swimmer's layer moves down into its place, and so is
    // drawn behind the water's edge.
    EXPECT_EQ(root->child(n - 4), scene.frontLayer());
    EXPECT_EQ(root->child(n - 3), scene.rhythmLayer());
    EXPECT_EQ(root->child(n - 2), scene.navigation());
    EXPECT_EQ(root->child(n - 1), scene.rhythm().marks().front()->view);
    EXPECT_EQ(root->child(3), scene.runnerLayer());
    EXPECT_EQ(scene.runner().getName(), "swim" + scene.theme());
    EXPECT_EQ(std::make_pair(scene.runner().sprite->x, scene.runner().sprite->y), std::make_pair(252., 212.));
    EXPECT_TRUE(scene.runner().sprite->isPlaying());
    // The dive counts as one perfect grade, so the strokes start at the full speed of 4.
    EXPECT_EQ(scene.rhythm().grades(), std::vector<double>{1});
    ASSERT_EQ(scene.rhythm().marks().size(), 1u);
    EXPECT_EQ(rig.liveTimers("spawnTimer"), 1);
    EXPECT_EQ(rig.game().transitionManager.timers().back()->duration, 1000);
    // The frame that ends the dive does not move the track yet; the first step comes with the next
    // frame.
    EXPECT_EQ(scene.trackLayer()->x, 0);
    rig.backend().frames(1);
    EXPECT_EQ(scene.runner().speed, 4);
    EXPECT_EQ(scene.trackLayer()->x, -4);
    EXPECT_EQ(scene.frontLayer()->x, -4);
    // The parallax moves a quarter as far as the track, while the foreground keeps pace with it.
    EXPECT_EQ(scene.parallaxLayer()->x, -1);
    EXPECT_EQ(scene.speedBar()->mask->x, 0);
    // The clock counts from the green light, so the reaction and the dive are part of the time.
    EXPECT_EQ(race_rig::shownClock(scene), disciplines::DisciplineFrame::clockText(rig.now() - scene.raceStartTime()));
}

TEST(Crawl, EveryMissedMarkSlowsTheSwimmer) {
    RaceRig rig;
    ASSERT_TRUE(dive(rig));
    Swimming& scene = crawl(rig);
    for (std::size_t n = 1; n <= 4; ++n) {
        while (scene.rhythm().grades().size() < n + 1 && rig.now() < 30000) rig.backend().frames(1);
        ASSERT_EQ(scene.rhythm().grades().size(), n + 1);
        // Each miss adds a 0 beside the dive's 1. After three misses the mean is 1/4: the speed is
        // 1 and the speedometer's mask stands at -212 * 3/4 = -159.
        EXPECT_DOUBLE_EQ(scene.runner().speed, 4.0 / static_cast<double>(n + 1)) << n;
        EXPECT_NEAR(scene.speedBar()->mask->x, -212 * (1 - 1.0 / static_cast<double>(n + 1)), 1e-9) << n;
    }
}

TEST(Crawl, ADiveAGreenPressAndAnOrangeReleaseSwimAtTheirMean) {
    RaceRig rig;
    ASSERT_TRUE(dive(rig));
    Swimming& scene = crawl(rig);
    ASSERT_FALSE(scene.rhythm().marks().empty());
    const double start = scene.rhythm().marks().front()->travelStart;
    // Nine points before the press target, x 169, is reached after 1041.8 ms and is worth 0.865;
    // eleven before the release target, x 107, after 1380 ms and worth 0.825.
    rig.backend().touch(start + strokeTime(160, 9), pf::TouchPhase::Began, kTouchX, kTouchY, 5);
    rig.backend().touch(start + strokeTime(96, 11), pf::TouchPhase::Ended, kTouchX, kTouchY, 5);
    // One frame more than the release, so that the frame handling it has surely run and set the
    // speed.
    rig.backend().runUntil(start + strokeTime(96, 11) + kFrameMs);
    ASSERT_EQ(scene.rhythm().grades().size(), 3u);
    EXPECT_NEAR(scene.rhythm().grades()[1], 0.865, 1e-9);
    EXPECT_NEAR(scene.rhythm().grades()[2], 0.825, 1e-9);
    // (1 + 0.865 + 0.825) / 3 * 4 = 3.58667.
    EXPECT_NEAR(scene.runner().speed, 3.58667, 1e-5);
    // A second release of that mark grades nothing.
    rig.backend().tap(rig.now() + 5, kTouchX, kTouchY, 6);
    rig.backend().frames(1);
    EXPECT_EQ(scene.rhythm().grades().size(), 4u);  // the press of the finger, on the same mark
    EXPECT_EQ(scene.rhythm().grades()[3], 0);         // red: the mark stands where the release stopped it
}

TEST(Crawl, PerfectStrokesFinishInThe601stRaceFrameAndTheResultsFollow1800msLater) {
    RaceRig rig;
    ASSERT_TRUE(dive(rig, 400));
    Swimming& scene = crawl(rig);
    // The frame in which the dive ended; the track moves from the next one on, so the frames
    // counted from here are exactly the steps swum.
    const double strokesBegan = rig.now();
    ASSERT_TRUE(swim(rig, kPerfectPress, kPerfectRelease));
    const double raceTime = *scene.raceTime();
    // At 4 points a frame, 600 frames bring the track to -2400, which is not yet the finish; frame
    // 601 passes it.
    EXPECT_NEAR(scene.trackLayer()->x, -2404, 1e-6);
    EXPECT_NEAR(rig.trackXBeforeFinish, -2400, 1e-6);
    EXPECT_NEAR(rig.finishFrameTime - strokesBegan, 601 * kFrameMs, 1e-6);
    EXPECT_EQ(raceTime, rig.finishFrameTime - scene.raceStartTime());
    for (double grade : scene.rhythm().grades()) EXPECT_NEAR(grade, 1, 1e-9);
    // Keeps the loop above from passing on a nearly empty list: about twenty seconds of marks, two
    // grades each, must have been counted.
    EXPECT_GT(scene.rhythm().grades().size(), 30u);
    EXPECT_EQ(race_rig::shownClock(scene), disciplines::DisciplineFrame::clockText(raceTime));

    // The wall: nothing is left on the bar and nothing pending, the swimmer's finish plays in place, and no
    // sound comes with it.
    EXPECT_TRUE(scene.rhythm().marks().empty());
    EXPECT_EQ(rig.liveTimers("spawnTimer"), 0);
    EXPECT_EQ(rig.liveTimers("lesTimer"), 1);
    EXPECT_EQ(rig.game().transitionManager.transitions().size(), 0u);
    EXPECT_EQ(scene.runner().getName(), "swim_end" + scene.theme());
    EXPECT_EQ(std::make_pair(scene.runner().sprite->x, scene.runner().sprite->y), std::make_pair(252., 212.));
    EXPECT_TRUE(scene.runner().sprite->isPlaying());
    for (const auto& call : rig.backend().audio().calls()) {
        EXPECT_FALSE(call.what == "play" && call.time == rig.finishFrameTime) << call.file;
    }
    // The two times, 1750 and 1810 ms, close in on the 1800 ms wait while leaving room for it to
    // end on a frame.
    rig.backend().runUntil(rig.finishFrameTime + 1750);
    EXPECT_TRUE(rig.laid->empty());
    rig.backend().runUntil(rig.finishFrameTime + 1810);
    ASSERT_EQ(rig.laid->size(), 1u);
    const auto& laid = rig.laid->front().request;
    EXPECT_EQ(laid.discipline, 8);
    EXPECT_FALSE(laid.theme.has_value());
    // Asserted first, because std::get throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<shell::RaceTimeList>(laid.results));
    EXPECT_EQ(std::get<shell::RaceTimeList>(laid.results).time, raceTime);
    ASSERT_FALSE(rig.game().transitionManager.transitions().empty());
    EXPECT_EQ(rig.game().transitionManager.transitions().back()->name, "endScreenTransition");
}

TEST(Crawl, AFingerHeldFromTheStartTapReleasesTheFirstMarkWhenItLifts) {
    RaceRig rig;
    ASSERT_TRUE(toGreen(rig));
    Swimming& scene = crawl(rig);
    // Only the start of the touch is sent; the finger stays down through the whole dive until it
    // is lifted below.
    rig.backend().touch(scene.raceStartTime() + 200, pf::TouchPhase::Began, kTouchX, kTouchY, 1);
    while (!scene.stroking() && rig.now() < 10000) rig.backend().frames(1);
    ASSERT_TRUE(scene.stroking());
    ASSERT_FALSE(scene.rhythm().marks().empty());
    const auto mark = scene.rhythm().marks().front();
    // The pointer was copied above because the mark leaves the list before the last check. This
    // lift comes while the mark is 5 points before the release target, at x 101.
    const double lift = mark->travelStart + strokeTime(96, 5);
    rig.backend().touch(lift, pf::TouchPhase::Ended, kTouchX, kTouchY, 1);
    rig.backend().runUntil(lift + kFrameMs);
    // The dive and the release only: the press started the race and was never graded against a
    // mark.
    ASSERT_EQ(scene.rhythm().grades().size(), 2u);
    EXPECT_NEAR(scene.rhythm().grades()[1], 0.85 + 5 * 0.015, 1e-9);
    // The mark stops where it was graded, not where the next frame would have drawn it, and holds
    // that place until its flash has played.
    EXPECT_NEAR(mark->view->x, 101, 1e-9);
    rig.backend().advance(200);
    EXPECT_NEAR(mark->view->x, 101, 1e-9);
    rig.backend().advance(300);
    EXPECT_TRUE(mark->view->isRemoved());
}

// The name of a button and where it is touched, used by both groups of button tests below.
struct LeavingTheDive {
    const char* what;
    double buttonX;
};

class LeavingAsTheDiveEnds : public ::testing::TestWithParam<LeavingTheDive> {};

TEST_P(LeavingAsTheDiveEnds, StartsNoStrokes) {
    // A first game finds the frame in which the dive ends.
    RaceRig probe;
    ASSERT_TRUE(dive(probe));
    // Taken with the default reaction of 300 ms; the start tap below must use the same, or the
    // dive would end at another time.
    const double diveEnds = probe.now();

    RaceRig rig;
    ASSERT_TRUE(toGreen(rig));
    Swimming& scene = crawl(rig);
    rig.backend().tap(scene.raceStartTime() + 300, kTouchX, kTouchY, 1);
    // Lands in the very frame that ends the dive, so leaving and the start of the strokes compete;
    // leaving has to win.
    rig.backend().tap(diveEnds - 5, GetParam().buttonX, race_rig::kButtonY, 2);
    rig.backend().advance(diveEnds - rig.now() + 3000);
    EXPECT_EQ(rig.liveTimers("spawnTimer"), 0);
    EXPECT_TRUE(rig.laid->empty());
    // After a retry the reference to the old scene must not be used, so this case ends before the
    // checks that read it.
    if (GetParam().buttonX == race_rig::kRetryX) {
        EXPECT_FALSE(rig.scene().raceStarted());  // reloaded for a fresh race
        return;
    }
    ASSERT_EQ(&rig.scene(), &scene);  // this game has no selection screen to go to
    EXPECT_FALSE(scene.stroking());
    EXPECT_TRUE(scene.rhythm().marks().empty());
    // A count of 0 shows that no mark ever came, which an empty list alone would not.
    EXPECT_EQ(scene.rhythm().spawned(), 0);
    EXPECT_EQ(scene.trackLayer()->x, 0);
    EXPECT_EQ(scene.runner().getName(), "swim_ready" + scene.theme());
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingAsTheDiveEnds,
                         ::testing::Values(LeavingTheDive{"Back", race_rig::kBackX},
                                           LeavingTheDive{"Retry", race_rig::kRetryX}),
                         [](const auto& info) { return std::string(info.param.what); });

class ButtonsWhileStroking : public ::testing::TestWithParam<LeavingTheDive> {};

TEST_P(ButtonsWhileStroking, LeaveTheRaceAndAreNoStroke) {
    RaceRig rig;
    ASSERT_TRUE(dive(rig));
    Swimming& scene = crawl(rig);
    rig.backend().frames(3);
    // A copy, to compare with after the tap. Only about 100 ms have passed since the first mark
    // came, far short of its 1800 ms, so no miss can change the list in between.
    const auto grades = scene.rhythm().grades();
    rig.backend().tap(rig.now() + 5, GetParam().buttonX, race_rig::kButtonY, 7);
    rig.backend().frames(1);
    EXPECT_TRUE(scene.leaving());
    EXPECT_EQ(scene.rhythm().grades(), grades);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonsWhileStroking,
                         ::testing::Values(LeavingTheDive{"Back", race_rig::kBackX},
                                           LeavingTheDive{"Retry", race_rig::kRetryX}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Crawl, AWholeRaceWithPerfectStrokesReachesTheResultsAndSavesItsTime) {
    RaceRig rig(race_rig::optionsWithSeed(5), race_rig::ResultsScreen::Real);
    ASSERT_TRUE(dive(rig));
    Swimming& scene = crawl(rig);
    ASSERT_TRUE(swim(rig, kPerfectPress, kPerfectRelease));
    const double raceTime = *scene.raceTime();
    // Longer than the 1800 ms between the finish and the results, with time left for the screen to
    // be laid.
    rig.backend().advance(2500);
    const auto& view = rig.game().sceneManager.view();
    ASSERT_NE(frontend_test::findImage(view, "GUI - Result Screen.png"), nullptr);
    EXPECT_NE(frontend_test::findImage(view, "GUI - Button - Retry.png"), nullptr);
    // The discipline's number is 8 here and in the text below, while its entry in the saved table
    // is at index 7, as the table counts from 0.
    EXPECT_EQ(rig.game().highscore(8), raceTime);
    EXPECT_NE(frontend_test::findText(view, "PB: " + frontend::formatStored(8, raceTime)), nullptr);
    const pf::Storage::ReadResult saved = rig.game().platform.storage().read("savegame.dat");
    ASSERT_EQ(saved.status, pf::Storage::Status::Ok);
    const auto table = pf::decodeJson(saved.content);
    // The order of the conditions matters: the size is read only once the text has decoded and
    // proved to be an array.
    ASSERT_TRUE(table && table->is_array() && table->size() == 31);
    EXPECT_DOUBLE_EQ((*table)[7].get<double>(), raceTime);
}

}  // namespace
