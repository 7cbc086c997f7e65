#include "disciplines/javelin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace disciplines {

namespace {

const FieldValues kJavelin = {
    .sceneName = "javelin",
    .discipline = 6,
    .acceleration = 0.76,
    .topSpeed = 11,
    .farImages = 5,
    .nearImages = 8,
    .trackPairs = 18,
    .title = "Javelin",
    .text = "tap both screen halfs as fast as possible and hold the fingers to start throwing. Choose the right "
            "angle!",
    .help = "javelin_help.png",
    .lockPoint = 1840,   // 480 before the line
    .foulPoint = 2420,   // 100 past the line
    .pressLimit = 2320,  // the throwing line
    .fieldTiles = {" - Javelin01.png", " - Javelin02-Loop.png"},
    .countdownSigns = {580, 1060, 1540, 2020, 2260},
    .backdrop = "GUI - Timer - Art (Javelin).png",
    .runUpStart = "javelin_run",
    .runCycle = "javelin_run_loop",
    .athleteX = 120,
    .athleteY = 120,
    .standingFrame = 0,
    // The athlete's start y plus 36 % of its frames' 190 points, in points of the content area, so that
    // one throw gives one result with either sheet resolution.
    .groundLine = 188,
    .holdTimer = "throwTimer",
    .angleBar = "Javelin",
    .angleMaskY = 56,
    .startAngle = 20,
    .firstAngle = 23,
    .angleStep = 1,
    .maxAngle = 50,
    .power = {3.5, 33, 3.5 / 33},  // the throw power
    .flightTimer = "javelinTimer",
    .turnsWithPath = true,
    .athleteScrolls = true,
    .resultsFadeMs = 2500,
    .scoreX = {204, 221, 238, 249, 260, 277},
};

constexpr double kLine = 2320;           // the throwing line, as a scroll
constexpr double kHalfLength = 75;       // the javelin's centre to its tip, in points of the content area
constexpr double kStartX = 60;           // the javelin's start from the athlete
constexpr double kStartY = -20;
constexpr double kStartRotation = -30;
constexpr double kFieldSignsY = 140;
constexpr double kFieldLineY = 215;

}  // namespace

const FieldValues& javelinValues() { return kJavelin; }

double throwResult(double scroll, double rotation) {
    const double tip = kHalfLength * std::cos(rotation * std::numbers::pi / 180);
    return std::max(0.0, ((scroll - kLine) + tip) / SprintAlgorithm::kPixelsPerMetre * 100);
}

// A javelin attempt on the javelin's values.
Javelin::Javelin(shell::Game& game, std::shared_ptr<Context> context)
    : FieldEvent(game, std::move(context), kJavelin) {}

void Javelin::addTrackItems() {
    for (int n = 1; n <= 10; ++n) {
        place(trackLayer(), "javelin_mark" + std::to_string(n) + theme(), 2980 + 480.0 * (n - 1), kFieldSignsY);
        place(trackLayer(), "javelin_mark0" + theme(), 2916 + 480.0 * (n - 1), kFieldLineY);
    }
}

void Javelin::initPlayers() {
    FieldEvent::initPlayers();
    holdRunner({"javelin_throw", "javelin_throw_end"});
    made_ = place(nullptr, "javelin" + theme(), 0, 0);
}

void Javelin::takeOff() {
    switchRunner("javelin_throw");
    runnerSprite().play();
    detachTouch();
    whenRunnerEnds([this] {
        playSfx("jump", 0);
        if (scroll() <= kLine) precalculateThrow();
    });
}

// The throw has ended at or before the line: the run stops and the javelin flies from the athlete's hand.
void Javelin::precalculateThrow() {
    detachRender();
    const pf::SpritePtr& athlete = runnerSprite().sprite;
    const double x = athlete->x + kStartX;
    const double y = athlete->y + kStartY;
    javelin_ = made_;
    if (javelin_) {
        javelin_->x = x;
        javelin_->y = y;
        javelin_->rotation = kStartRotation;
        root()->insert(javelin_);
    }
    switchRunner("javelin_throw_end");
    runnerSprite().play();
    throwFlight(Launch{*takeoffSpeed(), angle(), launchPower(), y}, field().groundLine, kHalfLength, flightTable());
    startFlight();
}

std::optional<FlightTarget> Javelin::land() {
    playSfx("land", 0);
    record(throwResult(scroll(), flight().entries.back().rotation), field().resultsFadeMs);
    return FlightTarget{flight().landingX, flight().landingY, flight().entries.size() - 1};
}

pf::DisplayObject* Javelin::flyer() { return javelin_.get(); }

std::shared_ptr<shell::Scene> makeJavelin(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<Javelin>(game, std::move(context));
}

}  // namespace disciplines
