// The race link over real loopback transports: which device the race runs against, what reaches the
// other device, and how the race ends when the other device is lost or the player leaves.

#include "multiplayer/raceLink.h"

#include <gtest/gtest.h>

#include "raceFixture.h"

namespace {

using race_test::RaceGame;

// Three devices join a hosting race in turn. A later joiner is first taken in, which is what
// peerArrives waits for when k is not 0, and dropped afterwards, so its connect succeeds and its
// loss count then rises to 1.
TEST(RaceLink, TheHostRacesTheFirstJoinerAndLetsEveryLaterOneGo) {
    RaceGame g(3);
    g.enter(false);
    ASSERT_TRUE(g.peerArrives(0));
    // Counted after the first join, so the later comparison shows whether another join replays the
    // sound.
    const int ready = g.plays("ready");
    g.advance(500);
    ASSERT_TRUE(g.peerArrives(1));
    ASSERT_TRUE(g.peerArrives(2));
    EXPECT_TRUE(g.until([&] { return g.other(1).losses == 1 && g.other(2).losses == 1; }))
        << "a later joiner is let go at once";
    EXPECT_EQ(g.traced("PLAYER joined"), 1);
    EXPECT_EQ(g.plays("ready"), ready) << "a later joiner does not start the lights again";
    EXPECT_FALSE(g.race().link().closed()) << "nor does its drop end the race";

    ASSERT_TRUE(g.waitForGreen());
    auto& race = g.race();
    g.backend().tap(g.now() + 100, race_test::kRight, race_test::kTapY);
    g.advance(300);
    EXPECT_FALSE(g.other(0).received.empty());
    EXPECT_TRUE(g.other(1).received.empty() && g.other(2).received.empty()) << "position messages go to the first";
    // The middle number is the position: 130 ends up as the x of the joining runner's sprite.
    g.peerSends({3, 130, 2});
    EXPECT_EQ(race.joiningRunner().sprite->x, 130);
}

// enter(true) creates the other device's host transport without starting it, so its port can go
// into the address while nothing answers yet; peerArrives starts it, and the race has to begin
// from that.
TEST(RaceLink, TheJoiningDeviceGoesToTheHostItIsGivenAndStartsWhenTakenIn) {
    RaceGame g;
    g.enter(true);
    EXPECT_EQ(g.traced("making client"), 1);
    const std::string address = g.race().role().hostAddress;
    EXPECT_EQ(address, "127.0.0.2:" + std::to_string(g.other().server->broadcastPort()));
    EXPECT_EQ(g.traced("isClient? true " + address), 1);
    g.advance(2000);
    EXPECT_FALSE(g.race().gameStarted()) << "no host answers yet";
    ASSERT_TRUE(g.peerArrives());
    EXPECT_TRUE(g.race().gameStarted());
    EXPECT_EQ(g.traced("PLAYER CONNECTED"), 1);
    EXPECT_EQ(g.plays("ready"), 1);
}

// The parameter is the role of the race under test, true for joining and false for hosting; the
// other device takes the opposite transport.
class Roles : public ::testing::TestWithParam<bool> {};

// The line a role's race writes when it loses the other device.
std::string lostLine(bool joins) { return joins ? "ups, disconnected" : "player dropped"; }

TEST_P(Roles, ALostPeerDuringTheRaceLeadsToTheMultiplayerMenuInSilence) {
    const bool joins = GetParam();
    RaceGame g;
    g.toGreen(joins);
    g.backend().tap(g.now() + 100, race_test::kRight, race_test::kTapY);
    g.advance(1500);
    // The two channels' names are joined, so the check passes if either one plays; without it the
    // silence checked below would prove nothing.
    ASSERT_NE(g.backend().audio().playing(2) + g.backend().audio().playing(3), "") << "the crowd cheers";
    g.peerLeaves();
    EXPECT_EQ(g.traced(lostLine(joins)), 1);
    // peerLeaves can return as soon as the link is closed, so the sounds have to stop with the
    // loss itself and not with the menu's arrival.
    for (int channel = 1; channel <= 8; ++channel) EXPECT_EQ(g.backend().audio().playing(channel), "") << channel;
    ASSERT_TRUE(g.untilScene("levelmenuMultiplayer"));
    EXPECT_EQ(g.traced("clean"), 1);
}

TEST_P(Roles, ALostPeerUnderTheResultsScreenLeadsToTheMultiplayerMenu) {
    const bool joins = GetParam();
    RaceGame g;
    g.toGreen(joins);
    ASSERT_TRUE(g.runToFinish());
    g.advance(2000);
    g.peerLeaves();
    EXPECT_TRUE(g.untilScene("levelmenuMultiplayer"));
    EXPECT_EQ(g.game().highscore(1), std::get<shell::RaceTimeList>(g.shown->front().request.results).time)
        << "the time stays saved";
}

// No peerArrives follows, so the race stays unlinked. The second argument of enter matters to a
// joining race alone, which then gets an empty host address and searches.
TEST_P(Roles, WithoutTheOtherDeviceTheRaceWaitsStillUntilBack) {
    const bool joins = GetParam();
    RaceGame g;
    g.enter(joins, true);
    g.tapBoth(g.now() + 100);
    g.advance(6000);
    auto& race = g.race();
    EXPECT_FALSE(race.gameStarted());
    EXPECT_FALSE(race.startLight()->isPlaying());
    EXPECT_FALSE(race.hostRunner().sprite->isPlaying());
    g.backend().tap(g.now() + 10, race_test::kBackX, race_test::kButtonY);
    EXPECT_TRUE(g.untilScene("levelmenuMultiplayer"));
}

TEST_P(Roles, BackEndsTheRaceOnTheOtherDeviceToo) {
    const bool joins = GetParam();
    RaceGame g;
    g.toGreen(joins);
    g.backend().tap(g.now() + 10, race_test::kBackX, race_test::kButtonY);
    ASSERT_TRUE(g.untilScene("levelmenuMultiplayer"));
    EXPECT_EQ(g.traced("custom pause"), 1);
    EXPECT_EQ(g.traced("clean"), 1);
    // The transports show a loss differently: a host's list of joined devices becomes empty, while
    // a joining device gets a disconnect event, counted in losses.
    auto& other = g.other();
    if (joins) {
        EXPECT_TRUE(g.until([&] { return other.server->joinedIDs().empty(); })) << "the host loses the device";
    } else {
        EXPECT_TRUE(g.until([&] { return other.losses == 1; })) << "the joining device loses the host";
    }
    // Extra frames give a late notice time to arrive; it must not move the game on from the menu.
    g.frames(10);
    EXPECT_EQ(g.game().sceneManager.scene(), "levelmenuMultiplayer");
}

INSTANTIATE_TEST_SUITE_P(Race, Roles, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Joining" : "Hosting"; });

TEST(RaceLink, RetryOnTheResultsScreenSearchesAgainInTheSameRole) {
    RaceGame g;
    g.toGreen(true);
    ASSERT_TRUE(g.runToFinish());
    const auto* first = &g.race();
    g.advance(1500);
    // The sums put the tap at x 237, y 275.
    g.backend().tap(g.now() + 10, 240 - 20 + 17, 160 + 95 + 20);  // the results screen's Retry
    g.advance(200);
    ASSERT_EQ(g.game().sceneManager.scene(), "hundredMetersMp");
    EXPECT_NE(&g.race(), first);
    EXPECT_EQ(g.traced("custom restart"), 1);
    EXPECT_EQ(g.traced("making client"), 2);
    EXPECT_TRUE(g.race().role().joins);
    EXPECT_EQ(g.race().role().hostAddress, "") << "the fresh race searches";
    g.advance(1000);
    EXPECT_FALSE(g.race().gameStarted());
}

}  // namespace
