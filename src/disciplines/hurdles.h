#pragma once
// The 110 m hurdles (`hurdles`, Discipline number 4): the sprint frame over ten hurdles. The bottom half
// of the screen runs; a touch in the top half asks for a jump over the next hurdle, and an early one
// pulls the tap power down. A hurdle reached without a request is knocked over and costs speed.

#include <memory>
#include <optional>
#include <vector>

#include "disciplines/sprintScene.h"

namespace disciplines {

// The sample a jump request adds by its lead distance (the next hurdle's screen x − 320), if any.
std::optional<double> leadSample(double lead);
// The screen x at which the runner reaches a hurdle, at the speed shown u (m/s).
double reachPoint(double shown);
// The speed in m/s the step after a crash starts from, given the crash frame's pixels and mean speed (m/s).
double crashSpeed(double pixels, double meanSpeed);

class Hurdles : public SprintScene {
public:
    Hurdles(shell::Game& game, std::shared_ptr<Context> context);

    // The track x of the i-th hurdle (from 1).
    static double hurdleX(int i);

    const std::vector<pf::SpritePtr>& hurdleList() const { return hurdleList_; }
    int nextHurdle() const { return nextHurdle_; }
    bool jumpRequested() const { return jumpRequested_; }
    std::optional<double> pendingCrashSpeed() const { return crashSpeed_; }
    // The tap power the race step runs on: never below the floor.
    double tapPower() const override;

protected:
    // The ten hurdles between the distance signs and the start line.
    void addTrackItems() override;
    // The runner, and the jump and crash athletes off screen, so their sheets are loaded before the race.
    void initPlayers() override;
    // Bottom half: a hand's tap; top half: a jump request for the next hurdle in the window.
    void raceTouch(const pf::TouchEvent& event) override;
    // The crash speed, for exactly one step.
    std::optional<double> takeReplacementSpeed() override;
    // The next hurdle reached: a jump when requested, else a crash.
    void afterCamera(double pixels, double shown) override;

private:
    std::vector<pf::SpritePtr> hurdleList_;
    std::vector<std::shared_ptr<shell::CharSprite>> preloaded_;
    int nextHurdle_ = 1;
    bool jumpRequested_ = false;
    std::optional<double> crashSpeed_;
};

// A fresh hurdles scene; making it configures the shared speed model.
std::shared_ptr<shell::Scene> makeHurdles(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
