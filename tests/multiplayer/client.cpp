#include "multiplayer/client.h"

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "multiplayer/server.h"
#include "netRig.h"

namespace {

using nlohmann::json;
using netrig::Events;
using netrig::RawPeer;
namespace fs = std::filesystem;

const std::initializer_list<const char*> kClientEvents = {"varlinkServerFound", "varlinkConnected", "varlinkDisconnected",
                                                          "varlinkReceived", "varlinkFileReceived"};
// Two names stand in both lists, yet the recorders do not mix up the sides, because each one
// listens on its own device's platform.
const std::initializer_list<const char*> kHostEvents = {"varlinkPlayerJoined", "varlinkPlayerDropped", "varlinkReceived",
                                                        "varlinkFileReceived"};

// A host on 127.0.0.1 and a joining device on 127.0.0.2, each a headless device of its own, in one process.
struct HostAndClient : ::testing::Test {
    // The devices are declared first and so destroyed last: the client, the server and both
    // recorders are built on their platforms and have to go before them.
    netrig::Device hostDevice;
    netrig::Device joinDevice;
    multiplayer::Client client{joinDevice.platform(), netrig::loopbackConfig("127.0.0.2")};
    std::unique_ptr<multiplayer::Server> server;
    Events hostEvents{hostDevice.platform(), kHostEvents};
    Events joinEvents{joinDevice.platform(), kClientEvents};

    HostAndClient() {
        hostDevice.backend.frames(1);
        joinDevice.backend.frames(1);
        client.setOptions(json{{"applicationName", "Ventaro"}});
        // The client starts before the server is built, because its presence port is read into the
        // host's destinations just below.
        client.start();
        multiplayer::NetConfig config = netrig::loopbackConfig();
        config.presenceDestinations = {pf::Endpoint{"127.0.0.2", client.presencePort()}};
        server = std::make_unique<multiplayer::Server>(hostDevice.platform(), config);
    }
    // One frame on each device, the host's first.
    void frame() {
        hostDevice.backend.frames(1);
        joinDevice.backend.frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until the condition holds, at most `limit`.
    bool framesUntil(const std::function<bool()>& done, int limit = 200) {
        return netrig::until(done, [this] { frame(); }, limit);
    }
    // Starts the host as the race does, and the client's search that joins the first host it finds.
    void startAndJoin() {
        server->setOptions(json{{"applicationName", "Ventaro"}});
        server->setCustomBroadcast(json("100m"));
        server->startInternet();
        client.scanServersInternet();
        // The listener has to know its own id to remove itself, but the id exists only after the
        // listener is registered. The shared holder is captured first and filled in by the
        // assignment; it also outlives this function. Removing the listener on the first find
        // keeps a later find from starting a second connect.
        auto found = std::make_shared<pf::ListenerId>(0);
        *found = joinDevice.platform().addRuntimeListener("varlinkServerFound", [this, found](const json& event) {
            joinDevice.platform().removeRuntimeListener(*found);
            client.connect(event["serverIP"]);
        });
        // Waits for both ends, not just the client: the tests go on to use server->client(1) and
        // the host's events right away.
        ASSERT_TRUE(framesUntil([this] { return client.connected() && !hostEvents.named("varlinkPlayerJoined").empty(); }));
    }
};

TEST_F(HostAndClient, TheClientFindsTheHostJoinsItAndMessagesGoBothWays) {
    startAndJoin();
    EXPECT_EQ(joinEvents.named("varlinkServerFound"),
              (std::vector<json>{{{"name", "varlinkServerFound"}, {"serverIP", "127.0.0.1"}, {"serverName", "testbox"},
                                  {"customBroadcast", "100m"}}}));
    EXPECT_EQ(joinEvents.named("varlinkConnected"),
              (std::vector<json>{{{"name", "varlinkConnected"}, {"serverIP", "127.0.0.1"}, {"clientID", 1}}}));
    EXPECT_EQ(hostEvents.named("varlinkPlayerJoined").size(), 1u);

    client.send(json::array({3, 70, 2.5}));
    server->client(1)->send(json::array({3, 120, 99}));
    // Both messages were sent before this frame, so a single step of the two devices delivers them
    // in both directions.
    frame();
    EXPECT_EQ(hostEvents.named("varlinkReceived"),
              (std::vector<json>{{{"name", "varlinkReceived"}, {"clientID", 1}, {"message", json::array({3, 70, 2.5})}}}));
    EXPECT_EQ(joinEvents.named("varlinkReceived"),
              (std::vector<json>{{{"name", "varlinkReceived"}, {"message", json::array({3, 120, 99})}}}));

    // 400 frames is more than twice the 151 silent ticks after which a client gives up its host,
    // so the client would report a loss here if the host sent nothing of its own.
    frames(400);
    EXPECT_TRUE(hostEvents.named("varlinkPlayerDropped").empty()) << "both sides keep the silent channel alive";
    EXPECT_TRUE(joinEvents.named("varlinkDisconnected").empty());
    EXPECT_EQ(joinEvents.named("varlinkServerFound").size(), 1u) << "a host is reported once per scan";
    EXPECT_EQ(joinEvents.named("varlinkConnected").size(), 1u);
}

TEST_F(HostAndClient, ALostJoinReplyIsMadeGoodByTheEmptyDatagramThatFollowsTheRepeatedRequest) {
    int repliesLost = 0;
    // The hook returns true to drop a datagram. The test on the prefix comes first, so other
    // traffic is neither dropped nor counted. The counter goes up for every reply but only the
    // first one finds it at 0, so a final value of 2 means one reply dropped and one let through.
    hostDevice.platform().net().loss = [&repliesLost](const pf::Endpoint&, const std::string& data) {
        const bool reply = data.rfind("[\"ZelvanMultiplayer\"", 0) == 0;
        return reply && repliesLost++ == 0;
    };
    server->start();
    // Connects straight to the host's port without a scan, so the join stands on the request and
    // its repetition alone. The repetition takes about a second to come, hence the larger frame
    // limit below.
    client.connect("127.0.0.1:" + std::to_string(server->broadcastPort()));
    ASSERT_TRUE(framesUntil([this] { return client.connected(); }, 150));
    EXPECT_EQ(repliesLost, 2) << "the first reply was lost, the second one came";
    EXPECT_EQ(hostEvents.named("varlinkPlayerJoined").size(), 1u) << "the repeated request joined nothing";
    EXPECT_EQ(client.clientID(), 1);
}

TEST_F(HostAndClient, AcknowledgedMessagesArriveAndCompleteUnderInjectedLoss) {
    startAndJoin();
    pf::Random& random = hostDevice.platform().random();
    int lost = 0;
    // Drops about three datagrams in ten and counts them. It is installed after startAndJoin, so
    // the join itself runs without loss.
    const auto lose = [&random, &lost](const pf::Endpoint&, const std::string&) {
        const bool drop = random.unit() < 0.3;
        lost += drop;
        return drop;
    };
    hostDevice.platform().net().loss = lose;
    // With the same hook on both devices, messages and the acknowledgements for them can both get
    // lost, so each side has to repeat what was not confirmed.
    joinDevice.platform().net().loss = lose;
    std::vector<std::string> hostPhases, clientPhases;
    for (int i = 0; i < 12; ++i) {
        server->client(1)->sendPriority(i, [&](const multiplayer::PriorityEvent& e) { hostPhases.push_back(e.phase); });
        client.sendPriority(100 + i, [&](const multiplayer::PriorityEvent& e) { clientPhases.push_back(e.phase); });
    }
    const auto completes = [](const std::vector<std::string>& phases) {
        return std::count(phases.begin(), phases.end(), "complete");
    };
    EXPECT_TRUE(framesUntil([&] { return completes(hostPhases) == 12 && completes(clientPhases) == 12; }, 2000));
    EXPECT_GT(lost, 0);
    // However often a datagram is repeated, its sender hears "began" once and "complete" once: 12
    // + 12 = 24 callbacks on each side.
    EXPECT_EQ(std::count(hostPhases.begin(), hostPhases.end(), "began"), 12);
    EXPECT_EQ(hostPhases.size(), 24u) << "one final callback each";
    EXPECT_EQ(clientPhases.size(), 24u);
    // Sets, because a message whose acknowledgement was lost is sent again and delivered again.
    // What must hold is that the 12 different numbers arrive, not that there are 12 events.
    std::set<int> atClient, atHost;
    for (const json& e : joinEvents.named("varlinkReceived")) atClient.insert(e["message"].get<int>());
    for (const json& e : hostEvents.named("varlinkReceived")) atHost.insert(e["message"].get<int>());
    EXPECT_EQ(atClient.size(), 12u);
    EXPECT_EQ(atHost.size(), 12u);
    // The client numbered its messages from 100 and the host from 0, so a lowest value of 100
    // shows that the host got the client's numbers and not its own.
    EXPECT_EQ(*atHost.begin(), 100);
}

TEST_F(HostAndClient, FilesTravelWholeInBothDirections) {
    startAndJoin();
    std::string bytes(5123, '\0');
    // 31 is odd, so the values run through all 256 bytes before they repeat, zero and line ends
    // included; a transfer that treated the content as text would show. Examples: i = 1 gives 31,
    // i = 9 gives 279 - 256 = 23.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 256);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before sendFile reads it.
    std::ofstream(hostDevice.documents() / "level.bin", std::ios::binary) << bytes;
    std::ofstream(joinDevice.documents() / "replay.bin", std::ios::binary) << bytes.substr(1000);
    ASSERT_TRUE(server->client(1)->sendFile("level.bin"));
    // The third argument is the name the receiver stores the file under. The 4123 bytes left after
    // the cut differ in length and start from level.bin, so a mix-up of the two directions would
    // be seen.
    ASSERT_TRUE(client.sendFile("replay.bin", {}, "from-client.bin"));
    ASSERT_TRUE(framesUntil([&] {
        return !joinEvents.named("varlinkFileReceived").empty() && !hostEvents.named("varlinkFileReceived").empty();
    }));
    EXPECT_EQ(joinEvents.named("varlinkFileReceived")[0]["filename"], "level.bin");
    EXPECT_EQ(hostEvents.named("varlinkFileReceived")[0],
              (json{{"name", "varlinkFileReceived"}, {"filename", "from-client.bin"}, {"clientID", 1}}));
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(joinDevice.documents() / "level.bin"), bytes);
    EXPECT_EQ(read(hostDevice.documents() / "from-client.bin"), bytes.substr(1000));
}

TEST_F(HostAndClient, EachSideNoticesTheOthersSilenceOrClosedChannel) {
    startAndJoin();
    client.disconnect();
    // 60 frames is far below the silence limit, so the host must learn of the closed socket itself
    // and cannot be saved by its timeout.
    ASSERT_TRUE(framesUntil([&] { return !hostEvents.named("varlinkPlayerDropped").empty(); }, 60));
    EXPECT_EQ(hostEvents.named("varlinkPlayerDropped")[0]["message"], "closed");
    EXPECT_TRUE(joinEvents.named("varlinkDisconnected").empty()) << "a disconnected client reports nothing";

    // disconnect ended the client's running state, so it is started again before the next join.
    client.start();
    ASSERT_TRUE(client.connect("127.0.0.1:" + std::to_string(server->broadcastPort())));
    ASSERT_TRUE(framesUntil([&] { return client.connected(); }));
    EXPECT_EQ(client.clientID(), 2) << "a new join, a new clientID";

    // stop leaves the host's channel port open but silent, so the client gets no sign of a closed
    // port and has to wait out the silence. The test after this one adds disconnect and gets
    // "closed" instead.
    server->stop();
    int silent = 0;
    // The comma expression counts each check of the condition and then gives the condition's
    // value, so silent measures how long the client waited.
    ASSERT_TRUE(framesUntil([&] { return ++silent, !joinEvents.named("varlinkDisconnected").empty(); }, 200));
    EXPECT_EQ(joinEvents.named("varlinkDisconnected")[0], (json{{"name", "varlinkDisconnected"}, {"message", "timeout"}}));
    EXPECT_GE(silent, 150);
}

TEST_F(HostAndClient, AHostThatDisconnectsIsNoticedByItsClosedPort) {
    startAndJoin();
    server->stop();
    server->disconnect();
    ASSERT_TRUE(framesUntil([&] { return !joinEvents.named("varlinkDisconnected").empty(); }, 60));
    EXPECT_EQ(joinEvents.named("varlinkDisconnected")[0]["message"], "closed");
    EXPECT_FALSE(client.connected());
}

TEST_F(HostAndClient, DisconnectIsSafeTwiceAndFromInsideItsOwnEventsAndEndsAllReports) {
    startAndJoin();
    // Disconnects twice in the middle of the delivery of "first". "second" was sent before the
    // same frame, so this shows that a message already on its way is dropped once the client has
    // disconnected.
    joinDevice.platform().addRuntimeListener("varlinkReceived", [this](const json&) {
        client.disconnect();
        client.disconnect();
    });
    server->client(1)->send("first");
    server->client(1)->send("second");
    frame();
    EXPECT_EQ(joinEvents.named("varlinkReceived").size(), 1u) << "nothing after the disconnect inside the event";
    EXPECT_FALSE(client.running());
    // Long enough for a silence timeout to fire if the disconnected client were still counting
    // ticks.
    frames(300);
    EXPECT_EQ(joinEvents.seen.size(), 3u) << "found, connected, one message; then silence";
    client.disconnect();

    // Now the event comes from losing the host, which by itself leaves the client running; that
    // running() is false at the end is the work of this listener.
    joinDevice.platform().addRuntimeListener("varlinkDisconnected", [this](const json&) { client.disconnect(); });
    client.start();
    client.connect("127.0.0.1:" + std::to_string(server->broadcastPort()));
    ASSERT_TRUE(framesUntil([&] { return client.connected(); }));
    server->disconnect();
    ASSERT_TRUE(framesUntil([&] { return !joinEvents.named("varlinkDisconnected").empty(); }, 60));
    EXPECT_FALSE(client.running());
}

// A joining device facing a host played by hand: a broadcast socket and a channel socket on 127.0.0.1.
struct FakeHost : ::testing::Test {
    netrig::Device joinDevice;
    multiplayer::Client client{joinDevice.platform(), netrig::loopbackConfig("127.0.0.2")};
    RawPeer broadcast{"127.0.0.1"};
    // Held by pointer so that a test can close the channel and put a new socket, with a new port,
    // in its place.
    std::unique_ptr<RawPeer> channel = std::make_unique<RawPeer>("127.0.0.1");
    Events events{joinDevice.platform(), kClientEvents};

    FakeHost() { joinDevice.backend.frames(1); }
    // The client asks to join; gives the join request the fake host took.
    json requestJoin() {
        // The request leaves inside connect, so it can be drained without a frame. The checks are
        // EXPECT because ASSERT cannot be used in a function that returns a value; the empty test
        // then guards requests[0].
        EXPECT_TRUE(client.connect("127.0.0.1:" + std::to_string(broadcast.port())));
        const auto requests = broadcast.drain();
        EXPECT_EQ(requests.size(), 1u);
        if (requests.empty()) return json();
        EXPECT_EQ(requests[0].from, (pf::Endpoint{"127.0.0.2", client.channelPort()})) << "sent from the channel socket";
        return json::parse(requests[0].data);
    }
    // Answers the join request from a raw socket.
    void reply(RawPeer& from, const json& message) { from.sendJson(message, pf::Endpoint{"127.0.0.2", client.channelPort()}); }
    // Joins fully: a valid reply, and the fake channel connected to the client's channel.
    void joined() {
        requestJoin();
        // The reply must come from the broadcast socket's address, since the client expects it
        // from the host it asked. It names the channel's port, which the client then talks to, and
        // 7 as the client ID.
        reply(broadcast, multiplayer::joinReplyMessage("Ventaro", "fake", channel->port(), 7));
        joinDevice.backend.frames(1);
        ASSERT_TRUE(client.connected());
        // Connecting the raw socket lets the tests send on the channel without naming an endpoint.
        channel->socket.connect(pf::Endpoint{"127.0.0.2", client.channelPort()});
    }
};

TEST_F(FakeHost, TheJoinRequestIsRepeatedWithAnEmptyDatagramEverySecondUntilAReplyComes) {
    const json request = requestJoin();
    EXPECT_EQ(request, (json::array({"ZelvanMultiplayer", "Ventaro", client.channelPort()})));
    joinDevice.backend.advance(990);
    EXPECT_TRUE(broadcast.drain().empty());
    // 990 + 40 = 1030 ms: the first advance stops just short of the one-second repeat and the
    // second passes it. Two datagrams follow, the same request and then the empty one.
    joinDevice.backend.advance(40);
    const auto again = broadcast.drainJson();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], (json::array({"ZelvanMultiplayer", "Ventaro", client.channelPort()})));
    EXPECT_EQ(again[1], json::parse("[[0],[1,0],[0]]"));
    EXPECT_FALSE(client.connected());
    EXPECT_TRUE(events.named("varlinkDisconnected").empty()) << "a join waits without limit";
}

TEST_F(FakeHost, TheReplyIsTakenOnlyFromTheHostsAddressWithAPortAndAWholeClientID) {
    requestJoin();
    RawPeer elsewhere("127.0.0.3");
    // A reply that is right in everything but its sender.
    reply(elsewhere, multiplayer::joinReplyMessage("Ventaro", "fake", channel->port(), 1));
    // Each of these breaks one rule: port 0, a port above 65535, a fractional ID, a text ID, ID 0,
    // and no ID at all. They are taken in the same frame as the stranger's reply, and none may end
    // the join, since the good reply afterwards still has to work.
    for (const json& bad : {json::array({"ZelvanMultiplayer", "Ventaro", "fake", 0, 1}),
                            json::array({"ZelvanMultiplayer", "Ventaro", "fake", 65536, 1}),
                            json::array({"ZelvanMultiplayer", "Ventaro", "fake", channel->port(), 1.5}),
                            json::array({"ZelvanMultiplayer", "Ventaro", "fake", channel->port(), "1"}),
                            json::array({"ZelvanMultiplayer", "Ventaro", "fake", channel->port(), 0}),
                            json::array({"ZelvanMultiplayer", "Ventaro", "fake", channel->port()})}) {
        reply(broadcast, bad);
    }
    joinDevice.backend.frames(1);
    EXPECT_FALSE(client.connected());
    EXPECT_TRUE(events.named("varlinkConnected").empty());
    reply(broadcast, multiplayer::joinReplyMessage("Ventaro", "fake", channel->port(), 7));
    joinDevice.backend.frames(1);
    EXPECT_TRUE(client.connected());
    EXPECT_EQ(client.clientID(), 7);
    EXPECT_EQ(events.named("varlinkConnected").size(), 1u);
}

TEST_F(FakeHost, TheClientKeepsItsChannelAliveOnThe41stTickAndLosesAHostSilentFor151) {
    joined();
    joinDevice.backend.frames(39);
    EXPECT_TRUE(channel->drain().empty()) << "the join's own tick was the first silent one";
    // The join's tick, the 39 quiet frames and this one make 1 + 39 + 1 = 41.
    joinDevice.backend.frames(1);
    EXPECT_EQ(channel->drainJson(), (std::vector<json>{json::parse("[[0],[1,0],[0]]")}));
    // 41 + 109 = 150 silent ticks, the last moment the host still counts as present; the next
    // frame is the 151st. The client's own keep-alives do not reset this count, only hearing from
    // the host would.
    joinDevice.backend.frames(109);
    EXPECT_TRUE(events.named("varlinkDisconnected").empty());
    joinDevice.backend.frames(1);
    EXPECT_EQ(events.named("varlinkDisconnected"),
              (std::vector<json>{{{"name", "varlinkDisconnected"}, {"message", "timeout"}}}));
}

TEST_F(FakeHost, TheClientFollowsTheChannelRulesTowardsTheHost) {
    joined();
    // A priority datagram in slot 5, sent twice as if its acknowledgement had been lost. The ping
    // and a late punch follow. The answer's count of 3 covers the two copies and the ping, and
    // slot 5 is listed once per copy.
    channel->sendJson(json::parse(R"([[1,"a"],[2,0,5],[0]])"));
    channel->sendJson(json::parse(R"([[1,"a"],[2,0,5],[0]])"));
    channel->sendJson(json::parse("[[3],[1,0],[0]]"));
    channel->sendJson(json::parse(R"(["e"])"));
    joinDevice.backend.frames(1);
    EXPECT_EQ(channel->drainJson(), (std::vector<json>{json::parse("[[0],[1,3],[5,5]]")}))
        << "a ping is answered with the count and every copy's slot; a late punch is ignored";
    EXPECT_EQ(events.named("varlinkReceived").size(), 2u) << "a repeated copy is delivered again";

    std::vector<std::string> phases;
    client.sendPriority("mine", [&](const multiplayer::PriorityEvent& e) { phases.push_back(e.phase); });
    const auto sent = channel->drainJson();
    ASSERT_EQ(sent.size(), 1u);
    // The header of a priority datagram ends with its slot, as in [2, 0, 5] above.
    const int slot = sent[0][1][2];
    EXPECT_GE(slot, 1);
    // Acknowledges the slot twice in one datagram; the callback must still hear "complete" only
    // once.
    channel->sendJson(json::array({json::array({0}), json::array({1, 1}), json::array({slot, slot})}));
    joinDevice.backend.frames(1);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "complete"}));
}

TEST_F(FakeHost, TheJoiningDeviceNeverStoresAFileUnderTheNameOfASavedFile) {
    joined();
    int slot = 0;
    for (const std::string& name : netrig::kNamesOfSavedFiles) {
        // Each packet is a whole file, piece 1 of 1, so a single accepted one would already leave
        // a file behind. A new slot for each makes it a datagram of its own.
        channel->sendJson(json::array({multiplayer::filePayload(name, 1, 1, "evil"), json::array({2, 0, ++slot}), json::array({0})}));
    }
    // An allowed name goes last, which proves that the packets do arrive and that the refused ones
    // did not block the channel.
    channel->sendJson(json::array({multiplayer::filePayload("level.bin", 1, 1, "fine"), json::array({2, 0, ++slot}), json::array({0})}));
    joinDevice.backend.frames(1);
    ASSERT_EQ(events.named("varlinkFileReceived").size(), 1u);
    EXPECT_EQ(events.named("varlinkFileReceived")[0]["filename"], "level.bin");
    std::vector<std::string> stored;
    for (const auto& entry : fs::directory_iterator(joinDevice.documents())) stored.push_back(entry.path().filename().string());
    EXPECT_EQ(stored, (std::vector<std::string>{"level.bin"}));
}

TEST_F(FakeHost, AClosedHostPortLosesTheHostAndTheClientCanJoinAgain) {
    joined();
    channel->socket.close();
    // Gives the client a reason to send: the closed port is discovered through a datagram that
    // goes to it, not by waiting.
    client.send("still there?");
    joinDevice.backend.frames(1);
    EXPECT_EQ(events.named("varlinkDisconnected").at(0)["message"], "closed");
    EXPECT_FALSE(client.connected());
    EXPECT_TRUE(client.running()) << "losing the host leaves the transport running";
    channel = std::make_unique<RawPeer>("127.0.0.1");
    joined();
    EXPECT_EQ(events.named("varlinkConnected").size(), 2u);
}

TEST(ClientSearch, OnlyPresenceBroadcastsOfItsApplicationAreReportedEachOncePerScan) {
    netrig::Device device;
    multiplayer::Client client{device.platform(), netrig::loopbackConfig("127.0.0.2")};
    Events events{device.platform(), kClientEvents};
    client.scanServersInternet();
    const pf::Endpoint to{"127.0.0.2", client.presencePort()};
    RawPeer hostA("127.0.0.1");
    RawPeer hostB("127.0.0.3");
    // Four kinds of input from one address: another application, a message cut short, text that is
    // not JSON, and a valid presence sent twice. Together they may yield one event; the second one
    // comes from hostB.
    hostA.sendJson(multiplayer::presenceMessage("Other", "x", 1, 1), to);
    hostA.sendText(R"(["ZelvanMultiplayer","Ventaro"])", to);
    hostA.sendText("garbage", to);
    hostA.sendJson(multiplayer::presenceMessage("Ventaro", "a\x01", 1, 1), to);
    hostA.sendJson(multiplayer::presenceMessage("Ventaro", "a\x01", 1, 1), to);
    hostB.sendJson(multiplayer::presenceMessage("Ventaro", "b", 1, "100m"), to);
    device.backend.frames(2);
    const auto found = events.named("varlinkServerFound");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]["serverIP"], "127.0.0.1");
    EXPECT_EQ(found[1]["serverIP"], "127.0.0.3");
    EXPECT_EQ(found[1]["customBroadcast"], "100m");
    // Starting a scan forgets the hosts already reported, so hostB's unchanged presence counts as
    // a new find.
    client.scanServersInternet();
    hostB.sendJson(multiplayer::presenceMessage("Ventaro", "b", 1, "100m"), to);
    device.backend.frames(1);
    EXPECT_EQ(events.named("varlinkServerFound").size(), 3u) << "a new scan reports again";
}

}  // namespace
