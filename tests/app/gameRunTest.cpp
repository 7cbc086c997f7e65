// The game binary run as a player or a script would run it: its exit codes, its messages, what it saves
// and the screenshots it writes, headless and in a window.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/sdlBackend.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Whole content of a file ("" when there is none).
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts the lines of a text (a last line without its line break counts too).
int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    return lines;
}

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quorvella-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game binary with the arguments, no shell in between, its output caught in files.
    GameRun run(const std::vector<std::string>& args, char** env = environ) {
        return runProgram(QUORVELLA_GAME_PATH, args, env);
    }

    // Runs a program with the arguments and the environment, its output caught in files.
    GameRun runProgram(const std::string& program, const std::vector<std::string>& args, char** env) {
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        fs::path outFile = dir / "stdout.txt";
        fs::path errFile = dir / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        GameRun result;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return result;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = slurp(outFile);
        result.err = slurp(errFile);
        return result;
    }

    // Writes a text file in the test's folder and returns its path.
    std::string file(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }

    // Expects a PNG file of the given pixel size.
    void expectPng(const fs::path& png, int width, int height) {
        ASSERT_TRUE(fs::exists(png)) << png;
        std::string bytes = slurp(png);
        ASSERT_GE(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        SDL_Surface* image = IMG_Load(png.c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, width);
        EXPECT_EQ(image->h, height);
        SDL_FreeSurface(image);
    }

    fs::path dir;
};

TEST_F(GameRunTest, HelpListsTheFlagsAndSucceeds) {
    GameRun r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--headless", "--frames", "--documents", "--seed", "--screen", "--touches", "--screenshot"}) {
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
    }
    EXPECT_EQ(r.err, "");
    GameRun shortFlag = run({"-h"});
    EXPECT_EQ(shortFlag.exitCode, 0);
    EXPECT_EQ(shortFlag.out, r.out);
}

TEST_F(GameRunTest, WrongFlagsExitWithTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless", "--frames", "many"},
        {"--screen", "960by640"},
        {"--headless", "--seed"},
        {"--headless", "--frames", "3"},
    };
    for (const auto& args : cases) {
        GameRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// With no display and no driver asked for, a window run says so in its last line and ends, instead of
// running unseen under SDL's offscreen fallback; its documents folder is not even made.
TEST_F(GameRunTest, NoDisplayIsSaidAndEndsTheRun) {
    std::vector<std::string> kept;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "SDL_VIDEODRIVER" && name != "DISPLAY" && name != "WAYLAND_DISPLAY") kept.push_back(entry);
    }
    std::vector<char*> env;
    for (auto& entry : kept) env.push_back(entry.data());
    env.push_back(nullptr);
    GameRun r = run({"--frames", "2", "--documents", (dir / "docs").string()}, env.data());
    if (r.exitCode == 0) GTEST_SKIP() << "a display was found without DISPLAY or WAYLAND_DISPLAY";
    EXPECT_EQ(r.exitCode, 1);
    const std::string last = "quorvella: no display found: use --headless, or set SDL_VIDEODRIVER\n";
    ASSERT_GE(r.err.size(), last.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err;
    EXPECT_FALSE(fs::exists(dir / "docs"));
    EXPECT_EQ(r.out, "");
}

TEST_F(GameRunTest, TouchScriptThatCannotBeReadOrParsedExitsWithTwo) {
    std::string bad = file("bad.txt", "100 began 10 10\n200 wiggled 10 10\n");
    const std::vector<std::string> scripts = {(dir / "none.txt").string(), bad};
    for (const auto& script : scripts) {
        GameRun r = run({"--headless", "--frames", "1", "--documents", (dir / "docs").string(), "--touches", script});
        EXPECT_EQ(r.exitCode, 2) << script;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
    }
    EXPECT_NE(run({"--headless", "--touches", bad, "--documents", (dir / "docs").string()}).err.find("line 2"),
              std::string::npos);
}

TEST_F(GameRunTest, HeadlessRunSavesItsFilesAndDrawsItsLastFrame) {
    fs::path docs = dir / "fresh" / "docs";
    fs::path shot = dir / "shot.png";
    GameRun r = run({"--headless", "--frames", "40", "--documents", docs.string(), "--screen", "720x480", "--screenshot",
                 shot.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(docs / "savegame.dat"));
    EXPECT_TRUE(fs::exists(docs / "music.dat"));
    expectPng(shot, 720, 480);
}

TEST_F(GameRunTest, ScreenshotThatCannotBeWrittenIsAFailure) {
    GameRun r = run({"--headless", "--frames", "2", "--documents", (dir / "docs").string(), "--screenshot",
                 (dir / "no such folder" / "shot.png").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
}

// Only a regular file within the size cap is a touch script: anything else ends the run at once with one
// line and exit 2, a FIFO without a writer and a huge sparse file included; a bad line of megabytes is
// quoted short.
TEST_F(GameRunTest, TouchScriptsThatAreNoFileOrTooLargeExitWithTwoAndOneShortLine) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string huge = file("huge.txt", "0 began 1 1\n");
    fs::resize_file(huge, std::uintmax_t{3} << 30);  // sparse: costs no disk
    const std::string longLine = file("long.txt", "100 began 1 " + std::string(5 << 20, 'y') + "\n");
    const std::vector<std::string> scripts = {(dir / "folder").string(), (dir / "fifo").string(), "/dev/zero",
                                              huge, "/proc/self/mem", longLine};
    for (const auto& script : scripts) {
        GameRun r = run({"--headless", "--frames", "1", "--documents", (dir / "docs").string(), "--touches", script});
        EXPECT_EQ(r.exitCode, 2) << script;
        EXPECT_EQ(lineCount(r.err), 1) << script;
        EXPECT_LT(r.err.size(), 1000u) << script;
        EXPECT_FALSE(fs::exists(dir / "docs" / "savegame.dat")) << script;
    }
}

// A screenshot that cannot be written fails with exit 1 and the reason, before the first frame (start-up
// never runs, so nothing is saved), and nothing but a regular file is ever replaced by it.
TEST_F(GameRunTest, ScreenshotTargetsThatCannotBeWrittenFailBeforeTheFirstFrame) {
    fs::create_directory(dir / "folder.png");
    const std::vector<std::string> targets = {(dir / "no such folder" / "shot.png").string(),
                                              (dir / "folder.png").string(), "/dev/full"};
    for (const auto& target : targets) {
        GameRun r = run({"--headless", "--frames", "100000000", "--documents", (dir / "docs").string(),
                         "--screenshot", target});
        EXPECT_EQ(r.exitCode, 1) << target;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(": "), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "docs" / "savegame.dat")) << target;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
}

// The main menu's sound button, tapped once the intro is over: both backends replay the script at its
// times, and the switch is saved off.
TEST_F(GameRunTest, ReplayedTapTurnsTheSoundOffInBothBackends) {
    std::string taps = file("taps.txt", "# the sound button of the main menu\n3000 began 282 294\n3050 ended 282 294\n");
    GameRun headless = run({"--headless", "--frames", "120", "--documents", (dir / "h").string(), "--touches", taps});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(slurp(dir / "h" / "music.dat"), "0");

    if (!pf::displayFound()) GTEST_SKIP() << "no display and no video driver asked for";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Quit();
    GameRun window = run({"--frames", "120", "--documents", (dir / "w").string(), "--touches", taps});
    ASSERT_EQ(window.exitCode, 0) << window.err;
    EXPECT_EQ(slurp(dir / "w" / "music.dat"), "0");
}

// --scene skips the intro: the main menu's sound button answers within the first second, long before the
// intro would have handed over; --set overrides a setting for the run.
TEST_F(GameRunTest, StartSceneAndSettingOverridesReachTheGame) {
    std::string taps = file("taps.txt", "300 began 282 294\n350 ended 282 294\n");
    GameRun r = run({"--headless", "--frames", "20", "--documents", (dir / "d").string(), "--touches", taps, "--scene",
                     "mainmenu", "--set", "mp.presenceListenPort=9000", "--set", "links.store=\"https://example.org\""});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(dir / "d" / "music.dat"), "0");
}

// Paced to the wall clock, 31 frames cannot end before frame 30's time, 1 s after the first; unpaced,
// they run as fast as they can (no upper bound is checked: the machine may be busy).
TEST_F(GameRunTest, RealtimeHeadlessFramesWaitForTheWallClock) {
    const auto start = std::chrono::steady_clock::now();
    GameRun r = run({"--headless", "--realtime", "--frames", "31", "--documents", (dir / "d").string()});
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(took, std::chrono::milliseconds(1000));
}

TEST_F(GameRunTest, UnknownStartSceneOrSettingExitsWithTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--scene", "nowhere"},
        {"--set", "mp.noSuchKey=1"},
        {"--set", "mp.presenceListenPort=\"8080\""},
        {"--set", "mp.presenceListenPort=80.5"},
        {"--set", "mp.loopbackOnly=yes"},
        {"--set", "mp.presenceDestinations=[1, 2]"},
        {"--set", "mp=3"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> all = {"--headless", "--frames", "1", "--documents", (dir / "d").string()};
        all.insert(all.end(), args.begin(), args.end());
        GameRun r = run(all);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(args.front()), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "d" / "savegame.dat")) << args.back();
    }
}

// An unknown --scene names, on its one line, the scenes that exist, so a mistyped name is mended from it.
TEST_F(GameRunTest, UnknownStartSceneListsTheScenesThatExist) {
    GameRun r = run({"--headless", "--frames", "1", "--documents", (dir / "d").string(), "--scene", "mainMenu"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    for (const char* name : {"mainmenu", "hundredMeters", "swimming", "levelmenuMultiplayer", "hundredMetersMp", "intro"}) {
        EXPECT_NE(r.err.find(std::string(" ") + name), std::string::npos) << name << " in " << r.err;
    }
}

// `cmake --install` gives a game that runs from the prefix's bin/ on the data of its share/quorvella/ and
// the artwork of its share/quorvella/artwork/, also once the prefix has moved: a setting that only the
// installed settings hold can be overridden (the build tree's game refuses it), and the main menu shows
// the installed background, here made magenta.
TEST_F(GameRunTest, InstalledGameRunsOnItsOwnDataWhereverItLies) {
    const fs::path prefix = dir / "prefix";
    GameRun install =
        runProgram(QUORVELLA_CMAKE, {"--install", QUORVELLA_BUILD_DIR, "--prefix", prefix.string()}, environ);
    ASSERT_EQ(install.exitCode, 0) << install.err;
    const fs::path share = prefix / "share/quorvella";
    ASSERT_TRUE(fs::is_directory(share / "sheets/athlete"));
    nlohmann::json settings = nlohmann::json::parse(slurp(share / "config/settings.json"));
    settings["values"]["installed"] = "yes";
    std::ofstream(share / "config/settings.json", std::ios::binary | std::ios::trunc) << settings.dump();
    const fs::path background = share / "artwork/Screen - Title - Background.png";
    ASSERT_TRUE(fs::exists(background));
    SDL_Surface* magenta = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(magenta, nullptr);
    SDL_FillRect(magenta, nullptr, 0xffff00ff);
    ASSERT_EQ(IMG_SavePNG(magenta, background.c_str()), 0);
    SDL_FreeSurface(magenta);

    const fs::path shot = dir / "menu.png";
    const std::vector<std::string> args = {"--headless", "--frames", "5", "--documents", (dir / "docs").string(),
                                           "--scene", "mainmenu", "--set", "values.installed=\"no\"",
                                           "--screenshot", shot.string()};
    GameRun installed = runProgram((prefix / "bin/quorvella").string(), args, environ);
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    fs::rename(prefix, dir / "moved");
    fs::remove(shot);
    GameRun moved = runProgram((dir / "moved/bin/quorvella").string(), args, environ);
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    const Uint32 topRight = static_cast<const Uint32*>(image->pixels)[20 * image->pitch / 4 + 440] & 0xffffff;
    SDL_FreeSurface(image);
    EXPECT_EQ(topRight, 0xff00ffu);
    EXPECT_EQ(run(args).exitCode, 2);
}

TEST_F(GameRunTest, WindowRunWritesAScreenshotOfTheWindowSize) {
    if (!pf::displayFound()) GTEST_SKIP() << "no display and no video driver asked for";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Quit();
    fs::path shot = dir / "window.png";
    GameRun r = run({"--frames", "60", "--documents", (dir / "docs").string(), "--screenshot", shot.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectPng(shot, 960, 640);
}

}  // namespace
