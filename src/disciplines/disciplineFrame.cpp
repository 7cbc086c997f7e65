#include "disciplines/disciplineFrame.h"

#include <any>

#include "shell/game.h"

namespace disciplines {

namespace {

constexpr ClockPlaces kClockPlaces{{212, 229, 251, 268}, DisciplineFrame::kCentreX, DisciplineFrame::kDigitY};
constexpr double kFaultFadeMs = 300;

// The run's settings in a discipline's table.
RunSettings runSettings(const DisciplineValues& values) {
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
      speedometer_(game, SpeedometerSettings{values_.topSpeed, values_.extraTravel}),
      raceClock_(game, kClockPlaces, values_.clockBackdrop) {}

// Builds the scene: layers, scenery, interface, runner, navigation and the how-to overlay; a further
// attempt (given the result list so far and the Theme) keeps the Theme and starts at once.
pf::GroupPtr DisciplineFrame::create(const shell::SceneArgs& args) {
    layers_ = makeRaceLayers(game());
    timeDisplay_ = game().platform.newGroup();
    timeDisplay_->alpha = 0;
    timeDisplay_->insert(raceClock_.group());
    camera_.view(layers_.track, layers_.parallax);
    theme_ = chooseTheme(game(), std::any_cast<std::string>(&args.p2));
    addSky(game(), layers_.sky, theme_);
    buildScenery();

    speedometer_.lay(layers_.root, kCentreX, kSpeedometerY);
    clockBackdrop_ = raceClock_.layBackdrop(layers_.root, kCentreX, kClockY);
    if (values_.startLights) layers_.root->insert(timeDisplay_);
    addInterface();
    if (values_.startLights) start_.placeRed(layers_.root, timeDisplay_);

    initPlayers();

    layNavigation("single");

    if (std::any_cast<shell::ResultList>(&args.p1)) {
        gameStarted_ = true;
        startGame();
    } else {
        buildHowTo();
    }
    return layers_.root;
}

// A row of count images, the i-th (from 0) named by file(i) and standing at x 240 + 480 i.
void DisciplineFrame::addRow(const pf::GroupPtr& layer, const std::function<std::string(int)>& file, int count,
                             double width, double height, double y) {
    disciplines::addRow(game(), layer, file, count, width, height, y);
}

// The locked bar over the whole speedometer, with the clock backdrop put back on top of it.
void DisciplineFrame::lockSpeedometer() { speedometer_.lock(layers_.root, clockBackdrop_); }

// The two parallax rows (y 40 and 102.5) and the two track rows (y 130 and 290) of a field: far, near and
// tiles images of the Theme, the upper track tile of each place named by upper(i).
void DisciplineFrame::addFieldRows(int far, int near, int tiles, const std::function<std::string(int)>& upper) {
    const std::string& t = theme_;
    addRow(layers_.parallax, [&t](int) { return "Game - Back04 " + t + ".png"; }, far, 480, 80, 40);
    addRow(layers_.parallax, [&t](int) { return "Game - Back03 " + t + ".png"; }, near, 480, 46, 102.5);
    addRow(layers_.track, [&t, &upper](int i) { return "Game - Back02 " + t + upper(i); }, tiles, 480, 260, 130);
    addRow(layers_.track, [&t](int) { return "Game - Back01 " + t + ".png"; }, tiles, 480, 60, 290);
}

// The countdown signs "red_signs_" 1 to 5 of the Theme before the take-off, at the given x along the track.
void DisciplineFrame::addCountdownSigns(const std::vector<double>& xs, double y) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        place(layers_.track, "red_signs_" + std::to_string(i + 1) + theme_, xs[i], y);
    }
}

// Brings a layer to the top of the root group; the navigation overlay, while it is there, goes back above it.
void DisciplineFrame::raiseLayer(const pf::GroupPtr& layer) {
    layers_.root->insert(layer);
    if (navigation() && navigation()->parent() == layers_.root.get()) layers_.root->insert(navigation());
}

// A sized image at (x, y) on top of layer.
std::shared_ptr<pf::Image> DisciplineFrame::addImage(const pf::GroupPtr& layer, const std::string& file, double width,
                                                     double height, double x, double y) {
    return disciplines::addImage(game(), layer, file, width, height, x, y);
}

// The advert boards along the track, one every 120 points: banner2, banner3, banner4, banner1, ...
void DisciplineFrame::addBanners(int count) { disciplines::addBanners(game(), layers_.track, theme_, count); }

// The instruction screen over everything; its dismissal starts the start lights.
void DisciplineFrame::buildHowTo() {
    howTo_ = makeHowTo(game(), values_.howTo);
    howToListener_ = howTo_->addTouchListener(guard([this](pf::TouchEvent& event) { return onTouch(event); }));
    layers_.root->insert(howTo_);
}

// Makes the athlete in runnerLayer with an animation at (x, y), its runner fields at 0.
void DisciplineFrame::makeRunner(const std::string& key, double x, double y) {
    runner_ = std::make_shared<shell::CharSprite>(game(), layers_.runners);
    standAt(*runner_, key, x, y);
}

// The how-to overlay takes every touch; a lifted finger fades it out and starts the race.
bool DisciplineFrame::onTouch(const pf::TouchEvent& event) {
    if (event.phase != pf::TouchPhase::Ended || gameStarted_) return true;
    howTo_->removeTouchListener(howToListener_);
    howToListener_ = 0;
    auto overlay = howTo_;
    gameStarted_ = true;
    shell::TransitionParams fade;
    fade.time = 300;
    fade.alpha = 0;
    fade.onComplete = guard([this, overlay] {
        overlay->removeSelf();
        startGame();
    });
    game().transitionManager.newTransition(overlay, fade, "gameStartTransition");
    return true;
}

// Starts the start lights, with the race touches, once the how-to overlay has gone.
void DisciplineFrame::startGame() {
    gameStarted_ = true;
    attachRaceTouch();
    start_.begin();
}

// Attaches the race touch handler to the root group.
void DisciplineFrame::attachRaceTouch() {
    attachTouch([this](const pf::TouchEvent& event) { return buttonTouch(event); });
}

// The race touch handler: the start tap (or a false start) on a touch's beginning, then race touches.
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
    return true;
}

// Hands the frames from the race clock to the race step, which begins with the next frame.
void DisciplineFrame::startRace() {
    pf::Platform& platform = game().platform;
    start_.stopClock();
    firstRaceFrame_ = platform.frameCount();
    attachRender([this](const pf::FrameEvent& frame) {
        if (frame.frame >= firstRaceFrame_) render(frame);
    });
}

// Takes race touches and race frames at once, without the start sequence.
void DisciplineFrame::openRace() {
    start_.skip();
    attachRaceTouch();
    startRace();
}

// Calls f once when the runner's current animation ends, unless the scene is being left by then.
void DisciplineFrame::whenRunnerEnds(std::function<void()> f) { whenEnds(*runner_, std::move(f)); }

// Pauses the runner's animation while it stands and plays it while it moves.
void DisciplineFrame::animateBySpeed() {
    auto& sprite = runner_->sprite;
    if (!sprite) return;
    if (runner_->speed == 0 && sprite->isPlaying()) {
        runner_->pause();
    } else if (runner_->speed > 0 && !sprite->isPlaying()) {
        runner_->play();
    }
}

// The finish: the race stops in this frame and the results screen follows after the discipline's delay.
void DisciplineFrame::finish(double time) {
    if (!handOff().sound.empty()) playSfx(handOff().sound, 0);
    detachHandlers();
    runner_->pause();
    raceTime_ = time - raceStartTime();
    updateTime(*raceTime_);
    layResultsLater(shell::RaceTimeList{*raceTime_});
}

// The false start: everything pending stops, the fault sign fades in, and the scene reloads.
void DisciplineFrame::falseStart() {
    start_.falseStart([this] {
        game().transitionManager.newTimer(1000, guard([this](const pf::TimerEvent&) { restart(); }), 1,
                                          "fehlstartTimer");
    });
}

// The fault sign fades in on top with the false-start sound; `shown` runs when it has.
void DisciplineFrame::showFaultSign(std::function<void()> shown) {
    disciplines::showFaultSign(*this, layers_.root, kFaultFadeMs, std::move(shown));
}

// Draws the race clock: seconds with two decimals, five characters; each digit sprite shows its figure.
void DisciplineFrame::updateTime(double ms) { raceClock_.show(ms); }

// A new group of clock digits: the character at each (index, x) of text as "timer_" + character, or
// "timer_point" for the point, at y.
pf::GroupPtr DisciplineFrame::drawDigits(const std::string& text,
                                         const std::vector<std::pair<std::size_t, double>>& places, double y) {
    return disciplines::drawDigits(game(), text, places, y);
}

// The text the race clock shows for a time in ms; a negative time shows as 0.
std::string DisciplineFrame::clockText(double ms) { return disciplines::clockText(ms); }

// Stops like pause and reloads the scene for its next attempt with the results so far and the Theme.
void DisciplineFrame::reloadForNextAttempt(const shell::ResultList& results, const std::string& theme) {
    reload(results, theme);
}

// Stops the clock and the idle timers and holds the start light, so that a green light ending while the
// scene is left starts no crowd after the sounds stopped.
void DisciplineFrame::stopParts() {
    start_.stopClock();
    run_.taps().stopIdleTimers();
    start_.holdLight();
}

// Switches the runner in place to an animation of the current Theme.
void DisciplineFrame::switchRunner(const std::string& animation) {
    switchInPlace(*runner_, animation + theme_, kRunnerStartX, kRunnerStartY);
}

// The speedometer bar's mask shows the speed against the discipline's top speed.
void DisciplineFrame::showSpeed(double shown) { speedometer_.show(shown); }

// A new sprite of the game registry at (x, y), inserted on top of group when there is one.
pf::SpritePtr DisciplineFrame::place(const pf::GroupPtr& group, const std::string& key, double x, double y) {
    return disciplines::place(game(), group, key, x, y);
}

// Plays an effect by Sound key (0 once, -1 endlessly).
void DisciplineFrame::playSfx(const std::string& key, int loops) { disciplines::playSfx(game(), key, loops); }

}  // namespace disciplines
