// Plays a 100 m in the window backend (both hands tapping every 100 ms) and prints what one race frame
// costs there, events, game step, drawing and presenting together: the median, the 99th percentile and the
// worst frame against the 33 ms a frame may take at 30 frames a second. Runs on the offscreen video driver
// unless one is named.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "disciplines/disciplineFrame.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "platform/sdl/sdlBackend.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 30.0;

// Milliseconds of wall time since a moment.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The discipline scene shown now, or nullptr.
disciplines::DisciplineFrame* shownRace(shell::Game& game) {
    return dynamic_cast<disciplines::DisciplineFrame*>(game.sceneManager.current().get());
}

// Frame costs of one race, in ms: the frames from the start tap to the results screen's fade.
struct RaceFrames {
    std::vector<double> ms;
    std::string renderer;
    double raceTime = 0;
};

// Runs frames k up to the one whose time stamp reaches `until`, timing each.
void runTimed(pf::SdlBackend& backend, std::int64_t& k, double until, std::vector<double>* costs) {
    while (k * 1000.0 / 30.0 <= until) {
        const auto start = Clock::now();
        backend.frame(k++);
        if (costs) costs->push_back(msSince(start));
    }
}

// Plays one 100 m on a window of the given size; empty `ms` when it could not run.
RaceFrames race(int width, int height, const std::string& artworkDir) {
    RaceFrames out;
    pf::SdlOptions options;
    options.width = width;
    options.height = height;
    options.artworkDirs = artworkDir.empty() ? std::vector<std::filesystem::path>{}
                                             : std::vector<std::filesystem::path>{artworkDir};
    std::string error;
    auto backend = pf::SdlBackend::create(options, error);
    if (!backend) {
        std::printf("sdlRace: %s\n", error.c_str());
        return out;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(SDL_GetRenderer(backend->window()), &info) == 0) out.renderer = info.name;
    shell::Game game(backend->platform());
    frontend::install(game);
    disciplines::install(game);
    shell::startUp(game);
    std::int64_t k = 0;
    runTimed(*backend, k, 0, nullptr);
    game.sceneManager.fadeOut("hundredMeters", game.platform.newGroup());
    runTimed(*backend, k, k * 1000.0 / 30.0 + 66, nullptr);
    disciplines::DisciplineFrame* shown = shownRace(game);
    if (!shown) {
        std::printf("sdlRace: the 100 m scene could not be entered\n");
        return out;
    }
    double now = k * 1000.0 / 30.0;
    backend->scriptTouches({{now + 10, pf::TouchPhase::Began, 240, 160, 0}, {now + 40, pf::TouchPhase::Ended, 240, 160, 0}});
    while (!shown->raceStarted() && now < 20000) runTimed(*backend, k, now += 33, nullptr);
    if (!shown->raceStarted()) {
        std::printf("sdlRace: the green light never came\n");
        return out;
    }
    const double startTap = shown->raceStartTime() + 300;
    std::vector<pf::ScriptedTouch> taps{{startTap, pf::TouchPhase::Began, 360, 200, 1},
                                        {startTap + 30, pf::TouchPhase::Ended, 360, 200, 1}};
    for (int i = 1; i <= 200; ++i) {
        const double t = startTap + 100.0 * i;
        taps.push_back({t, pf::TouchPhase::Began, 120, 200, 2});
        taps.push_back({t + 30, pf::TouchPhase::Ended, 120, 200, 2});
        taps.push_back({t + 50, pf::TouchPhase::Began, 360, 200, 3});
        taps.push_back({t + 80, pf::TouchPhase::Ended, 360, 200, 3});
    }
    backend->scriptTouches(taps);
    runTimed(*backend, k, startTap, nullptr);
    while (!shown->raceTime() && k * 1000.0 / 30.0 < startTap + 60000) runTimed(*backend, k, k * 1000.0 / 30.0, &out.ms);
    if (!shown->raceTime()) {
        std::printf("sdlRace: no finish within a minute\n");
        out.ms.clear();
        return out;
    }
    out.raceTime = *shown->raceTime();
    // The results screen is laid over the race 1.5 s after the finish and fades in over 0.5 s.
    runTimed(*backend, k, k * 1000.0 / 30.0 + 2200, &out.ms);
    return out;
}

// Prints the median, the 99th percentile and the worst frame of a race.
void report(const char* what, const RaceFrames& r) {
    if (r.ms.empty()) return;
    std::vector<double> sorted = r.ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p99 = sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1) + 0.5)];
    const double worst = sorted.back();
    std::printf("sdlRace: %-30s %4zu frames (race %.3f s, %s renderer): median %.3f ms (%.1f %% of %.1f ms), "
                "p99 %.3f ms (%.1f %%), worst %.3f ms (%.1f %%)\n",
                what, r.ms.size(), r.raceTime / 1000, r.renderer.c_str(), median, 100 * median / kBudgetMs,
                kBudgetMs, p99, 100 * p99 / kBudgetMs, worst, 100 * worst / kBudgetMs);
}

}  // namespace

// Runs the race with the generated artwork and with placeholders only, on a 960 by 640 window.
int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    report("placeholders (no artwork)", race(960, 640, ""));
    report("generated artwork", race(960, 640, QUORVELLA_ARTWORK_DIR));
    return 0;
}
