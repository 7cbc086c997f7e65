#pragma once
// The sprint speed model: turns tap power into running speed, one step per frame. One model serves every
// scene that runs on it; each scene configures it when it is loaded.

#include <optional>

namespace disciplines {

class SprintAlgorithm {
public:
    static constexpr double kPowerThreshold = 0.25;
    static constexpr double kBrakingFactor = 2;
    static constexpr double kPixelsPerMetre = 48;
    // The longest stretch of time one step integrates; a longer frame counts as this long.
    static constexpr double kMaxStepMs = 1000;

    // Stores the parameters and stands the runner still; every call replaces all four values, so this
    // one leaves no race distance (0).
    SprintAlgorithm& create(double acceleration, double topSpeed, double drag);
    // The same, storing the race distance in metres.
    SprintAlgorithm& create(double acceleration, double topSpeed, double drag, double distance);

    // Advances the speed by one step of frameMs at the given tap power (0 to 1), starting from
    // overrideSpeed (m/s) when one is given; returns the pixels to move in this frame, never negative.
    double run(double power, double frameMs, std::optional<double> overrideSpeed = {});

    double speed() const { return speed_; }
    double acceleration() const { return acceleration_; }
    double topSpeed() const { return topSpeed_; }
    double drag() const { return drag_; }
    double distance() const { return distance_; }

private:
    double acceleration_ = 0;
    double topSpeed_ = 1;
    double drag_ = 0;
    double distance_ = 0;
    double speed_ = 0;
};

// The speed in m/s that a frame's pixels show over the step the model took for them (at most
// kMaxStepMs): 0 for a frame of no length.
double speedShown(double pixels, double frameMs);

}  // namespace disciplines
