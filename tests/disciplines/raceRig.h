#pragma once
// A headless game with the discipline scenes and a recording stand-in for the results screen, and the
// moves of a player: dismiss the how-to overlay, wait for the green light, tap both hands.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "disciplines/context.h"
#include "disciplines/disciplineFrame.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "support/gameFixture.h"

namespace race_rig {

// One frame at 30 frames a second.
constexpr double kFrameMs = 1000.0 / 30;

constexpr double kRight = 360;
constexpr double kLeft = 120;
constexpr double kTapY = 200;

// Where a player touches Back and Retry of the navigation overlay.
constexpr double kBackX = 67;
constexpr double kRetryX = 412;
constexpr double kButtonY = 30;

// What the stand-in for the results screen was given, with the group it laid.
struct LaidResults {
    shell::LevelEndRequest request;
    pf::GroupPtr group;
};

// Headless options over the real data with a seeded random source.
inline pf::HeadlessOptions optionsWithSeed(std::uint64_t seed) {
    pf::HeadlessOptions options;
    options.seed = seed;
    return options;
}

// The results screen a rig lays: a recording stand-in, or the game's own with the whole front end.
enum class ResultsScreen { Recorded, Real };

struct RaceRig {
    // A started game with the disciplines and the recording results screen, one frame run.
    explicit RaceRig(std::uint64_t seed = 7) : RaceRig(optionsWithSeed(seed)) {}
    // The same on the given options (screen size, data folder), with the given results screen.
    explicit RaceRig(pf::HeadlessOptions options, ResultsScreen screen = ResultsScreen::Recorded)
        : laid(std::make_shared<std::vector<LaidResults>>()),
          context(std::make_shared<disciplines::Context>()),
          app(std::move(options), [laid = laid, context = context, screen](shell::Game& game) {
              if (screen == ResultsScreen::Real) {
                  frontend::install(game);
                  disciplines::install(game, context);
                  return;
              }
              disciplines::install(game, context);
              game.modules.levelEndScreen = [laid, &game](const shell::LevelEndRequest& request) {
                  laid->push_back({request, game.platform.newGroup()});
                  return laid->back().group;
              };
          }) {
        app.start();
        app.backend.frames(1);
    }

    // The game, its backend and the time stamp of the frame run last.
    shell::Game& game() { return *app.game; }
    pf::HeadlessBackend& backend() { return app.backend; }
    double now() { return app.backend.time(); }

    // Enters a scene by name, as the selection screen's fade does.
    void enter(const std::string& name) {
        game().sceneManager.fadeOut(name, game().sceneManager.view() ? game().sceneManager.view()
                                                                     : game().platform.newGroup());
        backend().frames(2);
        ASSERT_EQ(game().sceneManager.scene(), name);
    }

    // The scene shown now.
    disciplines::DisciplineFrame& scene() {
        auto* frame = dynamic_cast<disciplines::DisciplineFrame*>(game().sceneManager.current().get());
        if (!frame) throw std::runtime_error("no discipline scene shown");
        return *frame;
    }
    // The scene shown now as the given discipline.
    template <class T>
    T& sceneAs() {
        return dynamic_cast<T&>(scene());
    }

    // Lifts a finger on the how-to overlay and waits until its fade has started the red light.
    void dismissHowTo() {
        backend().tap(now() + 10, 240, 160);
        backend().advance(400);
    }

    // Runs frames until the green light's animation has begun; false if it never does within the limit.
    bool waitForGreen(double limitMs = 10000) {
        const double until = now() + limitMs;
        while (!scene().raceStarted() && now() < until) backend().frames(1);
        return scene().raceStarted();
    }

    // Both hands tap at the same time stamp.
    void tapBoth(double time) {
        backend().tap(time, kRight, kTapY, 1);
        backend().tap(time, kLeft, kTapY, 2);
    }

    // Enters, starts and runs a race: start tap `reactionMs` after green, then both hands every
    // `intervalMs` until `tapUntilMs` after the start tap (or the finish); frames run until the finish
    // or `limitMs` after green. Returns whether the finish came.
    bool runRace(const std::string& name, double reactionMs, double intervalMs, double tapUntilMs = 1e9,
                 double limitMs = 120000) {
        enter(name);
        dismissHowTo();
        if (!waitForGreen()) return false;
        const double green = scene().raceStartTime();
        const double startTap = green + reactionMs;
        backend().tap(startTap, kRight, kTapY, 3);
        double next = startTap + intervalMs;
        while (!scene().raceTime() && now() < green + limitMs) {
            while (next <= now() + 1000 && next - startTap <= tapUntilMs) {
                tapBoth(next);
                next += intervalMs;
            }
            trackXBeforeFinish = scene().trackLayer()->x;
            backend().frames(1);
        }
        finishFrameTime = now();
        return scene().raceTime().has_value();
    }

    // How many times the Sound key's file has been played.
    int plays(const std::string& key) { return app.plays(key); }

    // Live timers of the registry with the given name.
    int liveTimers(const std::string& name) {
        int n = 0;
        for (const auto& timer : game().transitionManager.timers()) n += timer->name == name && !timer->shouldRemove;
        return n;
    }

    double trackXBeforeFinish = 0;
    double finishFrameTime = 0;
    std::shared_ptr<std::vector<LaidResults>> laid;
    // What the scenes share: the speed model.
    std::shared_ptr<disciplines::Context> context;
    testing_support::HeadlessGame app;
};

// The text that digit sprites in a group show, read from their frame names, left to right.
inline std::string shownDigits(const pf::GroupPtr& group) {
    std::vector<std::pair<double, char>> shown;
    for (const auto& child : group->children()) {
        auto sprite = std::dynamic_pointer_cast<pf::Sprite>(child);
        if (!sprite || !sprite->currentFrame()) continue;
        const std::string& name = sprite->currentFrame()->name;
        const auto digit = name.find("Number ");
        shown.emplace_back(sprite->x, digit != std::string::npos ? name[digit + 7] : '.');
    }
    std::sort(shown.begin(), shown.end());
    std::string text;
    for (const auto& [x, c] : shown) text += c;
    return text;
}

// The text the race clock shows.
inline std::string shownClock(const disciplines::DisciplineFrame& scene) {
    const auto& display = scene.timeDisplay();
    if (display->numChildren() == 0) return "";
    auto numerals = std::dynamic_pointer_cast<pf::Group>(display->child(display->numChildren() - 1));
    return numerals ? shownDigits(numerals) : "";
}

}  // namespace race_rig
