/*
 * Runs a long-jump attempt from the take-off to the measured landing, on top of the shared field
 * event. takeOff() compares the track's scroll with the board: past it the attempt is a foul,
 * otherwise the offset is stored and the flight begins. land() then reads that stored offset
 * together with the flown distance and records the centimetres jumpResult() works out, so a
 * landing relies on a take-off before it.
 */
#include "disciplines/longjump.h"

#include <algorithm>
#include <limits>

namespace disciplines {

namespace {

const FieldValues kLongJump = {
    .sceneName = "longjump",
    .discipline = 5,
    .acceleration = 0.75,
    .topSpeed = 12,
    .farImages = 3,
    .nearImages = 4,
    .trackPairs = 7,
    .title = "Long Jump",
    .text = "tap both screen halfs as fast as possible and hold the fingers to start jumping. Choose the right "
            "angle!",
    .help = "longjump_help.png",
    .lockPoint = 1968,   // 420 before the board
    .foulPoint = 2588,   // 200 past the board
    .pressLimit = std::numeric_limits<double>::infinity(),  // a press starts the hold anywhere
    .fieldTiles = {" - Long Jump01.png", " - Long Jump02.png"},
    .countdownSigns = {680, 1160, 1640, 2120, 2310},
    .backdrop = "",
    .runUpStart = "",
    .runCycle = "run",
    .athleteX = 70,
    .athleteY = 130,
    .standingFrame = 9,
    .groundLine = 130,  // the athlete's start y
    .holdTimer = "jumpTimer",
    .angleBar = "Long Jump",
    .angleMaskY = 82,
    .startAngle = 15,
    .firstAngle = 17,
    .angleStep = 0.5,
    .maxAngle = 38,
    .power = {1.15, 23, 1.0 / 23},  // the jump efficiency
    .flightTimer = "jumpTimer",
    .turnsWithPath = false,
    .athleteScrolls = false,
    .resultsFadeMs = 500,
    .scoreX = {212, 229, 240, 251, 268},
};

constexpr double kBoard = 2388;           // the take-off board, as a scroll
constexpr double kLandingDeduction = 30;  // points

}  // namespace

const FieldValues& longJumpValues() { return kLongJump; }

double jumpResult(double offset, double distance, double scroll) {
    if (scroll < kBoard) return 0;
    const double cm = (distance - kLandingDeduction) / SprintAlgorithm::kPixelsPerMetre * 100 + offset * 100;
    return std::max(0.0, cm);
}

// A long-jump attempt on the long jump's values.
LongJump::LongJump(shell::Game& game, std::shared_ptr<Context> context)
    : FieldEvent(game, std::move(context), kLongJump) {}

void LongJump::initPlayers() {
    FieldEvent::initPlayers();
    holdRunner({"longjump_1", "longjump_2", "longjump_3"});
}

// The race step is detached first, so the run-up no longer moves the athlete. A take-off speed
// must be set by now, since the flight branch dereferences it unchecked.
void LongJump::takeOff() {
    detachRender();
    switchRunner("longjump_1");
    playSfx("jump", 0);
    whenRunnerEnds([this] {
        switchRunner("longjump_2");
        runnerSprite().play();
    });
    runnerSprite().play();
    // Exactly on the board is still valid, with offset 0; a scroll of 2364 gives -24 / 48 = -0.5
    // m.
    if (scroll() > kBoard) {
        foul();
    } else {
        offset_ = (scroll() - kBoard) / SprintAlgorithm::kPixelsPerMetre;
        const double y = runnerSprite().sprite ? runnerSprite().sprite->y : field().athleteY;
        jumpFlight(Launch{*takeoffSpeed(), angle(), launchPower(), y}, field().groundLine, flightTable());
        startFlight();
    }
    detachTouch();
}

std::optional<FlightTarget> LongJump::land() {
    switchRunner("longjump_3");
    runnerSprite().play();
    playSfx("land", 0);
    record(jumpResult(offset_, offset_ + flown(), scroll()), field().resultsFadeMs);
    return std::nullopt;
}

// Looked up at each call because the animation switches may change the runner's sprite; null while
// it shows none.
pf::DisplayObject* LongJump::flyer() { return runnerSprite().sprite.get(); }

std::shared_ptr<shell::Scene> makeLongJump(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<LongJump>(game, std::move(context));
}

}  // namespace disciplines
