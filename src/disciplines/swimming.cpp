/*
 * Runs the crawl as a dive followed by strokes whose mean grade sets the speed. The start tap
 * plays the dive, and its end puts the swimmer behind the foreground, starts the marks and opens
 * the race step. Touches then feed the rhythm bar, and each frame turns its mean grade into the
 * swimmer's speed until the track has scrolled past the finish threshold. The stroking_ flag is
 * true just between the end of the dive and the wall.
 */
#include "disciplines/swimming.h"

#include "shell/game.h"

namespace disciplines {

// The slopes join the bands over 10 points: 0.85 + 10 * 0.015 = 1.0 on target, and 0.6 + 10 *
// 0.025 = 0.85 where orange meets green. Changing one value alone makes the grade jump at that
// border.
const GradeValues kStrokeValues = {.green = 0.85, .greenSlope = 0.015, .orange = 0.6, .orangeSlope = 0.025, .red = 0};

namespace {

const DisciplineValues kSwimmingFrame = {
    .sceneName = "swimming",
    .distance = 50,
    .topSpeed = 1,  // the speedometer shows the mean grade
    .scrollLimit = 2880,
    .finishThreshold = -2400,
    .handOff = {.discipline = 8, .delay = 1800},
    .howTo = {"50m Crawl", "tap and release the long marks precisely! The more precise, the more speed you get!",
              "swimming_help.png", 18, 92, kOneFingerHint},
    .extraTravel = 1,  // the whole screen correction
};

struct CrawlValues {
    double swimmerX = 2;
    double swimmerY = 160;
    double cycleX = -300;  // the crawl cycle kept ready outside the view
    double diveX = 250;    // where the crawl joins the dive
    double diveY = 52;
    double speedPerGrade = 4;  // points per frame at a mean grade of 1
    double diveGrade = 1;
    int farTiles = 4;
    int nearTiles = 6;
    int poolTiles = 7;
    int frontTiles = 6;
};

const CrawlValues kCrawl;

// The strokes' long marks: one a second from x 360 to x 30 in 1800 ms.
const MarkValues kStrokes = {
    .kind = MarkKind::Long,
    .spawnPeriod = 1000,
    .travelTime = 1800,
    .startX = kRhythm.longStartX,
    .endX = kRhythm.longEndX,
    .barOffset = 30,
    .endOffset = 60,
    .worth = kStrokeValues,
};

// The part of a pool tile's name after the Theme: start, four loops, the end, and the start again.
std::string poolPiece(int i) {
    if (i == 0 || i == 6) return " (01-Start).png";
    return i == 5 ? " (03-End).png" : " (02-Loop).png";
}

}  // namespace

// A crawl on the frame's start sequence, swum on rhythm marks.
Swimming::Swimming(shell::Game& game, std::shared_ptr<Context> context)
    : DisciplineFrame(game, std::move(context), kSwimmingFrame), rhythm_(game, lifetime()) {
    // A mark covers 330 points in 1800 ms and a new one comes each 1000 ms, so neighbours stand
    // about 183 points apart.
    rhythm_.use(kStrokes);
    // The foreground hangs on the root, not on the track layer, so it has to be moved by hand. The
    // layer is created in buildScenery, which must run before the first scroll.
    camera().onScroll([this](double) { frontLayer_->x = trackLayer()->x; });  // the foreground with the pool
}

void Swimming::buildScenery() {
    const std::string pool = " - Swimming Pool";
    const std::string& t = theme();
    addRow(parallaxLayer(), [&](int) { return "Game - Back04 " + t + pool + ".png"; }, kCrawl.farTiles, 480, 80, 40);
    addRow(parallaxLayer(), [&](int) { return "Game - Back03 " + t + pool + ".png"; }, kCrawl.nearTiles, 480, 28, 94);
    addRow(trackLayer(), [&](int i) { return "Game - Back02 " + t + pool + poolPiece(i); }, kCrawl.poolTiles, 480, 292,
           146);
    addRow(trackLayer(), [&](int) { return "Game - Back01 " + t + pool + ".png"; }, kCrawl.poolTiles, 480, 28, 306);
    frontLayer_ = game().platform.newGroup();
    addRow(frontLayer_, [&](int i) { return "Game - Back02 " + t + pool + " (Frontground)" + poolPiece(i); },
           kCrawl.frontTiles, 480, 292, 144);
    rhythmLayer_ = game().platform.newGroup();
    // Insertion order is drawing order: the swimmer's layer goes in last and so stands in front of
    // the foreground until diveEnded raises the other two.
    root()->insert(frontLayer_);
    root()->insert(rhythmLayer_);
    root()->insert(runnerLayer());
    rhythm_.addBar(rhythmLayer_, root());
}

void Swimming::initPlayers() {
    makeRunner("swim_ready" + theme(), kCrawl.swimmerX, kCrawl.swimmerY);
    holdRunner({"swim_go", "swim", "swim_end"});
    crawlCycle_ = std::make_shared<shell::CharSprite>(game(), runnerLayer());
    crawlCycle_->changeAnimation("swim" + theme(), kCrawl.cycleX, kCrawl.swimmerY);
}

void Swimming::startTap(const pf::TouchEvent& /*event*/) {
    switchRunner("swim_go");
    runnerSprite().play();
    // The race step waits for the end of the dive, since startRace is called there and not here.
    whenRunnerEnds([this] { diveEnded(); });
}

void Swimming::diveEnded() {
    raiseLayer(frontLayer_);
    raiseLayer(rhythmLayer_);
    shell::CharSprite& swimmer = runnerSprite();
    if (swimmer.sprite) {
        // The new position is an offset from where the dive left the sprite, so the crawl
        // continues from it instead of jumping back to the block.
        swimmer.changeAnimation("swim" + theme(), swimmer.sprite->x + kCrawl.diveX, swimmer.sprite->y + kCrawl.diveY);
    }
    swimmer.play();
    stroking_ = true;
    rhythm_.setBar();
    rhythm_.startSpawning();
    // The dive enters the mean as one perfect grade before the race step starts, so the first
    // frame has a speed to work with: 1 * 4 = 4 points. A first stroke graded 0.6 would bring the
    // mean to 0.8 and the speed to 3.2.
    rhythm_.setNextInterval(kCrawl.diveGrade);
    startRace();
}

void Swimming::raceTouch(const pf::TouchEvent& event) {
    // The release of the start tap arrives here during the dive and must not be graded as a
    // stroke.
    if (!stroking_) return;
    if (event.phase == pf::TouchPhase::Began) {
        rhythm_.checkHit(true, event.time);
    } else if (event.phase == pf::TouchPhase::Ended) {
        rhythm_.checkHit(false, event.time);
    }
}

void Swimming::render(const pf::FrameEvent& event) {
    updateTime(event.time - raceStartTime());
    const double mean = rhythm_.meanGrade();
    showSpeed(mean);
    runnerSprite().speed = mean * kCrawl.speedPerGrade;
    camera().follow(runnerSprite());
    // Tested after the camera has followed the swimmer, so it sees this frame's scroll. The
    // comparison is strict: exactly -2400 is not yet the wall.
    if (trackLayer()->x < values().finishThreshold) touchWall(event.time);
}

void Swimming::touchWall(double time) {
    auto& timers = game().transitionManager;
    // Everything is cancelled before finish is called, so timers armed from there on survive.
    timers.cancelAllTimers();
    timers.cancelAllTransitions();
    rhythm_.clear();
    stroking_ = false;
    finish(time);
    switchRunner("swim_end");
    runnerSprite().play();
}

std::shared_ptr<shell::Scene> makeSwimming(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<Swimming>(game, std::move(context));
}

}  // namespace disciplines
