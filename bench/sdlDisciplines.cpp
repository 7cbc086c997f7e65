// Plays every discipline in one window, one after another from the main menu, tapped as a player taps, and
// prints what the window costs: each discipline's play frames (median, 99th percentile, worst, and how
// many go over the 33 ms a frame may take), the frames that build a scene or lay a results screen (not
// play frames), the heap calls of a play frame
// and of drawing an unchanged stage again, resident memory after each discipline, the cost of an idle
// main menu, and the time from main() to the first frame shown against a bare SDL window of the same kind;
// each play frame over 33 ms is listed with its time after the discipline's entry.
// Runs on the video driver SDL_VIDEODRIVER names (offscreen when none is named); for figures of the
// drawing itself run it under Xvfb with SDL_VIDEODRIVER=x11.

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "disciplines/context.h"
#include "disciplines/disciplineFrame.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "multiplayer/install.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdlBackend.h"
#include "shell/game.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace {

// Heap calls made by this program so far.
std::atomic<std::size_t> allocations{0};

}  // namespace

// Counts every heap call of the program's C++ code (SDL allocates through malloc and is not counted; the
// software GL driver's shader compiler is C++, so a frame that compiles a new shader counts its calls too).
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Frees what operator new gave; both kept out of line, so the compiler does not pair the free with a new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 30.0;
constexpr int kWidth = 960;
constexpr int kHeight = 640;
// Frames the main menu stands idle for its cost.
constexpr int kIdleFrames = 300;
// Runs of each start-up measured; the median is printed.
constexpr int kStartupRuns = 11;

// Milliseconds of wall time since a moment.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Resident memory of this process in MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One discipline as the replays play it: its scene, how long it is played and its touches, timed from the
// moment the scene is entered, and a race's touches, timed from its green light (a tap before it is a false
// start, which restarts the race).
struct Discipline {
    const char* scene;
    int frames;
    std::vector<pf::ScriptedTouch> touches;
    std::vector<pf::ScriptedTouch> race;
};

// A tap: "began" and "ended" 40 ms apart.
void tap(std::vector<pf::ScriptedTouch>& out, double t, double x, double y, int id) {
    out.push_back({t, pf::TouchPhase::Began, x, y, id});
    out.push_back({t + 40, pf::TouchPhase::Ended, x, y, id});
}

// The how-to dismissed by a tap.
std::vector<pf::ScriptedTouch> howTo() {
    std::vector<pf::ScriptedTouch> out;
    tap(out, 1500, 240, 160, 0);
    return out;
}

// Sprints and hurdles from the green light: both halves tapped in turn every 100 ms (and the hurdles' jump
// button every 1.2 s).
std::vector<pf::ScriptedTouch> sprint(bool hurdles) {
    std::vector<pf::ScriptedTouch> out;
    for (int k = 0; k < 700; ++k) {
        tap(out, 300 + 100 * k, 120, 250, 1);
        tap(out, 350 + 100 * k, 360, 250, 2);
        if (hurdles && k % 12 == 6) tap(out, 370 + 100 * k, 240, 60, 3);
    }
    return out;
}

// Long jump and javelin: three attempts of a run-up of taps, a hold let go, and the next-attempt button.
std::vector<pf::ScriptedTouch> field(int runUpMs) {
    std::vector<pf::ScriptedTouch> out = howTo();
    for (int a = 0; a < 3; ++a) {
        const double base = 4000 + 26000 * a;
        for (int k = 0; k < runUpMs / 100; ++k) {
            tap(out, base + 100 * k, 120, 250, 1);
            tap(out, base + 50 + 100 * k, 360, 250, 2);
        }
        out.push_back({base + runUpMs + 300, pf::TouchPhase::Began, 240, 200, 5});
        out.push_back({base + runUpMs + 600, pf::TouchPhase::Moved, 250, 190, 5});
        out.push_back({base + runUpMs + 1100, pf::TouchPhase::Ended, 250, 190, 5});
        tap(out, base + 22000, 237, 275, 6);
    }
    return out;
}

// Taps over the bar at the bottom every `every` ms from `from` on, `count` of them, every ninth a hold.
void barTouches(std::vector<pf::ScriptedTouch>& out, int every, int from, int count) {
    for (int k = 0; k < count; ++k) {
        const double t = from + every * k;
        if (k % 9 == 4) {
            out.push_back({t, pf::TouchPhase::Began, 240, 280, 4});
            out.push_back({t + 450, pf::TouchPhase::Ended, 240, 280, 4});
        } else {
            tap(out, t, 240, 280, 1);
        }
    }
}

// High jump: the how-to, the OK, then taps every `every` ms from `from` on, with a hold now and then.
std::vector<pf::ScriptedTouch> rhythm(int every, int from) {
    std::vector<pf::ScriptedTouch> out = howTo();
    for (int t : {3000, 4000, 5000}) tap(out, t, 320, 160, 0);
    barTouches(out, every, from, 200);
    return out;
}

// The crawl from its green light: a tap every 500 ms from 300 ms after it, on the marks' beat (slower taps
// do not reach the wall in the time played).
std::vector<pf::ScriptedTouch> crawl() {
    std::vector<pf::ScriptedTouch> out;
    barTouches(out, 500, 300, 400);
    return out;
}

// What one discipline cost in the window.
struct Played {
    std::vector<double> playMs;
    std::vector<std::size_t> playHeap;
    double worstBuildMs = 0;
    int builds = 0;    // frames that built a scene or laid a results screen
    bool green = true;  // a race saw its green light
    std::size_t redrawHeap = 0;
    double residentAfter = 0;
    std::vector<std::pair<double, double>> overBudget;  // play frames over 33 ms: ms after the entry, cost
};

// The p-th fraction of sorted figures.
template <class T>
T percentile(const std::vector<T>& sorted, double p) {
    return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5)];
}

// A game in a window, its frames run one after another with the frame clock's time stamps.
class WindowGame {
public:
    // Starts the game with every layer plugged in, in the window given.
    explicit WindowGame(std::unique_ptr<pf::SdlBackend> backend)
        : backend_(std::move(backend)), game_(backend_->platform()) {
        frontend::install(game_);
        auto context = std::make_shared<disciplines::Context>();
        disciplines::install(game_, context);
        multiplayer::install(game_, context);
        auto real = game_.modules.levelEndScreen;
        game_.modules.levelEndScreen = [this, real](const shell::LevelEndRequest& request) {
            resultsLaid_ = true;
            return real(request);
        };
        shell::startUp(game_);
    }

    // The game played.
    shell::Game& game() { return game_; }
    // The window it is played in.
    pf::SdlBackend& backend() { return *backend_; }
    // The time stamp of the next frame.
    double now() const { return static_cast<double>(k_) * kBudgetMs; }

    // Runs one frame; its wall time in ms, whether it built a scene or laid a results screen (a frame that
    // is no play frame) and its heap calls.
    double frame(bool& built, std::size_t& heap) {
        const shell::Scene* before = game_.sceneManager.current().get();
        resultsLaid_ = false;
        const std::size_t counted = allocations.load();
        const auto start = Clock::now();
        backend_->frame(k_++);
        const double ms = msSince(start);
        heap = allocations.load() - counted;
        built = game_.sceneManager.current().get() != before || resultsLaid_;
        return ms;
    }

    // Runs frames until the named scene is shown (at most 300).
    bool until(const std::string& scene) {
        bool changed = false;
        std::size_t heap = 0;
        for (int i = 0; i < 300 && game_.sceneManager.scene() != scene; ++i) frame(changed, heap);
        return game_.sceneManager.scene() == scene;
    }

    // Runs n frames whatever they do.
    void run(int n) {
        bool changed = false;
        std::size_t heap = 0;
        for (int i = 0; i < n; ++i) frame(changed, heap);
    }

private:
    std::unique_ptr<pf::SdlBackend> backend_;
    shell::Game game_;
    std::int64_t k_ = 0;
    bool resultsLaid_ = false;  // the frame running laid a results screen
};

// The discipline scene shown now, or nullptr.
disciplines::DisciplineFrame* shownRace(shell::Game& game) {
    return dynamic_cast<disciplines::DisciplineFrame*>(game.sceneManager.current().get());
}

// Heap calls of drawing the stage as it stands once more, by a second renderer on the window's renderer
// (its first drawing, which loads its textures, is not counted).
std::size_t redrawHeap(WindowGame& window) {
    pf::Platform& platform = window.game().platform;
    auto fonts = std::make_shared<pf::SdlFonts>([&platform](const std::string& f) { return platform.assetPath(f); });
    pf::SdlRenderer again(SDL_GetRenderer(window.backend().window()), platform, fonts);
    again.drawStage();
    const std::size_t counted = allocations.load();
    again.drawStage();
    return allocations.load() - counted;
}

// Plays one discipline from the main menu and goes back to it.
Played play(WindowGame& window, const Discipline& d) {
    Played out;
    window.game().sceneManager.fadeOut(d.scene, window.game().sceneManager.view());
    window.until(d.scene);
    const double entered = window.now();
    std::vector<pf::ScriptedTouch> touches = d.touches;
    for (auto& t : touches) t.time += entered;
    window.backend().scriptTouches(touches);
    bool raceQueued = d.race.empty();
    for (int i = 0; i < d.frames; ++i) {
        disciplines::DisciplineFrame* race = raceQueued ? nullptr : shownRace(window.game());
        if (race && race->raceStarted()) {
            std::vector<pf::ScriptedTouch> fromGreen = d.race;
            for (auto& t : fromGreen) t.time += race->raceStartTime();
            window.backend().scriptTouches(fromGreen);
            raceQueued = true;
        }
        bool changed = false;
        std::size_t heap = 0;
        const double ms = window.frame(changed, heap);
        if (changed) {
            ++out.builds;
            out.worstBuildMs = std::max(out.worstBuildMs, ms);
        } else {
            out.playMs.push_back(ms);
            out.playHeap.push_back(heap);
            if (ms > kBudgetMs) out.overBudget.push_back({window.now() - entered, ms});
        }
        if (i == d.frames / 3) out.redrawHeap = redrawHeap(window);
    }
    out.green = raceQueued;
    window.backend().dropScriptedTouches();
    window.game().sceneManager.fadeOut("mainmenu", window.game().sceneManager.view());
    window.until("mainmenu");
    window.run(30);
    out.residentAfter = residentMb();
    return out;
}

// Prints one discipline's figures.
void report(const char* scene, const Played& p) {
    if (!p.green) std::printf("sdlDisciplines: %-18s never showed its green light\n", scene);
    if (p.playMs.empty()) return;
    std::vector<double> sorted = p.playMs;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> heap = p.playHeap;
    std::sort(heap.begin(), heap.end());
    const auto over = std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > kBudgetMs; });
    std::printf("sdlDisciplines: %-18s %4zu play frames: median %.3f ms, p99 %.3f ms, worst %.3f ms, %ld over "
                "%.1f ms; %d scene builds and results screens, worst %.1f ms; heap calls a play frame: median %zu, p99 %zu, worst "
                "%zu; redrawing the stage %zu; resident after %.1f MB\n",
                scene, sorted.size(), percentile(sorted, 0.5), percentile(sorted, 0.99), sorted.back(),
                static_cast<long>(over), kBudgetMs, p.builds, p.worstBuildMs, percentile(heap, 0.5),
                percentile(heap, 0.99), heap.back(), p.redrawHeap, p.residentAfter);
    for (const auto& [at, ms] : p.overBudget) {
        std::printf("sdlDisciplines: %-18s play frame %.0f ms after the entry took %.1f ms\n", scene, at, ms);
    }
}

// Opens the game's window as the game binary does and times main() to the first frame shown; the bare
// window is SDL's window and renderer of the same kind, cleared and shown.
int startupChild(bool game, Clock::time_point mainStarted) {
    if (!game) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
        if (!r) return 1;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        std::printf("%.3f\n", msSince(mainStarted));
        std::fflush(stdout);
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        SDL_Quit();
        return 0;
    }
    pf::Log log;
    shell::Settings settings =
        shell::Settings::load(pf::findDataFile(pf::defaultDataDirs(), "config/settings.json"), log);
    pf::SdlOptions options;
    options.documents = std::filesystem::temp_directory_path() / ("quorvella-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(options.documents);
    std::string error;
    auto backend = pf::SdlBackend::create(options, error);
    if (!backend) return 1;
    {
        shell::Game g(backend->platform(), settings);
        frontend::install(g);
        auto context = std::make_shared<disciplines::Context>();
        disciplines::install(g, context);
        multiplayer::install(g, context);
        shell::startUp(g, "intro", {});
        backend->startClock();
        backend->frame(0);
        std::printf("%.3f\n", msSince(mainStarted));
        std::fflush(stdout);
    }
    backend.reset();
    std::filesystem::remove_all(options.documents);
    return 0;
}

// One run of this program in a start-up mode: its time in ms, negative when it fails.
double startupRun(const char* mode) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl("/proc/self/exe", "bench_sdlDisciplines", mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
    return std::atof(text.c_str());
}

// Times the game's start-up and the bare window's, kStartupRuns each, one after the other in turn so that
// both see the same load, and prints their medians.
void reportStartup() {
    std::vector<double> game;
    std::vector<double> bare;
    for (int i = 0; i < kStartupRuns; ++i) {
        game.push_back(startupRun("--startup-game"));
        bare.push_back(startupRun("--startup-bare"));
    }
    std::sort(game.begin(), game.end());
    std::sort(bare.begin(), bare.end());
    const double g = percentile(game, 0.5);
    const double b = percentile(bare, 0.5);
    std::printf("sdlDisciplines: main() to the first frame shown: the game %.1f ms, a bare SDL window %.1f ms, the "
                "game's own part %.1f ms (medians of %d runs each, in turn)\n",
                g, b, g - b, kStartupRuns);
}

}  // namespace

// Plays the eight disciplines in one window, then times an idle menu and the start-up; with scene names, plays
// only those disciplines (and times no start-up); with "--startup", only times the start-up. "--startup-game"
// and "--startup-bare" are the start-up runs it makes of itself.
int main(int argc, char** argv) {
    const auto mainStarted = Clock::now();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--startup-game" || mode == "--startup-bare") return startupChild(mode == "--startup-game", mainStarted);
    if (mode == "--startup") {
        reportStartup();
        return 0;
    }

    pf::SdlOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.documents = std::filesystem::temp_directory_path() / ("quorvella-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(options.documents);
    std::string error;
    auto backend = pf::SdlBackend::create(options, error);
    if (!backend) {
        std::printf("sdlDisciplines: %s\n", error.c_str());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(backend->window()), &info);
    std::printf("sdlDisciplines: %dx%d window, %s video, %s renderer\n", kWidth, kHeight, SDL_GetCurrentVideoDriver(),
                info.name);
    {
        WindowGame window(std::move(backend));
        window.game().sceneManager.fadeOut("mainmenu", window.game().sceneManager.view());
        window.until("mainmenu");
        window.run(30);
        std::printf("sdlDisciplines: resident on the main menu before any discipline %.1f MB\n", residentMb());
        const std::vector<Discipline> disciplines = {
            {"hundredMeters", 900, howTo(), sprint(false)},
            {"twohundredMeters", 1300, howTo(), sprint(false)},
            {"fourhundredMeters", 2200, howTo(), sprint(false)},
            {"hurdles", 1300, howTo(), sprint(true)},
            {"longjump", 2500, field(5500), {}},
            {"javelin", 2500, field(5000), {}},
            {"highjump", 2400, rhythm(600, 6000), {}},
            {"swimming", 2400, howTo(), crawl()},
        };
        std::vector<double> resident;
        for (const Discipline& d : disciplines) {
            if (argc > 1 && std::find(argv + 1, argv + argc, std::string(d.scene)) == argv + argc) continue;
            const Played p = play(window, d);
            report(d.scene, p);
            resident.push_back(p.residentAfter);
        }
        if (resident.size() == disciplines.size()) {
            std::printf("sdlDisciplines: resident after the first discipline %.1f MB, after the fifth %.1f MB "
                        "(%+.1f %%), after the eighth %.1f MB (%+.1f %%)\n",
                        resident[0], resident[4], 100 * (resident[4] / resident[0] - 1), resident[7],
                        100 * (resident[7] / resident[0] - 1));
        }
        double idleMs = 0;
        for (int i = 0; i < kIdleFrames; ++i) {
            bool changed = false;
            std::size_t heap = 0;
            idleMs += window.frame(changed, heap);
        }
        std::printf("sdlDisciplines: idle main menu %.3f ms a frame, %.1f %% of a core at 30 frames a second\n",
                    idleMs / kIdleFrames, 100 * idleMs / kIdleFrames * 30 / 1000);
    }
    std::filesystem::remove_all(options.documents);
    if (argc == 1) reportStartup();
    return 0;
}
