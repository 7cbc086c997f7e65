#pragma once
// The two-player 100 m (`hundredMetersMp`): two runners on one track, the own one run by two-handed
// tapping, the other moved by the other device's position messages. Each device runs its own start
// sequence, judges its own false start and times its own run; a false start on either device restarts
// both. The race link connects the scene to the other device.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "disciplines/context.h"
#include "disciplines/raceClock.h"
#include "disciplines/tapInput.h"
#include "multiplayer/raceLink.h"
#include "shell/charSprite.h"
#include "shell/scene.h"

namespace multiplayer {

class HundredMetersMp : public shell::DisciplineScene {
public:
    HundredMetersMp(shell::Game& game, std::shared_ptr<disciplines::Context> context, TransportFactory transports);

    // Builds the track, both runners and the Back button, and has the race link take the Race role.
    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // Tears the link down (without leaving for the menu) and stops input and frames.
    void clean() override;
    // Stops input, the frame step and the clock.
    void pause() override;
    // Stops like pause and reloads the race in the same role.
    void restart() override;

    // The start sequence from the red light: the other device is there, or the race was reset.
    void startGame();
    // Both runners back to their start places and a new red light; the race waits for startGame.
    void resetGame();
    // The next race touch is the start tap again (or a false start).
    void expectStartTap() { startTapPending_ = true; }
    // Detaches the race touch handler, the frame step and the clock handler.
    void detachHandlers();
    // Switches a runner in place (where it stands) to an animation of the Theme.
    void switchInPlace(shell::CharSprite& runner, const std::string& animation);

    const shell::RaceRole& role() const { return role_; }
    const std::string& theme() const { return theme_; }
    // The runner this device taps for, and the one the other device moves.
    shell::CharSprite& ownRunner() { return role_.joins ? *joiner_ : *host_; }
    shell::CharSprite& peerRunner() { return role_.joins ? *host_ : *joiner_; }
    const shell::CharSprite& hostRunner() const { return *host_; }
    const shell::CharSprite& joiningRunner() const { return *joiner_; }
    const pf::GroupPtr& root() const { return root_; }
    const pf::GroupPtr& trackLayer() const { return trackLayer_; }
    const pf::GroupPtr& farLayer() const { return farLayer_; }
    const pf::GroupPtr& clock() const { return clock_; }
    const pf::GroupPtr& timeDisplay() const { return raceClock_.group(); }
    const pf::SpritePtr& speedBar() const { return speedBar_; }
    const pf::SpritePtr& startLight() const { return startLight_; }
    const std::shared_ptr<pf::Image>& faultSign() const { return faultSign_; }
    const disciplines::TapInput& tapInput() const { return tapInput_; }
    const RaceLink& link() const { return *link_; }
    bool gameStarted() const { return gameStarted_; }
    bool startTapPending() const { return startTapPending_; }
    bool raceStarted() const { return raceStarted_; }
    double raceStartTime() const { return raceStartTime_; }
    double maskScale() const { return maskScale_; }
    // The race time once this device's runner has finished.
    std::optional<double> raceTime() const { return raceTime_; }

private:
    void buildLayers();
    void initPlayers();
    void initCountdown(int step);
    void beginClock();
    bool buttonTouch(const pf::TouchEvent& event);
    void startTap(const pf::TouchEvent& event);
    void runningTap(const pf::TouchEvent& event);
    void startClock(const pf::FrameEvent& event);
    void render(const pf::FrameEvent& event);
    void finish(double time);
    void falseStart();
    void updateTime(double ms);
    // Puts the runner back in its crouch at its start place, still, with its fields at 0.
    void standAtStart(shell::CharSprite& runner, double x, double y);
    void trace(const std::string& line);

    std::shared_ptr<disciplines::Context> context_;
    disciplines::SprintAlgorithm& model_;
    TransportFactory transports_;
    disciplines::TapInput tapInput_;
    shell::RaceRole role_;
    std::string theme_;
    std::unique_ptr<RaceLink> link_;
    nlohmann::json position_;  // the position message, kept from frame to frame

    bool gameStarted_ = false;
    bool startTapPending_ = true;
    bool raceStarted_ = false;
    double raceStartTime_ = 0;
    std::optional<double> previousFrameTime_;
    std::optional<double> raceTime_;
    double maskScale_ = 1;

    pf::GroupPtr root_;
    pf::GroupPtr skyLayer_;
    pf::GroupPtr farLayer_;
    pf::GroupPtr trackLayer_;
    pf::GroupPtr runnerLayer_;
    pf::GroupPtr hostGroup_;
    pf::GroupPtr joinerGroup_;
    pf::GroupPtr clock_;
    disciplines::RaceClock raceClock_;
    pf::SpritePtr speedBar_;
    pf::SpritePtr startLight_;
    std::shared_ptr<pf::Image> faultSign_;
    std::unique_ptr<shell::CharSprite> host_;
    std::unique_ptr<shell::CharSprite> joiner_;

    pf::ListenerId touchListener_ = 0;
    pf::ListenerId renderListener_ = 0;
    pf::ListenerId clockListener_ = 0;
};

}  // namespace multiplayer
