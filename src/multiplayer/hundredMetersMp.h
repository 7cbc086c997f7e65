#pragma once
// The two-player 100 m (`hundredMetersMp`): two runners on one track, the own one run by two-handed
// tapping, the other moved by the other device's position messages. Each device runs its own start
// sequence, judges its own false start and times its own run; a false start on either device restarts
// both. The race link connects the scene to the other device.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "disciplines/camera.h"
#include "disciplines/context.h"
#include "disciplines/raceClock.h"
#include "disciplines/raceScene.h"
#include "disciplines/raceStage.h"
#include "disciplines/run.h"
#include "disciplines/startSequence.h"
#include "multiplayer/raceLink.h"
#include "shell/charSprite.h"
#include "shell/scene.h"

namespace multiplayer {

class HundredMetersMp : public disciplines::RaceScene {
public:
    HundredMetersMp(shell::Game& game, std::shared_ptr<disciplines::Context> context, TransportFactory transports);

    // Builds the track, both runners and the Back button, and has the race link take the Race role.
    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // Tears the link down (without leaving for the menu) and stops input and frames.
    void clean() override;
    // Stops input, the frame step and the clock: the race is being left.
    void pause() override;
    // Stops like pause and reloads the race in the same role.
    void restart() override;

    const shell::RaceRole& role() const { return role_; }
    const std::string& theme() const { return theme_; }
    // The runner this device taps for, and the one the other device moves.
    shell::CharSprite& ownRunner() { return role_.joins ? *joiner_ : *host_; }
    shell::CharSprite& peerRunner() { return role_.joins ? *host_ : *joiner_; }
    const shell::CharSprite& hostRunner() const { return *host_; }
    const shell::CharSprite& joiningRunner() const { return *joiner_; }
    const pf::GroupPtr& farLayer() const { return layers_.parallax; }
    const pf::GroupPtr& clock() const { return clock_; }
    const pf::GroupPtr& timeDisplay() const { return raceClock_.group(); }
    const pf::SpritePtr& speedBar() const { return speedBar_; }
    const pf::SpritePtr& startLight() const { return start_.light(); }
    const std::shared_ptr<pf::Image>& faultSign() const { return faultSign_; }
    const disciplines::TapInput& tapInput() const { return run_.taps(); }
    const RaceLink& link() const { return *link_; }
    bool gameStarted() const { return start_.begun(); }
    bool startTapPending() const { return start_.startTapPending(); }
    bool raceStarted() const { return start_.raceStarted(); }
    double raceStartTime() const { return start_.raceStartTime(); }
    double maskScale() const { return maskScale_; }
    // The race time once this device's runner has finished.
    std::optional<double> raceTime() const { return raceTime_; }

protected:
    // A reload searches again in the same role, with no host address.
    std::any reloadArgument() const override;
    // Stops the clock and holds the start light, with the race touches and the frame step.
    void stopParts() override;

private:
    // Sky, far scenery, track with signs, lines and boards, runners, speed meter, clock and the red light.
    void buildLayers();
    // Both runners in their crouch, the own one's hands bound to the taps.
    void initPlayers();
    // The start sequence from the red light, with the race touches: the other device is there, or the
    // race was reset.
    void startGame();
    // Both runners back to their start places and a new red light; the race waits for startGame.
    void resetGame();
    // The race touch handler once the lights run: the start's judgement, then the running taps.
    bool buttonTouch(const pf::TouchEvent& event);
    // The start tap: the push-off, and the frame step takes over from the clock.
    void startTap(const pf::TouchEvent& event);
    // A running tap of the hand on that half of the screen.
    void runningTap(const pf::TouchEvent& event);
    // One race frame: model step, speed bar, runner, clock, camera, finish test and the position message.
    void render(const pf::FrameEvent& event);
    // The finish: the race stops and the results screen fades in with this device's time.
    void finish(double time);
    // The own false start: the fault sign, then the other device hears of it and both restart.
    void falseStart();
    // The other device's false start: both stand at the start again, unless this device has finished
    // (a restart would run a race beneath its results screen).
    void peerFalseStart();
    // The other runner leaves its start pose for the run cycle, which plays while it moved in the
    // message before, and stands where this message puts it.
    void movePeer(const PositionMessage& position);
    // Stops every timer, tween, sound and handler of the race, which is being left, and ends the link;
    // with `toMenu`, the race then fades to the multiplayer menu.
    void teardown(bool toMenu);
    // Switches a runner in place (where it stands) to an animation of the Theme.
    void switchInPlace(shell::CharSprite& runner, std::string_view animation);
    // The key of an animation of the Theme, built in the kept key, which the next call writes over.
    const std::string& themed(std::string_view animation);
    // Draws the race clock.
    void updateTime(double ms);
    // Puts the runner back in its crouch at its start place, still, with its fields at 0.
    void standAtStart(shell::CharSprite& runner, double x, double y);
    // One trace line of the race.
    void trace(std::string_view line);

    std::shared_ptr<disciplines::Context> context_;
    TransportFactory transports_;
    disciplines::Run run_;
    disciplines::StartSequence start_;
    disciplines::Camera camera_;
    shell::RaceRole role_;
    std::string theme_;
    std::string runnerKey_;  // runner animation keys are built here, so that switching in a race needs no new memory
    std::unique_ptr<RaceLink> link_;
    nlohmann::json position_;  // the position message, kept from frame to frame

    std::optional<double> raceTime_;
    double maskScale_ = 1;

    pf::GroupPtr hostGroup_;
    pf::GroupPtr joinerGroup_;
    pf::GroupPtr clock_;
    disciplines::RaceClock raceClock_;
    pf::SpritePtr speedBar_;
    std::shared_ptr<pf::Image> faultSign_;
    std::unique_ptr<shell::CharSprite> host_;
    std::unique_ptr<shell::CharSprite> joiner_;
};

}  // namespace multiplayer
