// The athlete's animations as poses: a running stride worked out from its phase, and for every other
// animation a few key poses by frame number, the frames between them turned from one to the next.

#include <cmath>

#include "catalogue.h"
#include "figure.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One stride of the running cycle at a phase from 0 to 1: at 0 the near leg swings through folded while
// the far leg carries the body; the arms swing against the legs.
Pose runPose(double phase) {
    double a = 2 * kPi * phase;
    auto fold = [](double c) { return 12 + 95 * std::pow(std::max(0.0, c), 2); };
    Pose p;
    p.torso = 14;
    p.hipNear = 38 * std::sin(a);
    p.kneeNear = fold(std::cos(a));
    p.hipFar = 38 * std::sin(a + kPi);
    p.kneeFar = fold(std::cos(a + kPi));
    p.shoulderNear = -42 * std::sin(a);
    p.elbowNear = 88;
    p.shoulderFar = 42 * std::sin(a);
    p.elbowFar = 88;
    return p;
}

// The running stride of frame n of 12.
Pose runFrame(int n) { return runPose((n - 1) / 12.0); }

// A pose from its angles: trunk, near and far leg (hip, knee), near and far arm (shoulder, elbow), turn.
Pose pose(double torso, double hipN, double kneeN, double hipF, double kneeF, double shN, double elN, double shF,
          double elF, double turn = 0) {
    Pose p;
    p.torso = torso;
    p.hipNear = hipN;
    p.kneeNear = kneeN;
    p.hipFar = hipF;
    p.kneeFar = kneeF;
    p.shoulderNear = shN;
    p.elbowNear = elN;
    p.shoulderFar = shF;
    p.elbowFar = elF;
    p.turn = turn;
    return p;
}

// The pose facing left (the flop: lying face up, head first).
Pose mirrored(Pose p) {
    p.mirror = true;
    return p;
}

// The pose with the javelin in the near hand at an angle.
Pose holding(Pose p, double angle) {
    p.javelin = true;
    p.javelinAngle = angle;
    return p;
}

// The near arm raised over the shoulder, carrying the javelin; the legs and the far arm as given.
Pose carrying(Pose p, double angle) {
    p.shoulderNear = 160;
    p.elbowNear = -75;
    return holding(p, angle);
}

// The swimmer lying face down, head first, arms turned by the stroke's phase and the legs kicking.
Pose crawl(double phase) {
    double a = 180 - 360 * phase;
    auto elbow = [](double angle) {
        double w = std::fmod(angle + 720, 360);
        return w > 180 && w < 330 ? 50.0 : 8.0;  // bent over the water, long under it
    };
    double kick = 10 * std::sin(4 * kPi * phase);
    return pose(0, kick, 18, -kick, 18, a, elbow(a), a - 180, elbow(a - 180), 90);
}

const std::vector<Key> kOnYourMark = {
    {1, pose(0, 2, 4, -2, 4, 4, 10, -4, 10)},
    {4, pose(45, 40, 55, 8, 35, 5, 5, -5, 5)},
    {7, pose(78, 95, 125, 32, 122, 0, 0, 4, 0)},
};

const std::vector<Key> kGetSet = {
    {1, pose(78, 95, 125, 32, 122, 0, 0, 4, 0)},
    {5, pose(62, 82, 95, 38, 62, 0, 0, 4, 0)},
};

const std::vector<Key> kGo = {
    {1, pose(52, 62, 70, -18, 22, -40, 40, 55, 60)},
    {4, runFrame(12)},
};

const std::vector<Key> kHurdleJump = {
    {1, runFrame(1)},
    {2, pose(25, 70, 60, -30, 10, -40, 60, 60, 40)},
    {3, pose(40, 85, 5, -60, 95, -30, 40, 85, 10)},
    {4, pose(38, 80, 0, -20, 105, -20, 40, 75, 10)},
    {5, pose(25, 22, 5, 40, 95, 20, 60, -20, 60)},
    {7, runFrame(10)},
};

const std::vector<Key> kHurdleCrash = {
    {1, runFrame(1)},
    {2, pose(35, 40, 70, -30, 30, 60, 20, 30, 30, 10)},
    {3, pose(30, 10, 60, -30, 40, 95, 10, 80, 10, 30)},
    {5, pose(25, -5, 50, -25, 40, 120, 10, 110, 10, 65)},
    {7, pose(10, -10, 30, -20, 50, 150, 5, 140, 5, 88)},
};

const std::vector<Key> kHighJump = {
    {1, pose(-8, 30, 30, -25, 70, -30, 70, 30, 70)},
    {2, pose(-15, 30, 12, -10, 45, 20, 40, 40, 40)},
    {3, pose(-5, 80, 95, -5, 2, 150, 20, 140, 20)},
    {5, pose(0, 75, 90, -5, 5, 170, 10, 165, 10, -10)},
    {7, pose(-10, 40, 80, -10, 20, 175, 10, 170, 10, 25)},
    {8, mirrored(pose(-20, -10, 60, -15, 65, 20, 20, 15, 20, 70))},
    {9, mirrored(pose(-30, -20, 75, -25, 80, 20, 10, 15, 10, 90))},
    {11, mirrored(pose(-8, -35, 20, -40, 25, 30, 10, 25, 10, 100))},
    {12, mirrored(pose(10, 30, 40, 25, 45, 40, 20, 30, 20, 110))},
    {14, mirrored(pose(5, 70, 40, 65, 45, 60, 20, 50, 20, 100))},
    {17, mirrored(pose(0, 40, 30, 35, 35, 20, 30, 15, 30, 90))},
};

const std::vector<Key> kLongJump = {
    {1, runFrame(2)},
    {2, runFrame(4)},
    {3, pose(5, 25, 10, -25, 50, -30, 60, 40, 60)},
    {4, pose(10, 75, 90, -35, 5, -50, 40, 100, 30)},
    {7, pose(5, 70, 70, -10, 60, 150, 20, 120, 20)},
    {9, pose(0, 40, 80, 30, 90, 170, 10, 165, 10)},
    {11, pose(20, 80, 30, 75, 30, 100, 10, 95, 10)},
    {13, pose(35, 95, 5, 95, 5, 80, 5, 75, 5)},
    {14, pose(40, 90, 20, 90, 22, 70, 10, 65, 10, -5)},
    {16, pose(40, 88, 25, 86, 30, 70, 10, 65, 10)},
    {18, pose(45, 90, 8, 88, 10, 75, 5, 70, 5)},
};

const std::vector<Key> kJavelinIntro = {
    {1, holding(pose(0, 3, 4, -3, 4, 20, 70, -5, 15), -84)},
    {5, holding(pose(5, 22, 20, -15, 25, 120, -40, 20, 60), -55)},
    {10, carrying(runFrame(4), -25)},
    {15, carrying(runFrame(10), -8)},
};

const std::vector<Key> kJavelinThrow = {
    {1, holding(pose(-10, 30, 20, -25, 40, -90, 0, 40, 60), -12)},
    {4, holding(pose(-20, 35, 5, -20, 40, -95, 0, 60, 40), -15)},
    {6, holding(pose(-5, 32, 5, -30, 30, -170, 10, 20, 40), -25)},
    {8, holding(pose(25, 30, 10, -35, 20, -225, 0, -30, 40), -35)},
    {9, pose(40, 30, 15, -25, 30, 40, 10, -40, 30)},
    {12, pose(20, 20, 20, 10, 40, 20, 30, -20, 40)},
};

const std::vector<Key> kDive = {
    {1, pose(0, 2, 3, -2, 3, 3, 8, -3, 8)},
    {4, pose(40, 22, 30, 18, 30, 30, 10, 25, 10)},
    {8, pose(80, 70, 80, 68, 82, 10, 0, 5, 0)},
    {9, pose(70, 30, 20, 28, 22, 120, 0, 115, 0, 10)},
    {11, pose(0, 0, 5, 0, 5, 180, 0, 178, 0, 60)},
    {13, pose(0, 0, 0, 0, 0, 180, 0, 178, 0, 97)},
    {19, pose(0, 6, 10, -6, 10, 180, 0, 178, 0, 90)},
};

const std::vector<Key> kSwimEnd = {
    {1, crawl(0)},
    {6, pose(0, 20, 40, -10, 40, 120, 20, 60, 40, 50)},
    {11, pose(0, 15, 40, -10, 45, 172, 5, 30, 40, 0)},
};

// The keys' pose of each frame, in the Theme's kit, the figure `unit` design units to its unit.
Painter athlete(const std::vector<Key>& keys, double unit = 1) {
    return [&keys, unit](Canvas& c, const Piece& p) {
        drawFigure(c, poseAt(keys, p.number), p.color, athleteDress(p.theme), true, unit);
    };
}

// A pose worked out from the frame number, in the Theme's kit.
Painter athlete(Pose (*of)(int), double unit = 1) {
    return [of, unit](Canvas& c, const Piece& p) {
        drawFigure(c, of(p.number), p.color, athleteDress(p.theme), true, unit);
    };
}

}  // namespace

// The running stride of frame n of 12, for pictograms.
Pose runningPose(int n) { return runFrame(n); }

// Key poses of the pictograms' other events.
Pose hurdlingPose() { return poseAt(kHurdleJump, 3); }
Pose longJumpPose() { return poseAt(kLongJump, 12); }
Pose highJumpPose() { return poseAt(kHighJump, 9); }
Pose throwingPose() { return poseAt(kJavelinThrow, 4); }
Pose swimmingPose() { return crawl(0.2); }

std::vector<FrameEntry> athleteFrames() {
    return {
        {"Char - Run - 01-On Your Mark", athlete(kOnYourMark)},
        {"Char - Run - 02-Get Set", athlete(kGetSet)},
        {"Char - Run - 03-Go", athlete(kGo)},
        {"Char - Running", athlete(runFrame)},
        {"Char - Jumping Hurdle", athlete(kHurdleJump)},
        {"Char - Falling Hurdle", athlete(kHurdleCrash)},
        {"Char - HighJumping", athlete(kHighJump)},
        {"Char - Long-Jumping", athlete(kLongJump)},
        {"Char - Javelin Intro", athlete(kJavelinIntro)},
        {"Char - Javelin Run", athlete([](int n) { return carrying(runFrame(n), -10); })},
        {"Char - Javelin Throw", athlete(kJavelinThrow)},
        {"Char - Swim - Diving", athlete(kDive)},
        {"Char - Swim - Swimming", athlete([](int n) { return crawl((n - 1) / 17.0); }, 0.72)},
        {"Char - Swim - Ending", athlete(kSwimEnd, 0.72)},
    };
}

}  // namespace artgen
