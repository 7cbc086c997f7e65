/*
 * Runs a race scene in which taps drive one runner through a speed model while the other follows
 * the messages of the race link. create builds the layers and runners and then opens the link,
 * whose start event calls startGame. From there touches go through buttonTouch, where the start
 * sequence sorts them into false starts, the start tap and running taps. The start tap hands over
 * to render, which steps the model, scrolls the track and sends the position until the finish.
 * role_ decides which runner is the own one, so it must be set before ownRunner or peerRunner is
 * used.
 */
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
const disciplines::RunSettings kRun{
    .taps = {kTapBands, 0, false},
    .tapHistory = std::vector<double>(disciplines::TapHistory::kLength, kStartHistory),
    .lastTapTime = kNoTapYet,
    .acceleration = 0.76,
    .topSpeed = 12.5,  // m/s
    .drag = 0.5,
    .distance = 100,  // m
};
constexpr disciplines::CameraSettings kCamera{.followX = 240, .scrollLimit = 4800};
// The track's x falls from 0 as it scrolls, and the test in render is strict: exactly -4600 does
// not finish yet.
constexpr double kFinishX = -4600;                     // the finish: track x below this
constexpr double kBarTravel = 212;                     // speed bar mask, points
constexpr double kMaxMaskScale = 2;
constexpr double kResultsFadeMs = 1000;
constexpr double kHostX = 70, kHostY = 150;     // the host's runner at the start, in front
constexpr double kJoinerX = 110, kJoinerY = 110;  // the joining runner at the start, behind
const disciplines::HandOffSettings kHandOff{.discipline = 1};  // the results screen ranks a 100 m
constexpr const char* kMenu = "levelmenuMultiplayer";

// Layout of the track and the interface.
constexpr double kCentreX = 240;
constexpr double kLightY = 28;
constexpr double kSpeedometerY = 46;
constexpr double kDigitY = 26;
// These come to 210, 228, 252 and 270. The inner gap is 24 instead of 18, which leaves room around
// kCentreX, a place the clock is given separately.
constexpr std::array<double, 4> kDigitX{kCentreX - 30, kCentreX - 12, kCentreX + 12, kCentreX + 30};
constexpr int kFarImages = 4, kNearImages = 6, kTrackPairs = 12, kBanners = 48;
constexpr std::array<int, 10> kSigns{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // "mark" numbers, ten metres each
constexpr double kEndLineX = 4800;

// Room for a trace line of a tap: a label and numbers of at most 14 significant digits.
constexpr std::size_t kTapLineRoom = 96;
// Room for the longest runner animation name, before the Theme.
constexpr std::size_t kRunnerKeyRoom = 32;

}  // namespace

// A fresh race on the shared speed model, which it configures with the race's parameters.
HundredMetersMp::HundredMetersMp(shell::Game& game, std::shared_ptr<disciplines::Context> context,
                                 TransportFactory transports)
    : RaceScene(game, "hundredMetersMp", kHandOff),
      context_(std::move(context)),
      transports_(std::move(transports)),
      run_(game.transitionManager, lifetime(), context_->sprintAlgorithm, kRun),
      start_(*this, disciplines::StartSettings{.x = kCentreX, .y = kLightY},
             disciplines::StartCues{[this] {
                                        // host_ and joiner_ are still null when this cue is made;
                                        // initPlayers creates them, so the start sequence must not
                                        // begin before create has run.
                                        host_->play();
                                        joiner_->play();
                                    },
                                    [this] {
                                        for (shell::CharSprite* runner : {host_.get(), joiner_.get()}) {
                                            switchInPlace(*runner, "set_go_anim");
                                            runner->play();
                                        }
                                    },
                                    [this](double ms) { updateTime(ms); }}),
      camera_(kCamera),
      raceClock_(game, disciplines::ClockPlaces{kDigitX, kCentreX, kDigitY}) {
    // The other runner stands on the track: it keeps its place there while the track scrolls.
    camera_.onScroll([this](double points) { peerRunner().group->x -= points - peerRunner().speed; });
    // The position message stands ready, so that the race frames fill it in place.
    fillPositionMessage(position_, 0, 0);
}

// The order matters: the groups must exist before buildLayers inserts them, and the Theme and the
// role must be known before initPlayers builds animation keys and picks the own runner.
pf::GroupPtr HundredMetersMp::create(const shell::SceneArgs& args) {
    pf::Platform& platform = game().platform;
    layers_ = disciplines::makeRaceLayers(game());
    hostGroup_ = platform.newGroup();
    joinerGroup_ = platform.newGroup();
    clock_ = platform.newGroup();
    clock_->alpha = 0;
    clock_->insert(raceClock_.group());
    camera_.view(layers_.track, layers_.parallax);
    theme_ = disciplines::chooseTheme(game(), nullptr);
    // Reserved once here, so that themed can rebuild the key during the race without allocating.
    runnerKey_.reserve(kRunnerKeyRoom + theme_.size());
    // A content scale of 0.8 gives a mask scale of 1.25; one of 0.4 would give 2.5 and is held at
    // 2.
    maskScale_ = std::min(kMaxMaskScale, 1 / platform.screen().xContentScale);
    // The pointer form of any_cast gives null for an argument of another type, and role_ then
    // keeps its default.
    if (const auto* role = std::any_cast<shell::RaceRole>(&args.p1)) role_ = *role;
    trace("isClient? " + std::string(role_.joins ? "true" : "false") + " " +
          (role_.hostAddress.empty() ? "none" : role_.hostAddress));

    buildLayers();
    initPlayers();

    layNavigation("");

    // A race being left answers the other device no more.
    RaceEvents events{whileShown([this] { startGame(); }),
                      whileShown([this](const PositionMessage& position) { movePeer(position); }),
                      whileShown([this] { peerFalseStart(); }), whileShown([this] { teardown(true); })};
    // The link comes last because its events use the runners and layers. It is stored before take
    // is called, so that an event raised from there already finds link_ set.
    link_ = std::make_unique<RaceLink>(*this, role_.joins, transports_(game(), role_.joins), std::move(events));
    link_->take(role_.hostAddress);
    return layers_.root;
}

void HundredMetersMp::buildLayers() {
    disciplines::addSky(game(), layers_.sky, theme_);
    disciplines::addScenery(game(), layers_.parallax, theme_, kFarImages, kNearImages);
    disciplines::addTrack(game(), layers_.track, theme_, kTrackPairs);
    disciplines::addSigns(game(), layers_.track, theme_, kSigns);
    disciplines::addLines(game(), layers_.track, kEndLineX);
    disciplines::addBanners(game(), layers_.track, theme_, kBanners);
    // Later children are drawn over earlier ones, so the host's runner, inserted second, appears
    // in front.
    layers_.runners->insert(joinerGroup_);
    layers_.runners->insert(hostGroup_);
    speedBar_ = disciplines::addSpeedometer(game(), layers_.root, kCentreX, kSpeedometerY);
    if (speedBar_) disciplines::maskSpeedBar(*speedBar_, maskScale_);
    raceClock_.layBackdrop(layers_.root, kCentreX, kLightY);
    layers_.root->insert(clock_);
    start_.placeRed(layers_.root, clock_);
}

// Both runners must exist before the hands are bound, since ownRunner dereferences one of them.
// resetGame puts these same objects back instead of making new ones, so the binding is made only
// once.
void HundredMetersMp::initPlayers() {
    host_ = std::make_unique<shell::CharSprite>(game(), hostGroup_);
    standAtStart(*host_, kHostX, kHostY);
    joiner_ = std::make_unique<shell::CharSprite>(game(), joinerGroup_);
    standAtStart(*joiner_, kJoinerX, kJoinerY);
    for (std::string_view animation : {"set_go_anim", "go_anim", "run"}) host_->holdAnimation(themed(animation));
    run_.taps().bindHands(ownRunner().rspeed, ownRunner().lspeed);
}

void HundredMetersMp::standAtStart(shell::CharSprite& runner, double x, double y) {
    disciplines::standAt(runner, themed("ready_set_anim"), x, y);
}

void HundredMetersMp::startGame() {
    // The link's start event and both false start paths lead here; the test keeps a second touch
    // handler from being attached.
    if (!touchAttached()) attachTouch([this](const pf::TouchEvent& event) { return buttonTouch(event); });
    start_.begin();
}

// Gives false until the start sequence has begun and true for every touch after that. Only the
// Began phase is judged, so that moving or lifting a finger does not count as another tap.
bool HundredMetersMp::buttonTouch(const pf::TouchEvent& event) {
    if (!start_.begun()) return false;
    if (event.phase != pf::TouchPhase::Began) return true;
    switch (start_.judge(event)) {
        case disciplines::StartTouch::Ignored:
            break;
        case disciplines::StartTouch::FalseStart:
            falseStart();
            break;
        case disciplines::StartTouch::Start:
            startTap(event);
            break;
        case disciplines::StartTouch::Race:
            runningTap(event);
            break;
    }
    return true;
}

void HundredMetersMp::startTap(const pf::TouchEvent& event) {
    run_.taps().startTap(event.time);
    shell::CharSprite& runner = ownRunner();
    switchInPlace(runner, "go_anim");
    // The clock of the start sequence also draws through updateTime, so it stops before render
    // takes over the display.
    start_.stopClock();
    attachRender([this](const pf::FrameEvent& frame) { render(frame); });
    // The end handler is set before the push-off animation plays, so that its end cannot be
    // missed. The idle timers are armed only when the run cycle begins.
    whenEnds(runner, [this] {
        switchInPlace(ownRunner(), "run");
        ownRunner().play();
        run_.taps().armIdleTimers();
    });
    runner.play();
}

void HundredMetersMp::runningTap(const pf::TouchEvent& event) {
    const disciplines::Hand hand = disciplines::handOf(event.x, 2 * kCentreX);
    // Must be worked out before tap is given the new time, as it is measured from the same hand's
    // previous tap. An interval that is too long is only traced; the tap still goes to the model.
    const double interval = event.time - run_.taps().lastTapTime(hand);
    // Numbers in trace lines have at most 14 significant digits and no trailing zeros; the lines are written
    // on the stack, as taps come too often for new memory.
    char line[kTapLineRoom];
    if (interval >= kTapBands.maxInterval) {
        std::snprintf(line, sizeof line, "%s%.14g",
                      hand == disciplines::Hand::Right ? "IntervalRight > NO_TOUCH_INTERVAL: "
                                                       : "intervalLeft > NO_TOUCH_INTERVAL: ",
                      interval);
        trace(line);
    }
    run_.taps().tap(hand, event.time);
    std::snprintf(line, sizeof line, "%.14g\t%.14g", ownRunner().lspeed, ownRunner().rspeed);
    trace(line);
}

// Frame times count from the same origin as the race start: a frame at 15500 with the start at
// 3000 shows 12500 ms, or 12.50 s.
void HundredMetersMp::render(const pf::FrameEvent& event) {
    shell::CharSprite& own = ownRunner();
    const double power = run_.taps().power();
    const double frameTime = event.time;
    own.speed = run_.step(frameTime, power);
    disciplines::showOnBar(speedBar_, power, kBarTravel, maskScale_);
    if (own.sprite) {
        if (own.speed == 0) {
            own.pause();
        } else if (own.speed > 0) {
            own.play();
        }
    }
    updateTime(frameTime - raceStartTime());
    camera_.follow(own);
    // finish detaches the handlers but returns here, so this last frame still sends the runner's
    // final position.
    if (layers_.track->x < kFinishX) finish(frameTime);
    fillPositionMessage(position_, own.sprite ? own.sprite->x : 0, own.speed);
    link_->send(position_);
}

// Setting raceTime_ also makes peerFalseStart ignore a later false start of the other device.
void HundredMetersMp::finish(double time) {
    trace("custom pause");
    detachHandlers();
    ownRunner().pause();
    raceTime_ = time - raceStartTime();
    layResults(shell::RaceTimeList{*raceTime_}, {}, kResultsFadeMs);
}

void HundredMetersMp::falseStart() {
    trace("FEHLSTART");
    if (faultSign_) faultSign_->removeSelf();
    faultSign_ = start_.falseStart([this] {
        // Sent before resetGame moves the runner, so the message carries the place where it stood.
        // The speed field carries the signal instead of a speed.
        link_->send(positionMessage(ownRunner().sprite ? ownRunner().sprite->x : 0, kFalseStartSignal));
        // resetGame also resets the start sequence, so startGame and expectStartTap must come
        // after it.
        resetGame();
        startGame();
        start_.expectStartTap();
    });
}

void HundredMetersMp::peerFalseStart() {
    if (raceTime_) return;
    // Cancelling comes first, so that timers and tweens of the broken-off race, such as the fade
    // of an own fault sign, do not run on into the new start.
    game().transitionManager.cancelAllTimers();
    game().transitionManager.cancelAllTransitions();
    resetGame();
    startGame();
    start_.expectStartTap();
}

// The animation follows the speed stored by the previous message, because the new one is stored
// last. If a standing runner gets speeds 5 and then 0, the first message pauses it and the second
// plays it.
void HundredMetersMp::movePeer(const PositionMessage& position) {
    shell::CharSprite& peer = peerRunner();
    // Only the start pose has a name beginning with "ready_", so the switch to the run cycle
    // happens once after each placing at the start.
    if (peer.getName().rfind("ready_", 0) == 0) switchInPlace(peer, "run");
    if (peer.speed == 0) {
        peer.pause();
    } else if (peer.speed > 0) {
        peer.play();
    }
    if (peer.sprite) peer.sprite->x = position.x;
    // The scroll handler set in the constructor uses this speed too: a scroll of 10 points with
    // speed 4 moves the runner's group by -6.
    peer.speed = position.speed;
}

// Detaching the handlers lets the following startGame attach the touches afresh and stops render
// until the next start tap.
void HundredMetersMp::resetGame() {
    trace("RESET GAME");
    detachHandlers();
    // A fault sign whose fade the other device's false start cut short goes too.
    if (faultSign_) faultSign_->removeSelf();
    faultSign_.reset();
    standAtStart(*host_, kHostX, kHostY);
    standAtStart(*joiner_, kJoinerX, kJoinerY);
    // The runners' groups go back as well, because scrolling shifts the peer's group and the start
    // places count from a group at 0.
    for (const pf::GroupPtr& layer : {layers_.track, layers_.parallax, hostGroup_, joinerGroup_}) layer->x = 0;
    start_.reset();
    run_.restart();
}

void HundredMetersMp::updateTime(double ms) {
    char full[64];
    // The length of the text serves as the test: "99.99" has 5 characters and passes, "100.00" has
    // 6 and is traced. Nothing restarts here; the clock goes on showing the time.
    if (std::snprintf(full, sizeof full, "%.2f", std::max(0.0, ms) / 1000) > 5) trace("restart, da ueber 100 Sekunden");
    raceClock_.show(ms);
}

void HundredMetersMp::pause() {
    trace("custom pause");
    RaceScene::pause();
}

void HundredMetersMp::restart() {
    trace("custom restart");
    RaceScene::restart();
}

// create reads the argument back as a RaceRole, so the type must stay the same for the role to
// survive a reload.
std::any HundredMetersMp::reloadArgument() const { return shell::RaceRole{role_.joins, ""}; }

// link_ is null if create never ran. After a teardown by the link's event it is still set, so
// teardown runs again here; closing the link and leaving must therefore bear being repeated.
void HundredMetersMp::clean() {
    trace("clean");
    game().platform.collectGarbage();
    if (link_) teardown(false);
    leave();
}

// The fade to the menu must start last, since cancelling all transitions after it would stop the
// fade as well.
void HundredMetersMp::teardown(bool toMenu) {
    shell::Game& game = this->game();
    game.transitionManager.cancelAllTimers();
    game.transitionManager.cancelAllTransitions();
    if (game.AUDIO) game.AUDIO->stopAllSounds();
    leave();
    link_->close();
    if (toMenu) game.sceneManager.fadeOut(kMenu, layers_.root);
}

void HundredMetersMp::stopParts() {
    start_.stopClock();
    start_.holdLight();
}

void HundredMetersMp::switchInPlace(shell::CharSprite& runner, std::string_view animation) {
    disciplines::switchInPlace(runner, themed(animation), 0, 0);
}

// assign and += reuse the memory reserved in create, which is enough for names up to
// kRunnerKeyRoom characters; "ready_set_anim" has 14. The animation name must stay in front, as
// movePeer looks for the prefix "ready_".
const std::string& HundredMetersMp::themed(std::string_view animation) {
    runnerKey_.assign(animation);
    runnerKey_ += theme_;
    return runnerKey_;
}

void HundredMetersMp::trace(std::string_view line) { raceTrace(game(), line); }

}  // namespace multiplayer
