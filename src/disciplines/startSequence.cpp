/*
 * Counts the start lights down by letting the red and orange steps each arm a timer for the next,
 * until the green light's animation starts the race clock. A scene places the red light before it
 * calls begin, then passes touches to judge, which tells a start from a false start by whether the
 * clock has begun. Timer, sprite and frame callbacks all go through the scene's guard.
 */
#include "disciplines/startSequence.h"

#include "disciplines/raceStage.h"
#include "shell/game.h"

namespace disciplines {

namespace {

// The timer of the red and the orange light.
constexpr std::string_view kCountdownTimer = "countdownTimer";

}  // namespace

// A start sequence of a scene, before its red light is placed.
StartSequence::StartSequence(const shell::Scene& scene, StartSettings settings, StartCues cues)
    : scene_(scene), settings_(settings), cues_(std::move(cues)) {
    scene.game().transitionManager.keepName(kCountdownTimer);
}

void StartSequence::placeRed(const pf::GroupPtr& root, const pf::GroupPtr& clock) {
    root_ = root;
    clock_ = clock;
    light_ = place(scene_.game(), root_, "start_red", settings_.x, settings_.y);
}

void StartSequence::begin() { step(2); }

void StartSequence::step(int step) {
    shell::Game& game = scene_.game();
    auto& timers = game.transitionManager;
    pf::Random& random = game.platform.random();
    if (step == 2) {
        begun_ = true;
        if (light_) light_->play();
        if (cues_.ready) cues_.ready();
        playSfx(game, "ready", 0);
        // With the defaults this wait is 1001 to 1600 ms and the orange one 1401 to 2200 ms, so
        // the green step comes 2402 to 3800 ms after begin.
        timers.newTimer(settings_.redMs + random.range(1, settings_.redJitterMs),
                        scene_.guard([this](const pf::TimerEvent&) { this->step(1); }), 1, kCountdownTimer);
    } else if (step == 1) {
        light_ = replaceLight(game, light_, root_, "start_orange", settings_.x, settings_.y);
        if (light_) light_->play();
        if (cues_.set) cues_.set();
        playSfx(game, "set", 0);
        timers.newTimer(settings_.orangeMs + random.range(1, settings_.orangeJitterMs),
                        scene_.guard([this](const pf::TimerEvent&) { this->step(0); }), 1, kCountdownTimer);
    } else {
        light_ = replaceLight(game, light_, root_, "start_green", settings_.x, settings_.y);
        playSfx(game, "go", 0);
        if (!light_) return;
        // greenLight works through this pointer, so it is set before the listener is attached and
        // the animation plays.
        green_ = light_.get();
        light_->addSpriteListener(scene_.guard([this](const pf::SpriteEvent& event) { greenLight(event); }));
        light_->play();
    }
}

void StartSequence::greenLight(const pf::SpriteEvent& event) {
    if (event.phase == pf::SpritePhase::Began) {
        beginClock();
    } else if (event.phase == pf::SpritePhase::Ended) {
        green_->removeSelf();
        clock_->alpha = 1;
        playSfx(scene_.game(), "crowd", -1);
        // Released last, because light_ keeps the sprite alive during removeSelf; from here on
        // holdLight finds nothing to pause.
        light_.reset();
    }
}

void StartSequence::beginClock() {
    // A repeated call must not move the start time, nor add a second frame listener whose id would
    // overwrite the first.
    if (raceStarted_) return;
    raceStarted_ = true;
    pf::Platform& platform = scene_.game().platform;
    raceStartTime_ = platform.now();
    clockListener_ = platform.addEnterFrameListener(scene_.guard([this](const pf::FrameEvent& frame) {
        if (cues_.showTime) cues_.showTime(frame.time - raceStartTime_);
    }));
}

StartTouch StartSequence::judge(const pf::TouchEvent& event) {
    // The flag falls with the first Began, so the moves and the release of that same touch already
    // come back as Race.
    if (!startTapPending_) return StartTouch::Race;
    if (event.phase != pf::TouchPhase::Began) return StartTouch::Ignored;
    startTapPending_ = false;
    return raceStarted_ ? StartTouch::Start : StartTouch::FalseStart;
}

void StartSequence::stopClock() {
    if (clockListener_) scene_.game().platform.removeEnterFrameListener(clockListener_);
    clockListener_ = 0;
}

void StartSequence::holdLight() {
    if (light_) light_->pause();
}

void StartSequence::reset() {
    // The pending flag is left alone: a scene that wants the next touch judged as a start also
    // calls expectStartTap.
    raceStarted_ = false;
    begun_ = false;
    light_ = replaceLight(scene_.game(), light_, root_, "start_red", settings_.x, settings_.y);
}

std::shared_ptr<pf::Image> StartSequence::falseStart(std::function<void()> shown) {
    auto& timers = scene_.game().transitionManager;
    // Cancelling removes the pending light step, so no later light follows a false start. It comes
    // before the sign is shown, so that it cannot stop the sign's own fade.
    timers.cancelAllTimers();
    timers.cancelAllTransitions();
    return showFaultSign(scene_, root_, settings_.faultFadeMs, std::move(shown));
}

}  // namespace disciplines
