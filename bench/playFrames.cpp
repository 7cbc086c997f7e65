// Heap calls of the steady play frames of every discipline, played headless as a player plays (the taps of
// the replay's touch scripts), and of the two-player race (two games side by side over loopback, both
// tapping): for each, the calls a play frame makes (median, 99th percentile, worst) and how many frames
// made any, from the first tap of play to the frame that lays the results screen (not counted).

#include <algorithm>
#include <any>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "disciplines/context.h"
#include "disciplines/disciplineFrame.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "multiplayer/install.h"
#include "platform/headless/headless.h"
#include "platform/net.h"
#include "shell/game.h"
#include "shell/scene.h"
#include "shell/startup.h"

namespace {

// Heap calls made by this program so far.
std::size_t heapCalls = 0;

}  // namespace

// Counts every heap call of the program.
void* operator new(std::size_t size) {
    ++heapCalls;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// One touch of a script, at a time of the game's clock.
struct Touch {
    double time;
    pf::TouchPhase phase;
    double x, y;
    int id;
};

// A discipline entered at start-up and the touches a player makes in it; play starts with the touch at
// `playFrom` ms. Touches `afterGreen` are counted from the green light (the crawl false-starts on any tap
// before it) and queued once it shows.
struct Case {
    std::string scene;
    std::vector<Touch> touches;
    double playFrom;
    bool afterGreen = false;
    double playForMs = 120000;  // play ends here at the latest, if no results came before
    std::string label = {};     // printed in place of the scene's name when given
};

// A tap: down and up 40 ms later.
void tap(std::vector<Touch>& touches, double time, double x, double y, int id) {
    touches.push_back({time, pf::TouchPhase::Began, x, y, id});
    touches.push_back({time + 40, pf::TouchPhase::Ended, x, y, id});
}

// Sprints and hurdles: the how-to is dismissed, then both halves are tapped in turn every 100 ms (and the
// hurdles' jump button every 1.2 s).
Case sprint(const std::string& scene) {
    Case c{scene, {}, 5800};
    tap(c.touches, 1500, 240, 160, 0);
    for (int k = 0; k < 700; ++k) {
        tap(c.touches, 5800 + 100 * k, 120, 250, 1);
        tap(c.touches, 5850 + 100 * k, 360, 250, 2);
        if (scene == "hurdles" && k % 12 == 6) tap(c.touches, 5870 + 100 * k, 240, 60, 3);
    }
    return c;
}

// Long jump and javelin: a run-up of taps for `runMs`, then a hold that is let go.
Case field(const std::string& scene, int runMs, const std::string& label = {}) {
    Case c{scene, {}, 4000};
    c.label = label;
    tap(c.touches, 1500, 240, 160, 0);
    for (int k = 0; k < runMs / 100; ++k) {
        tap(c.touches, 4000 + 100 * k, 120, 250, 1);
        tap(c.touches, 4050 + 100 * k, 360, 250, 2);
    }
    const double hold = 4000 + runMs + 300;
    c.touches.push_back({hold, pf::TouchPhase::Began, 240, 200, 5});
    c.touches.push_back({hold + 300, pf::TouchPhase::Moved, 250, 190, 5});
    c.touches.push_back({hold + 800, pf::TouchPhase::Ended, 250, 190, 5});
    return c;
}

// Touches k = first to last - 1 over the bar at the bottom, at originMs + everyMs * k: taps, every ninth a
// hold of 450 ms.
void barTouches(std::vector<Touch>& touches, double originMs, double everyMs, int first, int last) {
    for (int k = first; k < last; ++k) {
        const double t = originMs + everyMs * k;
        if (k % 9 == 4) {
            touches.push_back({t, pf::TouchPhase::Began, 240, 280, 4});
            touches.push_back({t + 450, pf::TouchPhase::Ended, 240, 280, 4});
        } else {
            tap(touches, t, 240, 280, 1);
        }
    }
}

// High jump: the how-to, the OK, then taps every `everyMs` from `fromMs` on, every
// ninth a hold, over the bar at the bottom.
Case rhythm(const std::string& scene, int everyMs, int fromMs) {
    Case c{scene, {}, static_cast<double>(fromMs)};
    tap(c.touches, 1500, 240, 160, 0);
    for (int t : {3000, 4000, 5000}) tap(c.touches, t, 320, 160, 0);
    barTouches(c.touches, fromMs, everyMs, 0, 200);
    return c;
}

// The heap calls of each play frame of one game and whether a touch came in it.
struct PlayFrames {
    std::vector<std::size_t> calls;
    std::vector<bool> touched;

    // Prints median, 99th percentile and worst of all play frames, and the frames that made any calls.
    void print(const std::string& what) const {
        if (calls.empty()) {
            std::printf("playFrames: %-18s no play frames\n", what.c_str());
            return;
        }
        std::vector<std::size_t> sorted = calls;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&sorted](double fraction) {
            return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5)];
        };
        std::size_t total = 0, withCalls = 0, touchedFrames = 0, touchedWithCalls = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            total += calls[i];
            withCalls += calls[i] > 0;
            touchedFrames += touched[i];
            touchedWithCalls += touched[i] && calls[i] > 0;
        }
        std::printf("playFrames: %-18s %4zu play frames (%4zu with touches): heap calls a frame median %zu, p99 %zu, "
                    "max %zu, mean %.2f; frames with any %zu (%zu of those with touches)\n",
                    what.c_str(), calls.size(), touchedFrames, at(0.5), at(0.99), sorted.back(),
                    static_cast<double>(total) / static_cast<double>(calls.size()), withCalls, touchedWithCalls);
    }
};

// One headless game as the game binary makes it, started in a scene, noting when it lays a results screen.
struct PlayedGame {
    PlayedGame(std::uint64_t seed, const std::vector<std::pair<std::string, std::string>>& settings)
        : backend(options(seed)), game(backend.platform()) {
        backend.platform().console().echo = false;
        std::string error;
        for (const auto& [key, value] : settings) {
            if (!game.settings.set(key, value, error)) {
                std::printf("playFrames: setting %s: %s\n", key.c_str(), error.c_str());
            }
        }
        frontend::install(game);
        auto context = std::make_shared<disciplines::Context>();
        disciplines::install(game, context);
        multiplayer::install(game, context);
        auto real = game.modules.levelEndScreen;
        game.modules.levelEndScreen = [this, real](const shell::LevelEndRequest& request) {
            resultsLaid = true;
            return real(request);
        };
    }
    // Headless options with the seed.
    static pf::HeadlessOptions options(std::uint64_t seed) {
        pf::HeadlessOptions o;
        o.seed = seed;
        return o;
    }

    // Queues the touches of a script.
    void queue(const std::vector<Touch>& touches) {
        for (const Touch& t : touches) backend.touch(t.time, t.phase, t.x, t.y, t.id);
    }
    // Runs one frame, counting its heap calls as a play frame when it comes at or after `playFrom` and
    // before the results.
    void frame(double playFrom, const std::vector<Touch>& touches) {
        const double from = pf::HeadlessBackend::frameTime(backend.nextFrame() - 1);
        const double to = pf::HeadlessBackend::frameTime(backend.nextFrame());
        const bool laidBefore = resultsLaid;
        const std::size_t before = heapCalls;
        backend.frames(1);
        const std::size_t made = heapCalls - before;
        if (to + 1e-6 < playFrom || laidBefore || resultsLaid) return;
        play.calls.push_back(made);
        play.touched.push_back(std::any_of(touches.begin(), touches.end(), [from, to](const Touch& t) {
            return t.time > from + 1e-6 && t.time <= to + 1e-6;
        }));
    }

    pf::HeadlessBackend backend;
    shell::Game game;
    bool resultsLaid = false;
    PlayFrames play;
};

// The crawl from its green light: the start tap 300 ms after it, then a tap every 500 ms, every ninth a
// hold, for a minute (taps off the marks' beat swim too slowly to reach the wall by then).
Case crawl() {
    Case c{"swimming", {}, 300, true, 60000};
    tap(c.touches, 300, 240, 280, 1);
    barTouches(c.touches, 300, 500, 1, 400);
    return c;
}

// The discipline scene shown now, or nullptr.
disciplines::DisciplineFrame* shownRace(shell::Game& game) {
    return dynamic_cast<disciplines::DisciplineFrame*>(game.sceneManager.current().get());
}

// Plays one discipline from start-up to its first results screen, or for as long as the case plays.
void playDiscipline(Case c) {
    PlayedGame played(1, {});
    played.play.calls.reserve(4096);
    played.play.touched.reserve(4096);
    shell::startUp(played.game, c.scene);
    if (c.afterGreen) {
        played.queue({{1500, pf::TouchPhase::Began, 240, 160, 0}, {1540, pf::TouchPhase::Ended, 240, 160, 0}});
        disciplines::DisciplineFrame* race = nullptr;
        while (!((race = shownRace(played.game)) && race->raceStarted()) && played.backend.time() < 20000) {
            played.backend.frames(1);
        }
        if (!race || !race->raceStarted()) {
            std::printf("playFrames: %s never showed its green light\n", c.scene.c_str());
            return;
        }
        const double green = race->raceStartTime();
        for (Touch& t : c.touches) t.time += green;
        c.playFrom += green;
    }
    played.queue(c.touches);
    const double end = c.playFrom + c.playForMs;
    while (!played.resultsLaid && played.backend.time() < end) played.frame(c.playFrom, c.touches);
    played.play.print((c.label.empty() ? c.scene : c.label) + (played.resultsLaid ? "" : " (no results)"));
}

// The settings of one side of the two-player race on 127.0.0.1: the host announces itself to the
// joiner's presence port, which the joiner listens on.
std::vector<std::pair<std::string, std::string>> raceSettings(bool joins, int presencePort) {
    return {{"mp.bindAddress", "127.0.0.1"},
            {"mp.loopbackOnly", "true"},
            {"mp.presenceDestinations", joins ? "[]" : "[\"127.0.0.1:" + std::to_string(presencePort) + "\"]"},
            {"mp.presenceListenPort", std::to_string(joins ? presencePort : 0)},
            {"mp.matchmakerHost", ""}};
}

// The two-player race: host and joiner in step, both tapping from 8 s on (both lights are green by then)
// every 110 ms, until both have laid their results (two minutes of game time at most).
void playTwoPlayerRace() {
    int presencePort = 0;
    {
        pf::Log log;
        pf::Net net(log);
        pf::NetStatus status = pf::NetStatus::Ok;
        presencePort = net.openUdp("127.0.0.1", 0, status).port();
    }
    if (presencePort <= 0) {
        std::printf("playFrames: no free loopback port for the two-player race\n");
        return;
    }
    std::vector<Touch> touches;
    tap(touches, 8000, 360, 300, 3);
    for (double t = 8110; t < 21000; t += 110) {
        tap(touches, t, 360, 300, 1);
        tap(touches, t, 120, 300, 2);
    }
    PlayedGame host(11, raceSettings(false, presencePort));
    PlayedGame joiner(12, raceSettings(true, presencePort));
    for (PlayedGame* side : {&host, &joiner}) {
        side->play.calls.reserve(4096);
        side->play.touched.reserve(4096);
        side->queue(touches);
    }
    shell::startUp(host.game, "hundredMetersMp", shell::RaceRole{false, ""});
    shell::startUp(joiner.game, "hundredMetersMp", shell::RaceRole{true, ""});
    while ((!host.resultsLaid || !joiner.resultsLaid) && host.backend.time() < 120000) {
        host.frame(8000, touches);
        joiner.frame(8000, touches);
    }
    if (!host.resultsLaid || !joiner.resultsLaid) {
        std::printf("playFrames: the two-player race did not finish on both sides\n");
    }
    host.play.print("two-player host");
    joiner.play.print("two-player joiner");
}

}  // namespace

// Plays every discipline and the two-player race and prints their figures.
int main() {
    const Case cases[] = {
        sprint("hundredMeters"),    sprint("twohundredMeters"), sprint("fourhundredMeters"), sprint("hurdles"),
        field("longjump", 5500),    field("javelin", 5000),     rhythm("highjump", 600, 6000),
        field("longjump", 4800, "longjump (jumps)"), field("javelin", 4000, "javelin (shorter)"),
        crawl(),
    };
    for (const Case& c : cases) playDiscipline(c);
    playTwoPlayerRace();
    return 0;
}
