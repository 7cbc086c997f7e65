// The race link: which device the race runs against, what reaches the other device, and how the race
// ends when the other device is lost or the player leaves.

#include "multiplayer/raceLink.h"

#include <gtest/gtest.h>

#include "raceFixture.h"

namespace {

using race_test::RaceGame;

// Runs frames until the named scene shows (at most maxFrames); whether it did.
bool runUntilScene(RaceGame& g, const std::string& name, int maxFrames = 30) {
    for (int k = 0; k < maxFrames && g.game().sceneManager.scene() != name; ++k) g.backend().frames(1);
    return g.game().sceneManager.scene() == name;
}

TEST(RaceLink, TheHostRacesTheFirstJoinerAndLetsEveryLaterOneGo) {
    RaceGame g;
    g.enter(false);
    EXPECT_EQ(g.wire->hostAddress, "");
    g.peerArrives(7);
    const int ready = g.plays("ready");
    g.backend().advance(500);
    g.peerArrives(8);
    g.peerArrives(9);
    EXPECT_EQ(g.wire->released, (std::vector<multiplayer::PeerId>{8, 9}));
    g.backend().advance(100);
    EXPECT_EQ(g.plays("ready"), ready) << "a later joiner does not start the lights again";

    ASSERT_TRUE(g.waitForGreen());
    auto& race = g.race();
    g.peerSends({3, 300, 5}, 8);
    g.peerSends({3, 300, 99}, 9);
    g.peerLeaves(8);
    EXPECT_EQ(race.joiningRunner().sprite->x, 110) << "only the linked device moves the runner";
    EXPECT_TRUE(race.raceStarted()) << "nor resets the race";
    EXPECT_EQ(g.wire->closes, 0) << "nor ends it";

    g.backend().tap(g.now() + 100, race_test::kRight, race_test::kTapY);
    g.backend().advance(300);
    ASSERT_FALSE(g.wire->sent.empty());
    for (const auto& [to, message] : g.wire->sent) EXPECT_EQ(to, 7);
    g.peerSends({3, 130, 2}, 7);
    EXPECT_EQ(race.joiningRunner().sprite->x, 130);
}

TEST(RaceLink, TheJoiningDeviceGoesToTheHostItIsGivenAndStartsWhenTakenIn) {
    RaceGame g;
    g.enter(true, "127.0.0.1");
    EXPECT_EQ(g.wire->hostAddress, "127.0.0.1");
    EXPECT_EQ(g.race().role().hostAddress, "127.0.0.1");
    g.backend().advance(2000);
    EXPECT_FALSE(g.race().gameStarted());
    g.peerArrives(0);
    EXPECT_TRUE(g.race().gameStarted());
    g.peerArrives(0);
    EXPECT_TRUE(g.wire->released.empty());
    EXPECT_EQ(g.plays("ready"), 1);
}

class LostPeer : public ::testing::TestWithParam<bool> {};

TEST_P(LostPeer, DuringTheRaceLeadsToTheMultiplayerMenuInSilence) {
    const bool joins = GetParam();
    RaceGame g;
    g.toGreen(joins);
    g.backend().tap(g.now() + 100, race_test::kRight, race_test::kTapY);
    g.backend().advance(1500);
    ASSERT_TRUE(g.backend().audio().playing(2) != "" || g.backend().audio().playing(3) != "");
    g.peerLeaves(joins ? 0 : 1);
    EXPECT_EQ(g.wire->closes, 1);
    for (int channel = 1; channel <= 8; ++channel) EXPECT_EQ(g.backend().audio().playing(channel), "") << channel;
    const std::size_t sent = g.wire->sent.size();
    ASSERT_TRUE(runUntilScene(g, "levelmenuMultiplayer"));
    EXPECT_EQ(g.wire->sent.size(), sent) << "no frame step after the teardown";
    EXPECT_EQ(g.wire->closes, 1) << "the scene's clean does not end the transport twice";
}

TEST_P(LostPeer, UnderTheResultsScreenLeadsToTheMultiplayerMenu) {
    const bool joins = GetParam();
    RaceGame g;
    g.toGreen(joins);
    ASSERT_TRUE(g.runToFinish());
    g.backend().advance(2000);
    g.peerLeaves(joins ? 0 : 1);
    EXPECT_TRUE(runUntilScene(g, "levelmenuMultiplayer"));
    EXPECT_EQ(g.game().highscore(1), std::get<shell::RaceTimeList>(g.shown->front().request.results).time)
        << "the time stays saved";
}

TEST_P(LostPeer, WhileWaitingEndsOnlyTheJoiningDevicesSearch) {
    const bool joins = GetParam();
    RaceGame g;
    g.enter(joins);
    g.peerLeaves(joins ? 0 : 1);
    if (joins) {
        EXPECT_TRUE(runUntilScene(g, "levelmenuMultiplayer"));
    } else {
        g.backend().frames(5);
        EXPECT_EQ(g.game().sceneManager.scene(), "hundredMetersMp") << "the host races no device yet";
        EXPECT_EQ(g.wire->closes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, LostPeer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Joining" : "Hosting"; });

TEST(RaceLink, BackLeavesForTheMenuAndEndsTheTransportOnce) {
    RaceGame g;
    g.toGreen();
    g.backend().tap(g.now() + 10, race_test::kBackX, race_test::kButtonY);
    ASSERT_TRUE(runUntilScene(g, "levelmenuMultiplayer"));
    EXPECT_EQ(g.wire->closes, 1);
    g.peerLeaves(1);
    g.backend().frames(5);
    EXPECT_EQ(g.game().sceneManager.scene(), "levelmenuMultiplayer") << "a late report of the old race does nothing";
    EXPECT_EQ(g.wire->closes, 1);
}

TEST(RaceLink, RetryOnTheResultsScreenWaitsForANewRaceInTheSameRole) {
    RaceGame g;
    g.enter(true, "127.0.0.1");
    g.peerArrives(0);
    ASSERT_TRUE(g.waitForGreen());
    ASSERT_TRUE(g.runToFinish());
    const auto* first = &g.race();
    g.backend().advance(1500);
    g.backend().tap(g.now() + 10, 240 - 20 + 17, 160 + 95 + 20);  // the results screen's Retry
    g.backend().advance(200);
    ASSERT_EQ(g.game().sceneManager.scene(), "hundredMetersMp");
    EXPECT_NE(&g.race(), first);
    EXPECT_EQ(g.wire->closes, 1);
    EXPECT_EQ(g.wire->opens, 2);
    EXPECT_TRUE(g.race().role().joins);
    EXPECT_EQ(g.wire->hostAddress, "") << "the fresh race searches again";
    EXPECT_FALSE(g.race().gameStarted());
}

}  // namespace
