#pragma once
// The sprint scene: a race of the start lights on the frame, run by tapping both halves of the screen.
// Its scenery is the track with its distance signs, start and end lines and boards; its race frame is a
// model step, the speedometer, the runner, the clock, the camera and the finish test. The 100 m and
// 200 m are the scene with their tables; the 400 m and the hurdles add their own rules to its steps.

#include <memory>
#include <optional>

#include "disciplines/disciplineFrame.h"

namespace disciplines {

class SprintScene : public DisciplineFrame {
public:
    SprintScene(shell::Game& game, std::shared_ptr<Context> context, DisciplineValues values);

    // The tap power the race step runs on.
    virtual double tapPower() const { return tapInput().power(); }

protected:
    // Parallax rows, track tiles, distance signs, the discipline's track items, the lines and the boards.
    void buildScenery() override;
    // Lays track items of the discipline between the distance signs and the start line.
    virtual void addTrackItems() {}
    // The runner in its crouch at the start, both hands at rest.
    void initPlayers() override;
    // The start tap: the push-off plays and the race step takes over from the clock.
    void startTap(const pf::TouchEvent& event) override;
    // The speed in m/s the next model step starts from, when the discipline replaces it.
    virtual std::optional<double> takeReplacementSpeed() { return {}; }
    // A race touch after the start tap: a tap of either hand.
    void raceTouch(const pf::TouchEvent& event) override;
    // Acts on one race frame after the speedometer, given the model's pixels and the speed shown.
    virtual void afterSpeedometer(double /*pixels*/, double /*shown*/) {}
    // One race frame: model step, speedometer, runner, clock, camera and finish test.
    void render(const pf::FrameEvent& event) override;
    // Acts on one race frame after the camera, given the model's pixels and the speed shown.
    virtual void afterCamera(double /*pixels*/, double /*shown*/) {}
};

}  // namespace disciplines
