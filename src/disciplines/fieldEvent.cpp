#include "disciplines/fieldEvent.h"

#include <algorithm>
#include <any>

#include "disciplines/scoreText.h"
#include "shell/game.h"

namespace disciplines {

namespace {

constexpr double kCountdownSignY = 140;
constexpr double kBackdropWidth = 118;
constexpr double kBackdropHeight = 45;
constexpr double kAngleBarY = 160;
constexpr double kAngleBarWidth = 25;
constexpr double kAngleBarHeight = 107;
constexpr double kAngleMaskStep = 2;
constexpr int kLaneTiles = 5;
constexpr double kHoldMs = 300;
constexpr double kEndWaitMs = 1500;
constexpr double kFaultFadeResultsMs = 500;

// The frame's values of a field event: its own, and the run-up both field events share.
DisciplineValues frameValues(const FieldValues& field) {
    return DisciplineValues{
        .sceneName = field.sceneName,
        .discipline = field.discipline,
        .acceleration = field.acceleration,
        .topSpeed = field.topSpeed,
        .drag = 0.5,
        .bands = {120, 220, 400},
        .idleSample = 0,
        .tapHistory = {},  // taps alone keep one entry; only idle ticks lengthen it
        .farImages = field.farImages,
        .nearImages = field.nearImages,
        .trackPairs = field.trackPairs,
        .signs = {},
        .banners = 20,
        .scrollLimit = 2880,
        .finishSound = "",
        .howTo = {field.title, field.text, field.help, 16, 92,
                  {{HintItem::Kind::Glow, 290, 200}, {HintItem::Kind::Finger, 270, 260}}},
        .nearY = 102.5,
        // Kept as the game has always had it: each hand's first tap counts from 9999 ms on the clock.
        .lastTapTime = 9999,
        .cameraX = 100,
    };
}

}  // namespace

// An attempt that starts from the angle before the first tick.
FieldEvent::FieldEvent(shell::Game& game, std::shared_ptr<Context> context, FieldValues values)
    : DisciplineFrame(game, std::move(context), frameValues(values)), field_(std::move(values)),
      angle_(field_.startAngle) {}

// Builds the attempt: layers, scenery, speedometer, athlete, navigation, then the how-to overlay for a
// new competition or the run-up at once for a further attempt.
pf::GroupPtr FieldEvent::create(const shell::SceneArgs& args) {
    const auto* given = std::any_cast<shell::AttemptList>(&args.p1);
    const auto* givenTheme = std::any_cast<std::string>(&args.p2);
    makeLayers();
    scoreGroup_ = game().platform.newGroup();
    chooseTheme(givenTheme ? std::optional<std::string>(*givenTheme) : std::nullopt);
    if (given) attempts_ = *given;

    addSky();
    addParallax();
    const auto& tiles = field_.fieldTiles;
    for (int i = 0; i < values().trackPairs; ++i) {
        const int k = std::min(i - kLaneTiles, static_cast<int>(tiles.size()) - 1);
        const std::string upper = i < kLaneTiles ? " - Lane01.png" : tiles[static_cast<std::size_t>(k)];
        addTrackPair(i, "Game - Back02 " + theme() + upper);
    }
    addTrackItems();
    for (std::size_t i = 0; i < field_.countdownSigns.size(); ++i) {
        place(trackLayer(), "red_signs_" + std::to_string(i + 1) + theme(), field_.countdownSigns[i], kCountdownSignY);
    }
    addBanners();
    addSpeedometer();
    if (field_.backdrop.empty()) {
        backdrop_ = place(root(), "timedisplay_shadow", kCentreX, kClockY);
    } else {
        auto image = game().platform.newImage(field_.backdrop, kBackdropWidth, kBackdropHeight);
        image->x = kCentreX;
        image->y = kClockY;
        root()->insert(image);
        backdrop_ = image;
    }
    initPlayers();
    addNavigation();
    if (given) {
        startAtOnce();
    } else {
        buildHowTo();
    }
    return root();
}

// The athlete at its start, standing on its first frame (or the table's), not yet playing.
void FieldEvent::initPlayers() {
    const std::string& first = field_.runUpStart.empty() ? field_.runCycle : field_.runUpStart;
    makeRunner(first + theme(), field_.athleteX, field_.athleteY);
    if (field_.standingFrame > 0) runnerSprite().setFrame(field_.standingFrame);
}

// The run-up begins: at once, or once the run-up start has played.
void FieldEvent::startGame() {
    shell::CharSprite& athlete = runnerSprite();
    athlete.play();
    playSfx("crowd", -1);
    if (field_.runUpStart.empty() || !athlete.sprite) {
        beginRunUp();
        return;
    }
    athlete.sprite->addSpriteListener(guard([this](const pf::SpriteEvent& event) {
        if (event.phase != pf::SpritePhase::Ended || stopped()) return;
        switchRunner(field_.runCycle);
        runnerSprite().play();
        beginRunUp();
    }));
}

// Taps and frames drive the run-up from now on.
void FieldEvent::beginRunUp() {
    listenFrames([this](const pf::FrameEvent& frame) { render(frame); });
    listenTouches([this](const pf::TouchEvent& event) { return buttonTouch(event); });
}

// Taps before the lock point; then a press starts the hold and a lift in the angle phase launches.
bool FieldEvent::buttonTouch(const pf::TouchEvent& event) {
    if (!locked_) {
        if (event.phase == pf::TouchPhase::Began) taps().tap(handOf(event.x, kContentWidth), event.time);
        return true;
    }
    if (event.phase == pf::TouchPhase::Began && !anglePhase_) {
        if (scroll() < field_.pressLimit) startHold();
    } else if (event.phase == pf::TouchPhase::Ended) {
        if (angleTimerRunning()) {
            release();
        } else if (holdTimer_) {
            holdTimer_->cancel();
        }
    }
    return true;
}

// A press: the hold starts again, and once it has lasted the angle phase opens with its bar.
void FieldEvent::startHold() {
    auto& timers = game().transitionManager;
    if (holdTimer_) holdTimer_->cancel();
    holdTimer_ = timers.newTimer(
        kHoldMs,
        guard([this](const pf::TimerEvent&) {
            holdTimer_.reset();
            anglePhase_ = true;
            initPowerBar();
            angleTimer_ = game().transitionManager.newTimer(
                1, guard([this](const pf::TimerEvent&) { angleTick(); }), 0, "angleTimer");
        }),
        1, field_.holdTimer);
}

// The angle bar on top: back, middle with its mask, front.
void FieldEvent::initPowerBar() {
    for (const char* part : {" (Back).png", " (Middle).png", " (Front).png"}) {
        auto image =
            game().platform.newImage("GUI - Angle - " + field_.angleBar + part, kAngleBarWidth, kAngleBarHeight);
        image->x = kCentreX;
        image->y = kAngleBarY;
        if (angleBar_.size() == 1) image->mask = pf::Mask{"javelin_mask.png", 0, field_.angleMaskY};
        root()->insert(image);
        angleBar_.push_back(image);
    }
}

// Takes the angle bar away when it shows.
void FieldEvent::removePowerBar() {
    for (const auto& image : angleBar_) image->removeSelf();
    angleBar_.clear();
}

// One angle tick: the first sets the first angle, every later one raises it up to the maximum.
void FieldEvent::angleTick() {
    if (!firstTick_) {
        firstTick_ = true;
        angle_ = field_.firstAngle;
        return;
    }
    if (angle_ >= field_.maxAngle) return;
    angle_ += field_.angleStep;
    if (angleBar_.size() > 1 && angleBar_[1]->mask) angleBar_[1]->mask->y -= kAngleMaskStep;
}

// Whether the angle phase's ticks are running.
bool FieldEvent::angleTimerRunning() const { return angleTimer_ && !angleTimer_->shouldRemove; }

// The lift in the angle phase: the angle is final, the run-up's idle ticks stop, the athlete launches.
void FieldEvent::release() {
    angleTimer_->cancel();
    taps().stopIdleTimers();
    power_ = anglePower(angle_, field_.power);
    takeOff();
}

// One run-up frame: model, speedometer until the lock, then the run-on speed; camera, lock and foul point.
void FieldEvent::render(const pf::FrameEvent& event) {
    const double step = nextFrameStep(event.time);
    shell::CharSprite& athlete = runnerSprite();
    athlete.speed = model().run(taps().power(), step);
    speedMS_ = speedShown(athlete.speed, step);
    if (locked_) {
        athlete.speed = runOnSpeed_;
    } else {
        showSpeed(speedMS_);
    }
    animateBySpeed();
    moveCamera();
    if (scroll() > field_.lockPoint && !takeoffSpeed_) lock();
    if (scroll() > field_.foulPoint) foul();
}

// The lock point: the take-off speed is this frame's, the athlete runs on at half its points per frame,
// and the speedometer shows the locked bar.
void FieldEvent::lock() {
    takeoffSpeed_ = speedMS_;
    runOnSpeed_ = runnerSprite().speed / 2;
    locked_ = true;
    place(root(), "speedometer_bar_locked", kCentreX, kSpeedometerY);
    if (backdrop_) root()->insert(backdrop_);
}

// The foul: frames, taps, hold, angle and idle ticks stop, the fault sign fades in, the attempt scores 0.
void FieldEvent::foul() {
    stopFrames();
    runnerSprite().pause();
    removePowerBar();
    if (angleTimer_) angleTimer_->cancel();
    if (holdTimer_) holdTimer_->cancel();
    stopTouches();
    taps().stopIdleTimers();
    showFaultSign([this] { record(0, kFaultFadeResultsMs); });
}

// Plays the flight back from now on, the first tick a step late, and takes the angle bar away.
void FieldEvent::startFlight(Flight flight) {
    flight_ = std::move(flight);
    releaseX_ = trackLayer()->x;
    flightStart_ = game().platform.now() - kFlightStepMs;
    removePowerBar();
    flightTimer_ = game().transitionManager.newTimer(
        kFlightStepMs, guard([this](const pf::TimerEvent&) { move(); }), 0, field_.flightTimer);
}

// One flight tick: the camera follows the flying object to where the elapsed time puts it; the tick that
// finds no later entry lands.
void FieldEvent::move() {
    std::optional<FlightTarget> target = flightTarget(flight_, game().platform.now() - flightStart_);
    if (target) {
        if (field_.turnsWithPath && flyer()) flyer()->rotation = flight_.entries[target->entry].rotation;
    } else {
        flightTimer_->cancel();
        target = land();
        if (!target) return;
    }
    const double scrolled = (releaseX_ - trackLayer()->x) / SprintAlgorithm::kPixelsPerMetre;
    const double dx = (target->x - scrolled) * SprintAlgorithm::kPixelsPerMetre;
    flown_ += dx;
    trackLayer()->x -= dx;
    parallaxLayer()->x -= dx / 4;
    if (field_.athleteScrolls) runnerLayer()->x -= dx;
    if (pf::DisplayObject* object = flyer()) object->y = target->y;
}

// Appends a result to the Attempt list, draws it and lays the results screen 1500 ms later.
void FieldEvent::record(double cm, double fadeMs) {
    attempts_.attempts.push_back(cm);
    updateScore(cm);
    const shell::AttemptList list = attempts_;
    game().transitionManager.newTimer(
        kEndWaitMs,
        guard([this, list, fadeMs](const pf::TimerEvent&) { layResults(list, game().CURRENT_THEME, fadeMs); }), 1,
        "lesTimer");
}

// Draws a distance in metres with the race clock's digit sprites, on top of the root group.
void FieldEvent::updateScore(double cm) {
    scoreGroup_->removeSelf();
    scoreGroup_ = game().platform.newGroup();
    const std::string text = scoreText(cm / 100, field_.scoreX.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string key = text[i] == '.' ? "timer_point" : std::string("timer_") + text[i];
        place(scoreGroup_, key, field_.scoreX[i], kDigitY);
    }
    root()->insert(scoreGroup_);
}

// Reloads the scene for the next attempt with the Attempt list and the Theme.
void FieldEvent::nextAttempt(const shell::ResultList& results, const std::string& theme) {
    pause();
    const auto* list = std::get_if<shell::AttemptList>(&results);
    game().sceneManager.fadeOutRestart(values().sceneName, root(), list ? *list : shell::AttemptList{}, theme);
}

}  // namespace disciplines
