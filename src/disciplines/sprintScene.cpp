/*
 * Builds a sprint from the shared discipline frame and runs its frames. The runner passes from the
 * set pose through go_anim at the start tap to run, while render turns tap power into movement,
 * then updates speedometer, clock and camera.
 */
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

void SprintScene::buildScenery() {
    addScenery(game(), parallaxLayer(), theme(), values().farImages, values().nearImages);
    addTrack(game(), trackLayer(), theme(), values().trackPairs);
    addSigns(game(), trackLayer(), theme(), values().signs);
    addTrackItems();
    addLines(game(), trackLayer(), values().endLineX);
    addBanners(values().banners);
}

void SprintScene::initPlayers() {
    makeRunner("ready_set_anim" + theme(), kRunnerStartX, kRunnerStartY);
    holdRunner({"set_go_anim", "go_anim", "run"});
    run().taps().bindHands(runnerSprite().rspeed, runnerSprite().lspeed);
}

void SprintScene::raceTouch(const pf::TouchEvent& event) {
    // Only the beginning of a touch counts, so holding or dragging a finger adds no taps.
    if (event.phase == pf::TouchPhase::Began) run().taps().tap(handOf(event.x, kContentWidth), event.time);
}

void SprintScene::startTap(const pf::TouchEvent& event) {
    run().taps().startTap(event.time);
    switchRunner("go_anim");
    runnerSprite().play();
    startRace();
    // The running animation and the idle timers wait until the start animation has ended, although
    // the race itself has already started.
    whenRunnerEnds([this] {
        switchRunner("run");
        runnerSprite().play();
        run().taps().armIdleTimers();
    });
}

void SprintScene::render(const pf::FrameEvent& event) {
    // Has to come before shown, which converts the pixels using the frame length this step stores.
    const double pixels = run().step(event.time, tapPower(), takeReplacementSpeed());
    runnerSprite().speed = pixels;
    const double shown = run().shown(pixels);
    showSpeed(shown);
    afterSpeedometer(pixels, shown);
    animateBySpeed();
    updateTime(event.time - raceStartTime());
    camera().follow(runnerSprite());
    afterCamera(pixels, shown);
    // The finish is judged by the track layer's x, not the runner's, once the camera has followed.
    if (trackLayer()->x < values().finishThreshold) finish(event.time);
}

}  // namespace disciplines
