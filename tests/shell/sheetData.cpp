/*
 * Checks the library that turns sheet files into lists of frames and cuts image sheets out of
 * them. A sheet is found by its plain name, in the data folders the library was given or among the
 * sheets built into the program, and its parsed list is kept and shared, which the tests show by
 * comparing pointers instead of contents. Failure is a null result; a normal request also logs one
 * line each time, while a cut made ahead of use stays silent. Tests that delete or spoil files
 * work in temporary folders, so the shared fixture stays as it is.
 */
#include "shell/sheetData.h"

#include <filesystem>
#include <fstream>
#include <type_traits>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/gameFixture.h"

namespace {

namespace fs = std::filesystem;

TEST(SheetLibrary, ReadsAthleteAndScenerySheetsWithEveryField) {
    pf::Log log;
    shell::SheetLibrary sheets({testing_support::shellFixtureData()}, log);
    const std::vector<pf::Frame>* start = sheets.getSpriteSheetData("ready_set_anim (02-Evening) (960x640)");
    ASSERT_TRUE(start);
    ASSERT_EQ(start->size(), 16u);
    // The list counts from 0, so index 7 is the eighth frame. Its corner at 400, 300 lies two
    // frame widths of 200 across and one frame height of 300 down.
    const pf::Frame& eighth = (*start)[7];
    EXPECT_EQ(eighth.name, "Char - Run - 02-Get Set (02-Evening) - Anim01 (960x640).png");
    EXPECT_EQ(eighth.textureRect.x, 400);
    EXPECT_EQ(eighth.textureRect.y, 300);
    EXPECT_EQ(eighth.textureRect.width, 200);
    EXPECT_EQ(eighth.spriteColorRect.height, 300);
    EXPECT_EQ(eighth.spriteSourceSize.width, 200);
    EXPECT_EQ(eighth.spriteSourceSize.height, 300);
    EXPECT_FALSE(eighth.spriteTrimmed);
    EXPECT_FALSE(eighth.textureRotated);

    const std::vector<pf::Frame>* banners = sheets.getSpriteSheetData("banners");
    ASSERT_TRUE(banners);
    EXPECT_EQ(banners->size(), 24u);
    EXPECT_EQ((*banners)[12].spriteSourceSize.width, 60);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SheetLibrary, EveryCallerSharesOneListThatNoneCanChange) {
    pf::Log log;
    shell::SheetLibrary sheets({testing_support::shellFixtureData()}, log);
    const std::vector<pf::Frame>* first = sheets.getSpriteSheetData("banners");
    ASSERT_TRUE(first);
    // Compares addresses: an equal copy would fail here, as the second request must return the
    // list already held.
    EXPECT_EQ(sheets.getSpriteSheetData("banners"), first);
    static_assert(std::is_const_v<std::remove_pointer_t<decltype(first)>>);
    EXPECT_EQ(first->size(), 24u);
    EXPECT_EQ((*first)[0].name, "Game - Back01 (01-Day) - Advert01.png");
}

// Image sheets are cut once per sheet, image and picked positions, and shared by everyone who asks again.
TEST(SheetLibrary, AnImageSheetIsCutOncePerSheetImageAndPositions) {
    pf::Log log;
    shell::SheetLibrary sheets({testing_support::shellFixtureData()}, log);
    // Positions count from 1, and one past the end is dropped. With 24 banners, {2, 99, 2} loses
    // the 99 and keeps both 2s, which leaves two frames that are both Advert02.
    const auto picked = sheets.imageSheet("banners", "banners.png", {2, 99, 2});
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->file, "banners.png");
    ASSERT_EQ(picked->frames.size(), 2u);
    EXPECT_EQ(picked->frames[0].name, "Game - Back01 (01-Day) - Advert02.png");
    EXPECT_EQ(picked->frames[1].name, picked->frames[0].name);
    EXPECT_EQ(sheets.imageSheet("banners", "banners.png", {2, 99, 2}), picked);
    // The positions count as they were asked for, so {2} is a cut of its own beside {2, 99, 2};
    // another image name makes a separate cut as well.
    EXPECT_NE(sheets.imageSheet("banners", "banners.png", {2}), picked);
    EXPECT_NE(sheets.imageSheet("banners", "other.png", {2, 99, 2}), picked);
    // An empty list of positions stands for the whole sheet, not for no frames.
    EXPECT_EQ(sheets.imageSheet("banners", "banners.png", {})->frames.size(), 24u);
    EXPECT_TRUE(log.lines().empty());
    // A failed request is not remembered as already reported: the log holds one line after the
    // first and two after the second.
    for (int request = 1; request <= 2; ++request) {
        EXPECT_EQ(sheets.imageSheet("no such sheet", "no such sheet.png", {1}), nullptr);
        EXPECT_EQ(log.lines().size(), static_cast<std::size_t>(request));
    }
}

// A cut made ahead of use is the one later asked for; a missing sheet asked for ahead says nothing.
TEST(SheetLibrary, ACutMadeAheadIsTheOneUsedAndLogsNothing) {
    pf::Log log;
    shell::SheetLibrary sheets({testing_support::shellFixtureData()}, log);
    const auto ahead = sheets.cutAhead("banners", "banners.png", {3, 1});
    ASSERT_TRUE(ahead);
    EXPECT_EQ(sheets.imageSheet("banners", "banners.png", {3, 1}), ahead);
    // Three ways to fail: no such file, a damaged file, and a name with a folder part.
    for (const char* missing : {"no such sheet", "broken", "../banners"}) {
        EXPECT_EQ(sheets.cutAhead(missing, "x.png", {1}), nullptr) << missing;
    }
    EXPECT_TRUE(log.lines().empty());
    // The silent failure above must not use up the message, so the same sheet asked for normally
    // still logs its line.
    EXPECT_EQ(sheets.imageSheet("broken", "x.png", {1}), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << "asked for in use, it logs as before";
}

TEST(SheetLibrary, ASheetIsParsedOnceForTheWholeRun) {
    const fs::path data = fs::temp_directory_path() / "quorvella-sheet-once";
    fs::create_directories(data / "sheets/scenery");
    // Works on a copy because the test deletes its data folder half-way. Overwriting lets it run
    // even when an earlier run left the folder behind.
    fs::copy_file(testing_support::shellFixtureData() / "sheets/scenery/banners.json",
                  data / "sheets/scenery/banners.json", fs::copy_options::overwrite_existing);
    pf::Log log;
    shell::SheetLibrary sheets({data}, log);
    ASSERT_TRUE(sheets.getSpriteSheetData("banners"));
    // With the file gone, a second read could only fail, so the list returned below has to come
    // from memory.
    fs::remove_all(data);
    const std::vector<pf::Frame>* later = sheets.getSpriteSheetData("banners");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->size(), 24u);
}

TEST(SheetLibrary, AMissingOrBrokenSheetGivesNoFramesAndOneLinePerRequest) {
    pf::Log log;
    shell::SheetLibrary sheets({testing_support::shellFixtureData()}, log);
    // "broken" is asked for twice in a row to show that a known failure is logged again.
    for (const char* name : {"no such sheet", "broken", "broken", "../config/settings"}) {
        const std::size_t lines = log.lines().size();
        EXPECT_FALSE(sheets.getSpriteSheetData(name)) << name;
        EXPECT_EQ(log.lines().size(), lines + 1) << name;
        EXPECT_NE(log.lines().back().find(name), std::string::npos);
    }
}

// A sheet file nested beyond the limit of every JSON the game reads is refused before it is parsed.
TEST(SheetLibrary, ASheetNestedTooDeepIsRefusedWithOneLine) {
    const fs::path data = fs::temp_directory_path() / "quorvella-deep-sheet";
    fs::create_directories(data / "sheets/athlete");
    // The brackets are balanced and the text is valid JSON, so the message checked below tells
    // this refusal from one for damaged syntax.
    std::ofstream(data / "sheets/athlete/deep.json") << std::string(100000, '[') + std::string(100000, ']');
    pf::Log log;
    shell::SheetLibrary sheets({data}, log);
    EXPECT_FALSE(sheets.getSpriteSheetData("deep"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().back().find("nests too deep"), std::string::npos) << log.lines().back();
    fs::remove_all(data);
}

// A sheet name is a plain file name, as the saved files' names are: a name with a folder part is refused
// even where it would lead to a sheet file ("../scenery/banners" from the athlete folder).
TEST(SheetLibrary, NamesWithAFolderPartAreRefused) {
    const fs::path data = testing_support::shellFixtureData();
    // Proves that the path with the folder part leads to a real sheet, so the refusals below come
    // from the name and not from a missing file.
    ASSERT_TRUE(fs::exists(data / "sheets/athlete/../scenery/banners.json"));
    pf::Log log;
    shell::SheetLibrary sheets({data}, log);
    // Joining an absolute path onto a folder with fs::path drops the folder, so such a name would
    // reach the file directly if it were not refused first.
    const std::string absolute = (data / "sheets/scenery/banners").string();
    for (const std::string& name : {std::string("../scenery/banners"), std::string("scenery/banners"), absolute,
                                    std::string(".."), std::string("")}) {
        EXPECT_FALSE(sheets.getSpriteSheetData(name)) << name;
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().back().find("\"" + name + "\" is not a plain sheet name"), std::string::npos)
            << log.lines().back();
    }
    // The same sheet still loads by its plain name, so the refusals concern the way it was asked
    // for.
    EXPECT_TRUE(sheets.getSpriteSheetData("banners"));
}

// The game's sheets are built into it: a game whose data folder holds no sheets/ shows every one of them,
// and every library of the process hands out the same lists.
TEST(SheetLibrary, TheGamesOwnSheetsNeedNoDataFolder) {
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path empty = fs::temp_directory_path() / ("quorvella-no-sheets-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    pf::HeadlessOptions options;
    options.dataDirs = {empty};
    pf::HeadlessBackend backend(options);
    shell::Game game(backend.platform());
    const pf::Log& log = backend.platform().log();
    // Counted once the game exists, so lines logged while it was made do not disturb the
    // comparisons below.
    const std::size_t lines = log.lines().size();
    const std::vector<pf::Frame>* run = game.sheets.getSpriteSheetData("run_anim (01-Day) (960x640)");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->size(), 12u);
    // This library is given no data folders and belongs to no game, yet it must return the same
    // address as the game's own.
    shell::SheetLibrary other(backend.platform().log());
    EXPECT_EQ(other.getSpriteSheetData("run_anim (01-Day) (960x640)"), run);
    EXPECT_EQ(log.lines().size(), lines);
    // With an empty data folder there is no damaged file to trip over, so the message speaks of a
    // missing sheet data file.
    EXPECT_FALSE(game.sheets.getSpriteSheetData("broken"));
    ASSERT_EQ(log.lines().size(), lines + 1);
    EXPECT_EQ(log.lines().back(), "sheets: \"broken\" has no sheet data file");
    fs::remove_all(empty);
}

TEST(SheetLibrary, EverySheetOfTheGameLoads) {
    const fs::path data = QUORVELLA_SOURCE_DIR;
    pf::Log log;
    shell::SheetLibrary sheets({data}, log);
    int loaded = 0;
    for (const char* folder : {"athlete", "scenery"}) {
        // directory_iterator throws on a folder that does not exist, so a tree without one of the
        // two is passed over here.
        if (!fs::is_directory(data / "sheets" / folder)) continue;
        for (const auto& entry : fs::directory_iterator(data / "sheets" / folder)) {
            if (entry.path().extension() != ".json") continue;
            // stem drops just the final .json, leaving the name under which the library looks the
            // sheet up.
            const std::string name = entry.path().stem().string();
            const std::vector<pf::Frame>* frames = sheets.getSpriteSheetData(name);
            ASSERT_TRUE(frames) << name;
            EXPECT_FALSE(frames->empty()) << name;
            ++loaded;
        }
    }
    // Without any sheet files the loops check nothing; skipping reports that openly instead of as
    // a pass.
    if (loaded == 0) GTEST_SKIP() << "no sheet data in this tree";
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
