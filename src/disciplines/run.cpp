/*
 * Drives the shared speed model frame by frame, measuring each step from the time stamp of the
 * frame before.
 */
#include "disciplines/run.h"

namespace disciplines {

Run::Run(shell::TransitionManager& timers, const pf::Lifetime& lifetime, SprintAlgorithm& model, RunSettings settings)
    : model_(model),
      settings_(std::move(settings)),
      taps_(timers, lifetime, settings_.taps, settings_.tapHistory, settings_.lastTapTime) {
    model_.create(settings_.acceleration, settings_.topSpeed, settings_.drag, settings_.distance);
}

double Run::step(double time, double power, std::optional<double> replacementSpeed) {
    // Without a previous stamp this gives time − (time − 33) = 33 ms.
    frameStep_ = time - previousFrameTime_.value_or(time - kFirstFrameMs);
    previousFrameTime_ = time;
    return model_.run(power, frameStep_, replacementSpeed);
}

void Run::restart() {
    model_.create(settings_.acceleration, settings_.topSpeed, settings_.drag, settings_.distance);
    // Only the model and the frame clock start over; the taps are left as they are.
    previousFrameTime_.reset();
}

}  // namespace disciplines
