// The athlete's animations as poses: a running stride and a crawl stroke worked out from their phase, and
// for every other animation key poses by frame number, the frames between them turned from one to the
// next. Every pose is shaped so that the figure, at its one size, fits the frame its sheet data gives it.

#include <algorithm>
#include <cmath>
#include <utility>

#include "catalogue.h"
#include "figure.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The athlete's size in every animation, design units to the figure's unit: one scale for every frame of
// every sheet, so the sprite switches from one animation to the next without the figure changing size.
constexpr double kFigureScale = 0.95;

// One stride of the running cycle at a phase from 0 to 1: at 0 the near leg swings through folded while
// the far leg carries the body; the arms swing against the legs. The stride is short and the elbows
// folded, as the sheets' frames are narrow.
Pose runPose(double phase) {
    double a = 2 * kPi * phase;
    auto fold = [](double c) { return 12 + 90 * std::pow(std::max(0.0, c), 2); };
    Pose p;
    p.torso = 8;
    p.hipNear = 28 * std::sin(a);
    p.kneeNear = fold(std::cos(a));
    p.hipFar = 28 * std::sin(a + kPi);
    p.kneeFar = fold(std::cos(a + kPi));
    p.shoulderNear = -38 * std::sin(a);
    p.elbowNear = 105;
    p.shoulderFar = 38 * std::sin(a);
    p.elbowFar = 105;
    return p;
}

// The running stride of frame n of 12: the sheet's widest frames (1 and 7) are the long strides.
Pose runFrame(int n) { return runPose((n - 1) / 12.0 + 0.875); }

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

// The arm's shoulder and elbow angles that put the hand on a flat ellipse about the shoulder, at an angle
// along it: the stroke reaches far along the body and stays close to the water line across it.
std::pair<double, double> strokeArm(double degrees) {
    constexpr double kReach = 29, kDepth = 13, kUpper = 16, kFore = 15;
    double t = degrees * kPi / 180;
    double x = kDepth * std::sin(t), y = kReach * std::cos(t);
    double d = std::min(std::hypot(x, y), kUpper + kFore - 0.01);
    double elbow = std::acos(std::clamp((d * d - kUpper * kUpper - kFore * kFore) / (2 * kUpper * kFore), -1.0, 1.0));
    double bend = std::atan2(kFore * std::sin(elbow), kUpper + kFore * std::cos(elbow));
    return {(std::atan2(x, y) - bend) * 180 / kPi, elbow * 180 / kPi};
}

// The swimmer lying face down, head first, arms turned by the stroke's phase and the legs kicking.
Pose crawl(double phase) {
    double a = 180 - 360 * phase;
    auto [nearShoulder, nearElbow] = strokeArm(a);
    auto [farShoulder, farElbow] = strokeArm(a - 180);
    double kick = 10 * std::sin(4 * kPi * phase);
    return pose(0, kick, 18, -kick, 18, nearShoulder, nearElbow, farShoulder, farElbow, 90);
}

const std::vector<Key> kOnYourMark = {
    {1, pose(0, 2, 4, -2, 4, 4, 10, -4, 10)},
    {2, pose(15, 15, 21, 1, 14, 4, 8, -4, 8)},
    {3, pose(30, 23, 32, 4, 21, 5, 7, -5, 7, 1)},
    {4, pose(45, 40, 55, 8, 35, 5, 5, -5, 5)},
    {5, pose(56, 52, 71, 10, 60, 4, 4, -3, 4, 2)},
    {6, pose(67, 77, 102, 24, 93, 2, 2, 1, 2)},
    {7, pose(78, 95, 125, 32, 122, 0, 0, 4, 0)},
};

const std::vector<Key> kGetSet = {
    {1, poseAt(kOnYourMark, 7)},
    {5, pose(62, 82, 95, 38, 62, 0, 0, 4, 0)},
};

const std::vector<Key> kGo = {
    {1, pose(52, 62, 70, -14, 21, -40, 40, 55, 60, -1)},
    {2, pose(37, 32, 53, -3, 19, -14, 62, 24, 75)},
    {4, runFrame(12)},
};

const std::vector<Key> kHurdleJump = {
    {1, pose(7, 12, 96, -7, 12, -10, 105, 8, 106, -1)},
    {2, pose(12, 54, 99, -12, 7, -23, 102, 16, 89)},
    {3, pose(18, 68, 96, 5, 110, -21, 101, 0, 90, -2)},
    {4, pose(26, 55, 35, 25, 140, -10, 100, 20, 80)},
    {5, pose(18, 15, 15, 50, 110, 10, 100, -10, 90)},
    {7, runFrame(10)},
};

const std::vector<Key> kHurdleCrash = {
    {1, runFrame(3)},
    {2, pose(24, 29, 79, -8, 18, 29, 47, 23, 55, 5)},
    {3, pose(25, 16, 66, -2, 24, 68, 22, 61, 25, 6)},
    {4, pose(19, 22, 58, 12, 31, 84, 14, 83, 15, 27)},
    {5, pose(-9, 3, 52, -1, 39, 76, 2, 75, 4, 52)},
    {6, pose(-22, -4, 50, -15, 43, 101, -3, 98, 3, 72)},
    {7, pose(-24, -19, 47, -18, 48, 124, 1, 125, -2, 88)},
};

const std::vector<Key> kHighJump = {
    {1, pose(-12, 24, 30, -11, 70, -30, 70, 21, 70, -2)},
    {2, pose(-14, 27, 12, -9, 45, 3, 50, 34, 50)},
    {3, pose(-8, 62, 95, -20, 10, 94, 63, 98, 63, 1)},
    {4, pose(26, 72, 92, -5, 10, 97, 72, 97, 72, 6)},
    {5, pose(9, 74, 90, 35, 10, 141, 86, 133, 88, -10)},
    {6, pose(-4, 63, 85, -13, 15, 177, 101, 108, 84, 13)},
    {7, pose(-13, 46, 80, -10, 20, 174, 88, 164, 91, 21)},
    {8, mirrored(pose(-20, -10, 60, -15, 65, 20, 20, 15, 20, 70))},
    {9, mirrored(pose(-30, -20, 75, -25, 80, 20, 10, 15, 10, 90))},
    {11, mirrored(pose(-8, -35, 20, -40, 25, 30, 10, 25, 10, 100))},
    {12, mirrored(pose(10, 30, 40, 25, 45, 40, 20, 30, 20, 110))},
    {14, mirrored(pose(5, 70, 40, 65, 45, 60, 20, 50, 20, 100))},
    {15, mirrored(pose(3, 60, 37, 55, 42, 47, 23, 38, 23, 97))},
    {16, mirrored(pose(2, 53, 33, 48, 38, 38, 26, 31, 26, 94))},
    {17, mirrored(pose(1, 45, 30, 46, 35, 26, 29, 20, 29, 93))},
};

const std::vector<Key> kLongJump = {
    {1, runFrame(2)},
    {2, runFrame(4)},
    {3, pose(6, 23, 26, -23, 37, -29, 75, 36, 75)},
    {4, pose(9, 58, 69, -28, 15, -43, 52, 79, 45)},
    {5, pose(8, 73, 83, -27, 23, 7, 33, 100, 27)},
    {6, pose(7, 72, 77, -18, 42, 63, 27, 100, 23)},
    {7, pose(6, 71, 72, -13, 54, 101, 22, 100, 21)},
    {8, pose(7, 68, 77, -7, 74, 110, 17, 100, 17)},
    {9, pose(32, 65, 86, 18, 91, 110, 12, 100, 12, 3)},
    {10, pose(29, 85, 65, 86, 68, 107, 11, 98, 11)},
    {11, pose(20, 80, 30, 75, 30, 100, 10, 95, 10)},
    {13, pose(35, 95, 5, 95, 5, 80, 5, 75, 5)},
    {14, pose(40, 90, 20, 90, 22, 70, 10, 65, 10, -5)},
    {15, pose(40, 89, 22, 88, 26, 70, 10, 65, 10, -2)},
    {16, pose(46, 88, 24, 90, 27, 70, 10, 65, 10, -3)},
    {17, pose(45, 90, 18, 90, 19, 72, 8, 67, 8, -1)},
    {18, pose(49, 92, 11, 93, 13, 74, 6, 69, 6)},
};

const std::vector<Key> kJavelinIntro = {
    {1, holding(pose(0, 3, 4, -3, 4, 20, 70, -5, 15), -84)},
    {2, holding(pose(1, 6, 7, -5, 7, 37, 52, -1, 22), -80)},
    {3, holding(pose(2, 10, 10, -3, 12, 59, 27, 5, 33, -2), -76)},
    {4, holding(pose(2, 15, 14, -2, 14, 83, 1, 11, 44, -2), -73)},
    {5, holding(pose(4, 20, 18, 6, 21, 106, -28, 17, 55, -1), -65)},
    {6, holding(pose(4, 21, 24, 2, 22, 111, -43, 20, 64), -58)},
    {7, holding(pose(4, 21, 31, -4, 18, 126, -65, 22, 73, -2), -48)},
    {8, holding(pose(6, 21, 39, -3, 18, 138, -62, 23, 82, -1), -40)},
    {9, holding(pose(7, 20, 46, -10, 16, 147, -66, 25, 91), -34)},
    {10, holding(pose(8, 20, 53, -16, 13, 156, -72, 26, 100), -28)},
    {11, holding(pose(8, 12, 48, -12, 21, 160, -75, 16, 105), -22)},
    {15, holding(pose(8, -20, 12, 20, 57, 160, -75, -27, 105), -8)},
};

const std::vector<Key> kJavelinThrow = {
    {1, holding(pose(-10, 30, 20, -25, 40, -90, 0, 40, 60), -12)},
    {4, holding(pose(-20, 35, 5, -20, 40, -95, 0, 60, 40), -15)},
    {5, holding(pose(-15, 34, 5, -23, 37, -120, 4, 47, 40), -18)},
    {6, holding(pose(-8, 34, 2, -28, 32, -150, 9, 29, 40, -2), -8)},
    {7, holding(pose(4, 39, 4, -31, 27, -182, 6, 6, 40, -1), -6)},
    {8, holding(pose(18, 36, 8, -34, 22, -211, 2, -18, 40), -9)},
    {9, pose(33, 32, 13, -28, 27, -44, 7, -33, 33)},
    {10, pose(33, 28, 15, -18, 31, 8, 14, -33, 33)},
    {11, pose(27, 23, 18, -2, 37, 27, 23, -27, 37)},
    {12, pose(20, 20, 20, 10, 40, 20, 30, -20, 40)},
};

const std::vector<Key> kDive = {
    {1, poseAt(kOnYourMark, 1)},
    {3, pose(27, 15, 21, 11, 21, 21, 9, 16, 9)},
    {4, pose(36, 20, 27, 16, 27, 27, 10, 22, 10)},
    {5, pose(50, 34, 42, 30, 43, 25, 8, 20, 8)},
    {7, pose(70, 58, 68, 56, 69, 15, 2, 10, 2)},
    {8, pose(80, 70, 80, 68, 82, 10, 0, 5, 0)},
    {9, pose(73, 43, 40, 41, 42, 83, 0, 78, 0, 7)},
    {10, pose(54, 19, 22, 22, 27, 128, 0, 124, 0, 30)},
    {11, pose(19, 6, 11, 7, 12, 162, -2, 160, 0, 55)},
    {12, pose(0, 0, 2, 0, 2, 180, 0, 178, 0, 78)},
    {13, pose(0, 0, 0, 0, 0, 180, 0, 178, 0, 97)},
    {18, pose(0, 5, 8, -5, 8, 180, 0, 178, 0, 91)},
    {19, pose(13, 0, 12, -6, 9, 178, -1, 178, -1, 93)},
};

const std::vector<Key> kSwimEnd = {
    {1, crawl(0)},
    {2, pose(0, 4, 22, -2, 22, 152, 37, -4, 41, 82)},
    {3, pose(-2, 7, 25, -3, 27, 158, 46, 6, 41, 74)},
    {4, pose(-4, 10, 29, 7, 28, 159, 46, 21, 41, 61)},
    {5, pose(-10, 14, 33, 13, 30, 101, 24, 36, 40, 56)},
    {6, pose(-9, 18, 38, 15, 33, 111, 23, 52, 40, 38)},
    {7, pose(-7, 19, 39, 13, 30, 129, 27, 53, 40, 32)},
    {8, pose(-4, 18, 40, 9, 35, 145, 22, 50, 40, 25)},
    {9, pose(-3, 17, 40, 3, 38, 150, 15, 39, 40, 16)},
    {10, pose(-3, 16, 40, 2, 39, 158, 10, 31, 37, 12)},
    {11, pose(-2, 16, 40, 3, 40, 167, 7, 23, 38, 3)},
};

// The keys' pose of each frame, in the Theme's kit, standing on its frame's bottom edge; the frames from
// `airFrom` to `airTo` hang from their top edge instead (the hurdler in the air, whose head rises as his
// frames do; the swimmer at the wall, whose legs are under the water).
Painter athlete(const std::vector<Key>& keys, int airFrom = 0, int airTo = -1) {
    return [&keys, airFrom, airTo](Canvas& c, const Piece& p) {
        const Align align = p.number >= airFrom && p.number <= airTo ? Align::Top : Align::Bottom;
        drawFigure(c, poseAt(keys, p.number), p.color, athleteDress(p.theme), align, kFigureScale);
    };
}

// A pose worked out from the frame number, in the Theme's kit, standing on its frame's bottom edge.
Painter athlete(Pose (*of)(int)) {
    return [of](Canvas& c, const Piece& p) {
        drawFigure(c, of(p.number), p.color, athleteDress(p.theme), Align::Bottom, kFigureScale);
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
        {"Char - Jumping Hurdle", athlete(kHurdleJump, 2, 5)},
        {"Char - Falling Hurdle", athlete(kHurdleCrash)},
        {"Char - HighJumping", athlete(kHighJump)},
        {"Char - Long-Jumping", athlete(kLongJump)},
        {"Char - Javelin Intro", athlete(kJavelinIntro)},
        {"Char - Javelin Run", athlete([](int n) { return carrying(runFrame(n), -10); })},
        {"Char - Javelin Throw", athlete(kJavelinThrow)},
        {"Char - Swim - Diving", athlete(kDive)},
        {"Char - Swim - Swimming", athlete([](int n) { return crawl((n - 1) / 17.0); })},
        {"Char - Swim - Ending", athlete(kSwimEnd, 1, 11)},
    };
}

}  // namespace artgen
