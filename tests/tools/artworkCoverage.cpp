// Every picture, sheet image, mask and sound the game asks for is there: the test enters every registered
// scene headless, plays it with a few scripted hands, and records every file that the window backend would
// load for what is on the stage, frame by frame, and every sound start-up loads; and it takes every sheet
// image that the registries' records name. Each must be in assets/ or in the generated set, with its
// " (960x640)" twin and in every Theme, and a generated picture must have the size the game gives it.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "artwork.h"

namespace {

using namespace artwork_test;

// What the game asked for: pictures with the size it shows them at, sheet images, masks and sounds.
struct Asked {
    std::map<std::string, std::pair<double, double>> images;
    std::set<std::string> sheetImages;
    std::set<std::string> masks;
    std::set<std::string> sounds;
};

// Records what a display tree shows.
void collect(const pf::DisplayObject& object, Asked& asked) {
    if (object.isRemoved()) return;
    if (object.mask) asked.masks.insert(object.mask->file);
    switch (object.kind()) {
        case pf::DisplayKind::Image: {
            const auto& image = static_cast<const pf::Image&>(object);
            asked.images.emplace(image.file(), std::make_pair(image.width(), image.height()));
            break;
        }
        case pf::DisplayKind::Sprite:
            asked.sheetImages.insert(static_cast<const pf::Sprite&>(object).sheet().file);
            break;
        case pf::DisplayKind::Group:
            for (const auto& child : static_cast<const pf::Group&>(object).children()) collect(*child, asked);
            break;
        default:
            break;
    }
}

// One way of playing a scene: touches at times after it is entered, for a while.
struct Play {
    const char* what;
    double seconds;
    std::vector<pf::ScriptedTouch> touches;
};

// A tap: "began" and "ended" 40 ms apart.
void tap(std::vector<pf::ScriptedTouch>& out, double t, double x, double y, int id = 0) {
    out.push_back({t, pf::TouchPhase::Began, x, y, id});
    out.push_back({t + 40, pf::TouchPhase::Ended, x, y, id});
}

// The hands the scenes are played with: one that only looks, one that starts too early, and two that race,
// jump and throw (the second first confirms the high jump's bar with its OK button): both halves tapped in
// turn, the top half now and then (a hurdle), a press held and let go (a take-off or a throw), and the
// results screen's second button (Next Attempt or Retry) every few seconds.
std::vector<Play> plays() {
    Play looking{"looking", 6, {}};
    Play early{"starting too early", 4, {}};
    tap(early.touches, 500, 240, 160);
    tap(early.touches, 1200, 300, 220);
    auto racing = [](bool confirmBar) {
        Play play{confirmBar ? "jumping" : "racing", 50, {}};
        auto& t = play.touches;
        tap(t, 500, 240, 160);
        if (confirmBar) tap(t, 1300, 320, 160);
        for (int i = 0; i < 480; ++i) {
            const double at = 5500 + 90.0 * i;
            const int beat = i % 60;
            if (beat == 50) t.push_back({at, pf::TouchPhase::Began, 300, 240, 4});
            if (beat == 59) t.push_back({at, pf::TouchPhase::Ended, 300, 240, 4});
            if (beat >= 50) continue;
            tap(t, at, i % 2 ? 360 : 120, 240, 1 + i % 2);
            if (i % 11 == 3 || i % 11 == 8) tap(t, at + 45, 240, 100, 3);
            if (i % 45 == 0) tap(t, at + 20, 237, 275, 5);
        }
        return play;
    };
    return {looking, early, racing(false), racing(true)};
}

// Plays every registered scene in every way and gathers what it asked for.
Asked walkTheGame() {
    Asked asked;
    const fs::path documents = fs::temp_directory_path() / ("quorvella-coverage-" + std::to_string(::getpid()));
    std::vector<std::string> scenes;
    for (const Play& play : plays()) {
        for (std::size_t s = 0;; ++s) {
            std::error_code ec;
            fs::remove_all(documents, ec);
            StartedGame started(pf::HeadlessOptions{.documents = documents, .seed = 7 + s});
            pf::HeadlessBackend& backend = started.backend;
            shell::Game& game = started.game;
            for (const auto& call : backend.audio().calls()) {
                if (call.what == "load") asked.sounds.insert(call.file);
            }
            if (scenes.empty()) scenes = game.modules.scenes.names();
            if (s >= scenes.size()) break;
            backend.frames(3);
            game.sceneManager.changeScene(scenes[s]);
            const double entered = backend.time();
            for (const auto& t : play.touches) backend.touch(entered + t.time, t.phase, t.x, t.y, t.id);
            while (backend.time() < entered + play.seconds * 1000) {
                backend.frames(1);
                collect(backend.platform().stage(), asked);
            }
        }
    }
    std::error_code ec;
    fs::remove_all(documents, ec);
    return asked;
}

const Asked& asked() {
    static const Asked walked = walkTheGame();
    return walked;
}

// The names missing of a list, one per line.
std::string missingOf(const std::set<std::string>& names) {
    std::string missing;
    for (const auto& name : names) {
        if (providedAt(name).empty()) missing += "  " + name + "\n";
    }
    return missing;
}

TEST(ArtworkCoverageTest, TheWalkSeesTheScreensAndTheRaces) {
    // A guard against a walk that stopped early: the menus, a race's scenery and clock, the results.
    for (const char* image : {"Screen - Title - Background.png", "GUI - HowTo Screen.png", "GUI - Fault.png",
                              "GUI - Result Screen.png", "GUI - Button - Retry.png"}) {
        EXPECT_TRUE(asked().images.count(image)) << image;
    }
    for (const char* sheet : {"startsignals.png", "ingame_gui.png", "levelmenu.png", "intro_gfx.png"}) {
        EXPECT_TRUE(asked().sheetImages.count(sheet)) << sheet;
    }
    EXPECT_TRUE(asked().masks.count("speedbar_mask.png"));
    EXPECT_GE(asked().sounds.size(), 15u);
}

TEST(ArtworkCoverageTest, EveryPictureTheScenesShowIsThereWithItsTwinInEveryTheme) {
    std::set<std::string> needed;
    for (const auto& [file, size] : asked().images) {
        for (const auto& name : everyTheme(lowOf(file))) {
            needed.insert(name);
            needed.insert(twinOf(name));
        }
    }
    EXPECT_EQ(missingOf(needed), "");
}

TEST(ArtworkCoverageTest, EverySheetImageIsThereInBothResolutionsAndEveryTheme) {
    std::set<std::string> needed;
    auto need = [&needed](const std::string& sheetImage) {
        for (const auto& name : everyTheme(sheetImage)) {
            needed.insert(name);
            needed.insert(twinOf(name));
        }
    };
    for (const auto& file : asked().sheetImages) need(lowOf(file));
    StartedGame started;
    const shell::Game& game = started.game;
    ASSERT_TRUE(game.CHAR_ANIMS && game.GAME_ANIMS);
    for (const auto* table : {&game.CHAR_ANIMS->records(), &game.GAME_ANIMS->records()}) {
        for (const auto& [key, record] : *table) need(record.imageSheet + ".png");
    }
    EXPECT_EQ(missingOf(needed), "");
}

TEST(ArtworkCoverageTest, EveryMaskAndSoundIsThere) {
    EXPECT_EQ(missingOf(asked().masks), "");
    EXPECT_EQ(missingOf(asked().sounds), "");
}

TEST(ArtworkCoverageTest, AGeneratedPictureHasTheSizeTheGameShowsItAtAndItsTwinTwice) {
    for (const auto& [file, size] : asked().images) {
        for (const auto& name : everyTheme(file)) {
            for (int scale : {1, 2}) {
                const std::string shown = scale == 2 ? twinOf(name) : name;
                const fs::path at = providedAt(shown);
                if (at.empty() || at.parent_path() != artworkDir()) continue;
                const Pixels picture = loadPixels(at);
                EXPECT_EQ(picture.width, std::lround(size.first * scale)) << shown;
                EXPECT_EQ(picture.height, std::lround(size.second * scale)) << shown;
            }
        }
    }
}

}  // namespace
