// The game binary: reads its flags, makes the window or the headless backend, runs start-up and the frames.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "disciplines/context.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "multiplayer/install.h"
#include "options.h"
#include "platform/headless/headless.h"
#include "platform/quote.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdlBackend.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace {

constexpr int kHeadlessFrames = 300;
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 640;

// What every run needs besides its flags: the saved files' folder, the touches to replay and the settings
// with the run's overrides.
struct Prepared {
    std::filesystem::path documents;
    std::vector<pf::ScriptedTouch> touches;
    shell::Settings settings;
};

// Writes a one-line complaint about the run.
void complain(const std::string& what) {
    std::cerr << "quorvella: " << what << "\n";
}

// The one line that says why the screenshot cannot be written.
std::string screenshotFailure(const std::filesystem::path& file, const std::string& why) {
    return "cannot write the screenshot " + pf::quote(file.string()) + ": " + why;
}

// The documents folder from the flag or the user's data folder, made when missing; the touch script read
// and parsed; the settings read and overridden. False (with the reason) when any of them fails.
bool prepare(const app::Options& options, Prepared& out, std::string& error) {
    pf::Log log;
    out.settings = shell::Settings::load(pf::findDataFile(pf::defaultDataDirs(), "config/settings.json"), log);
    for (const auto& [key, value] : options.sets) {
        if (!out.settings.set(key, value, error)) {
            error = "--set: " + error;
            return false;
        }
    }
    if (options.documents) {
        out.documents = *options.documents;
    } else {
        char* pref = SDL_GetPrefPath("Quorvella", "Quorvella");
        if (!pref) {
            error = std::string("no data folder for the saved files: ") + SDL_GetError();
            return false;
        }
        out.documents = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(out.documents, ec);
    if (!std::filesystem::is_directory(out.documents, ec)) {
        error = "cannot use " + pf::quote(out.documents.string()) + " as the documents folder";
        return false;
    }
    if (options.touches && !pf::readTouchScript(*options.touches, out.touches, error)) return false;
    return true;
}

// Plugs the layers into the game and runs start-up, fading to the intro or to the scene asked for. False
// (with the reason and the registered names) for a scene name that no scene registers.
bool startGame(shell::Game& game, const app::Options& options, std::string& error) {
    frontend::install(game);
    auto context = std::make_shared<disciplines::Context>();
    disciplines::install(game, context);
    multiplayer::install(game, context);
    const std::string scene = options.scene.value_or("intro");
    if (!game.modules.scenes.has(scene)) {
        std::string known;
        for (const std::string& name : game.modules.scenes.names()) known += (known.empty() ? "" : ", ") + name;
        error = "--scene: no scene " + pf::quote(scene) + "; the scenes are " + known;
        return false;
    }
    std::any parameter;
    if (options.joins) parameter = shell::RaceRole{*options.joins, ""};
    shell::startUp(game, scene, parameter);
    return true;
}

// Runs the game on the virtual clock for the frames asked (300 by default), as fast as it can or, with
// --realtime, at 30 frames a second of the wall clock; a screenshot is drawn by the software renderer.
int runHeadless(const app::Options& options, const Prepared& prepared) {
    pf::HeadlessOptions headless;
    headless.documents = prepared.documents;
    headless.seed = options.seed.value_or(1);
    headless.screenWidth = options.screenWidth.value_or(headless.screenWidth);
    headless.screenHeight = options.screenHeight.value_or(headless.screenHeight);
    headless.backgroundWrites = true;
    pf::HeadlessBackend backend(headless);
    for (const auto& t : prepared.touches) backend.touch(t.time, t.phase, t.x, t.y, t.id);
    shell::Game game(backend.platform(), prepared.settings);
    std::string error;
    if (!startGame(game, options, error)) {
        complain(error);
        return app::kExitBadFlags;
    }
    int frames = options.frames.value_or(kHeadlessFrames);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames && !backend.device().exitRequested(); ++i) {
        // With --realtime, frame i runs no sooner than i frames' time after the first.
        if (options.realtime) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<std::int64_t>(i) * 100000 / 3));
        }
        backend.frames(1);
    }
    if (options.screenshot && !pf::writeStagePng(backend.platform(), headless.screenWidth, headless.screenHeight,
                                                 *options.screenshot, &error)) {
        complain(screenshotFailure(*options.screenshot, error));
        return 1;
    }
    return 0;
}

// Runs the game in a window at 30 frames a second until it is closed, the game asks to quit, or the
// frames asked have run.
int runWindow(const app::Options& options, const Prepared& prepared) {
    pf::SdlOptions sdl;
    sdl.width = options.screenWidth.value_or(kWindowWidth);
    sdl.height = options.screenHeight.value_or(kWindowHeight);
    sdl.documents = prepared.documents;
    sdl.backgroundWrites = true;
    sdl.seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::string error;
    auto backend = pf::SdlBackend::create(sdl, error);
    if (!backend) {
        complain(error);
        return 1;
    }
    shell::Game game(backend->platform(), prepared.settings);
    if (!startGame(game, options, error)) {
        complain(error);
        return app::kExitBadFlags;
    }
    backend->scriptTouches(prepared.touches);
    backend->startClock();
    std::int64_t k = 0;
    for (int ran = 0; !options.frames || ran < *options.frames; ++ran) {
        std::uint64_t deadline = pf::FramePacer::deadline(k);
        std::uint64_t now = backend->elapsed();
        if (deadline > now) SDL_Delay(static_cast<Uint32>(deadline - now));
        backend->frame(k);
        if (backend->closed() || backend->device().exitRequested()) break;
        k = pf::FramePacer::next(k, backend->elapsed());
    }
    if (options.screenshot && !backend->saveScreenshot(*options.screenshot, &error)) {
        complain(screenshotFailure(*options.screenshot, error));
        return 1;
    }
    return 0;
}

}  // namespace

// Parses the flags and runs the game in the backend they pick.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::parseOptions(args);
    if (parsed.action == app::ParsedOptions::Action::Help) {
        std::cout << app::usage();
        return 0;
    }
    if (parsed.action == app::ParsedOptions::Action::Fail) {
        complain(parsed.error);
        return app::kExitBadFlags;
    }
    if (!parsed.options.headless && !pf::displayFound()) {
        complain("no display found: use --headless, or set SDL_VIDEODRIVER");
        return 1;
    }
    Prepared prepared;
    std::string error;
    if (!prepare(parsed.options, prepared, error)) {
        complain(error);
        return app::kExitBadFlags;
    }
    if (parsed.options.screenshot && !pf::canReplaceFile(*parsed.options.screenshot, error)) {
        complain(screenshotFailure(*parsed.options.screenshot, error));
        return 1;
    }
    try {
        return parsed.options.headless ? runHeadless(parsed.options, prepared) : runWindow(parsed.options, prepared);
    } catch (const std::exception& e) {
        complain(std::string("stopped: ") + e.what());
        return 1;
    }
}
