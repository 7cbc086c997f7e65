/*
 * Checks what starting the game does with its saved files, the screen, the device and the first
 * scene. A test plants files in the documents folder, calls start, and then compares the tables in
 * memory, the raw text on disk and sometimes the log. Planting and hooking have to come before
 * start, because that is when files are read, repaired, set aside or created. In memory a
 * discipline sits at its own number, while on disk it sits one place earlier, so 31 saved entries
 * fill a table of 32 slots.
 */
#include "shell/startup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/json.h"
#include "support/gameFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::shellFixtureOptions;

// The raw content of a file of the game's documents folder.
std::string raw(HeadlessGame& g, const std::string& name) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty
    // string, so an empty result alone does not tell a missing file from an empty one.
    std::ifstream in(g.documents() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a file of the documents folder as an earlier launch would have left it.
void plant(HeadlessGame& g, const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is complete on disk
    // before the game starts.
    std::ofstream(g.documents() / name, std::ios::binary) << content;
}

// The inode of a saved file, which changes whenever the file is written again.
ino_t inodeOf(HeadlessGame& g, const std::string& name) {
    // Zeroed first, so that a failed stat still leaves a defined value to return.
    struct stat info{};
    ::stat((g.documents() / name).c_str(), &info);
    return info.st_ino;
}

// The JSON text of a list of n copies of a number.
std::string listOf(int n, int value) { return nlohmann::json(std::vector<int>(n, value)).dump(); }

// A started game over the fixture data, with the intro registered.
struct StartedGame {
    explicit StartedGame(pf::HeadlessOptions options = shellFixtureOptions()) : g(std::move(options)) {
        // The game exists once g is built, but it has not started; the intro has to be known by
        // then because start-up ends by moving to it.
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
    // The tables have 32 slots for 31 disciplines, since slot 0 belongs to none. A fresh best is 0
    // and a fresh medal is 8, the value for no medal.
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
    // Saving makes a new file under a temporary name and moves it into place, which changes the
    // inode. The text alone could not show a rewrite, as a second "0" looks just like the first.
    const ino_t before = inodeOf(s.g, "music.dat");
    s.g.start();
    EXPECT_EQ(s.game().MUSIC, 0);
    EXPECT_EQ(s.game().AUDIO->musicOn(), 0);
    EXPECT_EQ(raw(s.g, "music.dat"), "0");
    EXPECT_EQ(inodeOf(s.g, "music.dat"), before);
}

TEST(StartUp, SwitchFilesHoldingAnythingButZeroOrOneCountAsMissing) {
    // Covers numbers out of range, a fraction between the two valid values, other JSON types,
    // broken text and an empty file. Each one gets a new game, and each ends with the switch on
    // and the file rewritten as 1.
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

TEST(StartUp, TablesThatAreNoListStartAfresh) {
    // The number 0 is what a file created on an earlier launch holds; the rest is damage, kept aside.
    for (const std::string content : {"0", "\"0\"", "5", "\"table\"", "{}", "null", "[1, 2,", ""}) {
        StartedGame s;
        plant(s.g, "savegame.dat", content);
        plant(s.g, "medals.dat", content);
        s.g.start();
        EXPECT_EQ(raw(s.g, "savegame.dat"), listOf(31, 0)) << content;
        EXPECT_EQ(raw(s.g, "medals.dat"), listOf(31, 8)) << content;
        EXPECT_EQ(s.game().highscore(1), 0) << content;
        EXPECT_EQ(s.game().medal(1), 8) << content;
        // A bare 0 and a quoted "0" are both taken as a file without a table yet, so no copy is
        // made. The other six contents count as damage, even the empty file.
        const bool damage = content != "0" && content != "\"0\"";
        EXPECT_EQ(fs::exists(s.g.documents() / "savegame.dat.broken"), damage) << content;
        if (damage) {
            EXPECT_EQ(raw(s.g, "medals.dat.broken"), content);
        }
    }
}

// Entry by entry, a saved entry that is no finite number in its range counts as none: a best below 0 would
// never be beaten, a medal outside 1 to 8 never improve.
TEST(StartUp, TableEntriesOutsideTheirRangeCountAsNone) {
    StartedGame s;
    // Only 10234, 855.5 and 1e308 survive as bests above zero: the last is huge but finite. The
    // negative numbers, even -0.001, and every entry of another type, true included, become 0.
    plant(s.g, "savegame.dat", "[-5, 0, 10234, \"a\", null, [1], 855.5, -0.001, 1e308, true]");
    // 2.5 stays because the range asks for a number from 1 to 8, not a whole one, while 8.01 is
    // just past the end and becomes 8.
    plant(s.g, "medals.dat", "[0, -3, 1, 8, 9, 2.5, \"x\", 3, {}, 8.01]");
    s.g.start();
    const std::vector<double> bests = {0, 0, 10234, 0, 0, 0, 855.5, 0, 1e308, 0};
    const std::vector<double> medals = {8, 8, 1, 8, 8, 2.5, 8, 3, 8, 8};
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(s.game().highscore(n), bests[static_cast<std::size_t>(n - 1)]) << n;
        EXPECT_EQ(s.game().medal(n), medals[static_cast<std::size_t>(n - 1)]) << n;
    }
    // The planted list has ten entries, so the eleventh comes from the padding.
    EXPECT_EQ(s.game().medal(11), 8);
    // Bad entries inside a readable list are replaced one at a time; the list as a whole is not
    // damage, so no copy is set aside.
    EXPECT_FALSE(fs::exists(s.g.documents() / "savegame.dat.broken"));
}

TEST(StartUp, SavedTablesAreIndexedByDisciplineNumberAndPaddedWhenShort) {
    StartedGame s;
    // Entry 0 of the file is discipline 1, so entry 6 has to turn up at HIGHSCORE[7].
    std::vector<int> highscores(31, 0);
    highscores[0] = 10234;  // 100 m
    highscores[6] = 205;    // high jump
    plant(s.g, "savegame.dat", nlohmann::json(highscores).dump());
    // Two saved entries fill disciplines 1 and 2, and 3 to 31 are padded with 8.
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
    // 32 is the first number past the end of the tables, and 0 is inside them but names no
    // discipline. All four get the values for no result instead of an index out of bounds.
    for (int n : {-1, 0, 32, 1000}) {
        EXPECT_EQ(s.game().highscore(n), 0) << n;
        EXPECT_EQ(s.game().medal(n), 8) << n;
    }
}

TEST(StartUp, SwitchFilesThatCannotBeReadAreLeftAlone) {
    StartedGame s;
    // A folder under the file's name exists but cannot be read as a file. Unlike a switch file
    // with wrong content, it is not replaced: both switches are on in memory and the disk stays as
    // it was.
    for (const char* name : {"music.dat", "sfx.dat"}) fs::create_directory(s.g.documents() / name);
    s.g.start();
    EXPECT_EQ(s.game().MUSIC, 1);
    EXPECT_EQ(s.game().SFX, 1);
    for (const char* name : {"music.dat", "sfx.dat"}) EXPECT_TRUE(fs::is_directory(s.g.documents() / name)) << name;
}

// A table file that cannot be read, or is larger than a saved value can be (here a valid list padded to
// just over the cap), is kept beside itself, said in one log line, before a fresh table takes its place.
TEST(StartUp, TablesThatCannotBeReadAreKeptAsideBeforeAFreshOneIsSaved) {
    // Five characters, the full cap in spaces and one bracket make 6 bytes more than the cap. JSON
    // allows the spaces, so size is the only fault, and if the file were parsed after all, the
    // best below would read 5000 instead of 0.
    const std::string padded = "[5000" + std::string(pf::Storage::kMaxFileBytes, ' ') + "]";
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "a valid list, too large");
        StartedGame s;
        for (const char* name : {"savegame.dat", "medals.dat"}) {
            if (folder) {
                fs::create_directory(s.g.documents() / name);
            } else {
                plant(s.g, name, padded);
            }
        }
        s.g.start();
        EXPECT_EQ(raw(s.g, "savegame.dat"), listOf(31, 0));
        EXPECT_EQ(raw(s.g, "medals.dat"), listOf(31, 8));
        EXPECT_EQ(s.game().highscore(1), 0);
        if (folder) {
            // The folder itself moves to the .broken name, which frees the old name for the new
            // file.
            EXPECT_TRUE(fs::is_directory(s.g.documents() / "savegame.dat.broken"));
        } else {
            EXPECT_EQ(raw(s.g, "savegame.dat.broken"), padded);
        }
        const auto& lines = s.g.platform().log().lines();
        // The medals table is set aside as well and is named in its own line, so the search
        // includes the quoted file name to count the lines for this copy alone.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("\"savegame.dat.broken\"") != std::string::npos;
                                }),
                  1);
    }
}

// An earlier broken copy is never replaced: the next one takes the next free name.
TEST(StartUp, AnEarlierBrokenCopyIsNeverReplaced) {
    StartedGame s;
    // The first copy carries no number and the next one is -2, so with .broken taken the new
    // damage goes to .broken-2.
    plant(s.g, "savegame.dat.broken", "[9999]");
    plant(s.g, "savegame.dat", "[1, 2,");
    s.g.start();
    EXPECT_EQ(raw(s.g, "savegame.dat.broken"), "[9999]");
    EXPECT_EQ(raw(s.g, "savegame.dat.broken-2"), "[1, 2,");
    EXPECT_EQ(raw(s.g, "savegame.dat"), listOf(31, 0));
}

// When a broken table cannot be kept aside (every name for a copy is taken), its file is never written
// this run: the table lives in memory only.
TEST(StartUp, ABrokenTableThatCannotBeKeptAsideIsNeverWritten) {
    StartedGame s;
    fs::create_directory(s.g.documents() / "medals.dat.broken");  // the oldest copy, which cannot be removed
    // The numbers start at 2 because the copy without a number is the first. Together with the
    // folder above, this fills all kMaxKeptAside names.
    for (int n = 2; n <= pf::Storage::kMaxKeptAside; ++n) plant(s.g, "medals.dat.broken-" + std::to_string(n), "x");
    plant(s.g, "medals.dat", "[1, 1, 1,");
    s.g.start();
    EXPECT_EQ(s.game().medal(1), 8);
    // The change counts in memory, but the save must leave the damaged text on disk, since that
    // file is the one remaining copy of it.
    s.game().MEDALS[1] = 2;
    s.game().saveTable(s.game().MEDALS_FILENAME, s.game().MEDALS);
    EXPECT_EQ(raw(s.g, "medals.dat"), "[1, 1, 1,");
    EXPECT_EQ(s.game().medal(1), 2);
    // The block holds for one file, not for saving as a whole: the other table is still written.
    s.game().saveTable(s.game().HIGHSCORE_FILENAME, s.game().HIGHSCORE);
    EXPECT_EQ(raw(s.g, "savegame.dat"), listOf(31, 0));
}

// However many damaged tables came before, the newest is kept aside in place of the oldest copy and the
// fresh table is saved, so that saving resumes.
TEST(StartUp, AnEleventhBrokenTableTakesThePlaceOfTheOldestCopy) {
    StartedGame s;
    plant(s.g, "savegame.dat.broken", "oldest");
    // Each copy holds its own number as text, so the checks below can follow where it moved.
    for (int n = 2; n <= pf::Storage::kMaxKeptAside; ++n) plant(s.g, "savegame.dat.broken-" + std::to_string(n), std::to_string(n));
    plant(s.g, "savegame.dat", "[9600, 19");
    s.g.start();
    EXPECT_EQ(raw(s.g, "savegame.dat"), listOf(31, 0));
    // Every copy has moved down one name: the oldest is gone, 2 now sits under .broken and 10
    // under .broken-9, and the new damage takes .broken-10. These names fit a kMaxKeptAside of 10
    // and have to change along with it.
    EXPECT_EQ(raw(s.g, "savegame.dat.broken"), "2");
    EXPECT_EQ(raw(s.g, "savegame.dat.broken-9"), "10");
    EXPECT_EQ(raw(s.g, "savegame.dat.broken-10"), "[9600, 19");
    s.game().HIGHSCORE[1] = 9500;
    s.game().saveTable(s.game().HIGHSCORE_FILENAME, s.game().HIGHSCORE);
    EXPECT_EQ(nlohmann::json::parse(raw(s.g, "savegame.dat"))[0], 9500) << "a personal best is saved again";
}

// What a write killed half-way left of the game's own saved files is removed at start-up; other files stay.
TEST(StartUp, RemovesTemporaryFilesLeftByInterruptedWrites) {
    StartedGame s;
    // The first six are a saved file's name with a leading dot and a .tmp- ending of six
    // characters. The one for notes.dat has the same shape, but notes.dat is not a file of the
    // game, so it has to stay.
    for (const char* name : {".savegame.dat.tmp-a1B2c3", ".medals.dat.tmp-ZZZZZZ", ".music.dat.tmp-000000",
                             ".sfx.dat.tmp-q9W8e7", ".gameservices.json.tmp-Xy12Zw", ".settings.dat.tmp-abcdef",
                             ".notes.dat.tmp-a1B2c3", "notes.dat"}) {
        plant(s.g, name, "[0,0");
    }
    s.g.start();
    // A set, because a directory is listed in no fixed order. The four .dat files expected beside
    // the notes are the ones start-up itself creates.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(s.g.documents())) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".notes.dat.tmp-a1B2c3", "notes.dat", "medals.dat", "music.dat",
                                           "savegame.dat", "sfx.dat"}));
}

TEST(StartUp, ScreenCorrectionFollowsTheScreensAspect) {
    struct Case {
        int width, height;
        double screenWidth, screenHeight, correctionX, correctionY, scaleFactor;
    };
    // The base area is 480 by 320. At 1136x640 the height fits at zoom 2, so the width is 568 and
    // (568 - 480) / 2 gives the 44. At 1024x768 the width fits, the height becomes 360 and the
    // correction (360 - 320) / 2 = 20. The scale factor is the larger of width / 480 and height /
    // 320: for 1024x768, 2.4 rather than 2.13. A 3:2 screen needs no correction.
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
    // The corrected factor is 540 / 320 = 1.6875 and selects the (960x640) sheets, while 720 / 480
    // is just 1.5. The registry has to keep the empty suffix, so its scale and scaleFactor must
    // not be exchanged for one another.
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
    // The same text in the game and in analytics shows that the key goes from the settings file
    // through the game to the service unchanged.
    EXPECT_EQ(s.game().QVR_ANALYTICS_KEY, "TESTKEY0123456789ABC");
    EXPECT_EQ(s.g.platform().analytics().key(), "TESTKEY0123456789ABC");
    EXPECT_EQ(s.game().FONT, "visitor1");
    EXPECT_TRUE(s.game().CHAR_ANIMS);
    EXPECT_TRUE(s.game().GAME_ANIMS);
}

TEST(StartUp, MakesTheResultGeneratorAndTheServicesClientThroughTheModules) {
    StartedGame s;
    std::vector<std::string> made;
    // Both hooks are called during start, so they have to be set before it. The list they fill
    // also fixes their order, with the result generator first.
    s.game().modules.makeResultGenerator = [&made](shell::Game&) { made.push_back("results"); };
    s.game().modules.makeAchievements = [&made](shell::Game&) { made.push_back("achievements"); };
    s.g.start();
    EXPECT_EQ(made, (std::vector<std::string>{"results", "achievements"}));
}

TEST(StartUp, LaysABlackCoverAndFadesToTheIntroAfterStartUp) {
    StartedGame s(shellFixtureOptions(1136, 640));
    // The constructor has already registered an intro, but its journal was not kept. Registering
    // again puts a scene in its place whose events this test can read.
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
    // 240 and 160 are half of the 480 by 320 base area, not of the 568 wide screen: the cover has
    // the size of the whole screen but the position of the uncorrected area.
    EXPECT_EQ(cover->x, 240);
    EXPECT_EQ(cover->y, 160);
    EXPECT_EQ(cover->fill.r + cover->fill.g + cover->fill.b, 0);
    // Right after start no time has passed, so the scene is still main and no intro has been made;
    // the change waits for the backend's clock.
    EXPECT_EQ(game.sceneManager.scene(), "main");
    EXPECT_TRUE(journal->events.empty());

    s.g.backend.advance(100);
    EXPECT_EQ(game.sceneManager.scene(), "intro");
    EXPECT_EQ(journal->events, (std::vector<std::string>{"new intro"}));
    // After the fade the group is kept and merely transparent.
    EXPECT_FALSE(game.stageGroup->isRemoved());
    EXPECT_EQ(game.stageGroup->alpha, 0);
}

TEST(StartUp, ResumingHidesTheActivityIndicator) {
    StartedGame s;
    s.g.start();
    pf::Device& device = s.g.platform().device();
    device.setActivityIndicator(true);
    s.g.platform().dispatchSystemEvent({"applicationSuspend"});
    // Suspending must leave the indicator as it is, so that its going out below can be put down to
    // the resume.
    EXPECT_TRUE(device.activityIndicator());
    s.g.platform().dispatchSystemEvent({"applicationResume"});
    EXPECT_FALSE(device.activityIndicator());
}

TEST(StartUp, OnAndroidTheBackKeyAsksBeforeQuitting) {
    StartedGame s(shellFixtureOptions(480, 320, "Android"));
    s.g.start();
    pf::Platform& platform = s.g.platform();
    pf::Device& device = platform.device();

    // False leaves the event to the platform. Pressing back is not enough to open the question,
    // and neither is releasing another key.
    EXPECT_FALSE(platform.dispatchKeyEvent({"down", "back"}));
    EXPECT_FALSE(platform.dispatchKeyEvent({"up", "volumeUp"}));
    EXPECT_TRUE(device.openAlerts().empty());

    // Each release opens an alert of its own, even while one is open. Two are needed here so that
    // both answers can be tried.
    EXPECT_TRUE(platform.dispatchKeyEvent({"up", "back"}));
    EXPECT_TRUE(platform.dispatchKeyEvent({"up", "back"}));
    ASSERT_EQ(device.openAlerts().size(), 2u);
    const pf::Device::Alert& alert = device.openAlerts().front();
    EXPECT_EQ(alert.title, "Quorvella");
    EXPECT_EQ(alert.message, "Exit Game?");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Yes", "Of course not!"}));

    // Answers count the buttons from 1, so 2 is the refusal, which leaves the game running, and 1
    // is "Yes", which asks for the exit.
    EXPECT_TRUE(device.answerAlert(2));
    EXPECT_FALSE(device.exitRequested());
    EXPECT_TRUE(device.answerAlert(1));
    EXPECT_TRUE(device.exitRequested());
}

TEST(StartUp, ElsewhereTheBackKeyIsLeftToThePlatform) {
    StartedGame s;
    s.g.start();
    // The same release that is handled on Android is passed on here and opens no alert, so the
    // platform's own reaction to the key still happens.
    EXPECT_FALSE(s.g.platform().dispatchKeyEvent({"up", "back"}));
    EXPECT_TRUE(s.g.platform().device().openAlerts().empty());
}

}  // namespace
