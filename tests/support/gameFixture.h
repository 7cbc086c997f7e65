#pragma once
// A fresh headless game for scene tests: virtual clock, injected touches, seeded random, recorded audio.
// Layers above the shell plug themselves in through `install` before start-up.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/scene.h"
#include "shell/startup.h"

namespace testing_support {

// The small data folder of the shell's tests: a few sheets, a broken one and the settings.
inline std::filesystem::path shellFixtureData() {
    return std::filesystem::path(QUORVELLA_SOURCE_DIR) / "tests/shell/fixtures";
}

// Headless options over the shell's fixture data on a screen of the given pixels.
inline pf::HeadlessOptions shellFixtureOptions(int screenWidth = 480, int screenHeight = 320,
                                               const std::string& platformName = "Linux") {
    pf::HeadlessOptions options;
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    options.platformName = platformName;
    options.dataDirs = {shellFixtureData()};
    return options;
}

struct HeadlessGame {
    // A game over the shell's fixture folder shows that folder's few sheets (and its broken one) in place of
    // the sheets built into the game.
    explicit HeadlessGame(pf::HeadlessOptions options = {},
                          const std::function<void(shell::Game&)>& install = {})
        : backend(std::move(options)), game(std::make_unique<shell::Game>(backend.platform())) {
        const auto& dirs = backend.platform().dataDirs();
        if (std::find(dirs.begin(), dirs.end(), shellFixtureData()) != dirs.end()) {
            game->sheets = shell::SheetLibrary(dirs, backend.platform().log());
        }
        if (install) install(*game);
    }

    // Runs start-up (frame 0 is the first frame after it).
    void start() { shell::startUp(*game); }
    pf::Platform& platform() { return backend.platform(); }
    const std::filesystem::path& documents() { return backend.platform().storage().folder(); }

    // Queues a tap at the current time plus delay; it reaches the game with the frames run after it.
    void tapNow(double x, double y, double delayMs = 0, int id = 0) {
        backend.tap(backend.time() + delayMs, x, y, id);
    }

    // How many times the Sound key's file has been played.
    int plays(const std::string& key) {
        const std::string file = game->AUDIO->fileOf(key);
        int n = 0;
        for (const auto& call : backend.audio().calls()) n += call.what == "play" && call.file == file;
        return n;
    }

    pf::HeadlessBackend backend;
    std::unique_ptr<shell::Game> game;
};

// The x of every child of a layer whose class is T and whose y is y, in order.
template <class T>
std::vector<double> xsOf(const pf::GroupPtr& layer, double y) {
    std::vector<double> xs;
    for (const auto& child : layer->children()) {
        if (std::dynamic_pointer_cast<T>(child) && child->y == y) xs.push_back(child->x);
    }
    return xs;
}

// What the probe scenes of a test were asked to do, in order: "new NAME", "clean NAME", "pause NAME",
// "restart NAME", and the parameters of every `new`.
struct SceneJournal {
    std::vector<std::string> events;
    std::vector<shell::SceneArgs> args;
};

// A tiny discipline-shaped scene that records its calls; `restart` rebuilds it through fadeOutRestart.
class ProbeScene : public shell::DisciplineScene {
public:
    ProbeScene(shell::Game& game, std::string name, std::shared_ptr<SceneJournal> journal)
        : DisciplineScene(game), name(std::move(name)), journal(std::move(journal)) {}

    // Makes an empty root group and records the call.
    pf::GroupPtr create(const shell::SceneArgs& args) override {
        journal->events.push_back("new " + name);
        journal->args.push_back(args);
        ++builds;
        group = game().platform.newGroup();
        return group;
    }
    // Records the call.
    void clean() override { journal->events.push_back("clean " + name); }
    // Records the call.
    void pause() override { journal->events.push_back("pause " + name); }
    // Records the call and rebuilds the scene.
    void restart() override {
        journal->events.push_back("restart " + name);
        game().sceneManager.fadeOutRestart(name, group);
    }

    std::string name;
    std::shared_ptr<SceneJournal> journal;
    pf::GroupPtr group;
    int builds = 0;  // state of this visit: 1 after `new` on every fresh object
};

// Registers a probe scene under each name, all recording into one journal (a new one unless given).
inline std::shared_ptr<SceneJournal> addProbeScenes(shell::Game& game, std::initializer_list<std::string> names,
                                                    std::shared_ptr<SceneJournal> journal = nullptr) {
    if (!journal) journal = std::make_shared<SceneJournal>();
    for (const std::string& name : names) {
        game.modules.scenes.add(name, [name, journal](shell::Game& g) {
            return std::make_shared<ProbeScene>(g, name, journal);
        });
    }
    return journal;
}

}  // namespace testing_support
