#include "disciplines/highjump.h"

#include <algorithm>

#include "shell/game.h"

namespace disciplines {

const GradeValues kRunUpValues = {.green = 0.8, .greenSlope = 0.02, .orange = 0.55, .orangeSlope = 0.03, .red = 0.3};
const GradeValues kTakeOffValues = {.green = 0.5, .orange = 0.475, .red = 0.45};

namespace {

const DisciplineValues kHighJumpFrame = {
    .sceneName = "highjump",
    .topSpeed = 1,  // the speedometer shows the mean grade
    .scrollLimit = 2880,
    .handOff = {.discipline = 7},
    .howTo = {"High Jump",
              "tap the marks as exactly as possible. The more precise, the more speed you get! Tap and release the "
              "long mark precisely to get the full jump power!",
              "highjump_help.png", 14, 90, kOneFingerHint},
    .startLights = false,
    .cameraX = 100,
    .speedometerLocks = true,
};

struct HighJumpValues {
    // Along the track, in points.
    double takeOffX = 2388;
    double lockX = 2148;
    double spawnLimitX = 1888;  // no round mark spawns once the track has scrolled this far
    double frontPostX = 2496;
    double barSupportX = 2544;
    double barSupportY = 80;
    double barX = 2548;
    double barY = 78;
    double signsY = 140;
    double signXs[5] = {680, 1160, 1640, 2120, 2310};
    int banners = 20;
    int farTiles = 3;
    int nearTiles = 4;
    int trackTiles = 6;
    // The athlete.
    double athleteX = 70;
    double athleteY = 130;
    int athleteFrame = 9;
    double speedPerGrade = 8;  // points per frame at a mean grade of 1
    double stillSpeed = 0.1;   // the run pauses below it and plays above it
    // The bar and the clear rule.
    double lowestBar = 190;  // the lowest height, and the bar lift's zero
    double clearFactor = 250;
    double clearBase = 18;
    // The jump.
    double clearedRise = 40;
    double failedRise = 30;
    double riseMs = 264;
    double overMs = 132;
    double overShift = 80;
    double barFallMs = 200;
    double barFallX = -10;
    double barFallY = 80;
    double landingDrop = 30;
    // The height at the top.
    double scoreDigitY = 26;
};

const HighJumpValues kHighJump;

// The run-up's round marks: one every 600 ms from x 390 to x 90 in 800 ms, perfect at x 150.
const MarkValues kRunUpMarks = {
    .kind = MarkKind::Round,
    .spawnPeriod = 600,
    .travelTime = 800,
    .startX = 390,
    .endX = 90,
    .tapTarget = 150,
    .worth = kRunUpValues,
};

// The one long mark of the take-off, from x 360 to x 30 in 1000 ms.
const MarkValues kTakeOffMark = {
    .kind = MarkKind::Long,
    .travelTime = 1000,
    .startX = kRhythm.longStartX,
    .endX = kRhythm.longEndX,
    .barOffset = 26,
    .endOffset = 56,
    .worth = kTakeOffValues,
};

// The height selector: the height at the centre, plus 40 points above, minus below, OK to the right.
const SelectorSettings kSelector = {.x = 240, .y = 160, .buttonStep = 40, .okX = 320, .digitY = 159};

// Height steps after a clearance, by the next height: 5 cm below 220, 2 cm below 230, then 1 cm.
double stepAfter(double next) { return next < 220 ? 5 : next < 230 ? 2 : 1; }

}  // namespace

HeightChoice heightChoice(const shell::HighJumpRecord& record) {
    if (record.outcomes.empty()) return {record.bar, kHighJump.lowestBar, record.bar};
    if (record.best == record.bar) {
        const double next = record.best + 1;
        return {next, next, record.best + stepAfter(next)};
    }
    return {record.bar, record.bar, record.bar};
}

void recordJump(shell::HighJumpRecord& record, double barHeight, bool cleared) {
    record.bar = barHeight;
    if (cleared) {
        record.outcomes.push_back({barHeight, false});
        record.best = barHeight;
        return;
    }
    const auto& outcomes = record.outcomes;
    const auto failed = [](const shell::HighJumpOutcome& o) { return o.height == 0 && !o.finish; };
    const bool third = outcomes.size() >= 2 && failed(outcomes.back()) && failed(outcomes[outcomes.size() - 2]);
    record.outcomes.push_back({0, third});
}

bool clearsBar(double lockGrade, double jumpPower, double barHeight) {
    return lockGrade * jumpPower * kHighJump.clearFactor + kHighJump.clearBase >= barHeight;
}

// A high jump of the frame without start lights or race clock, running on rhythm marks.
HighJump::HighJump(shell::Game& game, std::shared_ptr<Context> context)
    : DisciplineFrame(game, std::move(context), kHighJumpFrame),
      rhythm_(game, lifetime()),
      selector_(*this, kSelector, [this] { return leaving(); }, [this](double) { heightChosen(); }) {
    // The front post stands on the track.
    camera().onScroll([this](double) { frontPost_->x = kHighJump.frontPostX + trackLayer()->x; });
}

pf::GroupPtr HighJump::create(const shell::SceneArgs& args) {
    const auto* given = std::any_cast<shell::ResultList>(&args.p1);
    const auto* record = given ? std::get_if<shell::HighJumpRecord>(given) : nullptr;
    if (record) {
        record_ = *record;
    } else {
        record_ = {0, std::max(kHighJump.lowestBar, game().highscore(handOff().discipline) + 1), {}};
    }
    // The bar height at the top: "0" and the height in metres, drawn without its zero.
    heightDigits_.build(game(), "0" + heightText(kHighJump.lowestBar), {{1, 229}, {3, 251}, {4, 268}, {2, 240}},
                        kHighJump.scoreDigitY);
    return DisciplineFrame::create(args);
}

void HighJump::buildScenery() {
    const std::string& t = theme();
    const int tiles = kHighJump.trackTiles;
    addFieldRows(kHighJump.farTiles, kHighJump.nearTiles, tiles,
                 [tiles](int i) { return i < tiles - 1 ? " - Lane01.png" : " - HighJump01.png"; });
    addCountdownSigns({std::begin(kHighJump.signXs), std::end(kHighJump.signXs)}, kHighJump.signsY);
    addBanners(kHighJump.banners);
    barSupport_ = addImage(trackLayer(), "Game - Back02 " + t + " - HighJump02 (Bar Support).png", 90, 90,
                           kHighJump.barSupportX, kHighJump.barSupportY);
    bar_ = addImage(trackLayer(), "Game - Back02 " + t + " - HighJump03 (Bar).png", 90, 90, kHighJump.barX,
                    kHighJump.barY);
}

void HighJump::addInterface() {
    rhythm_.addBar(root(), root());
    selector_.build();
}

void HighJump::initPlayers() {
    makeRunner("run" + theme(), kHighJump.athleteX, kHighJump.athleteY);
    runnerSprite().setFrame(kHighJump.athleteFrame);
    holdRunner({"highjump_start", "highjump_over", "highjump_end"});
    frontPost_ = addImage(runnerLayer(), "Game - Back02 " + theme() + " - HighJump04 (Bar Support Depth).png", 39,
                          260, kHighJump.frontPostX + trackLayer()->x, 130);
}

void HighJump::startGame() { selector_.open(root(), heightChoice(record_)); }

void HighJump::heightChosen() {
    barLift_ = (barHeight() - kHighJump.lowestBar) / 2;
    bar_->y -= barLift_;
    barSupport_->y -= barLift_;
    beginRunUp();
}

void HighJump::beginRunUp() {
    openRace();
    rhythm_.use(kRunUpMarks);
    rhythm_.startSpawning([this] { return trackLayer()->x > -kHighJump.spawnLimitX; });
    updateScore(barHeight());
    playSfx("crowd", -1);
}

void HighJump::updateScore(double height) {
    heightDigits_.show("0" + heightText(height));
    score_ = heightDigits_.group();
    root()->insert(score_);
}

void HighJump::raceTouch(const pf::TouchEvent& event) {
    if (!locked_) {
        if (event.phase == pf::TouchPhase::Began) rhythm_.tap(event.time);
        return;
    }
    if (event.phase == pf::TouchPhase::Began) {
        rhythm_.checkHit(true, event.time);
    } else if (event.phase == pf::TouchPhase::Ended) {
        rhythm_.checkHit(false, event.time);
        detachTouch();
    }
}

void HighJump::render(const pf::FrameEvent& /*event*/) {
    const double mean = rhythm_.meanGrade();
    showSpeed(mean);
    shell::CharSprite& athlete = runnerSprite();
    athlete.speed = mean * kHighJump.speedPerGrade;
    if (!locked_ && athlete.sprite) {
        if (athlete.speed < kHighJump.stillSpeed && athlete.sprite->isPlaying()) athlete.pause();
        if (athlete.speed > kHighJump.stillSpeed && !athlete.sprite->isPlaying()) athlete.play();
    }
    camera().follow(athlete);
    if (!locked_ && trackLayer()->x < -kHighJump.lockX) lock();
    if (locked_ && trackLayer()->x < -kHighJump.takeOffX) takeOff();
}

void HighJump::lock() {
    lockGrade_ = rhythm_.meanGrade();
    locked_ = true;
    // The jump's only cancel-alls come here: they stop the spawn timer and the round marks' travels.
    auto& timers = game().transitionManager;
    timers.cancelAllTimers();
    timers.cancelAllTransitions();
    rhythm_.clear();
    lockSpeedometer();
    // Every press adds its value, so two fingers can take the jump power above 1.0.
    rhythm_.use(kTakeOffMark, [this](double value) { jumpPower_ += value; }, [this] { jumpPower_ = 0; });
    rhythm_.addMark();
}

void HighJump::takeOff() {
    detachRender();
    const bool cleared = clearsBar(lockGrade_, jumpPower_, barHeight());
    recordJump(record_, barHeight(), cleared);
    const double rise = (cleared ? kHighJump.clearedRise : kHighJump.failedRise) + barLift_;

    switchRunner("highjump_start");
    runnerSprite().play();
    playSfx("jump", 0);
    runnerLayer()->insert(frontPost_);
    if (const auto& sprite = runnerSprite().sprite) {
        shell::TransitionParams up;
        up.time = kHighJump.riseMs;
        up.y = sprite->y - rise - barLift_;
        game().transitionManager.newTransition(sprite, std::move(up), "jumpTran");
    }
    whenRunnerEnds([this, cleared] { jumpOver(cleared); });
}

void HighJump::jumpOver(bool cleared) {
    auto& transitions = game().transitionManager;
    switchRunner("highjump_over");
    runnerSprite().play();
    runnerLayer()->insert(frontPost_);
    if (const auto& sprite = runnerSprite().sprite) {
        shell::TransitionParams on;
        on.time = kHighJump.overMs;
        on.x = sprite->x + kHighJump.overShift;
        transitions.newTransition(sprite, std::move(on), "jumpContinue");
    }
    if (!cleared) {
        frontPost_->removeSelf();
        shell::TransitionParams fall;
        fall.time = kHighJump.barFallMs;
        fall.x = bar_->x + kHighJump.barFallX;
        fall.y = bar_->y + kHighJump.barFallY + barLift_;
        transitions.newTransition(bar_, std::move(fall), "barFallDown");
    }
    whenRunnerEnds([this] { land(); });
}

void HighJump::land() {
    shell::CharSprite& athlete = runnerSprite();
    if (athlete.sprite) {
        athlete.changeAnimation(runnerKey("highjump_end"), athlete.sprite->x,
                                athlete.sprite->y + kHighJump.landingDrop + barLift_);
    }
    athlete.play();
    whenRunnerEnds([this] {
        playSfx("land", 0);
        layResultsLater(record_, game().CURRENT_THEME);
    });
}

void HighJump::nextAttempt(const shell::ResultList& results, const std::string& theme) {
    reloadForNextAttempt(results, theme);
}

std::shared_ptr<shell::Scene> makeHighJump(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<HighJump>(game, std::move(context));
}

}  // namespace disciplines
