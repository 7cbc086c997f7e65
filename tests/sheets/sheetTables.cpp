// The sheet data built into the game: exactly the committed files, frame for frame and field for field.

#include <gtest/gtest.h>

#include <vector>

#include "platform/services.h"
#include "shell/sheetData.h"
#include "shell/sheetTables.h"
#include "sheets/sheetRules.h"

namespace {

// The file map iterates in ascending order of name, so this equality also holds the built table to
// that order: a missing, extra, repeated or misplaced sheet fails it, not only a wrong set of
// names.
TEST(SheetTables, TheGameHoldsEveryCommittedSheetAndNoOther) {
    const sheetrules::SheetFiles files = sheetrules::loadSheets(QUORVELLA_SOURCE_DIR);
    std::vector<std::string> committed, built;
    for (const auto& [name, data] : files) committed.push_back(name);
    for (const shell::SheetTable& table : shell::sheetTables()) built.push_back(table.name);
    EXPECT_EQ(built, committed);
}

TEST(SheetTables, EveryFrameIsTheCommittedRecordFieldForField) {
    const sheetrules::SheetFiles files = sheetrules::loadSheets(QUORVELLA_SOURCE_DIR);
    pf::Log log;
    shell::SheetLibrary sheets(log);
    // This lambda and the next flatten both kinds of rectangle to x, y, width, height in the same
    // order, so one comparison covers all four numbers and a failure prints them.
    const auto rectOf = [](const nlohmann::ordered_json& r) {
        return std::vector<int>{r["x"].get<int>(), r["y"].get<int>(), r["width"].get<int>(), r["height"].get<int>()};
    };
    const auto rect = [](const pf::IntRect& r) { return std::vector<int>{r.x, r.y, r.width, r.height}; };
    for (const auto& [name, data] : files) {
        SCOPED_TRACE(name);
        const std::vector<pf::Frame>* frames = sheets.getSpriteSheetData(name);
        ASSERT_TRUE(frames);
        // The two assertions end the test at the first sheet that is absent or has another length,
        // because the loop below dereferences the pointer and uses one index for both lists.
        ASSERT_EQ(frames->size(), data["frames"].size());
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const pf::Frame& f = (*frames)[i];
            const nlohmann::ordered_json& record = data["frames"][i];
            EXPECT_EQ(f.name, record["name"].get<std::string>()) << i;
            EXPECT_EQ(rect(f.spriteColorRect), rectOf(record["spriteColorRect"])) << i;
            EXPECT_EQ(rect(f.textureRect), rectOf(record["textureRect"])) << i;
            EXPECT_EQ(f.spriteSourceSize.width, record["spriteSourceSize"]["width"].get<int>()) << i;
            EXPECT_EQ(f.spriteSourceSize.height, record["spriteSourceSize"]["height"].get<int>()) << i;
            EXPECT_EQ(f.spriteTrimmed, record["spriteTrimmed"].get<bool>()) << i;
            EXPECT_EQ(f.textureRotated, record["textureRotated"].get<bool>()) << i;
        }
    }
    // Looking up a committed name must be silent, so a single line logged for any sheet in the
    // loop fails here.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
