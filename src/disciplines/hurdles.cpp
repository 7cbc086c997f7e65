/*
 * Runs the sprint frame over ten hurdles, with nextHurdle_ as the cursor shared by touch handling
 * and race frames. A top-half touch leaves a request for the hurdle at the cursor; afterCamera
 * later finds that hurdle reached, plays a jump or a crash and moves the cursor on. Requests and
 * crashes also feed samples into the tap history, and a crash leaves a speed that
 * takeReplacementSpeed hands out once.
 */
#include "disciplines/hurdles.h"

#include <algorithm>

#include "shell/game.h"

namespace disciplines {

namespace {

// At 48 pixels per metre, 110 m gives the 5280 of endLineX and scrollLimit. topSpeed also scales
// reachPoint, so changing it shifts where hurdles are met.
const DisciplineValues kHurdlesRace = {
    .sceneName = "hurdles",
    .distance = 110,
    .acceleration = 0.74,
    .topSpeed = 10.2,
    .drag = 0.5,
    .bands = {100, 200, 400},
    .idleSample = 0.3,
    .tapHistory = std::vector<double>(10, 1.0),
    .farImages = 4,
    .nearImages = 6,
    .trackPairs = 12,
    .signs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
    .endLineX = 5280,
    .banners = 48,
    .scrollLimit = 5280,
    .finishThreshold = -5080,
    .handOff = {.discipline = 4},
    .howTo = {"110m Hurdles",
              "tap both bottom screen halfs as fast as possible and touch top half to jump over the hurdle!",
              "hurdles_help.png",
              18,
              90,
              {{HintItem::Kind::Glow, 160, 220},
               {HintItem::Kind::Finger, 150, 270},
               {HintItem::Kind::Glow, 320, 240},
               {HintItem::Kind::Finger, 330, 290, true},
               {HintItem::Kind::Glow, 240, 140}}},
};

struct HurdleValues {
    int count = 10;
    double firstX = 456;   // 9.5 m from the track's origin
    double spacing = 480;  // then every 10 m
    double y = 186;
    double topHalf = 160;      // a touch at or above this y asks for a jump
    double windowEdge = 306;   // a request counts while the next hurdle's screen x is above it
    double leadOrigin = 320;   // the lead distance is the hurdle's screen x less this
    double nearLead = 50;      // below: no sample
    double farLead = 100;      // from here on: the far sample
    double nearSample = 0.5;
    double farSample = 0.2;
    double reachAtTop = 350;   // the reach point's screen x at top speed
    double reachTravel = 54;   // how much nearer it lies at standstill
    double powerFloor = 0.3;
    double crashShare = 0.25;  // of the crash frame's pixels, taken as m/s
    double crashSample = 0;
    double preloadX = -300;
    double preloadY = 150;
};

const HurdleValues kHurdles;

}  // namespace

// No value means the request adds nothing to the tap history. A hurdle at screen x 390 has a lead
// of 70 and gives 0.5; one at 450 has a lead of 130 and gives 0.2.
std::optional<double> leadSample(double lead) {
    if (lead < kHurdles.nearLead) return std::nullopt;
    if (lead > kHurdles.nearLead && lead < kHurdles.farLead) return kHurdles.nearSample;
    return kHurdles.farSample;
}

// Linear in the speed: 350 at 10.2 m/s, 323 at 5.1 and 296 at standstill.
double reachPoint(double shown) {
    return kHurdles.reachAtTop - kHurdles.reachTravel * (1 - shown / kHurdlesRace.topSpeed);
}

// The cap keeps a crash from raising the speed: 8 pixels at a mean of 5 m/s give 2, while at a
// mean of 1.5 they give 1.5.
double crashSpeed(double pixels, double meanSpeed) { return std::min(kHurdles.crashShare * pixels, meanSpeed); }

// A hurdles race with every hurdle standing.
Hurdles::Hurdles(shell::Game& game, std::shared_ptr<Context> context)
    : SprintScene(game, std::move(context), kHurdlesRace) {}

// Counts from 1: the first hurdle stands at 456 and the tenth at 4776, 504 pixels before the end
// line.
double Hurdles::hurdleX(int i) { return kHurdles.firstX + kHurdles.spacing * (i - 1); }

void Hurdles::addTrackItems() {
    for (int i = 1; i <= kHurdles.count; ++i) {
        hurdleList_.push_back(place(trackLayer(), "hurdle" + theme(), hurdleX(i), kHurdles.y));
    }
}

void Hurdles::initPlayers() {
    SprintScene::initPlayers();
    for (const char* key : {"hurdle_jump", "hurdle_crashing", "run"}) {
        auto athlete = std::make_shared<shell::CharSprite>(game(), runnerLayer());
        athlete->changeAnimation(key + theme(), kHurdles.preloadX, kHurdles.preloadY);
        // Holding the pointers keeps these athletes alive as long as the scene.
        preloaded_.push_back(athlete);
    }
}

void Hurdles::raceTouch(const pf::TouchEvent& event) {
    if (event.phase != pf::TouchPhase::Began) return;
    if (event.y > kHurdles.topHalf) {
        SprintScene::raceTouch(event);
        return;
    }
    // Past the tenth hurdle the cursor is 11 and there is nothing left to request.
    if (nextHurdle_ > kHurdles.count) return;
    const double screenX = hurdleX(nextHurdle_) - scroll();
    if (screenX <= kHurdles.windowEdge) return;
    jumpRequested_ = true;
    // Touching again for the same hurdle changes nothing in the request, but each touch adds its
    // own sample.
    if (auto sample = leadSample(screenX - kHurdles.leadOrigin)) taps().history().addTap(*sample);
}

// The floor of 0.3 holds even when crash samples of 0 pull the history's power lower.
double Hurdles::tapPower() const { return std::max(kHurdles.powerFloor, tapInput().power()); }

std::optional<double> Hurdles::takeReplacementSpeed() {
    std::optional<double> speed = crashSpeed_;
    crashSpeed_.reset();
    return speed;
}

void Hurdles::afterCamera(double pixels, double shown) {
    if (nextHurdle_ > kHurdles.count) return;
    // Compares in track coordinates. The first hurdle, at 456, is reached at scroll 106 at top
    // speed and at 133 at 5.1 m/s.
    if (hurdleX(nextHurdle_) > scroll() + reachPoint(shown)) return;
    if (jumpRequested_) {
        switchRunner("hurdle_jump");
    } else {
        // The list counts from 0 and the cursor from 1. A hurdle without a sprite skips its fall,
        // but the crash still counts.
        if (const auto& hurdle = hurdleList_[static_cast<std::size_t>(nextHurdle_ - 1)]) hurdle->play();
        switchRunner("hurdle_crashing");
        crashSpeed_ = crashSpeed(pixels, shown);
        taps().history().addTap(kHurdles.crashSample);
    }
    whenRunnerEnds([this] {
        switchRunner("run");
        runnerSprite().play();
        jumpRequested_ = false;
    });
    runnerSprite().play();
    // Moving on at once means each hurdle is decided a single time, though the runner stays past
    // its reach point in later frames.
    ++nextHurdle_;
}

std::shared_ptr<shell::Scene> makeHurdles(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<Hurdles>(game, std::move(context));
}

}  // namespace disciplines
