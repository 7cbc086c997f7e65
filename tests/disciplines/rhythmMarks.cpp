#include "disciplines/rhythmMarks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "raceRig.h"

namespace {

using disciplines::Grade;
using disciplines::gradeOf;
using disciplines::Mark;
using disciplines::MarkKind;
using disciplines::MarkValues;
using disciplines::RhythmBar;
using race_rig::RaceRig;

// Values that tell the band (0 green, 100 orange, 200 red) and the distance a touch was graded at.
const disciplines::GradeValues kBandAndDistance = {
    .green = 10, .greenSlope = -1, .orange = 120, .orangeSlope = -1, .red = 200};

const MarkValues kRound = {.kind = MarkKind::Round, .spawnPeriod = 600, .travelTime = 800, .startX = 390,
                           .endX = 90, .tapTarget = 150, .worth = kBandAndDistance};
const MarkValues kLong = {.kind = MarkKind::Long, .spawnPeriod = 1000, .travelTime = 1000, .startX = 360,
                          .endX = 30, .barOffset = 26, .endOffset = 56, .worth = kBandAndDistance};

// A rhythm bar on its own over the real sheets: its images and marks in one group on the stage.
struct BarRig {
    explicit BarRig(const MarkValues& values) : root(rig.game().platform.newGroup()), bar(rig.game(), lifetime) {
        rig.game().platform.stage().insert(root);
        bar.addBar(root, root);
        bar.use(values);
    }
    // The time now on the game's clock.
    double now() { return rig.now(); }
    // The n-th mark on the bar (0 the oldest).
    const Mark& mark(std::size_t n) { return *bar.marks().at(n); }
    // The frame name a sprite on top of a group shows, or "".
    static std::string topFrame(const pf::GroupPtr& group) {
        auto sprite = std::dynamic_pointer_cast<pf::Sprite>(group->child(group->numChildren() - 1));
        return sprite && sprite->currentFrame() ? sprite->currentFrame()->name : "";
    }

    RaceRig rig;
    pf::Lifetime lifetime;
    pf::GroupPtr root;
    RhythmBar bar;
};

TEST(RhythmGrade, BandsMeetNowhere) {
    struct Case {
        double distance;
        Grade grade;
    };
    for (const Case& c : {Case{0, Grade::Green}, Case{9.9, Grade::Green}, Case{10, Grade::Red},
                          Case{10.1, Grade::Orange}, Case{19.9, Grade::Orange}, Case{20, Grade::Red},
                          Case{250, Grade::Red}}) {
        EXPECT_EQ(gradeOf(c.distance), c.grade) << c.distance;
    }
}

TEST(RhythmBar, TheBarIsThreeImagesAtTheBottomAndMarksGoOnTop) {
    BarRig r(kRound);
    ASSERT_EQ(r.root->numChildren(), 3);
    const char* files[] = {"GUI - Rythm - Back.png", "GUI - Rythm - Bar.png", "GUI - Rythm - Front.png"};
    for (int i = 0; i < 3; ++i) {
        auto image = std::dynamic_pointer_cast<pf::Image>(r.root->child(i));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->file(), files[i]);
        EXPECT_EQ(std::make_tuple(image->width(), image->height(), image->x, image->y),
                  std::make_tuple(310., 50., 240., 280.));
    }
    r.bar.setBar();
    EXPECT_EQ(r.root->child(3), r.mark(0).view);
    EXPECT_EQ(BarRig::topFrame(r.root), "GUI - Rythm - Button Grey.png");
    EXPECT_EQ(r.mark(0).view->y, 292);
}

struct Travel {
    const char* what;
    MarkValues values;
    std::vector<std::pair<double, double>> positions;  // ms after the spawn, x
};

class MarkTravel : public ::testing::TestWithParam<Travel> {};

TEST_P(MarkTravel, IsLinearAndNamedByTheSpawnCount) {
    const Travel& c = GetParam();
    BarRig r(c.values);
    r.bar.setBar();
    r.bar.setBar();
    ASSERT_EQ(r.bar.marks().size(), 2u);
    const auto& transitions = r.rig.game().transitionManager.transitions();
    ASSERT_EQ(transitions.size(), 2u);
    EXPECT_EQ(transitions[0]->name, "barTransition1");
    EXPECT_EQ(transitions[1]->name, "barTransition2");
    EXPECT_EQ(transitions[0]->params.time, c.values.travelTime);
    EXPECT_EQ(transitions[0]->params.x, c.values.endX);
    // A mark spawned under the count so far carries the count's number.
    r.bar.addMark();
    EXPECT_EQ(transitions.back()->name, "barTransition2");
    EXPECT_EQ(r.bar.spawned(), 2);

    const Mark& mark = r.mark(0);
    EXPECT_EQ(mark.view->x, c.values.startX);
    for (const auto& [ms, x] : c.positions) {
        EXPECT_NEAR(RhythmBar::positionAt(mark, mark.travelStart + ms), x, 1e-9) << ms << " ms";
    }
    // On the screen the mark stands where its travel says at each frame.
    r.rig.backend().frames(12);
    EXPECT_NEAR(mark.view->x, RhythmBar::positionAt(mark, r.now()), 1e-9);
    EXPECT_NEAR(mark.view->x, c.values.startX + (c.values.endX - c.values.startX) * 400 / c.values.travelTime, 1e-9);
}

// The same marks with another travel time.
MarkValues withTravel(MarkValues values, double ms) {
    values.travelTime = ms;
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkTravel,
    ::testing::Values(Travel{"HighJumpRound", kRound, {{0, 390}, {640, 150}, {800, 90}, {900, 90}}},
                      Travel{"HighJumpLong", kLong, {{606.0606060606, 160}, {800, 96}, {1000, 30}}},
                      Travel{"CrawlLong", withTravel(kLong, 1800), {{1090.9090909091, 160}, {1440, 96}, {1800, 30}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RhythmBar, ATapGradesTheOldestMarkEvenWhenANewerOneIsOnTarget) {
    BarRig r(kRound);
    r.bar.setBar();
    r.rig.backend().advance(100);
    r.bar.setBar();
    const Mark& newer = r.mark(1);
    const double onTarget = newer.travelStart + 640;
    const double older = RhythmBar::positionAt(r.mark(0), onTarget);
    ASSERT_NEAR(RhythmBar::positionAt(newer, onTarget), 150, 1e-9);
    ASSERT_NEAR(older, 112.5, 1e-9);
    const pf::DisplayPtr olderView = r.mark(0).view;

    r.bar.tap(onTarget);
    ASSERT_EQ(r.bar.grades().size(), 1u);
    EXPECT_EQ(r.bar.grades()[0], 200);  // red: the older mark stands 37.5 points past the target
    EXPECT_TRUE(olderView->isRemoved());
    ASSERT_EQ(r.bar.marks().size(), 1u);
    EXPECT_EQ(r.mark(0).view, newer.view);
    // The flash stands where the tapped mark was, on top, and goes when it has played.
    const auto flash = r.root->child(r.root->numChildren() - 1);
    EXPECT_EQ(BarRig::topFrame(r.root), "GUI - Rythm - Button Red - Anim01.png");
    EXPECT_NEAR(flash->x, older, 1e-9);
    EXPECT_EQ(flash->y, 292);
    r.rig.backend().advance(400);
    EXPECT_TRUE(flash->isRemoved());
}

TEST(RhythmBar, AMissCountsAtOnceAndALateTapStillGradesTheFadingMarkAtItsEnd) {
    BarRig r(kRound);
    r.bar.setBar();
    const pf::DisplayPtr view = r.mark(0).view;
    r.rig.backend().advance(800);
    // The travel has ended in this frame: the miss is in, the mark fades and is still the first.
    ASSERT_EQ(r.bar.grades(), std::vector<double>{0});
    ASSERT_EQ(r.bar.marks().size(), 1u);
    EXPECT_EQ(view->x, 90);
    EXPECT_EQ(r.rig.game().transitionManager.transitions().back()->name, "barClosure");
    EXPECT_EQ(r.rig.game().transitionManager.transitions().back()->params.time, 200);
    r.rig.backend().frames(2);
    EXPECT_LT(view->alpha, 1);
    EXPECT_GT(view->alpha, 0);

    r.bar.tap(r.now());
    ASSERT_EQ(r.bar.grades().size(), 2u);
    EXPECT_EQ(r.bar.grades()[1], 200);  // red: at its end, 60 points from the target
    EXPECT_TRUE(r.bar.marks().empty());
    EXPECT_TRUE(view->isRemoved());
    r.rig.backend().advance(300);
    EXPECT_EQ(r.bar.grades().size(), 2u);
}

TEST(RhythmBar, AnUntouchedMarkFadesOutAndGoes) {
    for (const MarkValues& values : {kRound, kLong}) {
        BarRig r(values);
        r.bar.setBar();
        const Mark mark = r.mark(0);
        r.rig.backend().advance(values.travelTime + 250);
        EXPECT_TRUE(r.bar.marks().empty());
        EXPECT_TRUE(mark.view->isRemoved());
        for (const auto& piece : {mark.barStart, mark.barEnd}) {
            if (piece) {
                EXPECT_TRUE(piece->isRemoved());
            }
        }
        EXPECT_EQ(r.bar.grades(), std::vector<double>{0});
    }
}

TEST(RhythmBar, ALongMarkIsABarWithItsElementsOverIt) {
    BarRig r(kLong);
    r.bar.setBar();
    const Mark& mark = r.mark(0);
    auto group = std::dynamic_pointer_cast<pf::Group>(mark.view);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(std::make_pair(group->x, group->y), std::make_pair(360., 294.));
    ASSERT_EQ(group->numChildren(), 3);
    EXPECT_EQ(group->child(0), mark.bar);
    EXPECT_EQ(group->child(1), mark.barStart);
    EXPECT_EQ(group->child(2), mark.barEnd);
    EXPECT_EQ(mark.bar->x, 26);
    EXPECT_EQ(mark.barStart->x, 0);
    EXPECT_EQ(mark.barEnd->x, 56);
    EXPECT_EQ(mark.bar->currentFrame()->name, "GUI - Rythm - Button Grey (Bar).png");
}

TEST(RhythmBar, PressesGradeTheStartReleasesTheEndOnceAndTheMarkGoesWithItsFlash) {
    BarRig r(kLong);
    r.bar.setBar();
    const Mark& mark = r.mark(0);
    auto group = std::static_pointer_cast<pf::Group>(mark.view);
    const double t0 = mark.travelStart;

    // Two fingers down while the mark is first: each press grades its start and it travels on.
    r.bar.checkHit(true, t0 + 606.0606060606);
    r.bar.checkHit(true, t0 + 606.0606060606 + 15 * 1000.0 / 330);
    ASSERT_EQ(r.bar.grades().size(), 2u);
    EXPECT_NEAR(r.bar.grades()[0], 0, 1e-6);
    EXPECT_NEAR(r.bar.grades()[1], 115, 1e-6);
    EXPECT_EQ(BarRig::topFrame(group), "GUI - Rythm - Button Orange (Start) - Anim01.png");
    EXPECT_EQ(group->child(group->numChildren() - 1)->x, 0);
    EXPECT_TRUE(mark.travelling);

    // The release stops it where it is graded; a second release grades nothing.
    r.rig.backend().runUntil(t0 + 700);
    r.bar.checkHit(false, t0 + 800);
    ASSERT_EQ(r.bar.grades().size(), 3u);
    EXPECT_NEAR(r.bar.grades()[2], 0, 1e-6);
    EXPECT_NEAR(group->x, 96, 1e-9);
    EXPECT_EQ(BarRig::topFrame(group), "GUI - Rythm - Button Green (End) - Anim01.png");
    EXPECT_EQ(group->child(group->numChildren() - 1)->x, 56);
    r.bar.checkHit(false, t0 + 820);
    EXPECT_EQ(r.bar.grades().size(), 3u);
    // A press right after grades the start where the release stopped the mark.
    r.bar.checkHit(true, t0 + 900);
    ASSERT_EQ(r.bar.grades().size(), 4u);
    EXPECT_EQ(r.bar.grades()[3], 200);  // red: 64 points from the press target
    r.rig.backend().advance(200);
    EXPECT_NEAR(group->x, 96, 1e-9);
    ASSERT_EQ(r.bar.marks().size(), 1u);

    // When the release's flash has played, the mark goes, press flashes and all; it was never missed.
    r.rig.backend().advance(300);
    EXPECT_TRUE(r.bar.marks().empty());
    EXPECT_TRUE(group->isRemoved());
    r.rig.backend().advance(1000);
    EXPECT_EQ(r.bar.grades().size(), 4u);
}

TEST(RhythmBar, TouchesWithNoMarkChangeNothing) {
    for (const MarkValues& values : {kRound, kLong}) {
        BarRig r(values);
        const int children = r.root->numChildren();
        r.bar.tap(r.now());
        r.bar.checkHit(true, r.now());
        r.bar.checkHit(false, r.now());
        EXPECT_TRUE(r.bar.grades().empty());
        EXPECT_EQ(r.bar.meanGrade(), 0);
        EXPECT_EQ(r.root->numChildren(), children);
    }
}

TEST(RhythmBar, AFadedMarkLeavesTheListByItselfWhileAnOlderOneWaitsForItsFlash) {
    MarkValues quick = kLong;
    quick.travelTime = 100;
    BarRig r(quick);
    r.bar.setBar();
    r.bar.setBar();
    const pf::DisplayPtr older = r.mark(0).view;
    const pf::DisplayPtr newer = r.mark(1).view;
    r.rig.backend().frames(1);
    r.bar.checkHit(false, r.now());  // the older mark stops; its flash plays for 330 ms
    // The newer mark is missed behind it and has faded before the older one's flash ends.
    r.rig.backend().advance(300);
    EXPECT_TRUE(newer->isRemoved());
    ASSERT_EQ(r.bar.marks().size(), 1u);
    EXPECT_EQ(r.mark(0).view, older);
    EXPECT_FALSE(older->isRemoved());
    r.rig.backend().advance(200);
    EXPECT_TRUE(r.bar.marks().empty());
    EXPECT_TRUE(older->isRemoved());
}

TEST(RhythmBar, ClearingTheBarWithAReleasePendingLeavesLaterMarksAlone) {
    BarRig r(kLong);
    r.bar.setBar();
    r.rig.backend().advance(500);
    r.bar.checkHit(false, r.now());
    const pf::DisplayPtr released = r.mark(0).view;
    r.rig.game().transitionManager.cancelAllTransitions();
    r.bar.clear();
    EXPECT_TRUE(r.bar.marks().empty());
    EXPECT_TRUE(released->isRemoved());
    r.bar.setBar();
    const pf::DisplayPtr later = r.mark(0).view;
    r.rig.backend().advance(500);
    ASSERT_EQ(r.bar.marks().size(), 1u);
    EXPECT_EQ(r.mark(0).view, later);
    r.bar.clear();
    r.bar.clear();
    EXPECT_TRUE(r.bar.marks().empty());
}

TEST(RhythmBar, TheSpawnTimerSpawnsWhileAllowedAndDiesWithTheBar) {
    RaceRig rig;
    pf::Lifetime lifetime;
    auto root = rig.game().platform.newGroup();
    rig.game().platform.stage().insert(root);
    bool allowed = true;
    {
        RhythmBar bar(rig.game(), lifetime);
        bar.addBar(root, root);
        bar.use(kRound);
        bar.startSpawning([&allowed] { return allowed; });
        ASSERT_EQ(rig.liveTimers("spawnTimer"), 1);
        EXPECT_EQ(rig.game().transitionManager.timers().back()->duration, 600);
        rig.backend().advance(1210);
        EXPECT_EQ(bar.spawned(), 2);
        allowed = false;
        rig.backend().advance(1200);
        EXPECT_EQ(bar.spawned(), 2);
    }
    EXPECT_EQ(rig.liveTimers("spawnTimer"), 0);
}

}  // namespace
