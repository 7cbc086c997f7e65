// The generated set itself: sheet images laid out by their sheet data, masks that fit their meters, sounds
// that SDL2_mixer plays under their names, and the same bytes on every run of the generator.

#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "artwork.h"
#include "support/toolFlags.h"

extern char** environ;

namespace {

using namespace artwork_test;

// Every sheet data file of the game.
std::vector<fs::path> sheetFiles() {
    std::vector<fs::path> out;
    for (const char* folder : {"athlete", "scenery"}) {
        for (const auto& e : fs::directory_iterator(fs::path(QUORVELLA_SOURCE_DIR) / "sheets" / folder)) {
            if (e.path().extension() == ".json") out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The smallest power of two at least n.
int powerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// The whole content of a file.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each sheet image is the power-of-two size that holds its data file's texture rectangles, and is drawn
// only inside them, every frame with a picture of its own.
TEST(ArtgenTest, SheetImagesAreSizedAndDrawnByTheirSheetData) {
    const auto files = sheetFiles();
    ASSERT_GT(files.size(), 90u);
    for (const fs::path& data : files) {
        const SheetData sheet = readSheet(data);
        const fs::path png = artworkDir() / (data.stem().string() + ".png");
        const Pixels image = loadPixels(png);
        ASSERT_GT(image.width, 0) << png;
        int reachX = 1, reachY = 1;
        std::vector<char> inside(static_cast<std::size_t>(image.width) * image.height, 0);
        for (std::size_t i = 0; i < sheet.textures.size(); ++i) {
            const Rect& t = sheet.textures[i];
            reachX = std::max(reachX, t.x + t.w);
            reachY = std::max(reachY, t.y + t.h);
            int opaque = 0;
            for (int y = t.y; y < std::min(image.height, t.y + t.h); ++y) {
                for (int x = t.x; x < std::min(image.width, t.x + t.w); ++x) {
                    inside[static_cast<std::size_t>(y) * image.width + x] = 1;
                    opaque += Pixels::alpha(image.at(x, y)) > 0;
                }
            }
            EXPECT_GT(opaque, t.w * t.h / 50) << png.filename() << ": " << sheet.names[i];
        }
        EXPECT_EQ(image.width, powerOfTwo(reachX)) << png.filename();
        EXPECT_EQ(image.height, powerOfTwo(reachY)) << png.filename();
        int outside = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (!inside[static_cast<std::size_t>(y) * image.width + x] && Pixels::alpha(image.at(x, y)) != 0) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << png.filename() << ": pixels outside every frame";
    }
}

// The meters' masks: the speed meter's hides the whole bar at its empty offset (212 points left) and shows it
// all at 0; the stamina meter's shows it all at 0 and none of it one bar width left; the angle gauges' covers
// the gauge. All show fully wherever they cover.
TEST(ArtgenTest, MasksFitTheirMeters) {
    const SheetData gui = readSheet(fs::path(QUORVELLA_SOURCE_DIR) / "sheets/scenery/ingame_gui.json");
    auto boxOf = [&gui](const std::string& name) {
        for (std::size_t i = 0; i < gui.names.size(); ++i) {
            if (gui.names[i] == name) return gui.boxes[i];
        }
        return Rect{0, 0, 0, 0};
    };
    const Rect speed = boxOf("GUI - Speed - Bar.png");
    const Rect stamina = boxOf("GUI - Stamina - Bar.png");
    const Pixels speedMask = loadPixels(artworkDir() / "speedbar_mask.png");
    const Pixels staminaMask = loadPixels(artworkDir() / "stamina_mask.png");
    const Pixels angleMask = loadPixels(artworkDir() / "javelin_mask.png");
    EXPECT_GE(speedMask.width, speed.w);
    EXPECT_LE(speedMask.width / 2.0, 212 - speed.w / 2.0);
    EXPECT_GE(speedMask.height, speed.h);
    EXPECT_EQ(staminaMask.width, stamina.w);
    EXPECT_GE(staminaMask.height, stamina.h);
    EXPECT_GE(angleMask.width, 25);
    EXPECT_GE(angleMask.height, 107);
    for (const Pixels* mask : {&speedMask, &staminaMask, &angleMask}) {
        for (std::uint32_t p : mask->argb) ASSERT_EQ(p, 0xffffffffu);
    }
}

// Every sound the audio player loads plays through SDL2_mixer under its own name, ".mp3" included (the
// files are RIFF WAVE, which the mixer recognises by their content): effects of a moment, music loops of
// several seconds.
TEST(ArtgenTest, EverySoundLoadsInTheMixerUnderItsName) {
    StartedGame started;
    std::vector<std::string> sounds;
    for (const auto& call : started.backend.audio().calls()) {
        if (call.what == "load") sounds.push_back(call.file);
    }
    ASSERT_EQ(sounds.size(), 15u);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        GTEST_SKIP() << Mix_GetError();
    }
    for (const auto& file : sounds) {
        Mix_Chunk* chunk = Mix_LoadWAV((artworkDir() / file).string().c_str());
        EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
        if (!chunk) continue;
        const double seconds = chunk->alen / (44100.0 * 2 * 2);
        if (file.ends_with(".mp3")) {
            EXPECT_GE(seconds, 4) << file;
        } else {
            EXPECT_GT(seconds, 0.1) << file;
        }
        EXPECT_LT(seconds, 10) << file;
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A second run of the generator writes the very bytes of the build's set: no clock, no seed from time.
TEST(ArtgenTest, TheGeneratorWritesTheSameBytesOnEveryRun) {
    const fs::path out = fs::temp_directory_path() / ("quorvella-artgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::vector<std::string> picked = {"startsignals", "Game - Back05", "levelmenu (960x640)", "Ready.wav",
                                             "Title Screen.mp3", "run_anim (03-Night)"};
    std::vector<std::string> args = {ARTGEN_PATH, (fs::path(QUORVELLA_SOURCE_DIR) / "sheets").string(), ARTWORK_FONT,
                                     out.string()};
    args.insert(args.end(), picked.begin(), picked.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int compared = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        EXPECT_EQ(slurp(e.path()), slurp(artworkDir() / e.path().filename())) << e.path().filename();
        ++compared;
    }
    EXPECT_EQ(compared, 13);
    fs::remove_all(out);
}

// The generator answers --help with its usage and refuses what it does not know, drawing nothing: no
// folder named after an argument appears where it runs.
TEST(ArtworkGenerator, AnswersHelpAndRefusesUnknownFlags) {
    const std::vector<testing_support::ToolFlagCase> cases = {
        {"--help", 0, "usage: artgen <sheets-folder>", ""},
        {"-h", 0, "usage: artgen <sheets-folder>", ""},
        {"--bogus sheets font out", 2, "", "artgen: unknown flag \"--bogus\""},
        {"sheets font out -j", 2, "", "unknown flag \"-j\""},
        {"sheets font", 2, "", "usage: artgen"},
    };
    testing_support::expectToolFlagCases(ARTGEN_PATH, cases);
}

}  // namespace
