/*
 * Checks how NetConfig turns the game's "mp" settings into the transport's configuration. Most
 * tests load the real settings file, change values in memory with set and call fromSettings again
 * to see the effect. set accepts values of a known key that fromSettings later refuses; a refused
 * value adds a line to the log and leaves the default. The last test goes through fromGame, which
 * also fills in the files that received files may not replace.
 */
#include "multiplayer/netConfig.h"

#include <gtest/gtest.h>

#include "platform/json.h"
#include "shell/startup.h"
#include "support/gameFixture.h"

namespace {

// The game's own settings file.
shell::Settings gameSettings(pf::Log& log) {
    // Reads the real file rather than a copy, so changing a default there also means changing the
    // literals expected below.
    return shell::Settings::load(std::filesystem::path(QUORVELLA_SOURCE_DIR) / "config/settings.json", log);
}

TEST(NetConfig, TheGamesSettingsGiveTheTransportItsDefaults) {
    pf::Log log;
    const shell::Settings settings = gameSettings(log);
    const multiplayer::NetConfig config = multiplayer::NetConfig::fromSettings(settings, log);
    EXPECT_EQ(config.bindAddress, "0.0.0.0");
    // The one default destination is the configured broadcast address on the presence port.
    const auto destinations = settings.get<std::vector<std::string>>("mp.presenceDestinations", {});
    // Fatal, because the next lines index the first element.
    ASSERT_EQ(destinations.size(), 1u);
    EXPECT_EQ(config.presenceDestinations, (std::vector<pf::Endpoint>{*pf::parseEndpoint(destinations[0])}));
    EXPECT_EQ(config.presenceDestinations[0].port, 8080);
    EXPECT_EQ(config.presenceListenPort, 8080);
    EXPECT_EQ(config.matchmakerHost, "");
    EXPECT_EQ(config.matchmakerTcpPort, 54613);
    EXPECT_EQ(config.deviceName, "");
    EXPECT_FALSE(config.loopbackOnly);
    // Empty texts, such as the matchmaker host and the device name, count as proper values and are
    // not logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST(NetConfig, OverridesAreTakenAndMalformedOnesLeaveTheDefault) {
    pf::Log log;
    shell::Settings settings = gameSettings(log);
    std::string error;
    // A bad entry costs only itself: "no port" is dropped and its two neighbours stay, in order.
    ASSERT_TRUE(settings.set("mp.presenceDestinations", R"(["127.0.0.1:9000","no port","127.0.0.2:9001"])", error));
    ASSERT_TRUE(settings.set("mp.bindAddress", "127.0.0.1", error));
    // Above 65535, the highest port. set still takes it; fromSettings is where the range is
    // checked.
    ASSERT_TRUE(settings.set("mp.presenceListenPort", "70000", error));
    ASSERT_TRUE(settings.set("mp.matchmakerHost", "localhost", error));
    ASSERT_TRUE(settings.set("mp.loopbackOnly", "true", error));
    multiplayer::NetConfig config = multiplayer::NetConfig::fromSettings(settings, log);
    EXPECT_EQ(config.presenceDestinations, (std::vector<pf::Endpoint>{{"127.0.0.1", 9000}, {"127.0.0.2", 9001}}));
    EXPECT_EQ(config.bindAddress, "127.0.0.1");
    EXPECT_EQ(config.presenceListenPort, 8080);
    EXPECT_EQ(config.matchmakerHost, "localhost");
    EXPECT_TRUE(config.loopbackOnly);
    // One line for "no port" and one for 70000.
    EXPECT_EQ(log.lines().size(), 2u) << "one line per malformed value";
    ASSERT_TRUE(settings.set("mp.bindAddress", "my-laptop", error));
    config = multiplayer::NetConfig::fromSettings(settings, log);
    EXPECT_EQ(config.bindAddress, "0.0.0.0");
}

// The matchmaker's notices go to the UDP port one above its TCP port, so there is no setting of their own;
// the budget of received files is read with the other "mp" settings.
TEST(NetConfig, TheMatchmakerPortIsOneSettingAndTheBudgetOfReceivedFilesFourMore) {
    pf::Log log;
    shell::Settings settings = gameSettings(log);
    std::string error;
    // An unknown key is refused by set itself.
    EXPECT_FALSE(settings.set("mp.matchmakerUdpPort", "7001", error));
    const multiplayer::NetConfig defaults = multiplayer::NetConfig::fromSettings(settings, log);
    EXPECT_EQ(defaults.receivedFiles.filesPerPeer, 64);
    EXPECT_EQ(defaults.receivedFiles.bytesPerPeer, 16 << 20);
    EXPECT_EQ(defaults.receivedFiles.filesPerRun, 256);
    EXPECT_EQ(defaults.receivedFiles.bytesPerRun, 64 << 20);
    // Still empty here, so the single line counted further down comes from the negative amount
    // alone.
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(settings.set("mp.matchmakerTcpPort", "7000", error));
    ASSERT_TRUE(settings.set("mp.receivedFilesPerPeer", "3", error));
    ASSERT_TRUE(settings.set("mp.receivedBytesPerRun", "-1", error));
    multiplayer::NetConfig config = multiplayer::NetConfig::fromSettings(settings, log);
    EXPECT_EQ(config.matchmakerTcpPort, 7000);
    EXPECT_EQ(config.receivedFiles.filesPerPeer, 3);
    EXPECT_EQ(config.receivedFiles.bytesPerRun, 64 << 20);
    EXPECT_EQ(log.lines().size(), 1u) << "a negative amount is refused";
    // Port 7000 leaves 7001 for the notices, but 65535 would need 65536. The whole setting then
    // falls back to the default, not to the 7000 set before.
    ASSERT_TRUE(settings.set("mp.matchmakerTcpPort", "65535", error));
    config = multiplayer::NetConfig::fromSettings(settings, log);
    EXPECT_EQ(config.matchmakerTcpPort, 54613) << "no UDP port lies above it";
}

TEST(NetConfig, AGameProtectsItsSavedFilesFromReceivedFiles) {
    testing_support::HeadlessGame game;
    const multiplayer::NetConfig config = multiplayer::NetConfig::fromGame(*game.game);
    // Checked before start as well, so the protection does not wait for start-up. The order counts
    // in this comparison, and kSavedFiles in netRig.h repeats the list.
    EXPECT_EQ(config.protectedFiles, (std::vector<std::string>{"savegame.dat", "medals.dat", "music.dat", "sfx.dat",
                                                               "gameservices.json", "settings.dat"}));
    game.start();
    EXPECT_EQ(multiplayer::NetConfig::fromGame(*game.game).protectedFiles, shell::savedFiles(*game.game))
        << "every file the game saves, as start-up names them";
}

}  // namespace
