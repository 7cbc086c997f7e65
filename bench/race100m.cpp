// Plays a whole 100 m (both hands tapping every 100 ms) and prints what one race frame costs against the
// 33 ms a frame may take at 30 frames a second, and how many heap allocations it makes; headless, one
// long-jump attempt follows with its frame cost. With --window the same race runs in a 960 by 640 SDL
// window and every frame is drawn.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "disciplines/disciplineFrame.h"
#include "disciplines/fieldEvent.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdlBackend.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace {

// Heap allocations made by this program so far.
std::size_t allocations = 0;

}  // namespace

// Counts every allocation of the program.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 30;
constexpr double kTapIntervalMs = 100;
constexpr double kReactionMs = 300;

// Milliseconds of wall time since a moment.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One backend's way of running frames and queueing touches.
class Runner {
public:
    virtual ~Runner() = default;
    virtual pf::Platform& platform() = 0;
    // Runs the next frame.
    virtual void frame() = 0;
    // A press and a release at one point and time.
    virtual void tap(double time, double x, double y, int id) = 0;
    double time() { return platform().now(); }
};

// Frames on the virtual clock.
class HeadlessRunner : public Runner {
public:
    pf::Platform& platform() override { return backend_.platform(); }
    void frame() override { backend_.frames(1); }
    void tap(double time, double x, double y, int id) override { backend_.tap(time, x, y, id); }
    pf::HeadlessBackend& backend() { return backend_; }

private:
    pf::HeadlessBackend backend_;
};

// Frames drawn into a window, back to back, on the frame clock's time stamps.
class WindowRunner : public Runner {
public:
    explicit WindowRunner(std::unique_ptr<pf::SdlBackend> backend) : backend_(std::move(backend)) {}
    pf::Platform& platform() override { return backend_->platform(); }
    void frame() override { backend_->frame(next_++); }
    void tap(double time, double x, double y, int id) override {
        backend_->scriptTouches({{time, pf::TouchPhase::Began, x, y, id}, {time, pf::TouchPhase::Ended, x, y, id}});
    }

private:
    std::unique_ptr<pf::SdlBackend> backend_;
    std::int64_t next_ = 0;
};

// What one race frame cost.
struct FrameCost {
    double ms = 0;
    std::size_t allocations = 0;
    bool touched = false;  // a tap was delivered in it
};

// The value at a fraction of sorted figures.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Prints median, 99th percentile and worst of some frames, with their allocations.
void report(const char* what, const std::vector<FrameCost>& frames, bool touched) {
    std::vector<double> ms;
    std::size_t allocated = 0;
    std::size_t most = 0;
    std::size_t withoutAllocation = 0;
    for (const FrameCost& f : frames) {
        if (f.touched != touched) continue;
        ms.push_back(f.ms);
        allocated += f.allocations;
        most = std::max(most, f.allocations);
        withoutAllocation += f.allocations == 0;
    }
    if (ms.empty()) return;
    double sum = 0;
    for (double v : ms) sum += v;
    const double mean = sum / static_cast<double>(ms.size());
    std::printf("race100m: %-16s %4zu frames  mean %.4f ms  median %.4f ms  p99 %.4f ms  worst %.4f ms  "
                "(%.2f %% of %.1f ms at the median)\n",
                what, ms.size(), mean, percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0),
                100 * percentile(ms, 0.5) / kBudgetMs, kBudgetMs);
    std::printf("race100m: %-16s heap allocations per frame: %.2f on average, %zu at most, none in %zu of %zu\n",
                what, static_cast<double>(allocated) / static_cast<double>(ms.size()), most, withoutAllocation,
                ms.size());
}

// The discipline scene shown now, or nullptr.
disciplines::DisciplineFrame* shownRace(shell::Game& game) {
    return dynamic_cast<disciplines::DisciplineFrame*>(game.sceneManager.current().get());
}

// The wall time of a stretch of frames.
struct StretchCost {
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
                    what, perFrame, worstMs, kBudgetMs, 100 * perFrame / kBudgetMs);
    }
};

// Plays one long-jump attempt from the how-to overlay to the results and prints its figures.
bool longJumpAttempt(pf::HeadlessBackend& backend, shell::Game& game) {
    game.sceneManager.fadeOut("longjump", game.sceneManager.view());
    backend.frames(2);
    auto* jump = dynamic_cast<disciplines::FieldEvent*>(game.sceneManager.current().get());
    if (!jump) {
        std::printf("longjump: the long-jump scene could not be entered\n");
        return false;
    }
    backend.tap(backend.time() + 10, 240, 160);
    backend.advance(400);

    StretchCost cost;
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
        return false;
    }
    backend.advance(2500);
    std::printf("longjump: attempt %.2f m at %.1f degrees over %d frames of run-up, hold and flight\n",
                jump->attempts().front() / 100, jump->angle(), cost.frames);
    cost.print("longjump", "attempt");
    return true;
}

// Starts a game on the runner's platform.
void startGame(shell::Game& game, Runner& runner) {
    frontend::install(game);
    disciplines::install(game);
    shell::startUp(game);
    runner.frame();
}

// Runs one 100 m of a started game through the runner and prints its figures; false when the race could
// not be run.
bool runRace(Runner& runner, shell::Game& game) {

    const auto wallStart = Clock::now();
    const int firstFrame = runner.platform().frameCount();
    game.sceneManager.fadeOut("hundredMeters", game.platform.newGroup());
    runner.frame();
    runner.frame();
    disciplines::DisciplineFrame* race = shownRace(game);
    if (!race) {
        std::printf("race100m: the 100 m scene could not be entered\n");
        return false;
    }
    runner.tap(runner.time() + 10, 240, 160, 0);
    const double dismissed = runner.time() + 400;
    while (runner.time() < dismissed) runner.frame();
    while (!race->raceStarted() && runner.time() < 20000) runner.frame();
    if (!race->raceStarted()) {
        std::printf("race100m: the green light never came (are the sheets there?)\n");
        return false;
    }
    const double startTap = race->raceStartTime() + kReactionMs;
    runner.tap(startTap, 360, 200, 1);
    while (runner.time() < startTap) runner.frame();

    std::vector<FrameCost> costs;
    costs.reserve(2000);
    double nextTap = startTap + kTapIntervalMs;
    double firstUndelivered = nextTap;
    while (!race->raceTime() && runner.time() < startTap + 60000) {
        while (nextTap <= runner.time() + kTapIntervalMs) {
            runner.tap(nextTap, 360, 200, 1);
            runner.tap(nextTap, 120, 200, 2);
            nextTap += kTapIntervalMs;
        }
        const std::size_t allocatedBefore = allocations;
        const auto frameStart = Clock::now();
        runner.frame();
        FrameCost cost;
        cost.ms = msSince(frameStart);
        cost.allocations = allocations - allocatedBefore;
        // The taps due by this frame's time stamp were delivered in it.
        cost.touched = firstUndelivered <= runner.time() + 1e-6;
        while (firstUndelivered <= runner.time() + 1e-6) firstUndelivered += kTapIntervalMs;
        costs.push_back(cost);
    }
    const double endOfRace = runner.time() + 2000;
    while (runner.time() < endOfRace) runner.frame();
    const double totalWallMs = msSince(wallStart);
    const int totalFrames = runner.platform().frameCount() - firstFrame;

    if (!race->raceTime()) {
        std::printf("race100m: no finish within a minute\n");
        return false;
    }
    std::printf("race100m: race time %.3f s over %zu race frames (%d frames in all)\n", *race->raceTime() / 1000,
                costs.size(), totalFrames);
    std::printf("race100m: simulation %.0f frames per second (%.1f ms wall for %.1f s of game time)\n",
                totalFrames / (totalWallMs / 1000), totalWallMs, totalFrames / 30.0);
    std::vector<FrameCost> all = costs;
    for (FrameCost& f : all) f.touched = false;
    report("all race frames", all, false);
    report("steady frames", costs, false);
    report("frames with taps", costs, true);
    std::printf("race100m: timer registry holds %zu handles after the race\n",
                game.transitionManager.timers().size());
    return true;
}

}  // namespace

// Runs one race headless, or in a window with --window, and prints its figures.
int main(int argc, char** argv) {
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (!window) {
        HeadlessRunner runner;
        shell::Game game(runner.platform());
        startGame(game, runner);
        return runRace(runner, game) && longJumpAttempt(runner.backend(), game) ? 0 : 1;
    }
    pf::SdlOptions options;
    options.width = 960;
    options.height = 640;
    std::string error;
    auto backend = pf::SdlBackend::create(options, error);
    if (!backend) {
        std::printf("race100m: no window: %s\n", error.c_str());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(backend->window()), &info);
    std::printf("race100m: window 960x640, video driver %s, renderer %s\n", SDL_GetCurrentVideoDriver(),
                info.name ? info.name : "?");
    WindowRunner runner(std::move(backend));
    shell::Game game(runner.platform());
    startGame(game, runner);
    return runRace(runner, game) ? 0 : 1;
}
