#include "disciplines/run.h"

namespace disciplines {

// Configures the shared model with the scene's values and readies both hands.
Run::Run(shell::TransitionManager& timers, const pf::Lifetime& lifetime, SprintAlgorithm& model, RunSettings settings)
    : model_(model),
      settings_(std::move(settings)),
      taps_(timers, lifetime, settings_.taps, settings_.tapHistory, settings_.lastTapTime) {
    model_.create(settings_.acceleration, settings_.topSpeed, settings_.drag, settings_.distance);
}

// The frame's step since the frame before (33 ms on the first), then one model step over it.
double Run::step(double time, double power, std::optional<double> replacementSpeed) {
    frameStep_ = time - previousFrameTime_.value_or(time - kFirstFrameMs);
    previousFrameTime_ = time;
    return model_.run(power, frameStep_, replacementSpeed);
}

// The model stands still with the scene's values, and the next step is a first one.
void Run::restart() {
    model_.create(settings_.acceleration, settings_.topSpeed, settings_.drag, settings_.distance);
    previousFrameTime_.reset();
}

}  // namespace disciplines
