#pragma once
// A fresh headless game for scene tests: virtual clock, injected touches, seeded random, recorded audio.
// Layers above the shell plug themselves in through `install` before start-up.

#include <functional>
#include <memory>

#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace testing_support {

struct HeadlessGame {
    explicit HeadlessGame(pf::HeadlessOptions options = {},
                          const std::function<void(shell::Game&)>& install = {})
        : backend(std::move(options)), game(std::make_unique<shell::Game>(backend.platform())) {
        if (install) install(*game);
    }

    // Runs start-up (frame 0 is the first frame after it).
    void start() { shell::startUp(*game); }
    pf::Platform& platform() { return backend.platform(); }

    // A tap at the current time plus delay, then enough frames for it to be delivered.
    void tapNow(double x, double y, double delayMs = 0, int id = 0) {
        backend.tap(backend.time() + delayMs, x, y, id);
    }

    pf::HeadlessBackend backend;
    std::unique_ptr<shell::Game> game;
};

}  // namespace testing_support
