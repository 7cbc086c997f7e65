// What taking many timers and tweens out costs, for N = 100 to 50,000: N one-shot timers firing in one
// frame, N tweens completing in one frame, and N timers of the shell's registry cancelled one by one. Each
// figure should grow as N does (a ratio to N = 100 near N / 100), not as N squared.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/transitionManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {100, 1000, 5000, 10000, 25000, 50000};
constexpr int kRuns = 3;

// Milliseconds of wall time since a moment.
double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The frame at 100 ms, in which everything made before the first frame and due then ends; -1 unless all
// n have ended in it.
double endingFrameMs(pf::HeadlessBackend& backend, const int& ended, int n) {
    backend.frames(3);
    const auto start = Clock::now();
    backend.frames(1);
    const double ms = msSince(start);
    return ended == n ? ms : -1;
}

// The frame in which n one-shot timers, made in one frame, all fire.
double timersFiring(int n) {
    pf::HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    int fired = 0;
    for (int i = 0; i < n; ++i) platform.addTimer(100, [&fired](const pf::TimerEvent&) { ++fired; });
    return endingFrameMs(backend, fired, n);
}

// The frame in which n tweens, made in one frame, all complete.
double tweensCompleting(int n) {
    pf::HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    const pf::GroupPtr target = platform.newGroup();
    int completed = 0;
    pf::TweenTarget to;
    to.time = 100;
    to.x = 50;
    for (int i = 0; i < n; ++i) platform.addTween(target, to, [&completed] { ++completed; });
    return endingFrameMs(backend, completed, n);
}

// Cancelling n registry timers one by one, oldest first.
double registryCancels(int n) {
    pf::HeadlessBackend backend;
    shell::TransitionManager registry(backend.platform());
    std::vector<shell::TimerPtr> timers;
    timers.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) timers.push_back(registry.newTimer(10000, [](const shell::TimerEvent&) {}));
    const auto start = Clock::now();
    for (const auto& timer : timers) timer->cancel();
    const double ms = msSince(start);
    return registry.timers().empty() ? ms : -1;
}

// The best of a few runs.
double bestOf(double (*measure)(int), int n) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) best = std::min(best, measure(n));
    return best;
}

// Prints one sweep: the time at each N and its ratio to the time at the first N.
void sweep(const char* what, double (*measure)(int)) {
    double first = 0;
    for (int n : kSizes) {
        const double ms = bestOf(measure, n);
        if (n == kSizes[0]) first = ms;
        std::printf("removalSweep: %-20s N = %6d: %9.3f ms, %7.3f us each, %8.1f times N = %d (N ratio %.0f)\n", what, n,
                    ms, 1000 * ms / n, ms / first, kSizes[0], static_cast<double>(n) / kSizes[0]);
    }
}

}  // namespace

// Prints the three sweeps.
int main() {
    sweep("timers firing", timersFiring);
    sweep("tweens completing", tweensCompleting);
    sweep("registry cancels", registryCancels);
    return 0;
}
