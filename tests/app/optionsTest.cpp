// The game binary's flags, parsed directly. The flag unit belongs to the game binary, not to a library,
// so it is compiled into this test as it stands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

using Action = app::ParsedOptions::Action;

TEST(OptionsTest, NoFlagsRunsInAWindowWithEverythingDefault) {
    auto parsed = app::parseOptions({});
    ASSERT_EQ(parsed.action, Action::Run);
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_FALSE(parsed.options.frames);
    EXPECT_FALSE(parsed.options.documents);
    EXPECT_FALSE(parsed.options.seed);
    EXPECT_FALSE(parsed.options.screenWidth);
    EXPECT_FALSE(parsed.options.touches);
    EXPECT_FALSE(parsed.options.screenshot);
}

TEST(OptionsTest, EveryFlagTakesItsValue) {
    auto parsed = app::parseOptions({"--headless", "--frames", "120", "--documents", "/tmp/docs", "--seed",
                                     "18446744073709551615", "--screen", "1136x640", "--touches", "taps.txt",
                                     "--screenshot", "shot.png"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.documents->string(), "/tmp/docs");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.screenWidth, 1136);
    EXPECT_EQ(o.screenHeight, 640);
    EXPECT_EQ(o.touches->string(), "taps.txt");
    EXPECT_EQ(o.screenshot->string(), "shot.png");
    EXPECT_FALSE(o.realtime);
}

TEST(OptionsTest, StartSceneRoleRealtimeAndSettingOverrides) {
    auto parsed = app::parseOptions({"--headless", "--realtime", "--scene", "hundredMetersMp", "--role", "join", "--set",
                                     "mp.presenceListenPort=9000", "--set", "mp.deviceName=a=b", "--set", "links.rate="});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_TRUE(o.realtime);
    EXPECT_EQ(o.scene, "hundredMetersMp");
    EXPECT_EQ(o.joins, true);
    using Set = std::pair<std::string, std::string>;
    EXPECT_EQ(o.sets, (std::vector<Set>{{"mp.presenceListenPort", "9000"}, {"mp.deviceName", "a=b"}, {"links.rate", ""}}));
    EXPECT_EQ(app::parseOptions({"--scene", "x", "--role", "host"}).options.joins, false);
    EXPECT_FALSE(app::parseOptions({"--scene", "x"}).options.joins);
}

TEST(OptionsTest, HelpWinsWhereverItStands) {
    EXPECT_EQ(app::parseOptions({"--help"}).action, Action::Help);
    EXPECT_EQ(app::parseOptions({"--headless", "--help"}).action, Action::Help);
    EXPECT_NE(app::usage().find("--screenshot FILE"), std::string::npos);
    for (const char* flag : {"--headless", "--frames", "--documents", "--seed", "--screen", "--touches", "--help"}) {
        EXPECT_NE(app::usage().find(flag), std::string::npos) << flag;
    }
}

TEST(OptionsTest, WrongFlagsFailWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--window"},
        {"-h"},
        {"headless"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--frames", "10x"},
        {"--frames", ""},
        {"--frames", "99999999999"},
        {"--seed", "-3"},
        {"--seed", "1.5"},
        {"--seed", "18446744073709551616"},
        {"--screen", "960"},
        {"--screen", "960x"},
        {"--screen", "0x640"},
        {"--screen", "960x-640"},
        {"--screen", "960X640"},
        {"--screen", "99999x640"},
        {"--documents", ""},
        {"--touches"},
        {"--screenshot", ""},
        {"--scene"},
        {"--scene", ""},
        {"--scene", "x", "--role", "guest"},
        {"--role", "join"},
        {"--set", "mp.presenceListenPort"},
        {"--set", "=9000"},
        {"--set"},
    };
    for (const auto& args : cases) {
        auto parsed = app::parseOptions(args);
        std::string shown;
        for (const auto& a : args) shown += "[" + a + "]";
        EXPECT_EQ(parsed.action, Action::Fail) << shown;
        EXPECT_FALSE(parsed.error.empty()) << shown;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << shown;
    }
}

TEST(OptionsTest, EdgeValuesAreAccepted) {
    EXPECT_EQ(app::parseOptions({"--frames", "0"}).options.frames, 0);
    EXPECT_EQ(app::parseOptions({"--seed", "0"}).options.seed, 0u);
    auto small = app::parseOptions({"--screen", "1x1"});
    EXPECT_EQ(small.options.screenWidth, 1);
    EXPECT_EQ(small.options.screenHeight, 1);
    EXPECT_EQ(app::parseOptions({"--frames", "5", "--frames", "7"}).options.frames, 7);
}

}  // namespace
