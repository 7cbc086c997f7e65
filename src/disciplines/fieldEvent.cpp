#include "disciplines/fieldEvent.h"

#include <algorithm>
#include <any>

#include "disciplines/scoreText.h"
#include "shell/game.h"

namespace disciplines {

namespace {

constexpr double kCountdownSignY = 140;
constexpr double kAngleBarY = 160;
constexpr double kAngleBarWidth = 25;
constexpr double kAngleBarHeight = 107;
constexpr double kAngleMaskStep = 2;
constexpr int kLaneTiles = 5;
constexpr double kHoldMs = 300;
constexpr double kFaultFadeResultsMs = 500;

// The run-up both field events share: its drag and tap bands, a Tap history that starts empty (taps alone
// keep one entry; only idle ticks lengthen it), the camera from x 100 up to 2880 points, twenty boards,
// no start lights, and the how-to's one-finger hint.
const DisciplineValues kRunUp = {
    .sceneName = {},  // each event's own, as are its run's acceleration and top speed and its scenery
    .drag = 0.5,
    .bands = {120, 220, 400},
    .idleSample = 0,
    .tapHistory = {},
    .banners = 20,
    .scrollLimit = 2880,
    .howTo = {"", "", "", 16, 92, {{HintItem::Kind::Glow, 290, 200}, {HintItem::Kind::Finger, 270, 260}}},
    .startLights = false,
    .cameraX = 100,
    .speedometerLocks = true,
    // Kept as the game has always had it: each hand's first tap counts from 9999 ms on the clock.
    .lastTapTime = 9999,
};

// The frame's values of a field event: the shared run-up with the event's own values.
DisciplineValues frameValues(const FieldValues& field) {
    DisciplineValues values = kRunUp;
    values.sceneName = field.sceneName;
    values.handOff.discipline = field.discipline;
    values.acceleration = field.acceleration;
    values.topSpeed = field.topSpeed;
    values.farImages = field.farImages;
    values.nearImages = field.nearImages;
    values.trackPairs = field.trackPairs;
    values.howTo.title = field.title;
    values.howTo.text = field.text;
    values.howTo.help = field.help;
    values.clockBackdrop = field.backdrop;
    return values;
}

}  // namespace

// An attempt that starts from the angle before the first tick.
FieldEvent::FieldEvent(shell::Game& game, std::shared_ptr<Context> context, FieldValues values)
    : DisciplineFrame(game, std::move(context), frameValues(values)), field_(std::move(values)),
      angle_(field_.startAngle) {}

pf::GroupPtr FieldEvent::create(const shell::SceneArgs& args) {
    const auto* given = std::any_cast<shell::ResultList>(&args.p1);
    if (const auto* list = given ? std::get_if<shell::AttemptList>(given) : nullptr) attempts_ = *list;
    buildScore();
    buildPowerBar();
    faultSign_ = makeFaultSign(game());
    flight_.entries.reserve(flightRoom(field_.topSpeed, field_.maxAngle, field_.power, field_.groundLine));
    for (const std::string_view name : {std::string_view(field_.holdTimer), std::string_view("angleTimer"),
                                        std::string_view(field_.flightTimer)}) {
        game().transitionManager.keepName(name);
    }
    return DisciplineFrame::create(args);
}

void FieldEvent::buildScore() {
    std::vector<std::pair<std::size_t, double>> places;
    for (std::size_t i = 0; i < field_.scoreX.size(); ++i) places.emplace_back(i, field_.scoreX[i]);
    score_.build(game(), scoreText(0, field_.scoreX.size()), places, kDigitY);
}

void FieldEvent::buildPowerBar() {
    const char* parts[] = {" (Back).png", " (Middle).png", " (Front).png"};
    for (std::size_t i = 0; i < angleParts_.size(); ++i) {
        auto image = game().platform.newImage("GUI - Angle - " + field_.angleBar + parts[i], kAngleBarWidth,
                                              kAngleBarHeight);
        image->x = kCentreX;
        image->y = kAngleBarY;
        if (i == 1) image->mask = pf::Mask{"javelin_mask.png", 0, field_.angleMaskY};
        angleParts_[i] = image;
    }
    angleBar_.reserve(angleParts_.size());
}

void FieldEvent::buildScenery() {
    const auto& tiles = field_.fieldTiles;
    addFieldRows(values().farImages, values().nearImages, values().trackPairs, [&tiles](int i) {
        const int k = std::min(i - kLaneTiles, static_cast<int>(tiles.size()) - 1);
        return i < kLaneTiles ? std::string(" - Lane01.png") : tiles[static_cast<std::size_t>(k)];
    });
    addTrackItems();
    addCountdownSigns(field_.countdownSigns, kCountdownSignY);
    addBanners(values().banners);
}

void FieldEvent::initPlayers() {
    const std::string& first = field_.runUpStart.empty() ? field_.runCycle : field_.runUpStart;
    makeRunner(first + theme(), field_.athleteX, field_.athleteY);
    holdRunner({field_.runCycle});
    taps().bindHands(runnerSprite().rspeed, runnerSprite().lspeed);
    if (field_.standingFrame > 0) runnerSprite().setFrame(field_.standingFrame);
}

void FieldEvent::startGame() {
    runnerSprite().play();
    playSfx("crowd", -1);
    if (field_.runUpStart.empty() || !runnerSprite().sprite) {
        openRace();
        return;
    }
    whenRunnerEnds([this] {
        switchRunner(field_.runCycle);
        runnerSprite().play();
        openRace();
    });
}

void FieldEvent::raceTouch(const pf::TouchEvent& event) {
    if (!locked_) {
        if (event.phase == pf::TouchPhase::Began) taps().tap(handOf(event.x, kContentWidth), event.time);
        return;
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
    for (const auto& image : angleParts_) {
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

void FieldEvent::render(const pf::FrameEvent& event) {
    shell::CharSprite& athlete = runnerSprite();
    athlete.speed = run().step(event.time, taps().power());
    speedMS_ = run().shown(athlete.speed);
    if (locked_) {
        athlete.speed = runOnSpeed_;
    } else {
        showSpeed(speedMS_);
    }
    animateBySpeed();
    camera().follow(athlete);
    if (scroll() > field_.lockPoint && !takeoffSpeed_) lock();
    if (scroll() > field_.foulPoint) foul();
}

// The lock point: the take-off speed is this frame's, the athlete runs on at half its points per frame,
// and the speedometer shows the locked bar under the clock backdrop.
void FieldEvent::lock() {
    takeoffSpeed_ = speedMS_;
    runOnSpeed_ = runnerSprite().speed / 2;
    locked_ = true;
    lockSpeedometer();
}

void FieldEvent::foul() {
    detachRender();
    runnerSprite().pause();
    removePowerBar();
    if (angleTimer_) angleTimer_->cancel();
    if (holdTimer_) holdTimer_->cancel();
    detachTouch();
    taps().stopIdleTimers();
    showFaultSign(faultSign_, [this] { record(0, kFaultFadeResultsMs); });
}

void FieldEvent::startFlight() {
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
    camera().scrollBy(dx);
    if (field_.athleteScrolls) runnerLayer()->x -= dx;
    if (pf::DisplayObject* object = flyer()) object->y = target->y;
}

void FieldEvent::record(double cm, double fadeMs) {
    attempts_.attempts.push_back(cm);
    updateScore(cm);
    layResultsLater(attempts_, game().CURRENT_THEME, fadeMs);
}

// Draws a distance in metres with the race clock's digit sprites, on top of the root group.
void FieldEvent::updateScore(double cm) {
    score_.show(scoreText(cm / 100, field_.scoreX.size()));
    root()->insert(score_.group());
}

void FieldEvent::nextAttempt(const shell::ResultList& results, const std::string& theme) {
    reloadForNextAttempt(results, theme);
}

}  // namespace disciplines
