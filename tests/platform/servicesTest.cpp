// The local services: documents folder, random numbers, device, game services and analytics.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/headless/headless.h"
#include "platform/json.h"
#include "platform/recent.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quorvella-storage-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    // Names of the files in the folder.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(path)) out.insert(entry.path().filename().string());
        return out;
    }
    fs::path path;
};

struct StorageTest : ::testing::Test {
    TempFolder folder;
    pf::Log log;
    pf::Storage storage{folder.path, log};
};

// What is written is read back whole; a shorter rewrite leaves no trace of the longer one.
TEST_F(StorageTest, WriteThenReadWhole) {
    ASSERT_TRUE(storage.write("savegame.dat", "[0,0,0,0,0,0,0,0,0,0,0,0]"));
    ASSERT_TRUE(storage.write("savegame.dat", "0"));
    const auto result = storage.read("savegame.dat");
    EXPECT_EQ(result.status, pf::Storage::Status::Ok);
    EXPECT_EQ(result.content, "0");
    EXPECT_TRUE(storage.exists("savegame.dat"));
}

// Writes go through a temporary file that is renamed away: nothing else is left in the folder.
TEST_F(StorageTest, AtomicWriteLeavesNoTemporaryFile) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(storage.write("medals.dat", std::to_string(i)));
    ASSERT_TRUE(storage.write("music.dat", "1"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"medals.dat", "music.dat"}));
    EXPECT_EQ(storage.read("medals.dat").content, "4");
}

// Only plain file names are accepted; every refusal is logged and touches nothing.
TEST_F(StorageTest, BadNamesRefused) {
    const std::string names[] = {"", ".", "..", "a/b", "/etc/passwd", "../escape.dat", "sub\\file", std::string("a\0b", 3)};
    for (const auto& name : names) {
        const std::size_t before = log.lines().size();
        EXPECT_FALSE(pf::Storage::isPlainName(name)) << name;
        EXPECT_EQ(storage.read(name).status, pf::Storage::Status::BadName) << name;
        EXPECT_FALSE(storage.write(name, "x")) << name;
        EXPECT_FALSE(storage.exists(name)) << name;
        EXPECT_EQ(log.lines().size(), before + 2) << name;
    }
    EXPECT_TRUE(folder.names().empty());
    EXPECT_FALSE(fs::exists(folder.path.parent_path() / "escape.dat"));
    for (const char* good : {"savegame.dat", "a..b", ".hidden"}) EXPECT_TRUE(pf::Storage::isPlainName(good)) << good;
}

// A missing file is Missing; something there that cannot be read is Unreadable.
TEST_F(StorageTest, MissingAndUnreadableAreTold) {
    EXPECT_EQ(storage.read("none.dat").status, pf::Storage::Status::Missing);
    EXPECT_FALSE(storage.exists("none.dat"));
    fs::create_directory(folder.path / "folder.dat");
    const std::size_t before = log.lines().size();
    EXPECT_EQ(storage.read("folder.dat").status, pf::Storage::Status::Unreadable);
    EXPECT_FALSE(storage.exists("folder.dat"));
    EXPECT_GT(log.lines().size(), before);
}

// A write that cannot be carried out reports false, logs why and leaves no temporary file.
TEST_F(StorageTest, FailedWriteReportsFalse) {
    fs::create_directory(folder.path / "folder.dat");
    fs::create_directory(folder.path / "folder.dat" / "inside");
    const std::size_t before = log.lines().size();
    EXPECT_FALSE(storage.write("folder.dat", "1"));
    EXPECT_GT(log.lines().size(), before);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"folder.dat"}));

    std::ofstream(folder.path / "plain") << "x";
    pf::Log otherLog;
    pf::Storage inFile(folder.path / "plain", otherLog);
    EXPECT_FALSE(inFile.write("a.dat", "1"));
    EXPECT_FALSE(otherLog.lines().empty());
}

// The whole content of a file on disk.
std::string onDisk(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written in the caller's frame or by the writer thread, a file reads back at once as it was written last;
// in the background the disk follows by the flush, or when the storage goes: each file whole, the later
// of two writes of one file last, no temporary file left.
TEST(StorageInBackground, ReadsAnswerTheLastWriteAndTheDiskFollows) {
    for (const bool background : {false, true}) {
        TempFolder folder;
        pf::Log log;
        {
            pf::Storage storage(folder.path, log, background);
            for (int i = 0; i < 200; ++i) {
                ASSERT_TRUE(storage.write("savegame.dat", std::to_string(i)));
                ASSERT_TRUE(storage.write("medals.dat", std::string(static_cast<std::size_t>(1000 + i), 'm')));
                EXPECT_EQ(storage.read("savegame.dat").content, std::to_string(i)) << background;
                EXPECT_EQ(storage.read("medals.dat").content.size(), static_cast<std::size_t>(1000 + i)) << background;
                EXPECT_TRUE(storage.exists("medals.dat")) << background;
            }
            ASSERT_TRUE(storage.write("large.dat", std::string(pf::Storage::kMaxFileBytes + 1, 'x')));
            EXPECT_EQ(storage.read("large.dat").status, pf::Storage::Status::TooLarge) << background;
            storage.flush();
            EXPECT_EQ(onDisk(folder.path / "savegame.dat"), "199") << background;
            EXPECT_EQ(onDisk(folder.path / "medals.dat"), std::string(1199, 'm')) << background;
            EXPECT_EQ(folder.names(), (std::set<std::string>{"large.dat", "medals.dat", "savegame.dat"})) << background;
            ASSERT_TRUE(storage.write("music.dat", "1"));
            ASSERT_TRUE(storage.write("music.dat", "0"));
        }
        EXPECT_EQ(onDisk(folder.path / "music.dat"), "0") << background;
        EXPECT_EQ(folder.names().size(), 4u) << background;
    }
}

// A game on the headless backend may write in the background; the backend's flush puts the files on disk.
TEST(StorageInBackground, HeadlessBackendFlushes) {
    TempFolder folder;
    pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = folder.path, .backgroundWrites = true});
    pf::Storage& storage = backend.platform().storage();
    ASSERT_TRUE(storage.write("savegame.dat", "[1,2,3]"));
    EXPECT_EQ(storage.read("savegame.dat").content, "[1,2,3]");
    backend.flush();
    EXPECT_EQ(onDisk(folder.path / "savegame.dat"), "[1,2,3]");
}

// A documents folder that is not there yet is made.
TEST(Storage, MakesDocumentsFolder) {
    TempFolder folder;
    pf::Log log;
    pf::Storage storage(folder.path / "deep" / "documents", log);
    EXPECT_TRUE(storage.write("sfx.dat", "1"));
    EXPECT_TRUE(fs::is_regular_file(folder.path / "deep" / "documents" / "sfx.dat"));
}

// A saved file has a size cap: a larger one reads as TooLarge without being read whole, and stays.
TEST_F(StorageTest, FilesLargerThanTheCapReadAsTooLarge) {
    struct Case {
        const char* name;
        std::uintmax_t size;
        pf::Storage::Status status;
    };
    const Case cases[] = {
        {"at-the-cap.dat", pf::Storage::kMaxFileBytes, pf::Storage::Status::Ok},
        {"one-byte-more.dat", pf::Storage::kMaxFileBytes + 1, pf::Storage::Status::TooLarge},
        {"two-gib.dat", std::uintmax_t{2} << 30, pf::Storage::Status::TooLarge},
    };
    for (const Case& c : cases) {
        std::ofstream(folder.path / c.name) << "0";
        fs::resize_file(folder.path / c.name, c.size);  // sparse: costs no disk
        const auto result = storage.read(c.name);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.content.size(), c.status == pf::Storage::Status::Ok ? c.size : 0) << c.name;
        EXPECT_EQ(fs::file_size(folder.path / c.name), c.size) << c.name;
    }
}

// A broken file is moved aside under the first free name; an earlier copy is never replaced, and when every
// name is taken the file stays where it is.
TEST_F(StorageTest, KeepAsideNeverReplacesAnEarlierCopy) {
    std::vector<std::string> kept;
    for (int n = 1; n <= pf::Storage::kMaxKeptAside; ++n) {
        ASSERT_TRUE(storage.write("savegame.dat", std::to_string(n)));
        const std::optional<std::string> aside = storage.keepAside("savegame.dat");
        ASSERT_TRUE(aside) << n;
        kept.push_back(*aside);
        EXPECT_FALSE(storage.exists("savegame.dat"));
    }
    EXPECT_EQ(kept.front(), "savegame.dat.broken");
    EXPECT_EQ(kept[1], "savegame.dat.broken-2");
    EXPECT_EQ(kept.back(), "savegame.dat.broken-" + std::to_string(pf::Storage::kMaxKeptAside));
    for (int n = 1; n <= pf::Storage::kMaxKeptAside; ++n) {
        EXPECT_EQ(storage.read(kept[static_cast<std::size_t>(n - 1)]).content, std::to_string(n));
    }

    ASSERT_TRUE(storage.write("savegame.dat", "last"));
    EXPECT_EQ(storage.keepAside("savegame.dat"), kept.back()) << "the oldest copy makes room for the newest";
    EXPECT_FALSE(storage.exists("savegame.dat"));
    for (int n = 1; n < pf::Storage::kMaxKeptAside; ++n) {
        EXPECT_EQ(storage.read(kept[static_cast<std::size_t>(n - 1)]).content, std::to_string(n + 1));
    }
    EXPECT_EQ(storage.read(kept.back()).content, "last");
    EXPECT_FALSE(storage.keepAside("missing.dat"));
    EXPECT_FALSE(storage.keepAside("../savegame.dat"));
}

// Only the temporary files of that name's interrupted writes go; everything else stays.
TEST_F(StorageTest, RemovesOnlyStaleTemporariesOfThatName) {
    for (const char* name : {".savegame.dat.tmp-AbC123", ".savegame.dat.tmp-x9Y8z7", ".savegame.dat.tmp-short",
                             ".savegame.dat.tmp-AbC1234", ".medals.dat.tmp-AbC123", "savegame.dat"}) {
        std::ofstream(folder.path / name) << "[1,2";
    }
    fs::create_directory(folder.path / ".savegame.dat.tmp-Folder");
    storage.removeStaleTemporaries("savegame.dat");
    EXPECT_EQ(folder.names(), (std::set<std::string>{".savegame.dat.tmp-short", ".savegame.dat.tmp-AbC1234",
                                                     ".medals.dat.tmp-AbC123", "savegame.dat",
                                                     ".savegame.dat.tmp-Folder"}));
}

// A whole-file write goes only where a regular file can be replaced: nothing is written through a device,
// into a folder that is not there, or over a folder.
TEST(ReplaceFile, RefusesWhatItCannotReplaceWhole) {
    TempFolder folder;
    fs::create_directory(folder.path / "folder.png");
    const fs::path targets[] = {folder.path / "no such folder" / "shot.png", folder.path / "folder.png",
                                folder.path / "ends-in-a-slash/", "/dev/full", "/dev/null"};
    for (const fs::path& target : targets) {
        const bool device = fs::exists(target) && fs::is_character_file(target);
        std::string error;
        EXPECT_FALSE(pf::canReplaceFile(target, error)) << target;
        EXPECT_FALSE(error.empty()) << target;
        error.clear();
        EXPECT_FALSE(pf::replaceFile(target, "png", error)) << target;
        EXPECT_FALSE(error.empty()) << target;
        if (device) {
            EXPECT_TRUE(fs::is_character_file(target)) << target;
        }
    }
    EXPECT_EQ(folder.names(), (std::set<std::string>{"folder.png"}));

    std::string error;
    EXPECT_TRUE(pf::canReplaceFile(folder.path / "shot.png", error)) << error;
    EXPECT_TRUE(pf::replaceFile(folder.path / "shot.png", "png", error)) << error;
    EXPECT_TRUE(pf::replaceFile(folder.path / "shot.png", "PNG", error)) << error;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"folder.png", "shot.png"}));
}

// One seed gives one sequence; range() covers both ends.
TEST(Random, SeededAndInclusive) {
    pf::Random a(42), b(42), c(43);
    std::vector<int> va, vb, vc;
    for (int i = 0; i < 50; ++i) {
        va.push_back(a.range(1, 1000));
        vb.push_back(b.range(1, 1000));
        vc.push_back(c.range(1, 1000));
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);

    pf::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(r.range(1, 6));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const int v = r.range(3, -2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 3);
        const double u = r.unit();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    r.seed(42);
    EXPECT_EQ(r.range(1, 1000), va[0]);
}

// Scripted numbers come first, in order, then the generator goes on as if unscripted.
TEST(Random, ScriptComesFirst) {
    pf::Random scripted(9), plain(9);
    scripted.script({600, 0.25, 2.6, 1000});
    EXPECT_EQ(scripted.range(1, 600), 600);
    EXPECT_EQ(scripted.unit(), 0.25);
    EXPECT_EQ(scripted.range(1, 6), 3);    // a whole number: rounded
    EXPECT_EQ(scripted.range(1, 800), 800);  // kept within the range asked for
    for (int i = 0; i < 10; ++i) EXPECT_EQ(scripted.range(1, 100), plain.range(1, 100));
}

// The device records calls and keeps alerts open until a button answers them.
TEST(Device, RecordsAndAnswersAlerts) {
    pf::HeadlessBackend backend(pf::HeadlessOptions{.platformName = "Android"});
    pf::Device& device = backend.device();
    EXPECT_EQ(device.platformName(), "Android");
    device.setStatusBarHidden(true);
    device.setIdleTimer(false);
    device.setMultitouch(true);
    device.setActivityIndicator(true);
    device.openURL("https://example.invalid/rate");
    EXPECT_TRUE(device.statusBarHidden());
    EXPECT_FALSE(device.idleTimerEnabled());
    EXPECT_TRUE(device.multitouch());
    EXPECT_TRUE(device.activityIndicator());
    EXPECT_EQ(device.openedURLs(), (std::vector<std::string>{"https://example.invalid/rate"}));
    EXPECT_EQ(device.calls().size(), 5u);
    EXPECT_FALSE(backend.platform().log().lines().empty());

    EXPECT_FALSE(device.answerAlert(1));
    std::vector<int> clicks;
    device.showAlert({"Quorvella", "Exit Game?", {"Yes", "Of course not!"}, [&](int b) {
                          clicks.push_back(b);
                          if (b == 1) device.requestExit();
                      }});
    device.showAlert({"Quorvella", "Exit Game?", {"Yes", "Of course not!"}, [&](int b) { clicks.push_back(10 + b); }});
    EXPECT_EQ(device.openAlerts().size(), 2u);
    EXPECT_FALSE(device.answerAlert(3));
    EXPECT_FALSE(device.answerAlert(0));
    EXPECT_EQ(device.openAlerts().size(), 2u);
    EXPECT_TRUE(device.answerAlert(2));
    EXPECT_FALSE(device.exitRequested());
    EXPECT_TRUE(device.answerAlert(1));
    EXPECT_EQ(clicks, (std::vector<int>{2, 11}));
    EXPECT_TRUE(device.openAlerts().empty());
    EXPECT_FALSE(device.exitRequested());
}

// An alert's button may open the next alert; that one stays open.
TEST(Device, AlertOpenedFromButtonStaysOpen) {
    pf::Device device;
    device.showAlert({"a", "first", {"OK"}, [&](int) { device.showAlert({"b", "second", {"OK"}, {}}); }});
    EXPECT_TRUE(device.answerAlert(1));
    ASSERT_EQ(device.openAlerts().size(), 1u);
    EXPECT_EQ(device.openAlerts()[0].title, "b");
}

// Game services and analytics record what the game asked for and log it.
TEST(LocalServices, RecordAndLog) {
    pf::HeadlessBackend backend;
    auto& services = backend.platform().gameServices();
    std::vector<std::string> shown;
    services.onShowScreen = [&](const std::string& which) { shown.push_back(which); };
    services.login(false, {});
    services.unlockAchievement("gold_100m", 100, true);
    services.submitScore("board_100m", 9600);
    services.showAchievements();
    services.showLeaderboards();
    backend.frames(1);
    EXPECT_TRUE(services.loggedIn());
    EXPECT_EQ(services.requests(),
              (std::vector<std::string>{"login", "unlock gold_100m 100 banner", "score board_100m 9600"}));
    EXPECT_EQ(services.unlocked(), (std::vector<std::string>{"gold_100m"}));
    ASSERT_EQ(services.scores().size(), 1u);
    EXPECT_EQ(services.scores()[0], (std::pair<std::string, double>{"board_100m", 9600}));
    EXPECT_EQ(services.screensShown(), (std::vector<std::string>{"achievements", "leaderboards"}));
    EXPECT_EQ(shown, services.screensShown());

    auto& analytics = backend.platform().analytics();
    analytics.init("ABCDEFGHIJ0123456789");
    analytics.logEvent("played discipline hundredMeters");
    analytics.logEvent("App Wall visited", {{"from", "menu"}});
    EXPECT_EQ(analytics.key(), "ABCDEFGHIJ0123456789");
    EXPECT_EQ(analytics.events(),
              (std::vector<std::string>{"played discipline hundredMeters", "App Wall visited from=menu"}));
    const auto& lines = backend.platform().log().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("played discipline hundredMeters") != std::string::npos; }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("gold_100m") != std::string::npos; }));
}

// Each request is answered with the next frame, so a chain of requests made from the answers takes one
// frame per link; answers asked for while answers are delivered wait for the following frame.
TEST(LocalServices, AnswerInTheFrameAfterTheRequest) {
    pf::HeadlessBackend backend;
    auto& services = backend.platform().gameServices();
    std::vector<std::string> heard;
    services.init("google", [&] {
        heard.push_back("ready");
        services.login(true, [&](bool signedIn) {
            heard.push_back(signedIn ? "signed in" : "not signed in");
            services.loadLocalPlayer([&] { heard.push_back("local player"); });
        });
    });
    EXPECT_TRUE(heard.empty());
    backend.frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"ready"}));
    EXPECT_FALSE(services.loggedIn());
    backend.frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"ready", "signed in"}));
    EXPECT_TRUE(services.loggedIn());
    backend.frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"ready", "signed in", "local player"}));
    EXPECT_EQ(services.requests(), (std::vector<std::string>{"init google", "login userInitiated", "loadLocalPlayer"}));
}

// What the services keep outlives the run in their own file: an achievement once, at its highest
// completion, and every score; a file that does not decode leaves them empty until it is rewritten.
TEST(LocalServices, KeepAchievementsAndScoresAcrossRuns) {
    TempFolder folder;
    const fs::path docs = folder.path;
    {
        pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = docs});
        auto& services = backend.platform().gameServices();
        services.unlockAchievement("gold_200m", 50, false);
        services.unlockAchievement("gold_100m", 100, true);
        services.unlockAchievement("gold_100m", 100, true);
        services.unlockAchievement("gold_200m", 100, true);
        services.submitScore("board_100m", 9800);
        services.submitScore("board_100m", 9600);
        EXPECT_EQ(services.unlocked(), (std::vector<std::string>{"gold_200m", "gold_100m"}));
    }
    ASSERT_TRUE(fs::exists(docs / "gameservices.json"));
    {
        pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = docs});
        auto& services = backend.platform().gameServices();
        EXPECT_EQ(services.unlocked(), (std::vector<std::string>{"gold_200m", "gold_100m"}));
        using Score = pf::GameServices::Score;
        EXPECT_EQ(services.scores(), (std::vector<Score>{{"board_100m", 9800}, {"board_100m", 9600}}));
        EXPECT_TRUE(services.requests().empty());
        EXPECT_TRUE(backend.platform().storage().write("gameservices.json", "{\"achievements\": 3}"));
    }
    {
        pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = docs});
        auto& services = backend.platform().gameServices();
        EXPECT_TRUE(services.unlocked().empty());
        EXPECT_TRUE(services.scores().empty());
        services.submitScore("board_400m", 50000);
    }
    pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = docs});
    EXPECT_EQ(backend.platform().gameServices().scores().size(), 1u);
}

// The text of a file of a folder.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A record keeps at least its newest entries, in order, and never twice as many, whatever the bound.
TEST(Records, KeepRecentHoldsTheNewestEntriesInOrder) {
    for (const std::size_t keep : {1u, 2u, 5u, 64u}) {
        for (const std::size_t added : {std::size_t{0}, keep - 1, keep, 2 * keep - 1, 2 * keep, 7 * keep + 3}) {
            std::vector<std::size_t> list;
            for (std::size_t n = 0; n < added; ++n) pf::keepRecent(list, n, keep);
            EXPECT_LT(list.size(), 2 * keep) << keep << " " << added;
            EXPECT_GE(list.size(), std::min(added, keep)) << keep << " " << added;
            for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], added - list.size() + i) << keep << " " << added;
        }
    }
}

// The debug log and the records of the device, the game services, analytics and the headless sound stay
// bounded over a long session and hold the newest entries.
TEST(Records, LogsAndCallRecordsKeepOnlyTheirRecentEntries) {
    pf::HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    const std::size_t many = 3 * pf::kKeptRecords + 1;
    for (std::size_t n = 0; n < many; ++n) {
        const std::string last = std::to_string(n);
        platform.device().openURL("https://example.org/" + last);
        platform.gameServices().loadLocalPlayer({});
        platform.analytics().logEvent("event " + last);
        backend.audio().setVolume(1, 0.5);
        platform.log().line("line " + last);
    }
    const std::string newest = std::to_string(many - 1);
    EXPECT_LT(platform.log().lines().size(), 2 * pf::kKeptRecords);
    EXPECT_EQ(platform.log().lines().back(), "line " + newest);
    EXPECT_LT(platform.device().calls().size(), 2 * pf::kKeptRecords);
    EXPECT_EQ(platform.device().calls().back(), "openURL(https://example.org/" + newest + ")");
    EXPECT_LT(platform.device().openedURLs().size(), 2 * pf::kKeptRecords);
    EXPECT_LT(platform.gameServices().requests().size(), 2 * pf::kKeptRecords);
    EXPECT_LT(platform.analytics().events().size(), 2 * pf::kKeptRecords);
    EXPECT_EQ(platform.analytics().events().back(), "event " + newest);
    EXPECT_LT(backend.audio().calls().size(), 2 * pf::kKeptRecords);
    backend.frames(1);
}

// A services' file that cannot be used is kept aside, as the other saved files are, before anything is
// saved; the services start afresh and the next save writes a new file beside the copy.
TEST(LocalServices, AServicesFileThatCannotBeUsedIsKeptAside) {
    const std::string whole = R"({"achievements":[{"id":"gold_100m","percent":100}],"scores":[{"leaderboard":"b","value":9600}]})";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"cut short by a byte", whole.substr(0, whole.size() - 1)},
        {"without its scores", R"({"achievements":[{"id":"gold_100m","percent":100}]})"},
        {"with an entry without its id", R"({"achievements":[{"percent":100}],"scores":[]})"},
        {"of the wrong kind", R"({"achievements":3,"scores":[]})"},
        {"no JSON", "gameservices"},
        {"over the size cap", R"({"achievements":[],"scores":[],"pad":")" + std::string(pf::Storage::kMaxFileBytes, 'x') + "\"}"},
        {"nested too deep", std::string(pf::kMaxJsonNesting + 1, '[') + std::string(pf::kMaxJsonNesting + 1, ']')},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::ofstream(folder.path / "gameservices.json", std::ios::binary) << c.text;
        pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = folder.path});
        auto& services = backend.platform().gameServices();
        EXPECT_TRUE(services.unlocked().empty()) << c.what;
        EXPECT_TRUE(services.scores().empty()) << c.what;
        EXPECT_EQ(folder.names(), (std::set<std::string>{"gameservices.json.broken"})) << c.what;
        EXPECT_EQ(fileText(folder.path / "gameservices.json.broken"), c.text) << c.what;
        services.submitScore("board_100m", 9700);
        EXPECT_EQ(fileText(folder.path / "gameservices.json.broken"), c.text) << c.what;
        EXPECT_EQ(fileText(folder.path / "gameservices.json"),
                  R"({"achievements":[],"scores":[{"leaderboard":"board_100m","value":9700}]})") << c.what;
    }

    TempFolder folder;
    std::ofstream(folder.path / "gameservices.json", std::ios::binary) << whole;
    pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = folder.path});
    EXPECT_EQ(backend.platform().gameServices().unlocked(), (std::vector<std::string>{"gold_100m"}));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"gameservices.json"})) << "a sound file stays where it is";
}

// When a services' file that cannot be used cannot be kept aside either, it is never replaced: nothing of
// the services is saved in that run.
TEST(LocalServices, AServicesFileThatCannotBeKeptAsideIsNeverReplaced) {
    TempFolder folder;
    fs::create_directory(folder.path / "gameservices.json.broken");  // the oldest copy, which cannot go
    for (int n = 2; n <= pf::Storage::kMaxKeptAside; ++n) {
        std::ofstream(folder.path / ("gameservices.json.broken-" + std::to_string(n))) << n;
    }
    std::ofstream(folder.path / "gameservices.json", std::ios::binary) << "{\"achievements\":[";
    pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = folder.path});
    auto& services = backend.platform().gameServices();
    services.unlockAchievement("gold_100m", 100, true);
    services.submitScore("board_100m", 9700);
    EXPECT_EQ(services.unlocked(), (std::vector<std::string>{"gold_100m"}));
    EXPECT_EQ(fileText(folder.path / "gameservices.json"), "{\"achievements\":[");
}

// The services keep of each leaderboard its lowest and highest score, which is its best whichever way it
// ranks, so 1,600 personal bests (past the cap, were each kept) leave the file far below it and the next
// start reads them.
TEST(LocalServices, PersonalBestsWithoutEndKeepTheFileBelowItsCap) {
    TempFolder folder;
    {
        pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = folder.path});
        auto& services = backend.platform().gameServices();
        services.unlockAchievement("gold_100m", 100, true);
        for (int n = 0; n < 800; ++n) {
            services.submitScore("board_100m", 20000 - n);    // a time: lower is better
            services.submitScore("board_javelin", 5000 + n);  // a distance: higher is better
        }
        using Score = pf::GameServices::Score;
        EXPECT_EQ(services.scores(), (std::vector<Score>{{"board_100m", 20000}, {"board_javelin", 5000},
                                                         {"board_100m", 19201}, {"board_javelin", 5799}}));
    }
    EXPECT_LT(fs::file_size(folder.path / "gameservices.json"), 1024u);
    pf::HeadlessBackend backend(pf::HeadlessOptions{.documents = folder.path});
    auto& services = backend.platform().gameServices();
    EXPECT_EQ(services.unlocked(), (std::vector<std::string>{"gold_100m"}));
    EXPECT_EQ(services.scores().size(), 4u);

    TempFolder grown;
    nlohmann::json scores = nlohmann::json::array();
    for (int n = 0; n < 500; ++n) scores.push_back({{"leaderboard", "board_200m"}, {"value", 30000 - (n % 7) * 10 - n}});
    std::ofstream(grown.path / "gameservices.json") << nlohmann::json{{"achievements", nlohmann::json::array()}, {"scores", scores}}.dump();
    pf::HeadlessBackend again(pf::HeadlessOptions{.documents = grown.path});
    using Score = pf::GameServices::Score;
    EXPECT_EQ(again.platform().gameServices().scores(), (std::vector<Score>{{"board_200m", 30000}, {"board_200m", 29444}}))
        << "a file grown by an earlier build is trimmed as it is read";
}

}  // namespace

namespace {

// Without a documents folder nothing is written anywhere else (such as the working folder).
TEST(Storage, NoFolderWritesNothing) {
    pf::Log log;
    pf::Storage storage({}, log);
    EXPECT_FALSE(storage.write("stray.dat", "1"));
    EXPECT_FALSE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists("stray.dat"));
    EXPECT_EQ(storage.read("stray.dat").status, pf::Storage::Status::Missing);
}

}  // namespace

namespace {

// The local social network records the log-in and the dialogs, answers a log-in with an open session
// and reaches the latest listener with every event.
TEST(LocalSocialNetwork, AnswersALoginAndRecordsTheDialogs) {
    pf::HeadlessBackend backend;
    auto& social = backend.platform().social();
    std::vector<std::string> heard;
    social.login("123456789012345", [&heard](const pf::SocialEvent& e) { heard.push_back(e.type + "/" + e.phase); },
                 {"publish_stream"});
    ASSERT_EQ(social.logins().size(), 1u);
    EXPECT_EQ(social.logins()[0].appId, "123456789012345");
    EXPECT_EQ(social.logins()[0].permissions, (std::vector<std::string>{"publish_stream"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"session/login"}));

    social.answersLogin = false;
    social.login("123456789012345", [&heard](const pf::SocialEvent& e) { heard.push_back("second " + e.type); }, {});
    EXPECT_EQ(heard.size(), 1u);
    social.deliver({"request", "completed"});
    EXPECT_EQ(heard.back(), "second request");

    social.showDialog("feed", {{"name", "100m"}});
    ASSERT_EQ(social.dialogs().size(), 1u);
    EXPECT_EQ(social.dialogs()[0].action, "feed");
    EXPECT_EQ(social.dialogs()[0].fields, (std::map<std::string, std::string>{{"name", "100m"}}));
    const auto& lines = backend.platform().log().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l == "social: dialog feed name=100m"; }));

    pf::SocialNetwork quiet;
    quiet.deliver({"session", "login"});
    EXPECT_TRUE(quiet.logins().empty());
}

}  // namespace
