#include "shell/settings.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/gameFixture.h"

namespace {

namespace fs = std::filesystem;

// A settings file with the given text in a fresh folder.
struct SettingsFile : ::testing::Test {
    fs::path folder = fs::temp_directory_path() /
                      ("quorvella-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path file = folder / "settings.json";
    pf::Log log;

    SettingsFile() { fs::create_directories(folder); }
    ~SettingsFile() override { fs::remove_all(folder); }
    void write(const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(SettingsFile, ReadsEveryConfiguredValue) {
    write(R"({"analyticsKey": "ABCDEFGHIJ0123456789", "leaderboards": ["L1", "L2"], "achievements": ["A1"],
              "links": {"rate": "market://details?id=x"}, "values": {"host": "example.org"}})");
    const shell::Settings settings = shell::Settings::load(file, log);
    EXPECT_EQ(settings.analyticsKey, "ABCDEFGHIJ0123456789");
    EXPECT_EQ(settings.leaderboards, (std::vector<std::string>{"L1", "L2"}));
    EXPECT_EQ(settings.achievements, (std::vector<std::string>{"A1"}));
    EXPECT_EQ(settings.links.at("rate"), "market://details?id=x");
    EXPECT_EQ(settings.values.at("host"), "example.org");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsFile, AMissingOrBrokenFileLeavesTheDefaultsAndLogsOneLine) {
    const std::string broken[] = {"", "{\"analyticsKey\": ", "[1, 2]", "{\"analyticsKey\": 12}",
                                  "{\"leaderboards\": \"L1\"}"};
    shell::Settings settings = shell::Settings::load(file, log);
    EXPECT_TRUE(settings.analyticsKey.empty());
    EXPECT_EQ(log.lines().size(), 1u);
    for (const std::string& text : broken) {
        write(text);
        const std::size_t before = log.lines().size();
        settings = shell::Settings::load(file, log);
        EXPECT_TRUE(settings.analyticsKey.empty()) << text;
        EXPECT_TRUE(settings.leaderboards.empty()) << text;
        EXPECT_EQ(log.lines().size(), before + 1) << text;
    }
}

TEST(GameSettings, TheGameReadsTheCommittedSettingsOfItsDataFolder) {
    testing_support::HeadlessGame g;
    EXPECT_EQ(g.game->settings.analyticsKey.size(), 20u);
    EXPECT_EQ(g.game->settings.leaderboards.size(), 8u);
    EXPECT_EQ(g.game->settings.achievements.size(), 8u);
}

}  // namespace
