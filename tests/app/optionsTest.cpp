// The game binary's flags, parsed directly. The flag unit belongs to the game binary, not to a library,
// so it is compiled into this test as it stands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

using Action = app::ParsedOptions::Action;

// An empty argument list is a valid run: every field read here must test as false, so code that
// uses the options can tell a flag that was not given.
TEST(OptionsTest, NoFlagsRunsInAWindowWithEverythingDefault) {
    auto parsed = app::parseOptions({});
    // Stops the test when the parse fails, since the options mean little without Action::Run.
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
    // Each value follows its flag as a separate argument. --documents has to be among them,
    // because --headless without it is a failure.
    auto parsed = app::parseOptions({"--headless", "--frames", "120", "--documents", "/tmp/docs", "--seed",
                                     "18446744073709551615", "--screen", "1136x640", "--touches", "taps.txt",
                                     "--screenshot", "shot.png"});
    // The assertion also guards the arrows below: documents, touches and screenshot are only
    // dereferenced once the parse has succeeded.
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.documents->string(), "/tmp/docs");
    // This is 2^64 - 1, the largest unsigned 64-bit value; a seed parsed through a signed integer
    // or a double would not come back exactly.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    // The sides differ, so swapping width and height while splitting "1136x640" at the x would
    // show.
    EXPECT_EQ(o.screenWidth, 1136);
    EXPECT_EQ(o.screenHeight, 640);
    EXPECT_EQ(o.touches->string(), "taps.txt");
    EXPECT_EQ(o.screenshot->string(), "shot.png");
    // --realtime was not passed, and --headless must not switch it on.
    EXPECT_FALSE(o.realtime);
}

TEST(OptionsTest, StartSceneRoleRealtimeAndSettingOverrides) {
    auto parsed = app::parseOptions({"--headless", "--documents", "d", "--realtime", "--scene", "hundredMetersMp",
                                     "--role", "join", "--set", "mp.presenceListenPort=9000", "--set",
                                     "mp.deviceName=a=b", "--set", "links.rate="});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_TRUE(o.realtime);
    EXPECT_EQ(o.scene, "hundredMetersMp");
    EXPECT_EQ(o.joins, true);
    using Set = std::pair<std::string, std::string>;
    // The overrides keep their order on the command line, and each is split at its first equals
    // sign only: "mp.deviceName=a=b" gives the value "a=b", and "links.rate=" gives an empty one.
    EXPECT_EQ(o.sets, (std::vector<Set>{{"mp.presenceListenPort", "9000"}, {"mp.deviceName", "a=b"}, {"links.rate", ""}}));
    // --scene has to be present here, since --role without it is a failure.
    EXPECT_EQ(app::parseOptions({"--scene", "x", "--role", "host"}).options.joins, false);
    EXPECT_FALSE(app::parseOptions({"--scene", "x"}).options.joins);
}

TEST(OptionsTest, UsageNamesEveryFlagTheTouchPhasesAndTheirCoordinates) {
    // These are searched as exact substrings, so a phrase such as "began, moved, ended or
    // cancelled" must stay unbroken by a line end in the usage text.
    for (const char* text : {"--headless", "--frames", "--documents", "--seed", "--screen", "--touches FILE",
                             "--screenshot FILE", "--realtime", "--scene", "--role", "--set", "-h, --help",
                             "began, moved, ended or cancelled", "content points", "480,320"}) {
        EXPECT_NE(app::usage().find(text), std::string::npos) << text;
    }
}

// Every flag case: what the arguments lead to and, for a failure, what its one line says.
TEST(OptionsTest, FlagCases) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        // A fragment the error must contain, not the whole line; it is read for Fail cases alone.
        const char* says = "";
    };
    // The order of arguments matters: "--bogus" before "-h" fails, while "--headless --help" gives
    // help although the documents folder is absent. Number failures come in two kinds: text that
    // is not entirely a whole number, such as "10x", gets the "needs" message, and a whole number
    // outside the limits, such as "99999999999" against 2147483647, gets the "takes" message with
    // the range.
    const Case cases[] = {
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--headless", "--help"}, Action::Help},
        {{"--bogus", "-h"}, Action::Fail, "unknown flag \"--bogus\""},
        {{"--frames", "0"}, Action::Run},
        {{"--frames", "2147483647"}, Action::Run},
        {{"--frames", "5", "--frames", "7"}, Action::Run},
        {{"--seed", "0"}, Action::Run},
        {{"--screen", "1x1"}, Action::Run},
        {{"--headless", "--documents", "d"}, Action::Run},
        {{"--realtime"}, Action::Run},
        {{"--scene", "mainmenu"}, Action::Run},
        {{"--scene", "hundredMetersMp", "--role", "host"}, Action::Run},
        {{"--set", "mp.presenceListenPort=9000"}, Action::Run},
        {{"--window"}, Action::Fail, "unknown flag \"--window\""},
        {{"headless"}, Action::Fail, "unknown flag \"headless\""},
        {{"--headless"}, Action::Fail, "--headless needs --documents DIR"},
        {{"--headless", "--frames", "3"}, Action::Fail, "--headless needs --documents DIR"},
        {{"--frames"}, Action::Fail, "--frames needs a value"},
        {{"--frames", "ten"}, Action::Fail, "--frames needs a whole number of frames, not \"ten\""},
        {{"--frames", "10x"}, Action::Fail, "needs a whole number of frames"},
        {{"--frames", ""}, Action::Fail, "needs a whole number of frames"},
        {{"--frames", "-1"}, Action::Fail, "--frames takes 0 to 2147483647 frames, not \"-1\""},
        {{"--frames", "99999999999"}, Action::Fail, "--frames takes 0 to 2147483647 frames"},
        {{"--seed", "-3"}, Action::Fail, "--seed takes 0 to 18446744073709551615, not \"-3\""},
        {{"--seed", "1.5"}, Action::Fail, "--seed needs a whole number, not \"1.5\""},
        {{"--seed", "18446744073709551616"}, Action::Fail, "--seed takes 0 to 18446744073709551615"},
        {{"--screen", "960"}, Action::Fail, "--screen needs WxH in pixels"},
        {{"--screen", "960x"}, Action::Fail, "--screen needs WxH in pixels"},
        {{"--screen", "960X640"}, Action::Fail, "--screen needs WxH in pixels"},
        {{"--screen", "0x640"}, Action::Fail, "--screen takes sides of 1 to 16384 pixels, not \"0x640\""},
        {{"--screen", "960x-640"}, Action::Fail, "--screen takes sides of 1 to 16384 pixels"},
        {{"--screen", "99999x640"}, Action::Fail, "--screen takes sides of 1 to 16384 pixels"},
        {{"--documents", ""}, Action::Fail, "--documents needs a path"},
        {{"--touches"}, Action::Fail, "--touches needs a value"},
        {{"--screenshot", ""}, Action::Fail, "--screenshot needs a path"},
        {{"--scene"}, Action::Fail, "--scene needs a value"},
        {{"--scene", ""}, Action::Fail, "--scene needs a scene name"},
        {{"--scene", "x", "--role", "guest"}, Action::Fail, "--role needs host or join"},
        {{"--role", "join"}, Action::Fail, "--role goes with --scene"},
        {{"--set", "mp.presenceListenPort"}, Action::Fail, "--set needs KEY=VALUE"},
        {{"--set", "=9000"}, Action::Fail, "--set needs KEY=VALUE"},
        {{"--set"}, Action::Fail, "--set needs a value"},
    };
    for (const Case& c : cases) {
        auto parsed = app::parseOptions(c.args);
        std::string shown;
        // Brackets keep an empty argument visible in a failure report: "--frames" with an empty
        // value shows as [--frames][].
        for (const auto& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(parsed.action, c.action) << shown << " " << parsed.error;
        // Run and Help cases have no error text to compare.
        if (c.action != Action::Fail) continue;
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << shown << " " << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << shown;
    }
}

// A wrong flag or value is quoted short and escaped, however long it is or whatever it holds.
TEST(OptionsTest, WrongValuesAreQuotedShortAndEscaped) {
    // A hundred thousand nines serve both as an out-of-range number and, behind two dashes, as an
    // unknown flag.
    const std::string longValue(100000, '9');
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", longValue},
        {"--" + longValue},
        {"--screen", "\x1b]0;title\x07" + longValue},
        {"--role", "line\nbreak"},
    };
    for (const auto& args : cases) {
        auto parsed = app::parseOptions(args);
        EXPECT_EQ(parsed.action, Action::Fail);
        // The limit leaves room for the sentence around the quote but is far below the 100000
        // characters passed in, so quoting the value in full fails.
        EXPECT_LT(parsed.error.size(), 500u);
        // find_first_of looks for any one of the three characters: a raw newline would split the
        // one-line error, and raw escape or bell characters would be acted on by a terminal.
        EXPECT_EQ(parsed.error.find_first_of("\n\x1b\x07"), std::string::npos) << parsed.error;
    }
}

// FlagCases checks only that these arguments are accepted; here the stored values are checked too.
TEST(OptionsTest, EdgeValuesAreTaken) {
    EXPECT_EQ(app::parseOptions({"--frames", "0"}).options.frames, 0);
    EXPECT_EQ(app::parseOptions({"--seed", "0"}).options.seed, 0u);
    auto small = app::parseOptions({"--screen", "1x1"});
    EXPECT_EQ(small.options.screenWidth, 1);
    EXPECT_EQ(small.options.screenHeight, 1);
    // A repeated --frames replaces the earlier value, so 5 then 7 leaves 7, unlike --set, which
    // collects every pair.
    EXPECT_EQ(app::parseOptions({"--frames", "5", "--frames", "7"}).options.frames, 7);
}

}  // namespace
