#include "disciplines/disciplineFrame.h"

#include <any>

#include "disciplines/scoreText.h"
#include "shell/game.h"

namespace disciplines {

namespace {

constexpr double kSignY = 176;
constexpr double kBannerY = 254;
constexpr double kDigitX[4] = {212, 229, 251, 268};
constexpr double kFirstFrameMs = 33;
constexpr double kRunnerStartX = 70;
constexpr double kRunnerStartY = 150;
constexpr double kBackdropWidth = 118;
constexpr double kBackdropHeight = 45;

}  // namespace

const std::vector<HintItem> kTwoHandHint = {
    {HintItem::Kind::Zone, 165, 210},         {HintItem::Kind::Zone, 315, 210},
    {HintItem::Kind::Glow, 160, 220},         {HintItem::Kind::Glow, 320, 200},
    {HintItem::Kind::Finger, 150, 270},       {HintItem::Kind::Finger, 330, 260, true},
};

const std::vector<HintItem> kOneFingerHint = {
    {HintItem::Kind::Glow, 280, 200},
    {HintItem::Kind::Finger, 260, 260},
};

// The track x of a distance sign: 48 points to the metre.
double signX(int n) { return SprintAlgorithm::kPixelsPerMetre * (n <= 11 ? 10.0 * n : n); }

// Configures the shared speed model with the discipline's parameters, as the scene is loaded.
DisciplineFrame::DisciplineFrame(shell::Game& game, std::shared_ptr<Context> context, DisciplineValues values)
    : DisciplineScene(game),
      context_(std::move(context)),
      model_(context_->sprintAlgorithm),
      values_(std::move(values)),
      tapInput_(game.transitionManager, lifetime(), TapRules{values_.bands, values_.idleSample},
                values_.tapHistory, values_.lastTapTime) {
    model_.create(values_.acceleration, values_.topSpeed, values_.drag, values_.distance);
}

// Builds the scene: layers, scenery, interface, runner, navigation and the how-to overlay; a further
// attempt (given the result list so far and the Theme) keeps the Theme and starts at once.
pf::GroupPtr DisciplineFrame::create(const shell::SceneArgs& args) {
    pf::Platform& platform = game().platform;
    root_ = platform.newGroup();
    skyLayer_ = platform.newGroup();
    parallaxLayer_ = platform.newGroup();
    trackLayer_ = platform.newGroup();
    runnerLayer_ = platform.newGroup();
    timeDisplay_ = platform.newGroup();
    timeDisplay_->alpha = 0;
    numerals_ = platform.newGroup();
    timeDisplay_->insert(numerals_);

    const auto* givenTheme = std::any_cast<std::string>(&args.p2);
    theme_ = givenTheme ? *givenTheme : shell::kThemes[platform.random().range(1, 3) - 1];
    game().CURRENT_THEME = theme_;

    root_->insert(skyLayer_);
    root_->insert(parallaxLayer_);
    root_->insert(trackLayer_);
    root_->insert(runnerLayer_);
    addImage(skyLayer_, "Game - Back05 " + theme_ + ".png", 480, 30, 240, 15);
    buildScenery();

    place(root_, "speedometer_back", kCentreX, kSpeedometerY);
    speedBar_ = place(root_, "speedometer_bar", kCentreX, kSpeedometerY);
    if (speedBar_) {
        maskScale_ = 1 / speedBar_->xScale;
        speedBar_->mask = pf::Mask{"speedbar_mask.png", 0, 0, maskScale_, maskScale_};
        showSpeed(0);
    }
    place(root_, "speedometer_front", kCentreX, kSpeedometerY);
    if (values_.clockBackdrop.empty()) {
        clockBackdrop_ = place(root_, "timedisplay_shadow", kCentreX, kClockY);
    } else {
        clockBackdrop_ = addImage(root_, values_.clockBackdrop, kBackdropWidth, kBackdropHeight, kCentreX, kClockY);
    }
    if (values_.startLights) root_->insert(timeDisplay_);
    addInterface();
    if (values_.startLights) startLight_ = place(root_, "start_red", kCentreX, kClockY);

    initPlayers();

    auto self = std::static_pointer_cast<shell::DisciplineScene>(shared_from_this());
    navigation_ = game().navigation.create(self, root_, "single");
    if (navigation_) root_->insert(navigation_);

    if (std::any_cast<shell::ResultList>(&args.p1)) {
        gameStarted_ = true;
        startGame();
    } else {
        buildHowTo();
    }
    return root_;
}

// Parallax rows, track tiles, distance signs, start and end lines and banners.
void DisciplineFrame::buildScenery() {
    const std::string far = "Game - Back04 " + theme_ + ".png";
    const std::string near = "Game - Back03 " + theme_ + ".png";
    addRow(parallaxLayer_, [&far](int) { return far; }, values_.farImages, 480, 80, 40);
    addRow(parallaxLayer_, [&near](int) { return near; }, values_.nearImages, 480, 46, 103);
    for (int i = 0; i < values_.trackPairs; ++i) {
        addImage(trackLayer_, "Game - Back02 " + theme_ + ".png", 480, 260, 240 + 480.0 * i, 130);
        addImage(trackLayer_, "Game - Back01 " + theme_ + ".png", 480, 60, 240 + 480.0 * i, 290);
    }
    for (int n : values_.signs) place(trackLayer_, "mark" + std::to_string(n) + theme_, signX(n), kSignY);
    addTrackItems();
    place(trackLayer_, "start_line", 120, kSignY);
    place(trackLayer_, "end_line", values_.endLineX, kSignY);
    addBanners(values_.banners);
}

// A row of count images, the i-th (from 0) named by file(i) and standing at x 240 + 480 i.
void DisciplineFrame::addRow(const pf::GroupPtr& layer, const std::function<std::string(int)>& file, int count,
                             double width, double height, double y) {
    for (int i = 0; i < count; ++i) addImage(layer, file(i), width, height, 240 + 480.0 * i, y);
}

// A sized image at (x, y) on top of layer.
std::shared_ptr<pf::Image> DisciplineFrame::addImage(const pf::GroupPtr& layer, const std::string& file, double width,
                                                     double height, double x, double y) {
    auto image = game().platform.newImage(file, width, height);
    image->x = x;
    image->y = y;
    layer->insert(image);
    return image;
}

// The advert boards along the track, one every 120 points: banner2, banner3, banner4, banner1, ...
void DisciplineFrame::addBanners(int count) {
    for (int i = 1; i <= count; ++i) {
        place(trackLayer_, "banner" + std::to_string(i % 4 + 1) + theme_, 60 + 120.0 * (i - 1), kBannerY);
    }
}

// The instruction screen over everything; its dismissal starts the start lights.
void DisciplineFrame::buildHowTo() {
    pf::Platform& platform = game().platform;
    const HowTo& howTo = values_.howTo;
    howTo_ = platform.newGroup();
    auto add = [&](const pf::DisplayPtr& object, double x, double y) {
        object->x = x;
        object->y = y;
        howTo_->insert(object);
    };
    add(platform.newImage("GUI - HowTo Screen.png", 480, 320), 240, 160);
    auto title = platform.newText(howTo.title, game().FONT, 20);
    title->color = pf::Color{99, 99, 99};
    add(title, 240, 51);
    auto text = platform.newText(howTo.text, game().FONT, howTo.textSize, 360);
    text->color = pf::Color{194, 133, 128};
    add(text, 240, howTo.textY);
    add(platform.newImage(howTo.help, 240, 160), 240, 200);
    for (const HintItem& item : howTo.hint) {
        switch (item.kind) {
            case HintItem::Kind::Zone: {
                auto zone = platform.newRect(80, 120);
                zone->fill = pf::Color{103, 218, 8};
                zone->alpha = 0.5;
                add(zone, item.x, item.y);
                break;
            }
            case HintItem::Kind::Glow:
                add(platform.newImage("GUI - ZZZ - Finger FX1.png", 70, 70), item.x, item.y);
                break;
            case HintItem::Kind::Finger: {
                auto finger = platform.newImage("GUI - ZZZ - Finger.png", 70, 130);
                if (item.mirrored) finger->xScale = -1;
                add(finger, item.x, item.y);
                break;
            }
        }
    }
    howToListener_ = howTo_->addTouchListener(guard([this](pf::TouchEvent& event) { return onTouch(event); }));
    root_->insert(howTo_);
}

// The runner in its crouch at the start, both hands at rest.
void DisciplineFrame::initPlayers() {
    makeRunner("ready_set_anim" + theme_, kRunnerStartX, kRunnerStartY);
    tapInput_.bindHands(runner_->rspeed, runner_->lspeed);
}

// Makes the athlete in runnerLayer with an animation at (x, y), its runner fields at 0.
void DisciplineFrame::makeRunner(const std::string& key, double x, double y) {
    runner_ = std::make_shared<shell::CharSprite>(game(), runnerLayer_);
    runner_->changeAnimation(key, x, y);
    runner_->rspeed = 0;
    runner_->lspeed = 0;
    runner_->speed = 0;
    runner_->yspeed = 0;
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

// Starts the start lights once the how-to overlay has gone (at once for a further attempt).
void DisciplineFrame::startGame() { initCountdown(2); }

// One step of the start sequence: red (2), orange (1), green (0).
void DisciplineFrame::initCountdown(int step) {
    auto& timers = game().transitionManager;
    pf::Random& random = game().platform.random();
    if (step == 2) {
        gameStarted_ = true;
        attachTouch();
        if (startLight_) startLight_->play();
        runner_->play();
        playSfx("ready", 0);
        timers.newTimer(1000 + random.range(1, 600), guard([this](const pf::TimerEvent&) { initCountdown(1); }), 1,
                        "countdownTimer");
    } else if (step == 1) {
        if (startLight_) startLight_->removeSelf();
        startLight_ = place(root_, "start_orange", kCentreX, kClockY);
        if (startLight_) startLight_->play();
        if (!values_.setAnimation.empty()) {
            switchRunner(values_.setAnimation);
            runner_->play();
        }
        playSfx("set", 0);
        timers.newTimer(1400 + random.range(1, 800), guard([this](const pf::TimerEvent&) { initCountdown(0); }), 1,
                        "countdownTimer");
    } else {
        if (startLight_) startLight_->removeSelf();
        startLight_ = place(root_, "start_green", kCentreX, kClockY);
        playSfx("go", 0);
        if (!startLight_) return;
        pf::Sprite* light = startLight_.get();
        startLight_->addSpriteListener(guard([this, light](const pf::SpriteEvent& event) {
            if (event.phase == pf::SpritePhase::Began && !raceStarted_) {
                raceStarted_ = true;
                raceStartTime_ = game().platform.now();
                clockListener_ = game().platform.addEnterFrameListener(
                    guard([this](const pf::FrameEvent& frame) { startClock(frame); }));
            } else if (event.phase == pf::SpritePhase::Ended) {
                light->removeSelf();
                timeDisplay_->alpha = 1;
                playSfx("crowd", -1);
            }
        }));
        startLight_->play();
    }
}

// Attaches the race touch handler to the root group.
void DisciplineFrame::attachTouch() {
    touchListener_ = root_->addTouchListener(guard([this](pf::TouchEvent& event) { return buttonTouch(event); }));
}

// The race touch handler: the start tap (or a false start) on a touch's beginning, then race touches.
bool DisciplineFrame::buttonTouch(const pf::TouchEvent& event) {
    if (startTapPending_) {
        if (event.phase != pf::TouchPhase::Began) return true;
        startTapPending_ = false;
        if (!raceStarted_) {
            falseStart();
        } else {
            startTap(event);
        }
        return true;
    }
    raceTouch(event);
    return true;
}

// A race touch after the start tap: a tap of either hand.
void DisciplineFrame::raceTouch(const pf::TouchEvent& event) {
    if (event.phase == pf::TouchPhase::Began) tapInput_.tap(handOf(event.x, kContentWidth), event.time);
}

// The start tap: the push-off plays and the race step takes over from the clock.
void DisciplineFrame::startTap(const pf::TouchEvent& event) {
    tapInput_.startTap(event.time);
    switchRunner("go_anim");
    runner_->play();
    startRace();
    whenRunnerEnds([this] {
        switchRunner("run");
        runner_->play();
        tapInput_.armIdleTimers();
    });
}

// Hands the frames from the race clock to the race step, which begins with the next frame.
void DisciplineFrame::startRace() {
    pf::Platform& platform = game().platform;
    platform.removeEnterFrameListener(clockListener_);
    clockListener_ = 0;
    firstRaceFrame_ = platform.frameCount();
    renderListener_ = platform.addEnterFrameListener(guard([this](const pf::FrameEvent& frame) {
        if (frame.frame >= firstRaceFrame_) render(frame);
    }));
}

// Takes race touches and race frames at once, without the start sequence.
void DisciplineFrame::openRace() {
    startTapPending_ = false;
    attachTouch();
    startRace();
}

// Calls f once when the runner's current animation ends, unless the scene is being left by then.
void DisciplineFrame::whenRunnerEnds(std::function<void()> f) {
    if (!runner_->sprite) return;
    auto done = std::make_shared<bool>(false);
    runner_->sprite->addSpriteListener(guard([this, done, f = std::move(f)](const pf::SpriteEvent& event) {
        if (event.phase != pf::SpritePhase::Ended || *done || leaving_) return;
        *done = true;
        f();
    }));
}

// Draws the race clock between the green light and the start tap.
void DisciplineFrame::startClock(const pf::FrameEvent& event) { updateTime(event.time - raceStartTime_); }

// One race frame: model step, speedometer, runner, clock, camera and finish test.
void DisciplineFrame::render(const pf::FrameEvent& event) {
    const double frameStep = nextFrameStep(event.time);
    const double pixels = model_.run(tapPower(), frameStep, takeReplacementSpeed());
    runner_->speed = pixels;
    const double shown = speedShown(pixels, frameStep);
    showSpeed(shown);
    afterSpeedometer(pixels, shown);
    if (values_.pausesAtRest) animateBySpeed();
    updateTime(event.time - raceStartTime_);
    moveCamera();
    afterCamera(pixels, shown);
    if (trackLayer_->x < values_.finishThreshold) finish(event.time);
}

// The ms since the previous race frame (33 on the first), counting this frame as the previous one.
double DisciplineFrame::nextFrameStep(double time) {
    const double step = time - previousFrameTime_.value_or(time - kFirstFrameMs);
    previousFrameTime_ = time;
    return step;
}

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

// The camera: a runner past the camera's x stays while the world scrolls under it (the far scenery at a
// quarter of the speed) up to the scroll limit; otherwise the runner moves.
void DisciplineFrame::moveCamera() {
    auto& sprite = runner_->sprite;
    if (!sprite) return;
    if (sprite->x > values_.cameraX && trackLayer_->x > -values_.scrollLimit) {
        trackLayer_->x -= runner_->speed;
        parallaxLayer_->x -= runner_->speed / 4;
        trackMoved();
    } else {
        sprite->x += runner_->speed;
    }
}

// The finish: the race stops in this frame and the results screen follows after the discipline's delay.
void DisciplineFrame::finish(double time) {
    if (!values_.finishSound.empty()) playSfx(values_.finishSound, 0);
    detachHandlers();
    runner_->pause();
    raceTime_ = time - raceStartTime_;
    updateTime(*raceTime_);
    const double raceTime = *raceTime_;
    game().transitionManager.newTimer(
        values_.resultsDelay,
        guard([this, raceTime](const pf::TimerEvent&) { layResults(shell::RaceTimeList{raceTime}); }), 1,
        "lesTimer");
}

// Removes the navigation overlay and lays the results screen over the scene, fading it in over fadeMs.
void DisciplineFrame::layResults(const shell::ResultList& results, std::optional<std::string> theme,
                                 double fadeMs) {
    const auto& levelEndScreen = game().modules.levelEndScreen;
    if (!levelEndScreen) return;
    if (navigation_) navigation_->removeSelf();
    shell::LevelEndRequest request;
    request.scene = std::static_pointer_cast<shell::DisciplineScene>(shared_from_this());
    request.sceneGroup = root_;
    request.mode = "single";
    request.results = results;
    request.discipline = values_.discipline;
    request.theme = std::move(theme);
    pf::GroupPtr screen = levelEndScreen(request);
    if (!screen) return;
    root_->insert(screen);
    screen->alpha = 0;
    shell::TransitionParams fade;
    fade.time = fadeMs;
    fade.alpha = 1;
    game().transitionManager.newTransition(screen, fade, "endScreenTransition");
}

// The false start: everything pending stops, the fault sign fades in, and the scene reloads.
void DisciplineFrame::falseStart() {
    auto& timers = game().transitionManager;
    timers.cancelAllTimers();
    timers.cancelAllTransitions();
    showFaultSign([this] {
        game().transitionManager.newTimer(1000, guard([this](const pf::TimerEvent&) { restart(); }), 1,
                                          "fehlstartTimer");
    });
}

// The fault sign fades in on top with the false-start sound; `shown` runs when it has.
void DisciplineFrame::showFaultSign(std::function<void()> shown) {
    auto fault = game().platform.newImage("GUI - Fault.png", 70, 73);
    fault->x = 240;
    fault->y = 160;
    fault->alpha = 0;
    root_->insert(fault);
    playSfx("false_start", 0);
    shell::TransitionParams fade;
    fade.time = 300;
    fade.alpha = 1;
    fade.onComplete = guard(std::move(shown));
    game().transitionManager.newTransition(fault, fade, "endScreenTransition");
}

// Draws the race clock: seconds with two decimals, five characters; each digit sprite shows its figure.
void DisciplineFrame::updateTime(double ms) {
    if (!clockBuilt_) buildClock();
    const std::string text = clockText(ms);
    const std::size_t characters[4] = {0, 1, 3, 4};
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        const char c = characters[i] < text.size() ? text[characters[i]] : '0';
        digits_[i]->setFrame(c >= '0' && c <= '9' ? c - '0' + 1 : 1);
    }
}

// The race clock's sprites in the numeral group, made once: four digits that show any figure, and the point.
void DisciplineFrame::buildClock() {
    clockBuilt_ = true;
    if (!game().GAME_ANIMS) return;
    std::vector<std::string> figures;
    for (int d = 0; d <= 9; ++d) figures.push_back("timer_" + std::to_string(d));
    for (double x : kDigitX) {
        pf::SpritePtr digit = game().GAME_ANIMS->getFrames(figures);
        if (!digit) break;
        digit->x = x;
        digit->y = kDigitY;
        numerals_->insert(digit);
        digits_.push_back(digit);
    }
    place(numerals_, "timer_point", kCentreX, kDigitY);
}

// A new group of clock digits: the character at each (index, x) of text as "timer_" + character, or
// "timer_point" for the point, at y.
pf::GroupPtr DisciplineFrame::drawDigits(const std::string& text,
                                         const std::vector<std::pair<std::size_t, double>>& places, double y) {
    pf::GroupPtr digits = game().platform.newGroup();
    for (const auto& [index, x] : places) {
        if (index >= text.size()) continue;
        const char c = text[index];
        place(digits, c == '.' ? std::string("timer_point") : std::string("timer_") + c, x, y);
    }
    return digits;
}

// The text the race clock shows for a time in ms; a negative time shows as 0.
std::string DisciplineFrame::clockText(double ms) { return scoreText(ms / 1000, 5); }

// Stops input, frames and the idle timers: the scene is being left.
void DisciplineFrame::pause() { leave(); }

// Stops like pause and reloads the scene as a fresh competition.
void DisciplineFrame::restart() {
    leave();
    game().sceneManager.fadeOutRestart(values_.sceneName, root_);
}

// Forces a collection and stops input, frames and the idle timers before the scene is left.
void DisciplineFrame::clean() {
    game().platform.collectGarbage();
    leave();
}

// Stops input and frames for good: the scene is being left, so no animation of it starts anything more.
void DisciplineFrame::leave() {
    leaving_ = true;
    detachHandlers();
}

// Detaches the race touch handler from the root group.
void DisciplineFrame::detachTouch() {
    if (root_ && touchListener_) root_->removeTouchListener(touchListener_);
    touchListener_ = 0;
}

// Detaches the race step from the frames.
void DisciplineFrame::detachRender() {
    if (renderListener_) game().platform.removeEnterFrameListener(renderListener_);
    renderListener_ = 0;
}

// Detaches the race touch handler and both frame handlers, stops the idle timers and holds the start
// light, so that a green light ending while the scene is left starts no crowd after the sounds stopped.
void DisciplineFrame::detachHandlers() {
    detachTouch();
    detachRender();
    if (clockListener_) game().platform.removeEnterFrameListener(clockListener_);
    clockListener_ = 0;
    tapInput_.stopIdleTimers();
    if (startLight_) startLight_->pause();
}

// Switches the runner in place to an animation of the current Theme.
void DisciplineFrame::switchRunner(const std::string& animation) {
    const double x = runner_->sprite ? runner_->sprite->x : kRunnerStartX;
    const double y = runner_->sprite ? runner_->sprite->y : kRunnerStartY;
    runner_->changeAnimation(animation + theme_, x, y);
}

// The speedometer bar's mask shows the speed against the discipline's top speed.
void DisciplineFrame::showSpeed(double shown) {
    if (!speedBar_ || !speedBar_->mask) return;
    const double correction = game().DEVICE_CORRECTION_X;
    const double travel = kBarTravel + (values_.widenedSpeedometer ? correction : 0);
    speedBar_->mask->x = -travel * (1 - shown / values_.topSpeed) * maskScale_ - correction / 2;
}

// A new sprite of the game registry at (x, y), inserted on top of group when there is one.
pf::SpritePtr DisciplineFrame::place(const pf::GroupPtr& group, const std::string& key, double x, double y) {
    pf::SpritePtr sprite = game().GAME_ANIMS ? game().GAME_ANIMS->getAnimation(key) : nullptr;
    if (!sprite) return nullptr;
    sprite->x = x;
    sprite->y = y;
    if (group) group->insert(sprite);
    return sprite;
}

// Plays an effect by Sound key (0 once, -1 endlessly).
void DisciplineFrame::playSfx(const std::string& key, int loops) {
    if (game().AUDIO) game().AUDIO->playSfx(key, loops);
}

}  // namespace disciplines
