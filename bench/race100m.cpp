// Plays a whole 100 m headless (both hands tapping every 100 ms) and prints how fast the simulation runs
// and what one race frame costs against the 33 ms a frame may take at 30 frames a second.

#include <chrono>
#include <cstdio>

#include "disciplines/disciplineFrame.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of wall time since a moment.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The discipline scene shown now, or nullptr.
disciplines::DisciplineFrame* shownRace(shell::Game& game) {
    return dynamic_cast<disciplines::DisciplineFrame*>(game.sceneManager.current().get());
}

}  // namespace

// Runs one race and prints its figures.
int main() {
    pf::HeadlessBackend backend;
    shell::Game game(backend.platform());
    frontend::install(game);
    disciplines::install(game);
    shell::startUp(game);
    backend.frames(1);

    const auto wallStart = Clock::now();
    const int firstFrame = backend.nextFrame();
    game.sceneManager.fadeOut("hundredMeters", game.platform.newGroup());
    backend.frames(2);
    disciplines::DisciplineFrame* race = shownRace(game);
    if (!race) {
        std::printf("race100m: the 100 m scene could not be entered\n");
        return 1;
    }
    backend.tap(backend.time() + 10, 240, 160);
    backend.advance(400);
    while (!race->raceStarted() && backend.time() < 20000) backend.frames(1);
    if (!race->raceStarted()) {
        std::printf("race100m: the green light never came (are the sheets there?)\n");
        return 1;
    }
    const double startTap = race->raceStartTime() + 300;
    backend.tap(startTap, 360, 200, 1);
    backend.runUntil(startTap);

    double raceWallMs = 0;
    int raceFrames = 0;
    double worstFrameMs = 0;
    double nextTap = startTap + 100;
    while (!race->raceTime() && backend.time() < startTap + 60000) {
        while (nextTap <= backend.time() + 100) {
            backend.tap(nextTap, 360, 200, 1);
            backend.tap(nextTap, 120, 200, 2);
            nextTap += 100;
        }
        const auto frameStart = Clock::now();
        backend.frames(1);
        const double spent = msSince(frameStart);
        raceWallMs += spent;
        worstFrameMs = spent > worstFrameMs ? spent : worstFrameMs;
        ++raceFrames;
    }
    backend.advance(2000);
    const double totalWallMs = msSince(wallStart);
    const int totalFrames = backend.nextFrame() - firstFrame;

    if (!race->raceTime()) {
        std::printf("race100m: no finish within a minute\n");
        return 1;
    }
    const double perFrame = raceWallMs / raceFrames;
    std::printf("race100m: race time %.3f s over %d race frames (%d frames in all)\n", *race->raceTime() / 1000,
                raceFrames, totalFrames);
    std::printf("race100m: simulation %.0f frames per second (%.1f ms wall for %.1f s of game time)\n",
                totalFrames / (totalWallMs / 1000), totalWallMs, totalFrames / 30.0);
    std::printf("race100m: one race frame %.4f ms on average, %.4f ms at worst, budget %.1f ms (%.2f %% used)\n",
                perFrame, worstFrameMs, 1000.0 / 30, 100 * perFrame / (1000.0 / 30));
    return 0;
}
