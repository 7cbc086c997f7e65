#pragma once
// The athlete: a flat figure of head, trunk and jointed limbs, posed by angles and fitted into a frame's
// colour rectangle, in a Theme's colours or as a one-colour pictogram.

#include <vector>

#include "artgen.h"

namespace artgen {

// The angles of one pose, in degrees. Limbs hang at 0; a thigh or upper arm turned forward is positive, a
// knee folding the shin back and an elbow folding the forearm forward are positive. The whole body then
// turns about the hip by `turn`, clockwise, after `mirror` has turned it to face left.
struct Pose {
    double torso = 0;  // lean of the trunk from upright, forward positive
    double hipNear = 0, kneeNear = 0, hipFar = 0, kneeFar = 0;
    double shoulderNear = 0, elbowNear = 0, shoulderFar = 0, elbowFar = 0;
    double turn = 0;
    bool mirror = false;
    bool javelin = false;
    double javelinAngle = 0;  // the javelin in the near hand: degrees from forward, clockwise (up is negative)
};

// A pose fixed at one frame number; the frames between two keys are turned linearly from one to the next.
struct Key {
    int frame;
    Pose pose;
};

// The pose of a frame among keys ordered by frame.
Pose poseAt(const std::vector<Key>& keys, int frame);

// How the figure is coloured.
struct Dress {
    Color shirt, shorts, skin, hair, shoe, line;
    double farShade = 0.28;  // how much darker the far limbs are
};

// The dress of a Theme's athlete, and a one-colour pictogram dress.
Dress athleteDress(int theme);
Dress pictogramDress(Color body, Color line);

// Where a figure stands in its area, up and down.
enum class Align { Bottom, Middle, Top };

// Draws a pose in `into` (design units), its lowest point on the area's bottom edge, its middle on the
// area's middle or its highest point on the area's top edge, and centred across: at `unit` design units to
// the figure's unit whatever the pose's extent (the animations keep one size through every frame and
// sheet), or filling the area when `unit` is 0 (pictograms).
void drawFigure(Canvas& canvas, const Pose& pose, const Area& into, const Dress& dress, Align align,
                double unit = 0);

}  // namespace artgen
