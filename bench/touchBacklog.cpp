// Plays a 400 m headless from a touch script (the how-to dismissed, then both halves tapped in turn every
// 100 ms), once as it is and once with 100,000 touches added that never fall due, and prints what the
// frames of each cost: touches waiting far ahead should cost a frame nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "disciplines/disciplineFrame.h"
#include "headlessGame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kNeverDue = 100000;
constexpr double kNeverDueAt = 1e9;  // ms: long after the race
constexpr int kRuns = 3;
constexpr int kRaceFrames = 30 * 75;  // the whole 400 m and its results

// The touch script of a 400 m from a time on: the how-to's tap, then both halves tapped in turn.
std::string raceScript(double from) {
    std::string script;
    const auto tap = [&script](double t, int x, int y, int id) {
        script += std::to_string(t) + " began " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(id) + "\n";
        script += std::to_string(t + 40) + " ended " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(id) + "\n";
    };
    tap(from + 1500, 240, 160, 0);
    for (int k = 0; k < 700; ++k) {
        tap(from + 5800 + 100 * k, 120, 250, 1);
        tap(from + 5850 + 100 * k, 360, 250, 2);
    }
    return script;
}

// Wall milliseconds of the race's frames, with `extra` never-due touches waiting behind the script; -1
// when the script was refused or the race did not finish.
double raceFramesMs(int extra) {
    pf::HeadlessBackend backend;
    shell::Game game(backend.platform());
    bench::startGame(backend, game);
    game.sceneManager.fadeOut("fourhundredMeters", game.platform.newGroup());
    backend.frames(2);
    if (!backend.loadTouchScript(raceScript(backend.time()))) return -1;
    for (int i = 0; i < extra; ++i) backend.touch(kNeverDueAt + i, pf::TouchPhase::Moved, 10, 10, 9);
    const auto start = Clock::now();
    backend.frames(kRaceFrames);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    auto* race = dynamic_cast<disciplines::DisciplineFrame*>(game.sceneManager.current().get());
    return race && race->raceTime() ? ms : -1;
}

// The best of a few runs.
double bestOf(int extra) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) best = std::min(best, raceFramesMs(extra));
    return best;
}

}  // namespace

// Prints the frames' cost with and without the never-due touches.
int main() {
    const double plain = bestOf(0);
    const double backlog = bestOf(kNeverDue);
    if (plain < 0 || backlog < 0) {
        std::printf("touchBacklog: the touch script was refused or the race did not finish\n");
        return 1;
    }
    std::printf("touchBacklog: 400 m, %d frames: %.1f ms plain, %.1f ms with %d never-due touches waiting: %.2f times "
                "(at most 1.5 wanted)\n",
                kRaceFrames, plain, backlog, kNeverDue, backlog / plain);
    return 0;
}
