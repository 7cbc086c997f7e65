/*
 * Checks how settings are loaded from a JSON file and then overridden one by one through dotted
 * keys. The fixture tests write a text to a settings file in a folder of their own, load it, and
 * compare both the values and the log lines the load added. A failed load still returns a usable
 * object holding the defaults, so the log is what tells a failure apart; a refused override
 * instead returns false and fills an error text. The last test takes another way and reads the
 * settings through a whole headless game.
 */
#include "shell/settings.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/json.h"
#include "support/gameFixture.h"

namespace {

namespace fs = std::filesystem;

// A settings file with the given text in a fresh folder.
struct SettingsFile : ::testing::Test {
    // The running test's name ends the folder name, so tests run at the same time in separate
    // processes do not write over each other's file. Members are initialised in the order they are
    // declared, so folder has to stay ahead of file, which is built from it.
    fs::path folder = fs::temp_directory_path() /
                      ("quorvella-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path file = folder / "settings.json";
    pf::Log log;

    SettingsFile() { fs::create_directories(folder); }
    ~SettingsFile() override { fs::remove_all(folder); }
    // The stream is a temporary: it is flushed and closed at the end of the statement, so a load
    // on the next line sees the whole text. Opening it truncates the file, so each write replaces
    // the one before.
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
    // Empty text, JSON cut off half-way, a root that is a list, and two files that parse but give
    // a key the wrong type. A wrong type counts as broken just like bad syntax.
    const std::string broken[] = {"", "{\"analyticsKey\": ", "[1, 2]", "{\"analyticsKey\": 12}",
                                  "{\"leaderboards\": \"L1\"}"};
    // Nothing has been written yet, so this load meets a missing file.
    shell::Settings settings = shell::Settings::load(file, log);
    EXPECT_TRUE(settings.analyticsKey.empty());
    EXPECT_EQ(log.lines().size(), 1u);
    for (const std::string& text : broken) {
        write(text);
        // The log is kept from round to round, so each load is measured against the count just
        // before it.
        const std::size_t before = log.lines().size();
        settings = shell::Settings::load(file, log);
        EXPECT_TRUE(settings.analyticsKey.empty()) << text;
        EXPECT_TRUE(settings.leaderboards.empty()) << text;
        EXPECT_EQ(log.lines().size(), before + 1) << text;
    }
}

// Settings nested beyond the nesting limit of every JSON the game reads leave the defaults with one line
// that says why, however deep they go; so does an override of that depth.
TEST_F(SettingsFile, SettingsNestedTooDeepLeaveTheDefaultsWithOneLine) {
    // The key comes first and is valid on its own, so finding it empty later shows that nothing of
    // a refused file is kept, not even what stands before the deep part.
    std::string deepObject = R"({"analyticsKey": "ABCDEFGHIJ0123456789", "values": )";
    for (int i = 0; i < 100000; ++i) deepObject += R"({"a": )";
    // The 100000 braces close the nested objects and the last one closes the outer object, so the
    // text is well formed and depth is its only fault.
    deepObject += "1" + std::string(100000, '}') + "}";
    const std::string deepList = R"({"analyticsKey": "ABCDEFGHIJ0123456789", "mp": )" + std::string(100000, '[') +
                                 std::string(100000, ']') + "}";
    for (const std::string& text : {deepObject, deepList}) {
        write(text);
        const std::size_t before = log.lines().size();
        const shell::Settings settings = shell::Settings::load(file, log);
        EXPECT_TRUE(settings.analyticsKey.empty());
        ASSERT_EQ(log.lines().size(), before + 1);
        EXPECT_NE(log.lines().back().find("nests deeper than"), std::string::npos) << log.lines().back();
        EXPECT_EQ(log.lines().back().find('\n'), std::string::npos);
    }
    // Starts mp.any as an empty list, to show that a refused override leaves the old value in
    // place, while eight levels of lists are accepted.
    write(R"({"mp": {"any": []}})");
    shell::Settings settings = shell::Settings::load(file, log);
    std::string error;
    EXPECT_FALSE(settings.set("mp.any", std::string(100000, '[') + std::string(100000, ']'), error));
    EXPECT_NE(error.find("nests deeper than"), std::string::npos) << error;
    EXPECT_EQ(*settings.find("mp.any"), nlohmann::json::array());
    EXPECT_TRUE(settings.set("mp.any", std::string(8, '[') + std::string(8, ']'), error)) << error;
}

TEST_F(SettingsFile, OverridesReplaceASettingOfTheSameKindByItsDottedKey) {
    write(R"({"analyticsKey": "K", "links": {"rate": "r"}, "mp": {"port": 8080, "ratio": 0.5, "on": false,
              "host": "", "to": ["a:1"], "any": []}})");
    struct Case {
        std::string key, value;
        bool accepted;
        nlohmann::json stored;  // what the key holds afterwards
    };
    const std::vector<Case> cases = {
        {"mp.port", "9000", true, 9000},
        {"mp.port", "-1", true, -1},
        {"mp.port", "90.5", false, 8080},
        {"mp.port", "\"9000\"", false, 8080},
        {"mp.port", "", false, 8080},
        {"mp.ratio", "2", true, 2},
        {"mp.on", "true", true, true},
        {"mp.on", "1", false, false},
        {"mp.host", "127.0.0.1", true, "127.0.0.1"},
        {"mp.host", "", true, ""},
        {"mp.host", "\"quoted\"", true, "quoted"},
        {"mp.host", "12", false, ""},
        {"mp.to", R"(["127.0.0.1:9", "127.0.0.2:9"])", true, nlohmann::json({"127.0.0.1:9", "127.0.0.2:9"})},
        {"mp.to", "[]", true, nlohmann::json::array()},
        {"mp.to", "[1]", false, nlohmann::json({"a:1"})},
        {"mp.to", "a:1", false, nlohmann::json({"a:1"})},
        {"mp.any", "[1, \"x\"]", true, nlohmann::json({1, "x"})},
        {"mp", "{}", true, nlohmann::json::object()},
    };
    for (const Case& c : cases) {
        // Every case starts from the same file, so an accepted override does not reach the next
        // one: after 9000 and -1 are taken, the refused 90.5 still finds 8080.
        write(R"({"analyticsKey": "K", "mp": {"port": 8080, "ratio": 0.5, "on": false, "host": "", "to": ["a:1"],
                  "any": []}})");
        shell::Settings settings = shell::Settings::load(file, log);
        std::string error;
        EXPECT_EQ(settings.set(c.key, c.value, error), c.accepted) << c.key << "=" << c.value;
        EXPECT_EQ(error.empty(), c.accepted) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        ASSERT_NE(settings.find(c.key), nullptr) << c.key;
        EXPECT_EQ(*settings.find(c.key), c.stored) << c.key << "=" << c.value;
    }
    shell::Settings settings = shell::Settings::load(file, log);
    std::string error;
    // These are keys that do not exist, one that goes on below a number, and ones with empty
    // parts. Each must be refused for its name, before the value 1 matters.
    for (const std::string key : {"mp.nothing", "nothing", "mp.port.deeper", "", ".", "mp.", ".mp"}) {
        EXPECT_FALSE(settings.set(key, "1", error)) << key;
        EXPECT_NE(error.find("no setting"), std::string::npos) << key;
    }
    ASSERT_TRUE(settings.set("analyticsKey", "NEW", error));
    // An override of a top-level key has to reach the member field too, not just what find
    // returns.
    EXPECT_EQ(settings.analyticsKey, "NEW");
    EXPECT_EQ(settings.get<int>("mp.port", 0), 8080);
    // mp.host holds text, so asking for an int gives the fallback 7, the same way as a missing key
    // does.
    EXPECT_EQ(settings.get<int>("mp.host", 7), 7);
    EXPECT_EQ(settings.get<std::string>("mp.missing", "x"), "x");
}

TEST(GameSettings, TheGameReadsTheCommittedSettingsOfItsDataFolder) {
    testing_support::HeadlessGame g;
    // These counts mirror the committed settings file, so adding or dropping an entry there means
    // changing them here.
    EXPECT_EQ(g.game->settings.analyticsKey.size(), 20u);
    EXPECT_EQ(g.game->settings.leaderboards.size(), 8u);
    EXPECT_EQ(g.game->settings.achievements.size(), 8u);
}

}  // namespace
