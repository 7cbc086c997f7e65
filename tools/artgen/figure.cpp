#include "figure.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The figure's measures in its own units (about 100 from heel to crown).
constexpr struct {
    double torso = 30, neck = 3, head = 7.5;
    double thigh = 23, shin = 23, foot = 7;
    double upperArm = 16, forearm = 15;
    double trunkRadius = 6.5, legRadius = 4.4, armRadius = 3.5, footRadius = 2.6;
    double javelin = 118, grip = 0.42;  // length, and where the hand holds it from the tail
    double line = 1.5;
} kBody;

// A direction hanging down and turned forward by `degrees`.
Point hanging(double degrees) {
    double r = degrees * kPi / 180;
    return {std::sin(r), std::cos(r)};
}

Point plus(Point p, Point d, double length) { return {p.x + d.x * length, p.y + d.y * length}; }

// Where the joints of a pose are, in the figure's units, hip at the origin.
struct Joints {
    Point hip, shoulder, head;
    Point kneeNear, footNear, toeNear, kneeFar, footFar, toeFar;
    Point elbowNear, handNear, elbowFar, handFar;
    Point javelinTail, javelinTip;
};

// One leg from the hip: knee, heel and toe.
void leg(Point hip, double hipAngle, double knee, Point& kneeAt, Point& footAt, Point& toeAt) {
    kneeAt = plus(hip, hanging(hipAngle), kBody.thigh);
    double shin = hipAngle - knee;
    footAt = plus(kneeAt, hanging(shin), kBody.shin);
    toeAt = plus(footAt, hanging(shin + 90), kBody.foot);
}

// One arm from the shoulder: elbow and hand.
void arm(Point shoulder, double angle, double elbow, Point& elbowAt, Point& handAt) {
    elbowAt = plus(shoulder, hanging(angle), kBody.upperArm);
    handAt = plus(elbowAt, hanging(angle + elbow), kBody.forearm);
}

// The joints of a pose, mirrored and turned as it says.
Joints jointsOf(const Pose& pose) {
    Joints j;
    Point up = hanging(180 - pose.torso);
    j.shoulder = plus(j.hip, up, kBody.torso);
    j.head = plus(j.shoulder, up, kBody.neck + kBody.head);
    leg(j.hip, pose.hipNear, pose.kneeNear, j.kneeNear, j.footNear, j.toeNear);
    leg(j.hip, pose.hipFar, pose.kneeFar, j.kneeFar, j.footFar, j.toeFar);
    Point shoulder = plus(j.shoulder, up, -2);
    arm(shoulder, pose.shoulderNear, pose.elbowNear, j.elbowNear, j.handNear);
    arm(shoulder, pose.shoulderFar, pose.elbowFar, j.elbowFar, j.handFar);
    Point* all[] = {&j.hip, &j.shoulder, &j.head, &j.kneeNear, &j.footNear, &j.toeNear, &j.kneeFar, &j.footFar,
                    &j.toeFar, &j.elbowNear, &j.handNear, &j.elbowFar, &j.handFar};
    Transform turn = Transform::rotate(pose.turn);
    for (Point* p : all) {
        if (pose.mirror) p->x = -p->x;
        *p = turn.apply(*p);
    }
    double r = pose.javelinAngle * kPi / 180;
    Point along{std::cos(r), std::sin(r)};
    j.javelinTail = plus(j.handNear, along, -kBody.javelin * kBody.grip);
    j.javelinTip = plus(j.handNear, along, kBody.javelin * (1 - kBody.grip));
    return j;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

// The pose between the keys around a frame.
Pose poseAt(const std::vector<Key>& keys, int frame) {
    if (keys.empty()) return {};
    if (frame <= keys.front().frame) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (frame > keys[i].frame) continue;
        const Pose& a = keys[i - 1].pose;
        const Pose& b = keys[i].pose;
        double t = double(frame - keys[i - 1].frame) / (keys[i].frame - keys[i - 1].frame);
        Pose p = t < 0.5 ? a : b;
        p.torso = lerp(a.torso, b.torso, t);
        p.hipNear = lerp(a.hipNear, b.hipNear, t);
        p.kneeNear = lerp(a.kneeNear, b.kneeNear, t);
        p.hipFar = lerp(a.hipFar, b.hipFar, t);
        p.kneeFar = lerp(a.kneeFar, b.kneeFar, t);
        p.shoulderNear = lerp(a.shoulderNear, b.shoulderNear, t);
        p.elbowNear = lerp(a.elbowNear, b.elbowNear, t);
        p.shoulderFar = lerp(a.shoulderFar, b.shoulderFar, t);
        p.elbowFar = lerp(a.elbowFar, b.elbowFar, t);
        p.turn = lerp(a.turn, b.turn, t);
        p.javelinAngle = lerp(a.javelinAngle, b.javelinAngle, t);
        p.javelin = a.javelin && b.javelin ? true : (t < 0.5 ? a.javelin : b.javelin);
        return p;
    }
    return keys.back().pose;
}

// The Theme's kit: blue by day, red in the evening, green under the night lights.
Dress athleteDress(int theme) {
    const Palette& p = palette(theme);
    return Dress{p.shirt, p.shorts, p.skin, p.hair, p.shoe, kInk};
}

// Every part in one colour, outlined.
Dress pictogramDress(Color body, Color line) { return Dress{body, body, body, body, body, line, 0.18}; }

// Places the pose in the area, at its one size or filling the area, and draws it part by part, far side first.
void drawFigure(Canvas& canvas, const Pose& pose, const Area& into, const Dress& dress, Align align, double unit) {
    Joints j = jointsOf(pose);
    struct Blob {
        Point p;
        double r;
    };
    std::vector<Blob> blobs = {{j.hip, kBody.trunkRadius},        {j.shoulder, kBody.trunkRadius},
                               {j.head, kBody.head},              {j.kneeNear, kBody.legRadius},
                               {j.footNear, kBody.legRadius},     {j.toeNear, kBody.footRadius},
                               {j.kneeFar, kBody.legRadius},      {j.footFar, kBody.legRadius},
                               {j.toeFar, kBody.footRadius},      {j.elbowNear, kBody.armRadius},
                               {j.handNear, kBody.armRadius},     {j.elbowFar, kBody.armRadius},
                               {j.handFar, kBody.armRadius}};
    if (pose.javelin) {
        blobs.push_back({j.javelinTail, 1.2});
        blobs.push_back({j.javelinTip, 1.2});
    }
    // The joints' box, and the box of the drawn parts, outline and all.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300, margin = 0;
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const Blob& b : blobs) {
        minX = std::min(minX, b.p.x);
        maxX = std::max(maxX, b.p.x);
        minY = std::min(minY, b.p.y);
        maxY = std::max(maxY, b.p.y);
        margin = std::max(margin, b.r);
        left = std::min(left, b.p.x - b.r - kBody.line);
        right = std::max(right, b.p.x + b.r + kBody.line);
        top = std::min(top, b.p.y - b.r - kBody.line);
        bottom = std::max(bottom, b.p.y + b.r + kBody.line);
    }
    margin += kBody.line;
    double k = unit;
    std::function<Point(Point)> at;
    if (unit > 0) {
        // One size whatever the pose: the drawn parts centred across the area, and up and down as asked.
        double x0 = into.x + (into.w - (right - left) * k) / 2;
        double h = (bottom - top) * k;
        double y0 = align == Align::Bottom ? into.bottom() - h : align == Align::Top ? into.y : into.y + (into.h - h) / 2;
        at = [=](Point p) { return Point{x0 + (p.x - left) * k, y0 + (p.y - top) * k}; };
    } else {
        // A pictogram fills the area: its joints spread or close up, each axis between 0.6 and 1.5 times the
        // figure's size, and the whole figure shrinks when that is not enough.
        double cw = std::max(1.0, maxX - minX), ch = std::max(1.0, maxY - minY);
        k = std::min(into.w / (0.6 * cw + 2 * margin), into.h / (0.6 * ch + 2 * margin));
        double sx = std::min((into.w - 2 * margin * k) / cw, 1.5 * k);
        double sy = std::min((into.h - 2 * margin * k) / ch, 1.5 * k);
        double usedW = cw * sx + 2 * margin * k, usedH = ch * sy + 2 * margin * k;
        double x0 = into.x + (into.w - usedW) / 2 + margin * k;
        double y0 = align == Align::Bottom ? into.bottom() - usedH + margin * k
                    : align == Align::Top  ? into.y + margin * k
                                           : into.y + (into.h - usedH) / 2 + margin * k;
        at = [=](Point p) { return Point{x0 + (p.x - minX) * sx, y0 + (p.y - minY) * sy}; };
    }

    Stroke line{dress.line, kBody.line * k};
    auto far = [&](Color c) { return darker(c, dress.farShade); };
    auto limb = [&](Point a, Point b, double r, Color c) { canvas.capsule(at(a), at(b), r * k, c, line); };
    auto drawLeg = [&](Point knee, Point foot, Point toe, bool isFar) {
        Color skin = isFar ? far(dress.skin) : dress.skin;
        limb(j.hip, knee, kBody.legRadius, skin);
        limb(knee, foot, kBody.legRadius * 0.9, skin);
        limb(foot, toe, kBody.footRadius, isFar ? far(dress.shoe) : dress.shoe);
        // The shorts cover the top of the thigh.
        Point mid{j.hip.x + (knee.x - j.hip.x) * 0.45, j.hip.y + (knee.y - j.hip.y) * 0.45};
        limb(j.hip, mid, kBody.legRadius + 0.8, isFar ? far(dress.shorts) : dress.shorts);
    };
    auto drawArm = [&](Point elbow, Point hand, bool isFar) {
        Color skin = isFar ? far(dress.skin) : dress.skin;
        limb(plus(j.shoulder, {j.hip.x - j.shoulder.x, j.hip.y - j.shoulder.y}, 0.06), elbow, kBody.armRadius, skin);
        limb(elbow, hand, kBody.armRadius * 0.9, skin);
        canvas.circle(at(hand), kBody.armRadius * 1.05 * k, skin, line);
    };

    drawArm(j.elbowFar, j.handFar, true);
    drawLeg(j.kneeFar, j.footFar, j.toeFar, true);
    limb(j.hip, j.shoulder, kBody.trunkRadius, dress.shirt);
    Point waist{j.hip.x + (j.shoulder.x - j.hip.x) * 0.25, j.hip.y + (j.shoulder.y - j.hip.y) * 0.25};
    limb(j.hip, waist, kBody.trunkRadius + 0.6, dress.shorts);
    // Head: the hair, and the face a little forward and down of its middle.
    canvas.circle(at(j.head), kBody.head * k, dress.hair, line);
    Point forward = Transform::rotate(pose.turn).apply({pose.mirror ? -1.6 : 1.6, 0.9});
    canvas.circle(at({j.head.x + forward.x, j.head.y + forward.y}), kBody.head * 0.82 * k, dress.skin);
    drawLeg(j.kneeNear, j.footNear, j.toeNear, false);
    if (pose.javelin) {
        canvas.capsule(at(j.javelinTail), at(j.javelinTip), 1.2 * k, rgb(235, 235, 230), Stroke{dress.line, 0.8 * k});
        Point tip = at(j.javelinTip);
        canvas.circle(tip, 1.3 * k, rgb(150, 150, 160));
    }
    drawArm(j.elbowNear, j.handNear, false);
}

}  // namespace artgen
