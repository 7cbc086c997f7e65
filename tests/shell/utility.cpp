/*
 * Checks how JSON values are saved to and loaded from single files in a headless platform's
 * documents folder. The tests call `loadValue` and `saveValue`, and go round them with `plant`,
 * `raw` and direct filesystem calls to prepare or inspect the files. A missing file is created
 * holding 0, but one that exists and is undecodable, unreadable or too large gives no value and is
 * left untouched.
 */
#include "shell/utility.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;
using shell::utility::loadValue;
using shell::utility::saveValue;

// A platform with a fresh documents folder.
struct SavedValues : ::testing::Test {
    pf::HeadlessBackend backend;
    // Refers into `backend`, so it must stay declared after it.
    pf::Storage& storage = backend.platform().storage();
    fs::path file(const std::string& name) { return storage.folder() / name; }

    // The raw content of a saved file.
    std::string raw(const std::string& name) {
        // A file that can't be opened gives an empty string here, not an error.
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Writes a file of the documents folder directly, as an earlier run would have left it.
    void plant(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the content is written out
        // before the test goes on.
        std::ofstream(file(name), std::ios::binary) << content;
    }
};

TEST_F(SavedValues, MissingFileIsCreatedHoldingZeroAndAnswersTheText) {
    std::optional<nlohmann::json> first = loadValue(storage, "music.dat");
    ASSERT_TRUE(first);
    // The first load answers the text "0" that it has just written, a JSON string; the second
    // decodes the file and gives the number 0. Callers have to expect both types.
    EXPECT_EQ(*first, nlohmann::json("0"));
    EXPECT_EQ(raw("music.dat"), "0");

    std::optional<nlohmann::json> second = loadValue(storage, "music.dat");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->is_number());
    EXPECT_EQ(*second, nlohmann::json(0));
}

TEST_F(SavedValues, WhatIsSavedLoadsBackEqual) {
    const std::vector<nlohmann::json> values = {
        0, 1, 9600, nlohmann::json(std::vector<int>(31, 8)),
        nlohmann::json::array({10234, 20100, 0, 855.5})};
    for (const nlohmann::json& value : values) {
        saveValue(storage, "value.dat", value);
        std::optional<nlohmann::json> loaded = loadValue(storage, "value.dat");
        ASSERT_TRUE(loaded) << value;
        EXPECT_EQ(*loaded, value);
    }
    saveValue(storage, "zero.dat", 0);
    EXPECT_EQ(raw("zero.dat"), "0");
}

TEST_F(SavedValues, SavingOverLongerContentLeavesNoTrace) {
    saveValue(storage, "savegame.dat", nlohmann::json(std::vector<int>(31, 12345)));
    saveValue(storage, "savegame.dat", 1);
    EXPECT_EQ(raw("savegame.dat"), "1");
}

TEST_F(SavedValues, SavingReplacesTheFileByRenamingAWholeNewOne) {
    plant("medals.dat", "[8,8,8]");
    struct stat before{};
    ASSERT_EQ(::stat(file("medals.dat").c_str(), &before), 0);
    saveValue(storage, "medals.dat", nlohmann::json::array({1, 8, 8}));
    struct stat after{};
    ASSERT_EQ(::stat(file("medals.dat").c_str(), &after), 0);
    // A rename puts a different inode under the name, whereas rewriting the file in place would
    // keep the old one.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(raw("medals.dat"), "[1,8,8]");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(storage.folder())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file stays behind";
}

TEST_F(SavedValues, ContentThatDoesNotDecodeGivesNoValueAndStays) {
    plant("savegame.dat", "[1, 2,");
    EXPECT_FALSE(loadValue(storage, "savegame.dat"));
    EXPECT_EQ(raw("savegame.dat"), "[1, 2,");
}

TEST_F(SavedValues, AFileThatExistsButCannotBeReadIsLeftAsItIs) {
    // A folder of that name exists but has no content to read, so it must not be mistaken for a
    // missing file and replaced by a new 0.
    fs::create_directory(file("sfx.dat"));
    // Starts as `Ok` so that the expected status can only have come from the call.
    pf::Storage::Status status = pf::Storage::Status::Ok;
    EXPECT_FALSE(loadValue(storage, "sfx.dat", status));
    EXPECT_EQ(status, pf::Storage::Status::Unreadable);
    EXPECT_TRUE(fs::is_directory(file("sfx.dat")));
}

// A saved value is small: a larger file, a valid list or one of 2 GiB, gives no value and stays as it is.
TEST_F(SavedValues, AFileLargerThanASavedValueGivesNoValueAndStays) {
    // Spaces are legal inside a JSON list, so this text decodes; at 3 bytes over the limit, only
    // its size can rule it out.
    plant("savegame.dat", "[1" + std::string(pf::Storage::kMaxFileBytes, ' ') + "]");
    plant("medals.dat", "[8]");
    fs::resize_file(file("medals.dat"), std::uintmax_t{2} << 30);  // sparse: costs no disk
    for (const char* name : {"savegame.dat", "medals.dat"}) {
        const std::uintmax_t size = fs::file_size(file(name));
        pf::Storage::Status status = pf::Storage::Status::Ok;
        EXPECT_FALSE(loadValue(storage, name, status)) << name;
        EXPECT_EQ(status, pf::Storage::Status::TooLarge) << name;
        EXPECT_EQ(fs::file_size(file(name)), size) << name;
    }
}

TEST_F(SavedValues, OnlyPlainFileNamesAreUsed) {
    for (const std::string name : {"../escape.dat", "sub/inner.dat", "/tmp/quorvella-absolute.dat", "", ".."}) {
        EXPECT_FALSE(loadValue(storage, name)) << name;
        saveValue(storage, name, 1);
    }
    EXPECT_FALSE(fs::exists(storage.folder().parent_path() / "escape.dat"));
    EXPECT_FALSE(fs::exists("/tmp/quorvella-absolute.dat"));
    // Also shows that loading a refused name did not create the usual file holding 0.
    EXPECT_TRUE(fs::is_empty(storage.folder()));
}

}  // namespace
