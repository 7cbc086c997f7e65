#pragma once
// A whole game on a headless device for a benchmark: every layer installed, started up, one frame run.

#include "disciplines/install.h"
#include "frontend/install.h"
#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace bench {

// Installs the single-player layers into the game and starts it up with its first frame.
inline void startGame(pf::HeadlessBackend& backend, shell::Game& game) {
    frontend::install(game);
    disciplines::install(game);
    shell::startUp(game);
    backend.frames(1);
}

}  // namespace bench
