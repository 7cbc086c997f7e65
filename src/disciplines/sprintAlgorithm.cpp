/*
 * Integrates running speed from tap power, one step per call; speed_ carries over between calls
 * until create resets it.
 */
#include "disciplines/sprintAlgorithm.h"

#include <algorithm>

namespace disciplines {

SprintAlgorithm& SprintAlgorithm::create(double acceleration, double topSpeed, double drag) {
    return create(acceleration, topSpeed, drag, 0);
}

SprintAlgorithm& SprintAlgorithm::create(double acceleration, double topSpeed, double drag, double distance) {
    acceleration_ = acceleration;
    topSpeed_ = topSpeed;
    drag_ = drag;
    distance_ = distance;
    speed_ = 0;
    return *this;
}

double SprintAlgorithm::run(double power, double frameMs, std::optional<double> overrideSpeed) {
    if (overrideSpeed) speed_ = *overrideSpeed;
    const double v = speed_;
    const double k = acceleration_;
    const double top = topSpeed_;
    const double t = std::clamp(frameMs, 0.0, kMaxStepMs) / 1000;

    // Two estimates of the gain towards top speed, at the step's start and at its predicted end,
    // are averaged.
    const double d1 = k * (top - v) * t;
    const double d2 = k * (top - (v + d1)) * t;
    double d = (d1 + d2) / 2;
    if (power >= kPowerThreshold) {
        const double ratio = v / top;
        // Power 0.625 keeps half the gain, (0.625 − 0.25) / 0.75; the drag term is zero at full
        // power.
        d = d * (power - kPowerThreshold) / (1 - kPowerThreshold) + (power - 1) * drag_ * t * ratio * ratio;
    } else {
        const double missing = kPowerThreshold - power;
        // Power 0.1 takes off 0.3 m/s. Near standstill the change is −2v, which makes the mean
        // speed below exactly 0.
        d = missing > v ? -kBrakingFactor * v : -kBrakingFactor * missing;
    }
    const double mean = v + d / 2;
    speed_ = std::max(0.0, v + d);
    return std::max(0.0, mean * t * kPixelsPerMetre);
}

double speedShown(double pixels, double frameMs) {
    if (frameMs <= 0) return 0;
    // The same cap as in run, so pixels convert back over the time they were made for.
    const double stepMs = std::min(frameMs, SprintAlgorithm::kMaxStepMs);
    return std::max(0.0, pixels / SprintAlgorithm::kPixelsPerMetre / (stepMs / 1000));
}

}  // namespace disciplines
