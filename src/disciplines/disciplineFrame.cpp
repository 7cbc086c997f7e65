/*
 * Carries one single-player attempt from the laid scene to its results. create() lays the layers
 * and the parts, then either shows the how-to overlay, whose lifted finger leads to startGame(),
 * or calls startGame() itself for a further attempt. From then on touches pass through
 * start_.judge(), which sorts them into false start, start tap and race touch; startRace() stops
 * the clock and passes frames to the discipline's render(), and finish() ends both and hands the
 * time on. The discipline's initPlayers() has to call makeRunner(), because the start, animation
 * and finish steps use runner_ without a check.
 */
#include "disciplines/disciplineFrame.h"

#include <any>

#include "shell/game.h"

namespace disciplines {

namespace {

// The digits mirror each other about the centre x 240: 212 and 268 stand 28 points away, 229 and
// 251 stand 11 away, which leaves a wider gap in the middle (22) than within a pair (17).
constexpr ClockPlaces kClockPlaces{{212, 229, 251, 268}, DisciplineFrame::kCentreX, DisciplineFrame::kDigitY};
constexpr double kFaultFadeMs = 300;
// Room for the longest runner animation name, before the Theme suffix.
constexpr std::size_t kRunnerKeyRoom = 32;
// Room beyond what the build laid for what play puts on top of the root group (the fault sign, the angle
// bar, the score, the locked bar and the backdrop over it, the javelin, the results screen) and of the
// runner layer (the runner's animations, the front post), so that their lists never grow in play.
constexpr std::size_t kPlayRoom = 16;

// The run's settings in a discipline's table.
RunSettings runSettings(const DisciplineValues& values) {
    // The values go in by position, so their order must follow the fields of RunSettings; the last
    // four are all doubles here, and a swap among them would be easy to miss.
    return RunSettings{TapRules{values.bands, values.idleSample}, values.tapHistory, values.lastTapTime,
                       values.acceleration, values.topSpeed, values.drag, values.distance};
}

}  // namespace

// Configures the shared speed model with the discipline's parameters, as the scene is loaded.
DisciplineFrame::DisciplineFrame(shell::Game& game, std::shared_ptr<Context> context, DisciplineValues values)
    : RaceScene(game, values.sceneName, values.handOff),
      context_(std::move(context)),
      values_(std::move(values)),
      run_(game.transitionManager, lifetime(), context_->sprintAlgorithm, runSettings(values_)),
      start_(*this, StartSettings{},
             StartCues{[this] { runner_->play(); }, {}, [this](double ms) { updateTime(ms); }}),
      camera_(CameraSettings{values_.cameraX, values_.scrollLimit}),
      speedometer_(game, SpeedometerSettings{values_.topSpeed, values_.extraTravel, values_.speedometerLocks}),
      raceClock_(game, kClockPlaces, values_.clockBackdrop) {}

// Builds the scene: layers, scenery, interface, runner, navigation and the how-to overlay; a further
// attempt (given the result list so far and the Theme) keeps the Theme and starts at once.
pf::GroupPtr DisciplineFrame::create(const shell::SceneArgs& args) {
    layers_ = makeRaceLayers(game());
    timeDisplay_ = game().platform.newGroup();
    timeDisplay_->alpha = 0;
    timeDisplay_->insert(raceClock_.group());
    camera_.view(layers_.track, layers_.parallax);
    // The pointer form of any_cast gives null instead of throwing when p2 holds no string. The
    // Theme must be known before the sky, the scenery and the runner, whose names are built from
    // it.
    theme_ = chooseTheme(game(), std::any_cast<std::string>(&args.p2));
    runnerKey_.reserve(kRunnerKeyRoom + theme_.size());
    addSky(game(), layers_.sky, theme_);
    buildScenery();

    // What is inserted later is drawn above, so this order is also the stacking: speedometer,
    // clock backdrop, clock, the discipline's interface, red light.
    speedometer_.lay(layers_.root, kCentreX, kSpeedometerY);
    clockBackdrop_ = raceClock_.layBackdrop(layers_.root, kCentreX, kClockY);
    // Without start lights the clock stays out of the root here, yet it exists, so the
    // updateTime() call in finish() still has something to draw into.
    if (values_.startLights) layers_.root->insert(timeDisplay_);
    addInterface();
    if (values_.startLights) start_.placeRed(layers_.root, timeDisplay_);

    // The runner has to exist before startGame(), which may run further down in this same call and
    // whose start cue plays it.
    initPlayers();

    layNavigation("single");

    // A result list in p1 marks a further attempt. In that case startGame() and its overrides run
    // before create() has returned the root group.
    if (std::any_cast<shell::ResultList>(&args.p1)) {
        gameStarted_ = true;
        startGame();
    } else {
        buildHowTo();
    }
    // Counted last, so that the overlay, or what startGame() has laid, is included: a group with
    // 40 children gets room for 56.
    for (const pf::GroupPtr& group : {layers_.root, layers_.runners}) {
        group->reserve(group->children().size() + kPlayRoom);
    }
    return layers_.root;
}

void DisciplineFrame::addRow(const pf::GroupPtr& layer, const std::function<std::string(int)>& file, int count,
                             double width, double height, double y) {
    // The namespace must be spelled out: inside the class the bare name finds this member and
    // hides the free function. The same holds for the other forwarding methods below.
    disciplines::addRow(game(), layer, file, count, width, height, y);
}

void DisciplineFrame::lockSpeedometer() { speedometer_.lock(layers_.root, clockBackdrop_); }

// Read as centres, the y values make the rows join: the far row ends at 80 where the near one
// starts at 79.5, and the upper track tiles cover 0 to 260 with the lower ones from 260 to 320.
// The far row goes in first, so the near one overlaps it.
void DisciplineFrame::addFieldRows(int far, int near, int tiles, const std::function<std::string(int)>& upper) {
    const std::string& t = theme_;
    addRow(layers_.parallax, [&t](int) { return "Game - Back04 " + t + ".png"; }, far, 480, 80, 40);
    addRow(layers_.parallax, [&t](int) { return "Game - Back03 " + t + ".png"; }, near, 480, 46, 102.5);
    addRow(layers_.track, [&t, &upper](int i) { return "Game - Back02 " + t + upper(i); }, tiles, 480, 260, 130);
    addRow(layers_.track, [&t](int) { return "Game - Back01 " + t + ".png"; }, tiles, 480, 60, 290);
}

void DisciplineFrame::addCountdownSigns(const std::vector<double>& xs, double y) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Sign keys count from 1 while xs counts from 0: xs[0] gets "red_signs_1" followed by the
        // Theme.
        place(layers_.track, "red_signs_" + std::to_string(i + 1) + theme_, xs[i], y);
    }
}

void DisciplineFrame::raiseLayer(const pf::GroupPtr& layer) {
    layers_.root->insert(layer);
    // The overlay is raised only while it is still a child of the root; inserting it regardless
    // would pull it out of another group.
    if (navigation() && navigation()->parent() == layers_.root.get()) layers_.root->insert(navigation());
}

std::shared_ptr<pf::Image> DisciplineFrame::addImage(const pf::GroupPtr& layer, const std::string& file, double width,
                                                     double height, double x, double y) {
    return disciplines::addImage(game(), layer, file, width, height, x, y);
}

void DisciplineFrame::addBanners(int count) { disciplines::addBanners(game(), layers_.track, theme_, count); }

void DisciplineFrame::buildHowTo() {
    howTo_ = makeHowTo(game(), values_.howTo);
    howToListener_ = howTo_->addTouchListener(guard([this](pf::TouchEvent& event) { return onTouch(event); }));
    layers_.root->insert(howTo_);
}

void DisciplineFrame::makeRunner(const std::string& key, double x, double y) {
    runner_ = std::make_shared<shell::CharSprite>(game(), layers_.runners);
    standAt(*runner_, key, x, y);
}

bool DisciplineFrame::onTouch(const pf::TouchEvent& event) {
    // gameStarted_ is set at the lift, not when the fade ends, so a second finger lifted meanwhile
    // cannot start the game twice.
    if (event.phase != pf::TouchPhase::Ended || gameStarted_) return true;
    howTo_->removeTouchListener(howToListener_);
    howToListener_ = 0;
    // The callback holds its own reference, so the overlay lives until its fade is over and it is
    // removed.
    auto overlay = howTo_;
    gameStarted_ = true;
    shell::TransitionParams fade;
    fade.time = 300;
    fade.alpha = 0;
    fade.onComplete = guard([this, overlay] {
        overlay->removeSelf();
        startGame();
    });
    game().transitionManager.newTransition(overlay, std::move(fade), "gameStartTransition");
    return true;
}

void DisciplineFrame::startGame() {
    gameStarted_ = true;
    // Touches are attached before the sequence begins, so that a tap ahead of the green light
    // reaches judge() and can count as a false start.
    attachRaceTouch();
    start_.begin();
}

void DisciplineFrame::attachRaceTouch() {
    attachTouch([this](const pf::TouchEvent& event) { return buttonTouch(event); });
}

bool DisciplineFrame::buttonTouch(const pf::TouchEvent& event) {
    switch (start_.judge(event)) {
        case StartTouch::Ignored:
            break;
        case StartTouch::FalseStart:
            falseStart();
            break;
        case StartTouch::Start:
            startTap(event);
            break;
        case StartTouch::Race:
            raceTouch(event);
            break;
    }
    // Even an ignored touch is reported as handled.
    return true;
}

void DisciplineFrame::startRace() {
    pf::Platform& platform = game().platform;
    start_.stopClock();
    // Frames numbered below the count at this moment are dropped: if it is 500, an event for frame
    // 499 is skipped and 500 is the first to reach render().
    firstRaceFrame_ = platform.frameCount();
    attachRender([this](const pf::FrameEvent& frame) {
        if (frame.frame >= firstRaceFrame_) render(frame);
    });
}

void DisciplineFrame::openRace() {
    // The sequence is skipped before touches are attached, so that judge() lets them through as
    // race touches.
    start_.skip();
    attachRaceTouch();
    startRace();
}

void DisciplineFrame::whenRunnerEnds(std::function<void()> f) { whenEnds(*runner_, std::move(f)); }

void DisciplineFrame::animateBySpeed() {
    auto& sprite = runner_->sprite;
    if (!sprite) return;
    // Acts only on a change, so a running animation is not played anew every frame. A speed below
    // 0 fits neither case and leaves the animation as it is.
    if (runner_->speed == 0 && sprite->isPlaying()) {
        runner_->pause();
    } else if (runner_->speed > 0 && !sprite->isPlaying()) {
        runner_->play();
    }
}

// Expects a time on the same clock as raceStartTime(): a start at 5000 and a finish at 14870 give
// 9870 ms. The handlers are detached first, so no later frame can take the finish again.
void DisciplineFrame::finish(double time) {
    if (!handOff().sound.empty()) playSfx(handOff().sound, 0);
    detachHandlers();
    runner_->pause();
    raceTime_ = time - raceStartTime();
    updateTime(*raceTime_);
    layResultsLater(shell::RaceTimeList{*raceTime_});
}

void DisciplineFrame::falseStart() {
    start_.falseStart([this] {
        // One shot, a second after the start sequence calls back; the scene then restarts.
        game().transitionManager.newTimer(1000, guard([this](const pf::TimerEvent&) { restart(); }), 1,
                                          "fehlstartTimer");
    });
}

void DisciplineFrame::showFaultSign(const std::shared_ptr<pf::Image>& sign, std::function<void()> shown) {
    fadeInFaultSign(*this, layers_.root, sign, kFaultFadeMs, std::move(shown));
}

void DisciplineFrame::updateTime(double ms) { raceClock_.show(ms); }

std::string DisciplineFrame::clockText(double ms) { return disciplines::clockText(ms); }

void DisciplineFrame::reloadForNextAttempt(const shell::ResultList& results, const std::string& theme) {
    // The next create() finds these as p1 and p2: the list makes it skip the how-to, the string
    // keeps the Theme.
    reload(results, theme);
}

void DisciplineFrame::stopParts() {
    start_.stopClock();
    // The idle timers tick apart from the race frames, so detaching render() alone would leave
    // them running.
    run_.taps().stopIdleTimers();
    start_.holdLight();
}

void DisciplineFrame::switchRunner(std::string_view animation) {
    switchInPlace(*runner_, runnerKey(animation), kRunnerStartX, kRunnerStartY);
}

void DisciplineFrame::holdRunner(std::initializer_list<std::string_view> animations) {
    // One key at a time: each pass overwrites the buffer that the previous reference points to.
    for (std::string_view animation : animations) runner_->holdAnimation(runnerKey(animation));
}

const std::string& DisciplineFrame::runnerKey(std::string_view animation) {
    // Assigning keeps the capacity reserved in create(), so a name of up to 32 characters plus the
    // Theme fits without growing.
    runnerKey_.assign(animation);
    runnerKey_ += theme_;
    return runnerKey_;
}

void DisciplineFrame::showSpeed(double shown) { speedometer_.show(shown); }

pf::SpritePtr DisciplineFrame::place(const pf::GroupPtr& group, const std::string& key, double x, double y) {
    return disciplines::place(game(), group, key, x, y);
}

void DisciplineFrame::playSfx(const std::string& key, int loops) { disciplines::playSfx(game(), key, loops); }

}  // namespace disciplines
