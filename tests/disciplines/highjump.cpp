/*
 * Tests the high jump at two levels: the grading, clearing and record rules are called directly as
 * functions, while the scene is played through a simulated game that is fed timed touches and run
 * frame by frame. The helpers follow the order of a jump: the height selector opens, OK starts the
 * run-up, taps carry it to the lock, touches on the long mark make the take-off, and frames run
 * until results are laid. Touches are queued ahead of the rig's clock, so frames must run before
 * their effect can be checked.
 */
#include "disciplines/highjump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "frontend/fixtures/frontendGame.h"
#include "platform/json.h"
#include "raceRig.h"

namespace {

using disciplines::Grade;
using disciplines::HighJump;
using race_rig::RaceRig;
using shell::HighJumpOutcome;
using shell::HighJumpRecord;

// Touch points at the centres of the selector's buttons. Minus is 95 wide around x 240 and so
// spans 192.5 to 287.5, while OK is 55 wide around x 320 and starts at 292.5, so the two do not
// overlap sideways.
constexpr double kOkX = 320;
constexpr double kSelectorX = 240;
constexpr double kPlusY = 120;
constexpr double kMinusY = 200;
constexpr double kOkY = 160;
// Run-up and take-off touches share this one point, because the tests vary when a finger comes and
// not where.
constexpr double kTouchX = 240;
constexpr double kTouchY = 240;
// First finger number of the take-off. The run-up numbers its fingers 1, 2, 3 and so on by mark;
// with a mark every 600 ms, its default limit of 40000 ms is reached near 66, so the two ranges do
// not meet.
constexpr int kTakeOffFinger = 90;

// The high jump shown now.
HighJump& jump(RaceRig& rig) { return rig.sceneAs<HighJump>(); }

// Enters the high jump of a new competition and lifts a finger on its how-to overlay: the selector opens.
HighJump& openSelector(RaceRig& rig) {
    // The overlay has to go first: tests read the selector from the returned scene straight away.
    rig.enter("highjump");
    rig.dismissHowTo();
    return jump(rig);
}

// Enters the high jump for a further jump of a competition, as Next Attempt does.
HighJump& nextJump(RaceRig& rig, const HighJumpRecord& record, const std::string& theme = "(02-Evening)") {
    // The record makes this a competition under way, so no how-to overlay has to be dismissed. The
    // frame that follows lets the change take effect before jump() fetches the scene.
    rig.game().sceneManager.changeScene("highjump", shell::ResultList{record}, theme);
    rig.backend().frames(1);
    return jump(rig);
}

// Lifts a finger on a button of the height selector.
void press(RaceRig& rig, double x, double y) {
    // The tap lies 10 ms ahead and the 40 ms run afterwards cover it, so the button has acted by
    // the time this returns and presses can follow one another in a loop.
    rig.backend().tap(rig.now() + 10, x, y);
    rig.backend().advance(40);
}

// Runs the run-up until the lock point, tapping each round mark `offsetMs` after it spawned (640 ms is on
// target); false when the lock point does not come within the limit.
bool runUp(RaceRig& rig, double offsetMs = 640, double limitMs = 40000) {
    HighJump& scene = jump(rig);
    const double until = rig.now() + limitMs;
    // Number of marks already given a tap, which is also the finger number of the latest tap. When
    // the third mark appears, spawned() is 3 and this is 2, so one tap by finger 3 is queued and
    // the value becomes 3; later frames then leave that mark alone.
    int scheduled = 0;
    while (!scene.locked() && rig.now() < until) {
        if (scene.rhythm().spawned() > scheduled && !scene.rhythm().marks().empty()) {
            scheduled = scene.rhythm().spawned();
            // The newest mark is last in the list. Its tap is timed from the mark's own start and
            // not from now, so noticing the mark a little after it spawned does not shift the
            // grade.
            rig.backend().tap(scene.rhythm().marks().back()->travelStart + offsetMs, kTouchX, kTouchY, scheduled);
        }
        rig.backend().frames(1);
    }
    return scene.locked();
}

// After the lock: presses (one finger each) and the first finger's release of the take-off mark, ms after
// it came (a negative release: none).
void takeOff(RaceRig& rig, const std::vector<double>& pressMs, double releaseMs) {
    HighJump& scene = jump(rig);
    // The lock must have left the long mark as the only one, since front() is taken as the
    // take-off mark below. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(scene.rhythm().marks().size(), 1u);
    const double start = scene.rhythm().marks().front()->travelStart;
    int finger = kTakeOffFinger;
    // Fingers are numbered from 90 in the order of the list, not in order of time, so the first
    // entry belongs to the finger that is released below even if a later entry touches earlier.
    for (double ms : pressMs) rig.backend().touch(start + ms, pf::TouchPhase::Began, kTouchX, kTouchY, finger++);
    // Further fingers stay down: one release is sent at most, by the first finger.
    if (releaseMs >= 0) rig.backend().touch(start + releaseMs, pf::TouchPhase::Ended, kTouchX, kTouchY, kTakeOffFinger);
}

// The ms after the take-off mark came at which it stands `distance` points right of a target x.
double takeOffTime(double target, double distance) { return (360 - (target + distance)) / 330 * 1000; }

// The mark starts at x 360 and moves left 330 points a second. The press is due at x 160, that is
// 200 points on, or about 606 ms after the mark came.
const double kPerfectPress = takeOffTime(160, 0);
// The release is due at x 96, which is 264 points on, or 800 ms.
const double kPerfectRelease = takeOffTime(96, 0);
// Released 15 points early, at x 111: 249 points on, or about 755 ms. A distance of 15 falls into
// the middle band, worth 0.475 at the take-off instead of 0.5.
const double kOrangeRelease = takeOffTime(96, 15);

// Runs frames until a results screen has been laid; whether it came within the limit.
bool waitForResults(RaceRig& rig, double limitMs = 10000) {
    const double until = rig.now() + limitMs;
    while (rig.laid->empty() && rig.now() < until) rig.backend().frames(1);
    // Looks at the list again and not at the clock, so results laid in the very last frame still
    // count.
    return !rig.laid->empty();
}

// A whole jump at the proposed height: OK, a perfect run-up, then the take-off touches.
void playJump(RaceRig& rig, const std::vector<double>& pressMs, double releaseMs) {
    press(rig, kOkX, kOkY);
    // Without a lock there is no take-off mark to time touches from, so the helper stops here and
    // sends none.
    ASSERT_TRUE(runUp(rig));
    takeOff(rig, pressMs, releaseMs);
}

// The (key, x) of the digit sprites of a group, left to right by x, read from their frame names.
std::vector<std::pair<std::string, double>> digitsOf(const pf::GroupPtr& group) {
    std::vector<std::pair<std::string, double>> digits;
    for (const auto& child : group->children()) {
        auto sprite = std::dynamic_pointer_cast<pf::Sprite>(child);
        // Children that are not sprites, or that have no current frame, are passed over.
        if (!sprite || !sprite->currentFrame()) continue;
        const std::string& name = sprite->currentFrame()->name;
        const auto at = name.find("Number ");
        // The digit is the single character after "Number ", which is 7 characters long, so
        // "Number 6" gives "6". A sprite whose frame name lacks that text is read as the decimal
        // point.
        digits.emplace_back(at != std::string::npos ? name.substr(at + 7, 1) : ".", sprite->x);
    }
    // Sorting by x makes the result independent of the order in which the digits were added to the
    // group.
    std::sort(digits.begin(), digits.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return digits;
}

// The last group among a group's children.
pf::GroupPtr lastGroup(const pf::GroupPtr& group) {
    // Searches from the end, because the selector's digits are its last group and its button
    // images come before them.
    for (int i = group->numChildren() - 1; i >= 0; --i) {
        if (auto g = std::dynamic_pointer_cast<pf::Group>(group->child(i))) return g;
    }
    return nullptr;
}

// In these cases a run-up tap nearer than 10 points is worth 1 - 0.02 x distance, one between 10
// and 20 is worth 1.15 - 0.03 x distance, and the rest 0.3. At 15 points that is 1.15 - 0.45 =
// 0.70. The take-off pays a flat value for each band.
TEST(HighJumpRules, RunUpTapsAndTakeOffTouchesAreWorthTheirBands) {
    struct Case {
        double distance;
        double runUp;
        double takeOff;
    };
    // Distances of exactly 10 and 20 get the lowest values, although 9.9 and 10.1 both earn more.
    // Turning one of the comparisons at these limits into an inclusive one makes a case fail.
    for (const Case& c : {Case{0, 1.0, 0.5}, Case{9, 0.82, 0.5}, Case{9.9, 0.802, 0.5}, Case{10, 0.3, 0.45},
                          Case{10.1, 0.847, 0.475}, Case{11, 0.82, 0.475}, Case{15, 0.70, 0.475},
                          Case{19.9, 0.553, 0.475}, Case{20, 0.3, 0.45}, Case{75, 0.3, 0.45}}) {
        const Grade grade = disciplines::gradeOf(c.distance);
        EXPECT_NEAR(disciplines::kRunUpValues.of(grade, c.distance), c.runUp, 1e-12) << c.distance;
        // Compared exactly, since the take-off values are constants; the run-up values are
        // computed from the distance and need a tolerance.
        EXPECT_EQ(disciplines::kTakeOffValues.of(grade, c.distance), c.takeOff) << c.distance;
    }
}

TEST(HighJumpRules, TheClearRuleWeighsLockGradeAndJumpPower) {
    struct Case {
        double lockGrade, jumpPower, bar;
        bool clears;
    };
    // The cases come mostly in pairs 1 cm apart that fix where clearing ends. With full jump
    // power, a lock grade of 0.8 reaches 218 and one of 1.0 reaches 268; losing 0.025 of jump
    // power costs 7 cm, from 268 to 261. A jump power of 0 fails even at 190, and one above 1 can
    // clear 300.
    for (const Case& c : {Case{0.8, 1.0, 218, true}, Case{0.8, 1.0, 219, false}, Case{1.0, 0.975, 261, true},
                          Case{1.0, 0.975, 262, false}, Case{1.0, 1.0, 268, true}, Case{1.0, 1.0, 269, false},
                          Case{1.0, 0.0, 190, false}, Case{1.0, 1.5, 300, true}}) {
        EXPECT_EQ(disciplines::clearsBar(c.lockGrade, c.jumpPower, c.bar), c.clears)
            << c.lockGrade << " " << c.jumpPower << " " << c.bar;
    }
}

// A record's outcomes as text: the height, 0, or "finish".
std::vector<std::string> outcomesOf(const HighJumpRecord& record) {
    std::vector<std::string> out;
    for (const HighJumpOutcome& o : record.outcomes) out.push_back(o.finish ? "finish" : std::to_string(int(o.height)));
    return out;
}

// A clearance is recorded as its height and a failure as 0, except that the third failure in a row
// becomes the finish. A clearance restarts the count: in the second case two failures at 190 are
// followed by a clearance, so the jumper again has three tries at 191.
TEST(HighJumpRules, TheThirdFailureInARowFinishesTheCompetition) {
    struct Case {
        std::vector<std::pair<double, bool>> jumps;  // bar, cleared
        std::vector<std::string> outcomes;
        double best;
    };
    const std::vector<Case> cases = {
        {{{200, false}, {200, false}, {200, false}}, {"0", "0", "finish"}, 0},
        {{{190, false}, {190, false}, {190, true}, {191, false}, {191, false}, {191, false}},
         {"0", "0", "190", "0", "0", "finish"},
         190},
        {{{190, true}, {195, true}, {196, false}, {196, true}}, {"190", "195", "0", "196"}, 196},
    };
    for (const Case& c : cases) {
        // The fields are the best height, the bar and the outcomes. The bar starts at 200 here,
        // and each recorded jump overwrites it.
        HighJumpRecord record{0, 200, {}};
        for (const auto& [bar, cleared] : c.jumps) disciplines::recordJump(record, bar, cleared);
        EXPECT_EQ(outcomesOf(record), c.outcomes);
        EXPECT_EQ(record.best, c.best);
        // The bar is the height last tried, whether or not it was cleared, while the best changes
        // only with a clearance.
        EXPECT_EQ(record.bar, c.jumps.back().first);
    }
}

TEST(HighJumpRules, ACompetitionLongerThanTheRecordKeepsInsideItKeepsEveryJump) {
    // Two failures and a clearance at every height from 190 cm: far more outcomes than are kept inside.
    HighJumpRecord record{0, 190, {}};
    std::vector<std::string> expected;
    // Each height adds three outcomes, so the list ends up three times as long as the number kept
    // inside. Two failures before each clearance stay one short of a finish, which lets the
    // competition go on.
    for (int height = 190; expected.size() < 3 * shell::kKeptOutcomes; ++height) {
        for (bool cleared : {false, false, true}) {
            disciplines::recordJump(record, height, cleared);
            expected.push_back(cleared ? std::to_string(height) : "0");
        }
    }
    // The jump before these was a clearance, so it takes all three failures to reach the finish.
    disciplines::recordJump(record, 300, false);
    disciplines::recordJump(record, 300, false);
    disciplines::recordJump(record, 300, false);
    for (const char* last : {"0", "0", "finish"}) expected.push_back(last);
    EXPECT_EQ(outcomesOf(record), expected);
    // A copy, as the results screen is handed one, holds the same jumps.
    const HighJumpRecord copy = record;
    EXPECT_EQ(outcomesOf(copy), expected);
    EXPECT_EQ(copy.best, record.best);
}

struct Offer {
    const char* what;
    double best;                          // the personal best, for a new competition
    // When set, the scene is opened with this record and no how-to overlay; otherwise the selector
    // of a new competition works from the personal best.
    std::optional<HighJumpRecord> record;  // or the record of a competition under way
    double proposal, minimum, maximum;
};

class HeightSelector : public ::testing::TestWithParam<Offer> {};

// Walks the whole range with real button presses: up to the maximum, down to the minimum, then
// once more down to see the wrap.
TEST_P(HeightSelector, OffersTheHeightsTheRecordAllowsAndWrapsDownward) {
    const Offer& c = GetParam();
    RaceRig rig;
    // Index 7 is the high jump, the same number that the results request carries as its
    // discipline.
    rig.game().HIGHSCORE[7] = c.best;
    HighJump& scene = c.record ? nextJump(rig, *c.record) : openSelector(rig);
    ASSERT_NE(scene.selector(), nullptr);
    EXPECT_EQ(scene.barHeight(), c.proposal);
    // Presses plus once more than needed, so the last press must leave the height at the maximum.
    // From 219 to 223 there are four steps but five presses.
    for (double h = c.proposal; h <= c.maximum; ++h) press(rig, kSelectorX, kPlusY);
    EXPECT_EQ(scene.barHeight(), c.maximum);
    for (double h = c.maximum; h > c.minimum; --h) press(rig, kSelectorX, kMinusY);
    EXPECT_EQ(scene.barHeight(), c.minimum);
    // Below the minimum the selector goes round to the maximum. Plus does not wrap the other way,
    // as the extra press above shows.
    press(rig, kSelectorX, kMinusY);
    EXPECT_EQ(scene.barHeight(), c.maximum);
    // Plus and minus change the height but do not confirm it, so the selector is still open after
    // all these presses.
    EXPECT_FALSE(scene.selector()->isRemoved());
}

// The record after a first jump that cleared h.
HighJumpRecord cleared(double h) { return {h, h, {{h, false}}}; }

// A new competition offers 190 up to one above the personal best, and never less than 190. After a
// clearance the range starts 1 cm higher and narrows with the height: five heights after 218, two
// after 219 and 227, one after 229. After a failure the same bar is the only choice.
INSTANTIATE_TEST_SUITE_P(
    Records, HeightSelector,
    ::testing::Values(Offer{"NoBest", 0, {}, 190, 190, 190}, Offer{"Best189", 189, {}, 190, 190, 190},
                      Offer{"Best215", 215, {}, 216, 190, 216},
                      Offer{"Cleared218", 0, cleared(218), 219, 219, 223},
                      Offer{"Cleared219", 0, cleared(219), 220, 220, 221},
                      Offer{"Cleared227", 0, cleared(227), 228, 228, 229},
                      Offer{"Cleared229", 0, cleared(229), 230, 230, 230},
                      Offer{"FailedAt200", 0, HighJumpRecord{0, 200, {{0, false}}}, 200, 200, 200},
                      Offer{"FailedAfterAClearance", 0, HighJumpRecord{195, 196, {{195, false}, {0, false}}}, 196,
                            196, 196}),
    [](const auto& info) { return std::string(info.param.what); });

// Follows one selector from its first picture to the run-up, at a proposed height of 216 cm, one
// above the best.
TEST(HighJump, TheSelectorShowsItsHeightInDigitsAndAnOkStartsTheRunUp) {
    RaceRig rig;
    rig.game().HIGHSCORE[7] = 215;
    HighJump& scene = openSelector(rig);
    const auto& selector = scene.selector();
    ASSERT_EQ(selector->parent(), scene.root().get());
    // As the last child of the root, the selector is drawn over the rest of the scene.
    EXPECT_EQ(selector, scene.root()->child(scene.root()->numChildren() - 1));
    // File, width, height, x and y of the selector's first four children, in child order.
    const std::vector<std::tuple<std::string, double, double, double, double>> pieces = {
        {"GUI - Button - High Jump - Info.png", 95, 40, 240, 160},
        {"GUI - Button - High Jump - Down (1).png", 95, 40, 240, 200},
        {"GUI - Button - High Jump - Up (1).png", 95, 40, 240, 120},
        {"GUI - Button - High Jump - OK (1).png", 55, 40, 320, 160},
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto image = std::dynamic_pointer_cast<pf::Image>(selector->child(static_cast<int>(i)));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(std::make_tuple(image->file(), image->width(), image->height(), image->x, image->y), pieces[i]);
    }
    using Digits = std::vector<std::pair<std::string, double>>;
    // 216 cm is shown in metres as 2.16. The point takes less room than a digit, so the gaps
    // between the pieces are uneven.
    EXPECT_EQ(digitsOf(lastGroup(selector)), (Digits{{"2", 211}, {".", 223}, {"1", 235}, {"6", 252}}));
    EXPECT_EQ(lastGroup(selector)->child(0)->y, 159);
    press(rig, kSelectorX, kMinusY);
    EXPECT_EQ(digitsOf(lastGroup(selector)), (Digits{{"2", 211}, {".", 223}, {"1", 235}, {"5", 252}}));

    // Sliding over a button acts once per move; a finger that slides onto OK confirms at its first move.
    rig.backend().touch(rig.now() + 10, pf::TouchPhase::Began, 100, 200, 5);
    // The finger came down at x 100, left of the buttons, and changes nothing there. The two moves
    // on minus then take 1 cm each: 215, 214, 213.
    rig.backend().touch(rig.now() + 20, pf::TouchPhase::Moved, kSelectorX, kMinusY, 5);
    rig.backend().touch(rig.now() + 30, pf::TouchPhase::Moved, kSelectorX + 5, kMinusY, 5);
    rig.backend().advance(40);
    EXPECT_EQ(scene.barHeight(), 213);
    // Taken before OK, since confirming the height is what lifts the bar and its support.
    const double barY = scene.bar()->y;
    const double supportY = scene.barSupport()->y;
    rig.backend().touch(rig.now() + 10, pf::TouchPhase::Moved, kOkX, kOkY, 5);
    rig.backend().advance(40);
    EXPECT_TRUE(selector->isRemoved());
    // The bar rises half a point per centimetre above 190: (213 - 190) / 2 = 11.5.
    EXPECT_EQ(scene.barLift(), 11.5);
    EXPECT_EQ(scene.bar()->y, barY - 11.5);
    EXPECT_EQ(scene.barSupport()->y, supportY - 11.5);
    // The height at the top: "02.13" without its zero; the crowd; a round mark 600 ms after OK.
    EXPECT_EQ(digitsOf(scene.score()), (Digits{{"2", 229}, {".", 240}, {"1", 251}, {"3", 268}}));
    EXPECT_EQ(scene.score()->child(0)->y, 26);
    EXPECT_EQ(rig.plays("crowd"), 1);
    EXPECT_EQ(rig.liveTimers("spawnTimer"), 1);
    // Only about 30 ms have passed since OK, so the timer is running but has not yet brought a
    // mark.
    EXPECT_TRUE(scene.rhythm().marks().empty());
    rig.backend().advance(600);
    EXPECT_EQ(scene.rhythm().marks().size(), 1u);
}

struct OkAfterLeaving {
    const char* what;
    double buttonX;
    double okLater;  // ms after the button's lift
};

class SelectorOkAfterLeaving : public ::testing::TestWithParam<OkAfterLeaving> {};

// A touch on Back or Retry has already decided that the scene ends, so an OK that arrives in the
// same or the next frame must not lift the bar, show a score, play the crowd or start the mark
// timer.
TEST_P(SelectorOkAfterLeaving, StartsNoRunUpInTheSceneBeingLeft) {
    const OkAfterLeaving& c = GetParam();
    RaceRig rig;
    openSelector(rig);
    // Both taps are queued before any frame runs, by different fingers, which fixes their order
    // and spacing.
    const double lift = rig.now() + 5;
    rig.backend().tap(lift, c.buttonX, race_rig::kButtonY, 1);
    rig.backend().tap(lift + c.okLater, kOkX, kOkY, 2);
    rig.backend().runUntil(lift + c.okLater + race_rig::kFrameMs);
    // Back leaves this game on the scene (it has no selection screen); Retry has reloaded it by now.
    EXPECT_EQ(jump(rig).barLift(), 0);
    EXPECT_EQ(jump(rig).score(), nullptr);
    EXPECT_EQ(rig.plays("crowd"), 0);
    EXPECT_EQ(rig.liveTimers("spawnTimer"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SelectorOkAfterLeaving,
    ::testing::Values(OkAfterLeaving{"OkInTheFrameOfBack", race_rig::kBackX, 1},
                      OkAfterLeaving{"OkInTheFrameAfterBack", race_rig::kBackX, race_rig::kFrameMs},
                      OkAfterLeaving{"OkInTheFrameOfRetry", race_rig::kRetryX, 1},
                      OkAfterLeaving{"OkInTheFrameAfterRetry", race_rig::kRetryX, race_rig::kFrameMs}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(HighJump, AHeightOf195ShowsAsOneNinetyFive) {
    RaceRig rig;
    // A failure at 195 leaves 195 as the only height on offer, so OK can be pressed without
    // setting it first.
    HighJump& scene = nextJump(rig, HighJumpRecord{0, 195, {{0, false}}});
    press(rig, kOkX, kOkY);
    using Digits = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(digitsOf(scene.score()), (Digits{{"1", 229}, {".", 240}, {"9", 251}, {"5", 268}}));
}

// The x of every child of a layer whose class is T and that stands at y, in order.
template <class T>
std::vector<double> xsAt(const pf::GroupPtr& layer, double y) {
    std::vector<double> xs;
    for (const auto& child : layer->children()) {
        // The exact comparison works because these layers place their pieces at fixed heights; y
        // is what tells one row from another.
        if (std::dynamic_pointer_cast<T>(child) && child->y == y) xs.push_back(child->x);
    }
    return xs;
}

// Checks the scene as built, before the overlay is dismissed. Children are often looked up by
// index, so adding a piece or changing the order of creation shifts the numbers used here.
TEST(HighJump, BuildsTheJumpingAreaWithTheRhythmBarAndTheAthleteAtTheRun) {
    RaceRig rig;
    rig.enter("highjump");
    HighJump& scene = jump(rig);
    const std::string& theme = scene.theme();
    EXPECT_EQ(rig.game().CURRENT_THEME, theme);
    EXPECT_EQ(xsAt<pf::Image>(scene.parallaxLayer(), 40), (std::vector<double>{240, 720, 1200}));
    EXPECT_EQ(xsAt<pf::Image>(scene.parallaxLayer(), 102.5).size(), 4u);
    const auto& track = scene.trackLayer();
    EXPECT_EQ(xsAt<pf::Image>(track, 130).size(), 6u);
    EXPECT_EQ(xsAt<pf::Image>(track, 290).size(), 6u);
    // Children 0 to 5 are the upper row of six images, with the jumping area last; child 6 begins
    // the next row.
    auto file = [&track](int i) { return std::dynamic_pointer_cast<pf::Image>(track->child(i))->file(); };
    EXPECT_EQ(file(0), "Game - Back02 " + theme + " - Lane01.png");
    EXPECT_EQ(file(5), "Game - Back02 " + theme + " - HighJump01.png");
    EXPECT_EQ(file(6), "Game - Back01 " + theme + ".png");
    EXPECT_EQ(xsAt<pf::Sprite>(track, 140), (std::vector<double>{680, 1160, 1640, 2120, 2310}));
    const auto banners = xsAt<pf::Sprite>(track, 254);
    ASSERT_EQ(banners.size(), 20u);
    // Twenty banners stand 120 apart from x 60, so the last is at 2340.
    EXPECT_EQ(banners.back(), 60 + 120 * 19);
    // The support and the bar are added last, so they are drawn over the track and its banners.
    EXPECT_EQ(track->child(track->numChildren() - 2), scene.barSupport());
    EXPECT_EQ(track->child(track->numChildren() - 1), scene.bar());
    EXPECT_EQ(std::make_tuple(scene.barSupport()->x, scene.barSupport()->y), std::make_tuple(2544., 80.));
    EXPECT_EQ(std::make_tuple(scene.bar()->x, scene.bar()->y), std::make_tuple(2548., 78.));
    EXPECT_EQ(scene.bar()->file(), "Game - Back02 " + theme + " - HighJump03 (Bar).png");

    // Root: sky, parallax, track, runner, speedometer (3), clock backdrop, rhythm bar (3), navigation,
    // how-to overlay: no clock and no start light.
    const auto& root = scene.root();
    // Counted from 0, the speedometer takes children 4 to 6, the clock backdrop 7 and the rhythm
    // bar 8 to 10. That is why the speed bar is looked up at 5 and the rhythm bar's back and front
    // at 8 and 10.
    ASSERT_EQ(root->numChildren(), 4 + 3 + 1 + 3 + 1 + 1);
    EXPECT_EQ(root->child(5), scene.speedBar());
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Image>(root->child(8))->file(), "GUI - Rythm - Back.png");
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Image>(root->child(10))->file(), "GUI - Rythm - Front.png");
    // At a standstill the mask is shifted left by 212 times its scale; at full speed it stands at
    // 0, as the perfect run-up checks.
    EXPECT_EQ(scene.speedBar()->mask->x, -212 * scene.speedBar()->mask->xScale);
    const auto text = frontend_test::findText(root, "tap the marks as exactly as possible. The more precise, the more "
                                                    "speed you get! Tap and release the long mark precisely to get "
                                                    "the full jump power!");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::make_tuple(text->size(), text->y), std::make_tuple(14., 90.));
    EXPECT_NE(frontend_test::findText(root, "High Jump"), nullptr);
    EXPECT_NE(frontend_test::findImage(root, "highjump_help.png"), nullptr);

    const auto& athlete = *scene.runner().sprite;
    EXPECT_EQ(scene.runner().getName(), "run_anim " + theme);
    EXPECT_EQ(std::make_tuple(athlete.x, athlete.y, athlete.frame(), athlete.isPlaying()),
              std::make_tuple(70., 130., 9, false));
    const auto& post = scene.frontPost();
    EXPECT_EQ(post->file(), "Game - Back02 " + theme + " - HighJump04 (Bar Support Depth).png");
    EXPECT_EQ(std::make_tuple(post->width(), post->height(), post->x, post->y),
              std::make_tuple(39., 260., 2496., 130.));
    const auto& runners = scene.runnerLayer();
    // The front post lies in the runner layer, after the athlete, so it is drawn over him. Outside
    // the track layer it has to be moved along with the track separately.
    EXPECT_EQ(runners->child(runners->numChildren() - 1), post);
}

TEST(HighJump, AFurtherJumpKeepsItsThemeAndOpensTheSelectorAtOnce) {
    RaceRig rig;
    const HighJumpRecord record{190, 190, {{190, false}}};
    HighJump& scene = nextJump(rig, record, "(03-Night)");
    EXPECT_EQ(scene.theme(), "(03-Night)");
    EXPECT_EQ(rig.game().CURRENT_THEME, "(03-Night)");
    EXPECT_EQ(scene.record().outcomes.size(), 1u);
    EXPECT_EQ(scene.root()->child(scene.root()->numChildren() - 1), scene.selector());
    EXPECT_EQ(frontend_test::findImage(scene.root(), "GUI - HowTo Screen.png"), nullptr);
    // The clearance at 190 in the record puts the proposal at 191.
    EXPECT_EQ(scene.barHeight(), 191);
}

TEST(HighJump, WithoutTapsTheAthleteStandsAndEveryMissedMarkCountsZero) {
    RaceRig rig;
    HighJump& scene = openSelector(rig);
    press(rig, kOkX, kOkY);
    rig.backend().advance(3100);
    // One mark every 600 ms gives five by 3000 ms: at 600, 1200, 1800, 2400 and 3000.
    EXPECT_EQ(scene.rhythm().spawned(), 5);
    // The first three marks have passed untapped and count 0 each; the last two are still on their
    // way and have no grade yet.
    EXPECT_EQ(scene.rhythm().grades(), std::vector<double>(3, 0.0));
    EXPECT_EQ(scene.runner().speed, 0);
    EXPECT_EQ(scene.runner().sprite->x, 70);
    EXPECT_EQ(scene.trackLayer()->x, 0);
    EXPECT_FALSE(scene.runner().sprite->isPlaying());
}

// Repeats the loop of runUp() with its own checks between the frames, which the helper has no room
// for.
TEST(HighJump, APerfectRunUpRunsAtFullSpeedUntilTheLockBringsTheTakeOffMark) {
    RaceRig rig;
    HighJump& scene = openSelector(rig);
    press(rig, kOkX, kOkY);
    double spawnedBeyondLimit = 0;
    int scheduled = 0;
    while (!scene.locked() && rig.now() < 40000) {
        // The track's position before the frame, to be compared with the marks that appear during
        // that frame.
        const double x = scene.trackLayer()->x;
        if (scene.rhythm().spawned() > scheduled) {
            scheduled = scene.rhythm().spawned();
            rig.backend().tap(scene.rhythm().marks().back()->travelStart + 640, kTouchX, kTouchY, scheduled);
        }
        rig.backend().frames(1);
        // Once the track has reached -1888 no further round mark may come. The long mark does not
        // raise spawned(), so the frame of the lock does not count here either.
        if (scene.rhythm().spawned() > scheduled && x <= -1888) ++spawnedBeyondLimit;
        // Speed comes from the grades, so there is nothing to check until the first tap has been
        // graded.
        if (!scene.locked() && !scene.rhythm().grades().empty()) {
            EXPECT_NEAR(scene.runner().speed, 8, 1e-9);
            EXPECT_TRUE(scene.runner().sprite->isPlaying());
        }
    }
    ASSERT_TRUE(scene.locked());
    EXPECT_EQ(spawnedBeyondLimit, 0);
    EXPECT_NEAR(scene.lockGrade(), 1, 1e-9);
    EXPECT_LT(scene.trackLayer()->x, -2148);
    // The post starts at 2496 and must keep its place beside the bar as the track moves left.
    EXPECT_NEAR(scene.frontPost()->x, 2496 + scene.trackLayer()->x, 1e-9);
    EXPECT_NEAR(scene.speedBar()->mask->x, 0, 1e-9);
    // The lock: round marks and the spawn timer gone, the locked bar and the clock backdrop on top, then
    // the one long mark, under the spawn count so far.
    EXPECT_EQ(rig.liveTimers("spawnTimer"), 0);
    ASSERT_EQ(scene.rhythm().marks().size(), 1u);
    const auto& mark = *scene.rhythm().marks().front();
    EXPECT_EQ(mark.kind, disciplines::MarkKind::Long);
    EXPECT_EQ(mark.barEnd->x, 56);
    EXPECT_EQ(mark.bar->x, 26);
    const auto& root = scene.root();
    const int n = root->numChildren();
    EXPECT_EQ(root->child(n - 1), mark.view);
    EXPECT_EQ(root->child(n - 2), scene.clockBackdrop());
    EXPECT_EQ(std::make_pair(root->child(n - 3)->x, root->child(n - 3)->y), std::make_pair(240., 46.));
    const auto& transitions = rig.game().transitionManager.transitions();
    // A single transition shows that those of the round marks are gone along with the marks.
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0]->name, "barTransition" + std::to_string(scene.rhythm().spawned()));
    EXPECT_EQ(transitions[0]->params.time, 1000);
    // From x 360 to 30 in 1000 ms is 330 points a second, the speed that takeOffTime() reckons
    // with. Changing one without the other would make the take-off touches miss their bands.
    EXPECT_EQ(transitions[0]->params.x, 30);
}

struct TakeOff {
    const char* what;
    double best;
    std::vector<double> presses;
    double release;
    // The expected jump power: the sum of what the touches earned, or 0 when the mark got no
    // release.
    double power;
    bool cleared;
};

class TakeOffTouches : public ::testing::TestWithParam<TakeOff> {};

TEST_P(TakeOffTouches, MakeTheJumpPowerThatDecidesTheJump) {
    const TakeOff& c = GetParam();
    RaceRig rig;
    rig.game().HIGHSCORE[7] = c.best;
    HighJump& scene = openSelector(rig);
    // Read while the selector is still open; it is the height that OK confirms and the one the
    // record must carry.
    const double bar = scene.barHeight();
    playJump(rig, c.presses, c.release);
    ASSERT_TRUE(waitForResults(rig));
    EXPECT_NEAR(scene.jumpPower(), c.power, 1e-9);
    const auto& laid = rig.laid->front().request;
    EXPECT_EQ(laid.discipline, 7);
    EXPECT_EQ(laid.theme, scene.theme());
    EXPECT_EQ(laid.theme, rig.game().CURRENT_THEME);
    ASSERT_TRUE(std::holds_alternative<HighJumpRecord>(laid.results));
    const auto& record = std::get<HighJumpRecord>(laid.results);
    EXPECT_EQ(record.bar, bar);
    // This is the first jump of the competition, so a failure leaves the best at 0 whatever the
    // personal best was.
    EXPECT_EQ(record.best, c.cleared ? bar : 0);
    EXPECT_EQ(outcomesOf(record), std::vector<std::string>{c.cleared ? std::to_string(int(bar)) : "0"});
    // A failed jump takes the front post away and a clearance leaves it standing.
    EXPECT_EQ(scene.frontPost()->isRemoved(), !c.cleared);
    EXPECT_EQ(rig.plays("jump"), 1);
    EXPECT_EQ(rig.plays("land"), 1);
}

// The bar is one above the best. A green press and an orange release make 0.5 + 0.475 = 0.975,
// enough for 261 but not for 262. A second finger 15 points early adds 0.475, giving 1.475. The
// press 60 ms after the release adds nothing, so the power stays 1.0 and 269 is out of reach.
INSTANTIATE_TEST_SUITE_P(
    Jumps, TakeOffTouches,
    ::testing::Values(TakeOff{"GreenPressOrangeReleaseClears261", 260, {kPerfectPress}, kOrangeRelease, 0.975, true},
                      TakeOff{"GreenPressOrangeReleaseFails262", 261, {kPerfectPress}, kOrangeRelease, 0.975, false},
                      TakeOff{"TwoFingersPushThePowerAboveOne", 0, {kPerfectPress, takeOffTime(160, 15)},
                              kPerfectRelease, 1.475, true},
                      TakeOff{"APressAfterTheReleaseAddsNothing", 268, {kPerfectPress, kPerfectRelease + 60},
                              kPerfectRelease, 1.0, false},
                      TakeOff{"AMissedMarkFails", 0, {}, -1, 0, false},
                      TakeOff{"APressWithoutReleaseFails", 0, {kPerfectPress}, -1, 0, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The jump's animations as the athlete shows them: each new sprite with the time it came and where.
struct Shown {
    // Identifies the sprite by its address; a new address means that the athlete has changed to
    // another animation.
    pf::Sprite* sprite;
    // Number of frames in the sprite's animation, which tells the clearance (4) from the landing
    // (6).
    int count;
    double time, x, y;
};

// The jump as it played: the athlete's y just before the take-off, the take-off's time, and every new
// sprite of the athlete after it.
struct Watched {
    double runUpY = 0;
    double takeOffTime = 0;
    std::vector<Shown> shown;
};

// Runs frames until the results are laid, watching the jump from its take-off.
Watched watchTheJump(RaceRig& rig) {
    HighJump& scene = jump(rig);
    Watched watched;
    const double until = rig.now() + 60000;
    // The height is noted before each frame, so when the loop ends it still holds the value from
    // before the frame in which the jump sound played.
    while (rig.plays("jump") == 0 && rig.now() < until) {
        watched.runUpY = scene.runner().sprite->y;
        rig.backend().frames(1);
    }
    watched.takeOffTime = rig.now();
    pf::Sprite* last = scene.runner().sprite.get();
    while (rig.laid->empty() && rig.now() < until) {
        rig.backend().frames(1);
        const auto& sprite = scene.runner().sprite;
        // Each animation has a sprite of its own, so a changed pointer marks the moment one ends
        // and the next begins.
        if (sprite.get() != last) {
            last = sprite.get();
            watched.shown.push_back({last, sprite->sequence().count, rig.now(), sprite->x, sprite->y});
        }
    }
    return watched;
}

// The newest listed transition of a name, or nullptr.
shell::TransitionPtr transitionNamed(RaceRig& rig, const std::string& name) {
    for (const auto& t : rig.game().transitionManager.transitions()) {
        if (t->name == name) return t;
    }
    return nullptr;
}

TEST(HighJump, AClearanceAt250RisesAHundredPointsOverTheBarAndLandsSixtyLower) {
    RaceRig rig;
    rig.game().HIGHSCORE[7] = 249;
    HighJump& scene = openSelector(rig);
    // The perfect run-up and a power of 0.975 clear up to 261, so 250 is cleared with room to
    // spare.
    playJump(rig, {kPerfectPress}, kOrangeRelease);
    const Watched watched = watchTheJump(rig);
    const std::vector<Shown>& shown = watched.shown;
    ASSERT_EQ(shown.size(), 2u);  // over the bar, then the landing
    // Half a point for each of the 60 cm above 190, which brings the bar from y 78 to 48.
    EXPECT_EQ(scene.barLift(), 30);
    EXPECT_EQ(scene.bar()->y, 48);

    const auto rise = transitionNamed(rig, "jumpTran");
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->params.time, 264);
    // y grows downward, so rising means a smaller y.
    EXPECT_EQ(rise->params.y, watched.runUpY - 100);
    const auto on = transitionNamed(rig, "jumpContinue");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->params.time, 132);
    EXPECT_EQ(on->params.x, shown[0].x + 80);
    // The bar's fall belongs to a failed jump and must not have been started.
    EXPECT_EQ(transitionNamed(rig, "barFallDown"), nullptr);
    EXPECT_EQ(shown[0].count, 4);
    // The sprite over the bar may not appear before the rise of 264 ms has run its course.
    EXPECT_GE(shown[0].time - watched.takeOffTime, 264);
    EXPECT_EQ(shown[1].count, 6);
    EXPECT_EQ(shown[1].y, shown[0].y + 60);
    // The landing sound when the landing has played; the results 1.5 s after it.
    ASSERT_EQ(rig.laid->size(), 1u);
    EXPECT_EQ(rig.liveTimers("lesTimer"), 0);
    double land = -1;
    for (const auto& call : rig.backend().audio().calls()) {
        if (call.what == "play" && call.file == rig.game().AUDIO->fileOf("land")) land = call.time;
    }
    // The landing takes 396 ms; the thirtieth of a second allows for events being seen only at
    // frame steps.
    EXPECT_GE(land - shown[1].time, 396 - 1000.0 / 30);
    EXPECT_NEAR(rig.now() - land, 1500, 1000.0 / 30);
}

TEST(HighJump, AFailedJumpDropsTheBarAndTakesTheFrontPostAway) {
    RaceRig rig;
    HighJump& scene = openSelector(rig);
    const double barX = scene.bar()->x;
    // No touch at all gives a jump power of 0, which fails even the lowest bar of 190.
    playJump(rig, {}, -1);
    const std::vector<Shown> shown = watchTheJump(rig).shown;
    ASSERT_EQ(shown.size(), 2u);
    const auto fall = transitionNamed(rig, "barFallDown");
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->params.time, 200);
    EXPECT_EQ(fall->params.x, barX - 10);
    // The bar was not lifted at 190, so it falls from its built height of 78 by 80 points.
    EXPECT_EQ(fall->params.y, 78 + 80);
    EXPECT_EQ(scene.bar()->y, 158);
    EXPECT_TRUE(scene.frontPost()->isRemoved());
    // The landing lies 30 points below the last sprite, half the drop after a clearance.
    EXPECT_EQ(shown[1].y, shown[0].y + 30);
}

TEST(HighJump, NextAttemptReloadsTheSceneWithTheRecordAndTheTheme) {
    RaceRig rig;
    HighJump& first = openSelector(rig);
    playJump(rig, {kPerfectPress}, kPerfectRelease);
    ASSERT_TRUE(waitForResults(rig));
    // Results and theme are copied out, because the reload replaces the scene that the theme is
    // read from.
    const auto results = rig.laid->front().request.results;
    const std::string theme = first.theme();
    first.nextAttempt(results, theme);
    rig.backend().frames(2);
    HighJump& next = jump(rig);
    ASSERT_FALSE(next.locked());  // a fresh scene for the next jump
    EXPECT_EQ(next.theme(), theme);
    EXPECT_EQ(next.record().best, 190);
    EXPECT_EQ(outcomesOf(next.record()), std::vector<std::string>{"190"});
    // Clearing 190 opens the next five heights, 191 to 195.
    EXPECT_EQ(next.choice().minimum, 191);
    EXPECT_EQ(next.choice().maximum, 195);
    EXPECT_EQ(frontend_test::findImage(next.root(), "GUI - HowTo Screen.png"), nullptr);
}

struct Leaving {
    const char* what;
    double buttonX;
    int animation;  // the one that ends in the frame of the touch: 0 take-off, 1 over the bar, 2 landing
};

class LeavingTheJump : public ::testing::TestWithParam<Leaving> {};

// Plays the same jump twice. The first game gives the times at which the animations end; in the
// second the button is touched just before the chosen one. This works only while both games run
// alike, with the same options and the same touches.
TEST_P(LeavingTheJump, InTheFrameAnAnimationEndsStartsNothingMore) {
    const Leaving& c = GetParam();
    // A first game finds the frames in which the three animations end.
    RaceRig probe;
    openSelector(probe);
    playJump(probe, {kPerfectPress}, kPerfectRelease);
    const Watched watched = watchTheJump(probe);
    ASSERT_EQ(watched.shown.size(), 2u);
    double land = -1;
    for (const auto& call : probe.backend().audio().calls()) {
        if (call.what == "play" && call.file == probe.game().AUDIO->fileOf("land")) land = call.time;
    }
    // An animation's end is seen by what follows it: the sprite over the bar ends the take-off,
    // the landing sprite ends the clearance, and the landing sound ends the landing.
    const double ends[3] = {watched.shown[0].time, watched.shown[1].time, land};
    const double end = ends[c.animation];

    // The same game with the button lifted in that frame, before the animation reports its end.
    RaceRig rig;
    HighJump& scene = openSelector(rig);
    playJump(rig, {kPerfectPress}, kPerfectRelease);
    // Stops 20 ms short so that the tap, 5 ms before the end, can still be queued and the
    // athlete's present sprite be noted.
    rig.backend().runUntil(end - 20);
    const pf::Sprite* shownBefore = scene.runner().sprite.get();
    rig.backend().tap(end - 5, c.buttonX, race_rig::kButtonY);
    // Longer than the landing and the 1.5 s before the results together, so a step that was
    // wrongly started would show up in the checks below.
    rig.backend().advance(3000);

    EXPECT_EQ(rig.plays("land"), 0);
    EXPECT_EQ(rig.liveTimers("lesTimer"), 0);
    EXPECT_TRUE(rig.laid->empty());
    for (const char* name : {"jumpContinue", "barFallDown"}) EXPECT_EQ(transitionNamed(rig, name), nullptr) << name;
    if (c.buttonX == race_rig::kBackX) {
        ASSERT_EQ(&jump(rig), &scene);  // this game has no selection screen to go to
        // The animation that was about to end must not have passed on to the next sprite.
        EXPECT_EQ(scene.runner().sprite.get(), shownBefore);
    } else {
        EXPECT_FALSE(jump(rig).locked());  // reloaded for a new competition
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LeavingTheJump,
    ::testing::Values(Leaving{"BackAsTheTakeOffEnds", race_rig::kBackX, 0},
                      Leaving{"BackAsTheClearanceEnds", race_rig::kBackX, 1},
                      Leaving{"BackAsTheLandingEnds", race_rig::kBackX, 2},
                      Leaving{"RetryAsTheTakeOffEnds", race_rig::kRetryX, 0},
                      Leaving{"RetryAsTheLandingEnds", race_rig::kRetryX, 2}),
    [](const auto& info) { return std::string(info.param.what); });

// The results screen over the scene shown now, if it is there.
pf::DisplayPtr resultsScreen(RaceRig& rig) {
    // There may be no view, in which case the screen counts as not shown.
    const auto& view = rig.game().sceneManager.view();
    return view ? frontend_test::findImage(view, "GUI - Result Screen.png") : nullptr;
}

// Runs frames until the real results screen shows; whether it did within the limit.
bool waitForResultsScreen(RaceRig& rig, double limitMs = 60000) {
    const double until = rig.now() + limitMs;
    while (!resultsScreen(rig) && rig.now() < until) rig.backend().frames(1);
    return resultsScreen(rig) != nullptr;
}

// Lifts a finger on the results screen's second button (Next Attempt or Retry).
void touchSecondButton(RaceRig& rig) {
    rig.backend().advance(600);  // the fade-in
    rig.backend().tap(rig.now() + 10, 237, 275);
    rig.backend().advance(100);
}

// Plays with the real results screen, so button touches, saving and scene changes run together:
// one clearance, then three failures up to the finish.
TEST(HighJump, AWholeCompetitionRunsToItsFinishAndKeepsTheClearedHeightAsPersonalBest) {
    RaceRig rig(race_rig::optionsWithSeed(3), race_rig::ResultsScreen::Real);
    openSelector(rig);
    playJump(rig, {kPerfectPress}, kPerfectRelease);
    ASSERT_TRUE(waitForResultsScreen(rig));
    const auto& view = rig.game().sceneManager.view();
    EXPECT_NE(frontend_test::findImage(view, "GUI - Button - Next Attempt.png"), nullptr);
    EXPECT_NE(frontend_test::findText(view, "PB: 1.90"), nullptr);
    EXPECT_EQ(rig.game().highscore(7), 190);
    const pf::Storage::ReadResult saved = rig.game().platform.storage().read("savegame.dat");
    ASSERT_EQ(saved.status, pf::Storage::Status::Ok);
    const auto table = pf::decodeJson(saved.content);
    ASSERT_TRUE(table && table->is_array() && table->size() == 31);
    // The saved table counts from 0, so discipline 7 stands at position 6. Heights are stored in
    // centimetres, while the screen shows 1.90.
    EXPECT_EQ((*table)[6].get<double>(), 190);

    // Three failures in a row at 191 cm end the competition.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        touchSecondButton(rig);
        rig.backend().frames(2);
        HighJump& scene = jump(rig);
        ASSERT_FALSE(scene.locked()) << attempt;  // a fresh scene for the next jump
        // After a clearance at 190 the proposal is 191, and each failure there keeps it at 191.
        EXPECT_EQ(scene.barHeight(), 191) << attempt;
        playJump(rig, {}, -1);
        ASSERT_TRUE(waitForResultsScreen(rig)) << attempt;
    }
    const HighJump& last = jump(rig);
    // The scene's own record includes the jump just made, so the finish can be read without
    // loading another scene.
    EXPECT_EQ(outcomesOf(last.record()), (std::vector<std::string>{"190", "0", "0", "finish"}));
    EXPECT_NE(frontend_test::findImage(rig.game().sceneManager.view(), "GUI - Button - Retry.png"), nullptr);
    // The failures at 191 must leave the personal best at the cleared height.
    EXPECT_EQ(rig.game().highscore(7), 190);
    EXPECT_LT(rig.game().medal(7), 8 + 1);
    const pf::Storage::ReadResult medals = rig.game().platform.storage().read("medals.dat");
    EXPECT_EQ(medals.status, pf::Storage::Status::Ok);
}

}  // namespace
