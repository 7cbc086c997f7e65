// Plays a whole 100 m headless (both hands tapping every 100 ms), then one long-jump attempt, and prints
// how fast the simulation runs, what one race or attempt frame costs against the 33 ms a frame may take
// at 30 frames a second, and how many heap allocations a race frame makes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "heapCounter.h"
#include "headlessGame.h"
#include "disciplines/disciplineFrame.h"
#include "disciplines/fieldEvent.h"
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

// The wall time of a stretch of frames.
struct FrameCost {
    double wallMs = 0;
    int frames = 0;
    double worstMs = 0;

    // Runs one frame and counts its wall time.
    void frame(pf::HeadlessBackend& backend) {
        const auto start = Clock::now();
        backend.frames(1);
        const double spent = msSince(start);
        wallMs += spent;
        worstMs = spent > worstMs ? spent : worstMs;
        ++frames;
    }

    // Prints the mean and worst frame against the budget of a 30th of a second.
    void print(const char* bench, const char* what) const {
        const double perFrame = wallMs / frames;
        std::printf("%s: one %s frame %.4f ms on average, %.4f ms at worst, budget %.1f ms (%.2f %% used)\n", bench,
                    what, perFrame, worstMs, 1000.0 / 30, 100 * perFrame / (1000.0 / 30));
    }
};

// What each race frame cost, and whether a tap was delivered in it.
struct RaceFrames {
    std::vector<double> ms;
    std::vector<std::size_t> allocated;
    std::vector<bool> tapped;

    // Runs one frame and records its wall time and heap allocations (its own records' growth aside).
    void frame(pf::HeadlessBackend& backend, bool tap) {
        const std::size_t before = bench::allocations;
        const auto start = Clock::now();
        backend.frames(1);
        const double spent = msSince(start);
        const std::size_t made = bench::allocations - before;
        ms.push_back(spent);
        allocated.push_back(made);
        tapped.push_back(tap);
    }

    // Prints median, 99th percentile and worst frame, and the allocations, of all frames or of the frames
    // with or without taps.
    void print(const char* what, std::optional<bool> withTaps) const {
        std::vector<double> sorted;
        std::size_t total = 0;
        std::size_t most = 0;
        std::size_t none = 0;
        for (std::size_t i = 0; i < ms.size(); ++i) {
            if (withTaps && tapped[i] != *withTaps) continue;
            sorted.push_back(ms[i]);
            total += allocated[i];
            most = std::max(most, allocated[i]);
            none += allocated[i] == 0;
        }
        if (sorted.empty()) return;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&sorted](double fraction) {
            return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5)];
        };
        double sum = 0;
        for (double v : sorted) sum += v;
        const double budget = 1000.0 / 30;
        std::printf("race100m: %-16s %3zu frames: mean %.4f ms, median %.4f, p99 %.4f, worst %.4f (%.3f %% of %.1f ms "
                    "at the mean)\n",
                    what, sorted.size(), sum / sorted.size(), at(0.5), at(0.99), sorted.back(),
                    100 * sum / sorted.size() / budget, budget);
        std::printf("race100m: %-16s heap allocations: %.2f a frame on average, %zu at most, none in %zu of %zu\n",
                    what, static_cast<double>(total) / sorted.size(), most, none, sorted.size());
    }
};

// Plays one long-jump attempt from the how-to overlay to the results and prints its figures.
int longJumpAttempt(pf::HeadlessBackend& backend, shell::Game& game) {
    game.sceneManager.fadeOut("longjump", game.sceneManager.view());
    backend.frames(2);
    auto* jump = dynamic_cast<disciplines::FieldEvent*>(game.sceneManager.current().get());
    if (!jump) {
        std::printf("longjump: the long-jump scene could not be entered\n");
        return 1;
    }
    backend.tap(backend.time() + 10, 240, 160);
    backend.advance(400);

    FrameCost cost;
    double nextTap = backend.time() + 100;
    while (!jump->locked() && backend.time() < 60000) {
        while (nextTap <= backend.time() + 1000.0 / 30) {
            backend.tap(nextTap, 360, 200, 1);
            backend.tap(nextTap, 120, 200, 2);
            nextTap += 100;
        }
        cost.frame(backend);
    }
    // The press comes late enough for the take-off to fall just before the board.
    const double runOnPerFrame = *jump->takeoffSpeed() * 48 / 30 / 2;
    while (-jump->trackLayer()->x < 2388 - 24 * runOnPerFrame && jump->attempts().empty()) cost.frame(backend);
    backend.touch(backend.time() + 1, pf::TouchPhase::Began, 240, 200, 3);
    while (!jump->anglePhase() && jump->attempts().empty()) cost.frame(backend);
    for (int tick = 0; tick < 12; ++tick) cost.frame(backend);
    backend.touch(backend.time() + 1, pf::TouchPhase::Ended, 240, 200, 3);
    while (jump->attempts().empty() && backend.time() < 90000) cost.frame(backend);
    if (jump->attempts().empty()) {
        std::printf("longjump: the attempt never ended\n");
        return 1;
    }
    backend.advance(2500);
    std::printf("longjump: attempt %.2f m at %.1f degrees over %d frames of run-up, hold and flight\n",
                jump->attempts().front() / 100, jump->angle(), cost.frames);
    cost.print("longjump", "attempt");
    return 0;
}

}  // namespace

// Runs one race and prints its figures.
int main() {
    pf::HeadlessBackend backend;
    shell::Game game(backend.platform());
    bench::startGame(backend, game);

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

    RaceFrames frames;
    double nextTap = startTap + 100;
    double nextDelivered = nextTap;
    while (!race->raceTime() && backend.time() < startTap + 60000) {
        while (nextTap <= backend.time() + 100) {
            backend.tap(nextTap, 360, 200, 1);
            backend.tap(nextTap, 120, 200, 2);
            nextTap += 100;
        }
        // The taps due by the next frame's time stamp come in it.
        const bool tap = nextDelivered <= pf::HeadlessBackend::frameTime(backend.nextFrame()) + 1e-6;
        while (nextDelivered <= pf::HeadlessBackend::frameTime(backend.nextFrame()) + 1e-6) nextDelivered += 100;
        frames.frame(backend, tap);
    }
    backend.advance(2000);
    const double totalWallMs = msSince(wallStart);
    const int totalFrames = backend.nextFrame() - firstFrame;

    if (!race->raceTime()) {
        std::printf("race100m: no finish within a minute\n");
        return 1;
    }
    std::printf("race100m: race time %.3f s over %zu race frames (%d frames in all)\n", *race->raceTime() / 1000,
                frames.ms.size(), totalFrames);
    std::printf("race100m: simulation %.0f frames per second (%.1f ms wall for %.1f s of game time)\n",
                totalFrames / (totalWallMs / 1000), totalWallMs, totalFrames / 30.0);
    frames.print("all race frames", std::nullopt);
    frames.print("steady frames", false);
    frames.print("frames with taps", true);
    std::printf("race100m: timer registry holds %zu timers after the race\n", game.transitionManager.timers().size());
    return longJumpAttempt(backend, game);
}
