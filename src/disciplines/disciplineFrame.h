#pragma once
// The single-player race scene: the race scene base (layers, navigation overlay, leaving with its
// `leaving` guard, the listener set, the results hand-off) with the how-to overlay, the next attempt and
// the parts every single-player scene holds: the start sequence (lights, false start, clock to the start
// tap), the camera, the run (speed model and tap input), the speedometer and the race clock. A discipline
// gives its values in one DisciplineValues table, from which its parts take their settings, and wires
// what is its own.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "disciplines/camera.h"
#include "disciplines/context.h"
#include "disciplines/howTo.h"
#include "disciplines/raceClock.h"
#include "disciplines/raceScene.h"
#include "disciplines/raceStage.h"
#include "disciplines/run.h"
#include "disciplines/speedometer.h"
#include "disciplines/startSequence.h"
#include "disciplines/tapInput.h"
#include "shell/charSprite.h"
#include "shell/results.h"
#include "shell/scene.h"

namespace disciplines {

// The values of one discipline, as its file's table gives them: the run's (distance to lastTapTime), the
// scenery's, the finish's, the how-to's, the start's (startLights), the camera's (cameraX,
// scrollLimit), the speedometer's (topSpeed as its full scale, extraTravel, speedometerLocks), the race clock's
// (clockBackdrop) and the results hand-off's.
struct DisciplineValues {
    std::string sceneName;
    double distance = 100;  // metres
    double acceleration = 0;
    double topSpeed = 1;  // also the speedometer's full scale
    double drag = 0;
    TapBands bands{};
    double idleSample = 0;
    std::vector<double> tapHistory{};  // at the start
    int farImages = 0;               // "Game - Back04", parallax, y 40
    int nearImages = 0;              // "Game - Back03", parallax, y 103
    int trackPairs = 0;              // "Game - Back02" and "Game - Back01"
    std::vector<int> signs{};        // "mark" numbers: n × 10 metres up to 11, else n metres
    double endLineX = 0;
    int banners = 0;
    double scrollLimit = 0;
    double finishThreshold = 0;      // the finish comes once trackLayer's x is below it
    HandOffSettings handOff{};       // the discipline's number, the wait for the results, the finish sound
    HowTo howTo;
    bool startLights = true;                   // the start lights, the false start and the race clock
    double cameraX = 240;                      // the runner's x beyond which the world scrolls
    double extraTravel = 0;                    // the speedometer's, in shares of the screen correction
    bool speedometerLocks = false;             // the speedometer's locked bar is laid at a lock point
    std::string clockBackdrop{};               // the race clock's backdrop image; empty: its shadow
    double lastTapTime = 0;                    // of both hands at the start, ms on the platform clock
};

class DisciplineFrame : public RaceScene {
public:
    static constexpr double kContentWidth = 480;
    static constexpr double kBarTravel = Speedometer::kBarTravel;
    // Where the interface stands: the centre line, the speedometer, the clock and its digits.
    static constexpr double kCentreX = 240;
    static constexpr double kSpeedometerY = 46;
    static constexpr double kClockY = 28;
    static constexpr double kDigitY = 26;
    // Where the runner crouches at the start (and where it shows when it had no sprite yet).
    static constexpr double kRunnerStartX = 70;
    static constexpr double kRunnerStartY = 150;

    DisciplineFrame(shell::Game& game, std::shared_ptr<Context> context, DisciplineValues values);

    pf::GroupPtr create(const shell::SceneArgs& args) override;

    // Starts the start lights once the how-to overlay has gone (at once for a further attempt).
    virtual void startGame();

    const DisciplineValues& values() const { return values_; }
    // The shared speed model as this scene configured it.
    const SprintAlgorithm& sprintAlgorithm() const { return run_.model(); }
    const std::string& theme() const { return theme_; }
    const pf::GroupPtr& timeDisplay() const { return timeDisplay_; }
    const pf::SpritePtr& speedBar() const { return speedometer_.bar(); }
    const pf::DisplayPtr& clockBackdrop() const { return clockBackdrop_; }
    const shell::CharSprite& runner() const { return *runner_; }
    const TapInput& tapInput() const { return run_.taps(); }
    bool raceStarted() const { return start_.raceStarted(); }
    double raceStartTime() const { return start_.raceStartTime(); }
    // The race time once the finish has been taken.
    std::optional<double> raceTime() const { return raceTime_; }
    // The text the race clock shows for a time in ms ("09.87").
    static std::string clockText(double ms);

protected:
    // Lays the discipline's scenery into the layers, which the root group already holds.
    virtual void buildScenery() = 0;
    // Lays interface pieces of the discipline between the race clock and the red light.
    virtual void addInterface() {}
    // Creates the athlete in runnerLayer.
    virtual void initPlayers() = 0;
    // The start tap after the green light (a scene without start lights never has one).
    virtual void startTap(const pf::TouchEvent& /*event*/) {}
    // A race touch: after the start tap, or any touch of a race opened without a start.
    virtual void raceTouch(const pf::TouchEvent& event) = 0;
    // One race frame, from the frame after the race began.
    virtual void render(const pf::FrameEvent& event) = 0;

    // The parts: the start lights, the camera, the run and the speedometer.
    StartSequence& start() { return start_; }
    Camera& camera() { return camera_; }
    Run& run() { return run_; }
    Speedometer& speedometer() { return speedometer_; }
    shell::CharSprite& runnerSprite() { return *runner_; }
    TapInput& taps() { return run_.taps(); }
    // How far the track has scrolled left.
    double scroll() const { return camera_.scroll(); }
    // Reloads the scene for its next attempt with the result list so far and the Theme.
    void reloadForNextAttempt(const shell::ResultList& results, const std::string& theme);
    // Brings one of the scene's layers to the top, with the navigation overlay above it, so that Back and
    // Retry stay within reach and a touch on them stays theirs.
    void raiseLayer(const pf::GroupPtr& layer);
    // A sized image at (x, y) on top of layer.
    std::shared_ptr<pf::Image> addImage(const pf::GroupPtr& layer, const std::string& file, double width,
                                        double height, double x, double y);
    // A row of count images, the i-th (from 0) named by file(i) and standing at x 240 + 480 i.
    void addRow(const pf::GroupPtr& layer, const std::function<std::string(int)>& file, int count, double width,
                double height, double y);
    // The advert boards along the track, one every 120 points.
    void addBanners(int count);
    // Makes the athlete in runnerLayer with an animation at (x, y), its runner fields at 0.
    void makeRunner(const std::string& key, double x, double y);
    // Switches the runner in place to an animation of the current Theme.
    void switchRunner(std::string_view animation);
    // Announces, while the scene is built, the runner animations of the current Theme that play switches
    // to, so that their sheets load with the scene's pictures.
    void holdRunner(std::initializer_list<std::string_view> animations);
    // The registry key of a runner animation of the current Theme, built in a kept buffer: valid until the
    // next key is built.
    const std::string& runnerKey(std::string_view animation);
    // Calls f once when the runner's current animation ends, unless the scene is being left by then.
    void whenRunnerEnds(std::function<void()> f);
    // Hands the frames from the race clock to the race step, which begins with the next frame.
    void startRace();
    // Takes race touches and race frames at once, without the start sequence.
    void openRace();
    // Pauses the runner's animation while it stands and plays it while it moves.
    void animateBySpeed();
    // The speedometer bar's mask shows the speed against the discipline's top speed.
    void showSpeed(double shown);
    // The speedometer locks: the locked bar over it, the clock backdrop back on top.
    void lockSpeedometer();
    // The parallax and track rows of a field: far, near and tile images, the upper track tile of each
    // place named (after the Theme) by upper(i).
    void addFieldRows(int far, int near, int tiles, const std::function<std::string(int)>& upper);
    // The countdown signs before a take-off, at the given x along the track and at y.
    void addCountdownSigns(const std::vector<double>& xs, double y);
    // The finish: the race stops in this frame and the results screen follows.
    void finish(double time);
    // The mask scale of the interface bars: 2 with the half-scale high-resolution sheets, else 1.
    double maskScale() const { return speedometer_.maskScale(); }
    // A new sprite of the game registry at (x, y), inserted on top of group when there is one.
    pf::SpritePtr place(const pf::GroupPtr& group, const std::string& key, double x, double y);
    // Plays an effect by Sound key (0 once, -1 endlessly).
    void playSfx(const std::string& key, int loops);
    // Draws the race clock.
    void updateTime(double ms);
    // A fault sign made with the scene (by makeFaultSign) fades in on top with the false-start sound; `shown`
    // runs when it has.
    void showFaultSign(const std::shared_ptr<pf::Image>& sign, std::function<void()> shown);

private:
    // The how-to overlay over everything; a lifted finger fades it out and starts the game.
    void buildHowTo();
    // The how-to overlay's handler: it takes every touch.
    bool onTouch(const pf::TouchEvent& event);
    // Attaches the race touch handler to the root group.
    void attachRaceTouch();
    // The race touch handler: the start's judgement first, then race touches.
    bool buttonTouch(const pf::TouchEvent& event);
    // Shows the fault sign and reloads the scene after it.
    void falseStart();
    // Stops the clock and the idle timers and holds the light, with the race touches and the race step.
    void stopParts() override;

    std::shared_ptr<Context> context_;
    DisciplineValues values_;
    Run run_;
    StartSequence start_;
    Camera camera_;
    Speedometer speedometer_;
    std::string theme_;
    // The runner's animation key is built here, so that switching the runner in play allocates nothing.
    std::string runnerKey_;

    bool gameStarted_ = false;
    int firstRaceFrame_ = 0;
    std::optional<double> raceTime_;

    pf::GroupPtr timeDisplay_;
    RaceClock raceClock_;
    pf::DisplayPtr clockBackdrop_;
    pf::GroupPtr howTo_;
    std::shared_ptr<shell::CharSprite> runner_;

    pf::ListenerId howToListener_ = 0;
};

}  // namespace disciplines
