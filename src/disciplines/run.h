#pragma once
// The run of a race scene as a part its scene holds: the shared speed model configured with the scene's
// values, and the tap input of both hands; one step a frame turns the frame's time and the tap power
// (and, for one step, a replacement speed) into the points the runner moves.

#include "disciplines/sprintAlgorithm.h"  // the model, and std::optional
#include "disciplines/tapInput.h"         // both hands' taps, and std::vector

namespace disciplines {

// The tap rules and the speed model's values of one scene: the tap rules, the Tap history and both hands'
// last tap at the start; acceleration, top speed, drag and distance as the model takes them.
struct RunSettings {
    TapRules taps{};
    std::vector<double> tapHistory{};  // at the start
    double lastTapTime = 0;            // of both hands at the start, ms on the platform clock
    double acceleration = 0;
    double topSpeed = 1;
    double drag = 0;
    double distance = 0;  // metres
};

class Run {
public:
    // Configures the shared model; the taps' timer callbacks are guarded by `lifetime`, the scene's.
    Run(shell::TransitionManager& timers, const pf::Lifetime& lifetime, SprintAlgorithm& model, RunSettings settings);

    // One step at this frame's time stamp: the points the runner moves, from power and, when given, a
    // replacement speed (m/s) that the step starts from.
    double step(double time, double power, std::optional<double> replacementSpeed = {});
    // The ms of the last step (33 on the first): the time since the frame before.
    double frameStep() const { return frameStep_; }
    // The speed in m/s that the last step's points show.
    double shown(double pixels) const { return speedShown(pixels, frameStep_); }
    // The model stands still again with the scene's values, and the next step is a first one.
    void restart();

    SprintAlgorithm& model() { return model_; }
    const SprintAlgorithm& model() const { return model_; }
    TapInput& taps() { return taps_; }
    const TapInput& taps() const { return taps_; }
    const RunSettings& settings() const { return settings_; }

private:
    static constexpr double kFirstFrameMs = 33;

    SprintAlgorithm& model_;
    RunSettings settings_;
    TapInput taps_;
    std::optional<double> previousFrameTime_;
    double frameStep_ = 0;
};

}  // namespace disciplines
