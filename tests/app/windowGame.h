#pragma once
// A fixture base for the whole game in an SDL window (the offscreen video driver in tests): a documents
// folder of the test's own, the backend, the game on every layer and the window's frame counter, with the
// game let go before its window.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "disciplines/install.h"
#include "frontend/install.h"
#include "platform/sdl/sdlBackend.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace window_game {

template <class Base>
class WindowGame : public Base {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        docs = std::filesystem::temp_directory_path() /
               ("quorvella-window-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::create_directories(docs);
    }
    void TearDown() override {
        game.reset();
        backend.reset();
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
    }

    // Opens a window with the options (its documents in the test's folder) and starts the game at a scene;
    // false, with the reason, when there is no video.
    bool openWindow(pf::SdlOptions options, const std::string& firstScene, std::string& error) {
        game.reset();
        backend.reset();
        options.documents = docs;
        backend = pf::SdlBackend::create(options, error);
        if (!backend) return false;
        game = std::make_unique<shell::Game>(backend->platform());
        frontend::install(*game);
        disciplines::install(*game);
        shell::startUp(*game, firstScene);
        k = 0;
        return true;
    }
    // Runs n frames of the window.
    void frames(int n) {
        for (int i = 0; i < n; ++i) backend->frame(k++);
    }

    std::filesystem::path docs;
    std::unique_ptr<pf::SdlBackend> backend;
    std::unique_ptr<shell::Game> game;
    std::int64_t k = 0;
};

}  // namespace window_game
