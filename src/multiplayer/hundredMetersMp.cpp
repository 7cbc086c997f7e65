#include "multiplayer/hundredMetersMp.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "disciplines/raceStage.h"
#include "shell/game.h"

namespace multiplayer {

namespace {

// The race's rules, in one place.
const disciplines::TapBands kTapBands{120, 220, 400};  // short, middle and long tap interval, ms
constexpr double kStartHistory = 1;                    // each of the ten Tap history entries at entry
constexpr double kNoTapYet = 9999;                     // last tap time of each hand at entry
constexpr double kAcceleration = 0.76;
constexpr double kTopSpeed = 12.5;                     // m/s
constexpr double kDrag = 0.5;
constexpr double kDistance = 100;                      // m
constexpr double kFirstFrameMs = 33;                   // what the first frame step counts
constexpr double kCameraX = 240;                       // the camera follows the own runner beyond it
constexpr double kScrollLimit = -4800;                 // the track scrolls while its x is above this
constexpr double kFinishX = -4600;                     // the finish: track x below this
constexpr double kBarTravel = 212;                     // speed bar mask, points
constexpr double kMaxMaskScale = 2;
constexpr double kRedMs = 1000, kRedJitterMs = 600;        // red light: 1000 ms + 1..600
constexpr double kOrangeMs = 1400, kOrangeJitterMs = 800;  // orange light: 1400 ms + 1..800
constexpr double kFaultFadeMs = 300;
constexpr double kResultsFadeMs = 1000;
constexpr double kHostX = 70, kHostY = 150;     // the host's runner at the start, in front
constexpr double kJoinerX = 110, kJoinerY = 110;  // the joining runner at the start, behind
constexpr int kDiscipline = 1;                  // the results screen ranks the race as a 100 m

// Layout of the track and the interface.
constexpr double kCentreX = 240;
constexpr double kLightY = 28;
constexpr double kSpeedometerY = 46;
constexpr double kDigitY = 26;
constexpr std::array<double, 4> kDigitX{kCentreX - 30, kCentreX - 12, kCentreX + 12, kCentreX + 30};
constexpr int kFarImages = 4, kNearImages = 6, kTrackPairs = 12, kBanners = 48;
constexpr std::array<int, 10> kSigns{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // "mark" numbers, ten metres each
constexpr double kEndLineX = 4800;

// The text of a number in a trace line: at most 14 significant digits, no trailing zeros.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14g", value);
    return buffer;
}

}  // namespace

// A fresh race on the shared speed model, which it configures with the race's parameters.
HundredMetersMp::HundredMetersMp(shell::Game& game, std::shared_ptr<disciplines::Context> context,
                                 TransportFactory transports)
    : DisciplineScene(game),
      context_(std::move(context)),
      model_(context_->sprintAlgorithm),
      transports_(std::move(transports)),
      tapInput_(game.transitionManager, lifetime(), disciplines::TapRules{kTapBands, 0, false},
                std::vector<double>(disciplines::TapHistory::kLength, kStartHistory), kNoTapYet),
      raceClock_(game, disciplines::ClockPlaces{kDigitX, kCentreX, kDigitY}) {
    model_.create(kAcceleration, kTopSpeed, kDrag, kDistance);
}

// Builds the layers, the runners and the Back button, then has the link take the Race role.
pf::GroupPtr HundredMetersMp::create(const shell::SceneArgs& args) {
    pf::Platform& platform = game().platform;
    root_ = platform.newGroup();
    skyLayer_ = platform.newGroup();
    farLayer_ = platform.newGroup();
    trackLayer_ = platform.newGroup();
    runnerLayer_ = platform.newGroup();
    hostGroup_ = platform.newGroup();
    joinerGroup_ = platform.newGroup();
    clock_ = platform.newGroup();
    clock_->alpha = 0;
    clock_->insert(raceClock_.group());

    theme_ = shell::kThemes[platform.random().range(1, 3) - 1];
    game().CURRENT_THEME = theme_;
    maskScale_ = std::min(kMaxMaskScale, 1 / platform.screen().xContentScale);
    if (const auto* role = std::any_cast<shell::RaceRole>(&args.p1)) role_ = *role;
    trace("isClient? " + std::string(role_.joins ? "true" : "false") + " " +
          (role_.hostAddress.empty() ? "none" : role_.hostAddress));

    buildLayers();
    initPlayers();

    auto self = std::static_pointer_cast<shell::DisciplineScene>(shared_from_this());
    if (pf::GroupPtr navigation = game().navigation.create(self, root_, "")) root_->insert(navigation);

    link_ = std::make_unique<RaceLink>(*this, transports_(game(), role_.joins));
    link_->take();
    return root_;
}

// Sky, far scenery, track with signs, lines and boards, runners, speed meter, clock and the red light.
void HundredMetersMp::buildLayers() {
    disciplines::addSky(game(), skyLayer_, theme_);
    disciplines::addScenery(game(), farLayer_, theme_, kFarImages, kNearImages);
    disciplines::addTrack(game(), trackLayer_, theme_, kTrackPairs);
    disciplines::addSigns(game(), trackLayer_, theme_, kSigns);
    disciplines::addLines(game(), trackLayer_, kEndLineX);
    disciplines::addBanners(game(), trackLayer_, theme_, kBanners);

    root_->insert(skyLayer_);
    root_->insert(farLayer_);
    root_->insert(trackLayer_);
    root_->insert(runnerLayer_);
    runnerLayer_->insert(joinerGroup_);
    runnerLayer_->insert(hostGroup_);
    speedBar_ = disciplines::addSpeedometer(game(), root_, kCentreX, kSpeedometerY);
    if (speedBar_) disciplines::maskSpeedBar(*speedBar_, maskScale_);
    disciplines::place(game(), root_, "timedisplay_shadow", kCentreX, kLightY);
    root_->insert(clock_);
    startLight_ = disciplines::place(game(), root_, "start_red", kCentreX, kLightY);
}

// Both runners in their crouch: the host's in front at (70, 150), the joining one behind at (110, 110).
void HundredMetersMp::initPlayers() {
    host_ = std::make_unique<shell::CharSprite>(game(), hostGroup_);
    standAtStart(*host_, kHostX, kHostY);
    joiner_ = std::make_unique<shell::CharSprite>(game(), joinerGroup_);
    standAtStart(*joiner_, kJoinerX, kJoinerY);
    tapInput_.bindHands(ownRunner().rspeed, ownRunner().lspeed);
}

// Puts the runner back in its crouch at its start place, still, with its fields at 0.
void HundredMetersMp::standAtStart(shell::CharSprite& runner, double x, double y) {
    disciplines::standAt(runner, "ready_set_anim" + theme_, x, y);
}

// The start sequence from the red light: the other device is there, or the race was reset.
void HundredMetersMp::startGame() { initCountdown(2); }

// One step of the start sequence: red (2), orange (1), green (0).
void HundredMetersMp::initCountdown(int step) {
    auto& timers = game().transitionManager;
    pf::Random& random = game().platform.random();
    if (step == 2) {
        gameStarted_ = true;
        if (!touchListener_) {
            touchListener_ = root_->addTouchListener(guard([this](pf::TouchEvent& event) { return buttonTouch(event); }));
        }
        if (startLight_) startLight_->play();
        host_->play();
        joiner_->play();
        disciplines::playSfx(game(), "ready", 0);
        timers.newTimer(kRedMs + random.range(1, static_cast<int>(kRedJitterMs)),
                        guard([this](const pf::TimerEvent&) { initCountdown(1); }), 1, "countdownTimer");
    } else if (step == 1) {
        startLight_ = disciplines::replaceLight(game(), startLight_, root_, "start_orange", kCentreX, kLightY);
        if (startLight_) startLight_->play();
        for (shell::CharSprite* runner : {host_.get(), joiner_.get()}) {
            switchInPlace(*runner, "set_go_anim");
            runner->play();
        }
        disciplines::playSfx(game(), "set", 0);
        timers.newTimer(kOrangeMs + random.range(1, static_cast<int>(kOrangeJitterMs)),
                        guard([this](const pf::TimerEvent&) { initCountdown(0); }), 1, "countdownTimer");
    } else {
        startLight_ = disciplines::replaceLight(game(), startLight_, root_, "start_green", kCentreX, kLightY);
        disciplines::playGreenLight(
            *this, startLight_, clock_, [this] { beginClock(); }, [this] { startLight_.reset(); });
        disciplines::playSfx(game(), "go", 0);
    }
}

// The green light has begun: the race starts now, and the clock runs until the start tap.
void HundredMetersMp::beginClock() {
    if (raceStarted_) return;
    raceStarted_ = true;
    raceStartTime_ = game().platform.now();
    clockListener_ =
        game().platform.addEnterFrameListener(guard([this](const pf::FrameEvent& frame) { startClock(frame); }));
}

// The race touch handler: the start tap (or a false start), then the running taps of either hand.
bool HundredMetersMp::buttonTouch(const pf::TouchEvent& event) {
    if (!gameStarted_) return false;
    if (event.phase != pf::TouchPhase::Began) return true;
    if (startTapPending_) {
        startTapPending_ = false;
        if (raceStarted_) {
            startTap(event);
        } else {
            falseStart();
        }
        return true;
    }
    runningTap(event);
    return true;
}

// The start tap: the push-off plays, the frame step takes over from the clock, and once the push-off
// has played the run cycle starts with both hands' idle timers.
void HundredMetersMp::startTap(const pf::TouchEvent& event) {
    pf::Platform& platform = game().platform;
    tapInput_.startTap(event.time);
    shell::CharSprite& runner = ownRunner();
    switchInPlace(runner, "go_anim");
    platform.removeEnterFrameListener(clockListener_);
    clockListener_ = 0;
    renderListener_ = platform.addEnterFrameListener(guard([this](const pf::FrameEvent& frame) { render(frame); }));
    if (runner.sprite) {
        runner.sprite->addSpriteListener(guard([this](const pf::SpriteEvent& e) {
            if (e.phase != pf::SpritePhase::Ended) return;
            switchInPlace(ownRunner(), "run");
            ownRunner().play();
            tapInput_.armIdleTimers();
        }));
    }
    runner.play();
}

// A running tap of the hand on that half of the screen.
void HundredMetersMp::runningTap(const pf::TouchEvent& event) {
    const disciplines::Hand hand = disciplines::handOf(event.x, 2 * kCentreX);
    const double interval = event.time - tapInput_.lastTapTime(hand);
    if (interval >= kTapBands.maxInterval) {
        trace((hand == disciplines::Hand::Right ? "IntervalRight > NO_TOUCH_INTERVAL: "
                                                : "intervalLeft > NO_TOUCH_INTERVAL: ") +
              number(interval));
    }
    tapInput_.tap(hand, event.time);
    trace(number(ownRunner().lspeed) + "\t" + number(ownRunner().rspeed));
}

// Shows the time since the green light until the start tap.
void HundredMetersMp::startClock(const pf::FrameEvent& event) { updateTime(event.time - raceStartTime_); }

// One race frame: model step, speed bar, runner, clock, camera, finish test and the position message.
void HundredMetersMp::render(const pf::FrameEvent& event) {
    shell::CharSprite& own = ownRunner();
    shell::CharSprite& peer = peerRunner();
    const double power = tapInput_.power();
    const double frameTime = event.time;
    own.speed = model_.run(power, frameTime - previousFrameTime_.value_or(frameTime - kFirstFrameMs));
    disciplines::showOnBar(speedBar_, power, kBarTravel, maskScale_);
    if (own.sprite) {
        if (own.speed == 0) {
            own.pause();
        } else if (own.speed > 0) {
            own.play();
        }
    }
    previousFrameTime_ = frameTime;
    updateTime(frameTime - raceStartTime_);

    const double ownX = own.sprite ? own.sprite->x : 0;
    if (ownX > kCameraX && trackLayer_->x > kScrollLimit) {
        trackLayer_->x -= own.speed;
        farLayer_->x -= own.speed / 4;
        peer.group->x -= own.speed - peer.speed;
    } else if (own.sprite) {
        own.sprite->x += own.speed;
    }
    if (trackLayer_->x < kFinishX) finish(frameTime);
    fillPositionMessage(position_, own.sprite ? own.sprite->x : 0, own.speed);
    link_->send(position_);
}

// The finish: the race stops and the results screen fades in over it with this device's time.
void HundredMetersMp::finish(double time) {
    pause();
    ownRunner().pause();
    raceTime_ = time - raceStartTime_;
    disciplines::showResultsScreen(*this, root_, shell::RaceTimeList{*raceTime_}, kDiscipline, {}, kResultsFadeMs);
}

// The own false start: the fault sign fades in, then the other device hears of it and both restart.
void HundredMetersMp::falseStart() {
    trace("FEHLSTART");
    auto& timers = game().transitionManager;
    timers.cancelAllTimers();
    timers.cancelAllTransitions();
    if (faultSign_) faultSign_->removeSelf();
    faultSign_ = disciplines::showFaultSign(*this, root_, kFaultFadeMs, [this] {
        link_->send(positionMessage(ownRunner().sprite ? ownRunner().sprite->x : 0, kFalseStartSignal));
        resetGame();
        startGame();
        expectStartTap();
    });
}

// Both runners back to their start places, the layers back to 0 and a new red light; the Tap history,
// the last tap times and the clock keep their values.
void HundredMetersMp::resetGame() {
    trace("RESET GAME");
    detachHandlers();
    // A fault sign whose fade the other device's false start cut short goes too.
    if (faultSign_) faultSign_->removeSelf();
    faultSign_.reset();
    standAtStart(*host_, kHostX, kHostY);
    standAtStart(*joiner_, kJoinerX, kJoinerY);
    for (const pf::GroupPtr& layer : {trackLayer_, farLayer_, hostGroup_, joinerGroup_}) layer->x = 0;
    raceStarted_ = false;
    startLight_ = disciplines::replaceLight(game(), startLight_, root_, "start_red", kCentreX, kLightY);
    gameStarted_ = false;
    model_.create(kAcceleration, kTopSpeed, kDrag, kDistance);
    previousFrameTime_.reset();
}

// Draws the race clock: seconds with two decimals in five characters, its digit sprites kept from frame
// to frame; past a hundred seconds the clock starts again from 0.
void HundredMetersMp::updateTime(double ms) {
    char full[64];
    if (std::snprintf(full, sizeof full, "%.2f", std::max(0.0, ms) / 1000) > 5) trace("restart, da ueber 100 Sekunden");
    raceClock_.show(ms);
}

// Stops input, the frame step and the clock.
void HundredMetersMp::pause() {
    trace("custom pause");
    detachHandlers();
}

// Stops like pause and reloads the race in the same role, with no host address.
void HundredMetersMp::restart() {
    trace("custom restart");
    detachHandlers();
    game().sceneManager.fadeOutRestart("hundredMetersMp", root_, shell::RaceRole{role_.joins, ""});
}

// The scene is being left: the link lets the other device go, and nothing of the race runs on.
void HundredMetersMp::clean() {
    trace("clean");
    game().platform.collectGarbage();
    if (link_) link_->teardown(false);
    detachHandlers();
}

// Detaches the race touch handler, the frame step and the clock handler.
void HundredMetersMp::detachHandlers() {
    pf::Platform& platform = game().platform;
    if (root_ && touchListener_) root_->removeTouchListener(touchListener_);
    if (renderListener_) platform.removeEnterFrameListener(renderListener_);
    if (clockListener_) platform.removeEnterFrameListener(clockListener_);
    touchListener_ = renderListener_ = clockListener_ = 0;
}

// Switches a runner in place to an animation of the Theme.
void HundredMetersMp::switchInPlace(shell::CharSprite& runner, const std::string& animation) {
    disciplines::switchInPlace(runner, animation + theme_, 0, 0);
}

// One trace line of the race.
void HundredMetersMp::trace(const std::string& line) { raceTrace(game(), line); }

}  // namespace multiplayer
