#include "disciplines/sprintScene.h"

namespace disciplines {

// A sprint on the frame and the discipline's values.
SprintScene::SprintScene(shell::Game& game, std::shared_ptr<Context> context, DisciplineValues values)
    : DisciplineFrame(game, std::move(context), std::move(values)) {
    // The runner rises into the set position at the orange light.
    start().onSet([this] {
        switchRunner("set_go_anim");
        runnerSprite().play();
    });
}

// Parallax rows, track tiles, distance signs, start and end lines and banners.
void SprintScene::buildScenery() {
    addScenery(game(), parallaxLayer(), theme(), values().farImages, values().nearImages);
    addTrack(game(), trackLayer(), theme(), values().trackPairs);
    addSigns(game(), trackLayer(), theme(), values().signs);
    addTrackItems();
    addLines(game(), trackLayer(), values().endLineX);
    addBanners(values().banners);
}

// The runner in its crouch at the start, both hands at rest.
void SprintScene::initPlayers() {
    makeRunner("ready_set_anim" + theme(), kRunnerStartX, kRunnerStartY);
    run().taps().bindHands(runnerSprite().rspeed, runnerSprite().lspeed);
}

// A race touch after the start tap: a tap of either hand.
void SprintScene::raceTouch(const pf::TouchEvent& event) {
    if (event.phase == pf::TouchPhase::Began) run().taps().tap(handOf(event.x, kContentWidth), event.time);
}

// The start tap: the push-off plays and the race step takes over from the clock.
void SprintScene::startTap(const pf::TouchEvent& event) {
    run().taps().startTap(event.time);
    switchRunner("go_anim");
    runnerSprite().play();
    startRace();
    whenRunnerEnds([this] {
        switchRunner("run");
        runnerSprite().play();
        run().taps().armIdleTimers();
    });
}

// One race frame: model step, speedometer, runner, clock, camera and finish test.
void SprintScene::render(const pf::FrameEvent& event) {
    const double pixels = run().step(event.time, tapPower(), takeReplacementSpeed());
    runnerSprite().speed = pixels;
    const double shown = run().shown(pixels);
    showSpeed(shown);
    afterSpeedometer(pixels, shown);
    animateBySpeed();
    updateTime(event.time - raceStartTime());
    camera().follow(runnerSprite());
    afterCamera(pixels, shown);
    if (trackLayer()->x < values().finishThreshold) finish(event.time);
}

}  // namespace disciplines
