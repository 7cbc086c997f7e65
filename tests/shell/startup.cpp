#include "shell/startup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/gameFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::shellFixtureOptions;

// The raw content of a file of the game's documents folder.
std::string raw(HeadlessGame& g, const std::string& name) {
    std::ifstream in(g.documents() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a file of the documents folder as an earlier launch would have left it.
void plant(HeadlessGame& g, const std::string& name, const std::string& content) {
    std::ofstream(g.documents() / name, std::ios::binary) << content;
}

// The inode of a saved file, which changes whenever the file is written again.
ino_t inodeOf(HeadlessGame& g, const std::string& name) {
    struct stat info{};
    ::stat((g.documents() / name).c_str(), &info);
    return info.st_ino;
}

// The JSON text of a list of n copies of a number.
std::string listOf(int n, int value) { return nlohmann::json(std::vector<int>(n, value)).dump(); }

// A started game over the fixture data, with the intro registered.
struct StartedGame {
    explicit StartedGame(pf::HeadlessOptions options = shellFixtureOptions()) : g(std::move(options)) {
        testing_support::addProbeScenes(*g.game, {"intro"});
    }
    HeadlessGame g;
    shell::Game& game() { return *g.game; }
};

TEST(StartUp, FirstLaunchOnAnEmptyFolderCreatesTheFourFiles) {
    StartedGame s;
    s.g.start();
    EXPECT_EQ(raw(s.g, "savegame.dat"), listOf(31, 0));
    EXPECT_EQ(raw(s.g, "medals.dat"), listOf(31, 8));
    EXPECT_EQ(raw(s.g, "sfx.dat"), "1");
    EXPECT_EQ(raw(s.g, "music.dat"), "1");
    EXPECT_EQ(s.game().MUSIC, 1);
    EXPECT_EQ(s.game().SFX, 1);
    ASSERT_TRUE(s.game().AUDIO);
    EXPECT_EQ(s.game().AUDIO->musicOn(), 1);
    ASSERT_EQ(s.game().HIGHSCORE.size(), 32u);
    ASSERT_EQ(s.game().MEDALS.size(), 32u);
    for (int n = 1; n <= 31; ++n) {
        EXPECT_EQ(s.game().HIGHSCORE[n], 0);
        EXPECT_EQ(s.game().MEDALS[n], 8);
    }
}

TEST(StartUp, ASoundSwitchLeftOffStaysOffAndIsNotRewritten) {
    StartedGame s;
    plant(s.g, "music.dat", "0");
    const ino_t before = inodeOf(s.g, "music.dat");
    s.g.start();
    EXPECT_EQ(s.game().MUSIC, 0);
    EXPECT_EQ(s.game().AUDIO->musicOn(), 0);
    EXPECT_EQ(raw(s.g, "music.dat"), "0");
    EXPECT_EQ(inodeOf(s.g, "music.dat"), before);
}

TEST(StartUp, SwitchFilesHoldingAnythingButZeroOrOneCountAsMissing) {
    for (const std::string content : {"2", "-1", "0.5", "\"on\"", "[1]", "{}", "nonsense", "", "null"}) {
        StartedGame s;
        plant(s.g, "sfx.dat", content);
        plant(s.g, "music.dat", content);
        s.g.start();
        EXPECT_EQ(s.game().SFX, 1) << content;
        EXPECT_EQ(s.game().MUSIC, 1) << content;
        EXPECT_EQ(raw(s.g, "sfx.dat"), "1") << content;
        EXPECT_EQ(raw(s.g, "music.dat"), "1") << content;
    }
}

TEST(StartUp, TablesThatAreNoListOfNumbersStartAfresh) {
    // The number 0 is what a file created on an earlier launch holds; the rest is damage.
    for (const std::string content : {"0", "5", "\"0\"", "\"table\"", "{}", "[1, \"a\"]", "[[1]]", "[1, 2,", ""}) {
        StartedGame s;
        plant(s.g, "savegame.dat", content);
        plant(s.g, "medals.dat", content);
        s.g.start();
        EXPECT_EQ(raw(s.g, "savegame.dat"), listOf(31, 0)) << content;
        EXPECT_EQ(raw(s.g, "medals.dat"), listOf(31, 8)) << content;
        EXPECT_EQ(s.game().highscore(1), 0) << content;
        EXPECT_EQ(s.game().medal(1), 8) << content;
    }
}

TEST(StartUp, SavedTablesAreIndexedByDisciplineNumberAndPaddedWhenShort) {
    StartedGame s;
    std::vector<int> highscores(31, 0);
    highscores[0] = 10234;  // 100 m
    highscores[6] = 205;    // high jump
    plant(s.g, "savegame.dat", nlohmann::json(highscores).dump());
    plant(s.g, "medals.dat", "[1, 3]");
    s.g.start();
    EXPECT_EQ(s.game().HIGHSCORE[1], 10234);
    EXPECT_EQ(s.game().HIGHSCORE[7], 205);
    EXPECT_EQ(s.game().highscore(7), 205);
    EXPECT_EQ(s.game().MEDALS[1], 1);
    EXPECT_EQ(s.game().MEDALS[2], 3);
    for (int n = 3; n <= 31; ++n) EXPECT_EQ(s.game().MEDALS[n], 8) << n;
    EXPECT_EQ(s.game().MEDALS.size(), 32u);
}

TEST(StartUp, TableEntriesAreSafeToAskForAnyNumber) {
    StartedGame s;
    s.g.start();
    for (int n : {-1, 0, 32, 1000}) {
        EXPECT_EQ(s.game().highscore(n), 0) << n;
        EXPECT_EQ(s.game().medal(n), 8) << n;
    }
}

TEST(StartUp, SavedFilesThatCannotBeReadAreLeftAlone) {
    StartedGame s;
    for (const char* name : {"savegame.dat", "medals.dat", "music.dat", "sfx.dat"}) {
        fs::create_directory(s.g.documents() / name);
    }
    s.g.start();
    EXPECT_EQ(s.game().MUSIC, 1);
    EXPECT_EQ(s.game().medal(4), 8);
    for (const char* name : {"savegame.dat", "medals.dat", "music.dat", "sfx.dat"}) {
        EXPECT_TRUE(fs::is_directory(s.g.documents() / name)) << name;
    }
}

TEST(StartUp, ScreenCorrectionFollowsTheScreensAspect) {
    struct Case {
        int width, height;
        double screenWidth, screenHeight, correctionX, correctionY, scaleFactor;
    };
    const Case cases[] = {
        {1136, 640, 568, 320, 44, 0, 1136.0 / 480},
        {1024, 768, 480, 360, 0, 20, 2.4},
        {960, 640, 480, 320, 0, 0, 2},
        {480, 320, 480, 320, 0, 0, 1},
        {720, 540, 480, 360, 0, 20, 540.0 / 320},
    };
    for (const Case& c : cases) {
        StartedGame s(shellFixtureOptions(c.width, c.height));
        s.g.start();
        const shell::Game& game = s.game();
        const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(game.SCREEN_WIDTH, c.screenWidth) << screen;
        EXPECT_EQ(game.SCREEN_HEIGHT, c.screenHeight) << screen;
        EXPECT_NEAR(game.DEVICE_CORRECTION_X, c.correctionX, 1e-9) << screen;
        EXPECT_NEAR(game.DEVICE_CORRECTION_Y, c.correctionY, 1e-9) << screen;
        EXPECT_NEAR(game.scaleFactor, c.scaleFactor, 1e-9) << screen;
    }
}

TEST(StartUp, TheGameRegistryKeepsTheResolutionOfTheUncorrectedScale) {
    StartedGame s(shellFixtureOptions(720, 540));
    s.g.start();
    EXPECT_EQ(s.game().GAME_ANIMS->suffix(), "");
    EXPECT_EQ(shell::resolutionSuffix(s.game().scaleFactor), " (960x640)");
}

TEST(StartUp, PreparesTheDeviceAndStartsAnalyticsWithTheConfiguredKey) {
    StartedGame s;
    s.g.start();
    pf::Device& device = s.g.platform().device();
    EXPECT_TRUE(device.statusBarHidden());
    EXPECT_FALSE(device.idleTimerEnabled());
    EXPECT_TRUE(device.multitouch());
    EXPECT_EQ(s.game().QVR_ANALYTICS_KEY, "TESTKEY0123456789ABC");
    EXPECT_EQ(s.g.platform().analytics().key(), "TESTKEY0123456789ABC");
    EXPECT_EQ(s.game().FONT, "visitor1");
    EXPECT_TRUE(s.game().CHAR_ANIMS);
    EXPECT_TRUE(s.game().GAME_ANIMS);
}

TEST(StartUp, MakesTheResultGeneratorAndTheServicesClientThroughTheModules) {
    StartedGame s;
    std::vector<std::string> made;
    s.game().modules.makeResultGenerator = [&made](shell::Game&) { made.push_back("results"); };
    s.game().modules.makeAchievements = [&made](shell::Game&) { made.push_back("achievements"); };
    s.g.start();
    EXPECT_EQ(made, (std::vector<std::string>{"results", "achievements"}));
}

TEST(StartUp, LaysABlackCoverAndFadesToTheIntroAfterStartUp) {
    StartedGame s(shellFixtureOptions(1136, 640));
    auto journal = testing_support::addProbeScenes(s.game(), {"intro"});
    s.g.start();
    shell::Game& game = s.game();
    ASSERT_TRUE(game.stageGroup);
    EXPECT_EQ(game.stageGroup->parent(), &s.g.platform().stage());
    ASSERT_EQ(game.stageGroup->numChildren(), 1);
    auto cover = std::dynamic_pointer_cast<pf::Rect>(game.stageGroup->child(0));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->width(), 568);
    EXPECT_EQ(cover->height(), 320);
    EXPECT_EQ(cover->x, 240);
    EXPECT_EQ(cover->y, 160);
    EXPECT_EQ(cover->fill.r + cover->fill.g + cover->fill.b, 0);
    EXPECT_EQ(game.sceneManager.scene(), "main");
    EXPECT_TRUE(journal->events.empty());

    s.g.backend.advance(100);
    EXPECT_EQ(game.sceneManager.scene(), "intro");
    EXPECT_EQ(journal->events, (std::vector<std::string>{"new intro"}));
    EXPECT_FALSE(game.stageGroup->isRemoved());
    EXPECT_EQ(game.stageGroup->alpha, 0);
}

TEST(StartUp, ResumingHidesTheActivityIndicator) {
    StartedGame s;
    s.g.start();
    pf::Device& device = s.g.platform().device();
    device.setActivityIndicator(true);
    s.g.platform().dispatchSystemEvent({"applicationSuspend"});
    EXPECT_TRUE(device.activityIndicator());
    s.g.platform().dispatchSystemEvent({"applicationResume"});
    EXPECT_FALSE(device.activityIndicator());
}

TEST(StartUp, OnAndroidTheBackKeyAsksBeforeQuitting) {
    StartedGame s(shellFixtureOptions(480, 320, "Android"));
    s.g.start();
    pf::Platform& platform = s.g.platform();
    pf::Device& device = platform.device();

    EXPECT_FALSE(platform.dispatchKeyEvent({"down", "back"}));
    EXPECT_FALSE(platform.dispatchKeyEvent({"up", "volumeUp"}));
    EXPECT_TRUE(device.openAlerts().empty());

    EXPECT_TRUE(platform.dispatchKeyEvent({"up", "back"}));
    EXPECT_TRUE(platform.dispatchKeyEvent({"up", "back"}));
    ASSERT_EQ(device.openAlerts().size(), 2u);
    const pf::Device::Alert& alert = device.openAlerts().front();
    EXPECT_EQ(alert.title, "Quorvella");
    EXPECT_EQ(alert.message, "Exit Game?");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Yes", "Of course not!"}));

    EXPECT_TRUE(device.answerAlert(2));
    EXPECT_FALSE(device.exitRequested());
    EXPECT_TRUE(device.answerAlert(1));
    EXPECT_TRUE(device.exitRequested());
}

TEST(StartUp, ElsewhereTheBackKeyIsLeftToThePlatform) {
    StartedGame s;
    s.g.start();
    EXPECT_FALSE(s.g.platform().dispatchKeyEvent({"up", "back"}));
    EXPECT_TRUE(s.g.platform().device().openAlerts().empty());
}

}  // namespace
