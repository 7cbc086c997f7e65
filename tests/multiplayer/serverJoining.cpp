/*
 * Runs a multiplayer::Server against real UDP and TCP sockets on loopback and checks who gets to
 * join it, what the server answers and when a device is let go. Local joins go in through the
 * broadcast socket, are handled in connectTick and come out as a reply datagram and a
 * varlinkPlayerJoined event, while receiveTick handles the channels of joined devices. Internet
 * joins start with a notice on the matchmaker's TCP connection, which makes a pending client that
 * becomes a joined one when the device's punch arrives. Separate 127.x.x.x addresses stand for
 * separate devices. The tests step ticks and frames by hand, so a datagram has to be sent before
 * the tick that is meant to read it.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hostRig.h"
#include "multiplayer/server.h"
#include "multiplayer/trace.h"
#include "support/tcpListener.h"

namespace {

using nlohmann::json;
using netrig::HostRig;
using netrig::Joiner;
using netrig::RawPeer;

// The presence broadcasts a listener heard.
std::vector<json> presences(RawPeer& listener) { return listener.drainJson(); }

// A host whose presence broadcast goes to a listener on 127.0.0.1.
struct Announcing : ::testing::Test {
    // Declared before the server because members are destroyed in reverse order, so the server
    // goes while the platform it was given still exists.
    netrig::Device host;
    RawPeer listener;
    std::unique_ptr<multiplayer::Server> server;

    Announcing() {
        multiplayer::NetConfig config = netrig::loopbackConfig();
        // The destination has to be in the config before the server is constructed from it; the
        // listener, being a member, already has its port here.
        config.presenceDestinations = {listener.endpoint()};
        server = std::make_unique<multiplayer::Server>(host.platform(), config);
    }
};

TEST_F(Announcing, ThePresenceBroadcastLeavesEverySecondAndIsRebuiltOnlyBySetCustomBroadcast) {
    host.backend.frames(1);
    server->start();
    host.backend.advance(999);
    EXPECT_TRUE(listener.drain().empty());
    // 999 + 34 makes 1033 ms since the start, past one second but short of two, so exactly one
    // broadcast may be waiting.
    host.backend.advance(34);
    const auto heard = listener.drain();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].from.port, server->broadcastPort());
    const json first = json::parse(heard[0].data);
    EXPECT_EQ(first[0], "ZelvanMultiplayer");
    EXPECT_EQ(first[1], "Ventaro");
    EXPECT_EQ(first[2], "testbox");
    EXPECT_TRUE(first[3].is_number_integer());
    EXPECT_NE(first[3], server->broadcastPort()) << "element 4 is the spare socket's port";
    EXPECT_EQ(first[4], 1);

    // The new name reaches the broadcast only through the setCustomBroadcast call further down.
    // Until then the whole message has to equal the first one, its port included.
    server->setOptions(json{{"applicationName", "Other"}, {"customBroadcast", "ignored until rebuilt"}});
    host.backend.advance(1000);
    EXPECT_EQ(presences(listener).at(0), first) << "options alone do not rebuild it";
    server->setCustomBroadcast();
    host.backend.advance(1000);
    EXPECT_EQ(presences(listener).at(0)[1], "Other");
    server->setCustomBroadcast(json("100m"));
    host.backend.advance(1000);
    const json rebuilt = presences(listener).at(0);
    EXPECT_EQ(rebuilt[1], "Other");
    EXPECT_EQ(rebuilt[4], "100m");
    server->stop();
    // Three seconds would hold about three broadcasts if stop() left the timer running.
    host.backend.advance(3000);
    EXPECT_TRUE(listener.drain().empty());
}

TEST_F(HostRig, AfterANewApplicationNameJoinsMustCarryItWhileTheReplyKeepsTheOldOne) {
    server.setOptions(json{{"applicationName", "Other"}});
    RawPeer old("127.0.0.2");
    // The name in a join is compared with the current option, while the reply was built earlier.
    // The old name is therefore ignored, and the new name is answered with a reply that still says
    // "Ventaro".
    old.sendJson(multiplayer::joinRequestMessage("Ventaro", old.port()), broadcastSocket());
    server.connectTick();
    EXPECT_TRUE(old.drain().empty());
    RawPeer fresh("127.0.0.3");
    fresh.sendJson(multiplayer::joinRequestMessage("Other", fresh.port()), broadcastSocket());
    server.connectTick();
    const auto replies = fresh.drainJson();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][1], "Ventaro");
    // The ID is still 1, so the ignored request used none up.
    EXPECT_EQ(replies[0][4], 1);
}

TEST_F(HostRig, TwoDevicesJoiningInOneConnectTickEachGetTheirOwnReply) {
    RawPeer first("127.0.0.2");
    RawPeer second("127.0.0.3");
    first.sendJson(multiplayer::joinRequestMessage("Ventaro", first.port()), broadcastSocket());
    second.sendJson(multiplayer::joinRequestMessage("Ventaro", second.port()), broadcastSocket());
    // Both datagrams are already queued, so this single tick has to take more than one. IDs follow
    // the order of arrival: first gets 1 and second gets 2.
    server.connectTick();
    const auto a = first.drainJson();
    const auto b = second.drainJson();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // The last two elements differ for each device: the port of its own channel on the host, then
    // its client ID.
    EXPECT_EQ(a[0], (json::array({"ZelvanMultiplayer", "Ventaro", "testbox", server.channelPort(1), 1})));
    EXPECT_EQ(b[0], (json::array({"ZelvanMultiplayer", "Ventaro", "testbox", server.channelPort(2), 2})));
    const auto joined = events.named("varlinkPlayerJoined");
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0], (json{{"name", "varlinkPlayerJoined"}, {"clientID", 1}}));
    EXPECT_EQ(joined[1]["clientID"], 2);
    // A join over the local network leaves the key out altogether instead of setting it to false;
    // joins through the matchmaker carry it as true.
    EXPECT_FALSE(joined[1].contains("internet"));
    ASSERT_NE(server.client(2), nullptr);
    EXPECT_EQ(server.client(2)->clientID, 2);
}

TEST_F(HostRig, AJoinedAddressGetsNoSecondJoinButItsReplyAgainForAnyOtherDatagram) {
    Joiner a = join("127.0.0.2");
    // Has the address of the joined device but a port of its own, which shows that local joins are
    // recognised by address alone.
    RawPeer sameAddress("127.0.0.2");
    sameAddress.sendJson(multiplayer::joinRequestMessage("Ventaro", sameAddress.port()), broadcastSocket());
    server.connectTick();
    EXPECT_TRUE(sameAddress.drain().empty());
    sameAddress.sendText("not JSON", broadcastSocket());
    server.connectTick();
    EXPECT_TRUE(sameAddress.drain().empty());
    // Valid JSON that is not a join request makes the host repeat the reply, with the channel port
    // and ID the device already has. This helps a device whose first reply was lost, and the
    // stranger below shows that an address that has not joined gets nothing for the same datagram.
    sameAddress.sendJson(json::array({"anything"}), broadcastSocket());
    server.connectTick();
    EXPECT_EQ(sameAddress.drainJson(), (std::vector<json>{json::array({"ZelvanMultiplayer", "Ventaro", "testbox", a.hostPort, 1})}));
    RawPeer stranger("127.0.0.3");
    stranger.sendJson(json::array({"anything"}), broadcastSocket());
    server.connectTick();
    EXPECT_TRUE(stranger.drain().empty());
    EXPECT_EQ(events.named("varlinkPlayerJoined").size(), 1u);

    // Disconnecting frees the address for a new join. The ID is not handed out again, so the same
    // address comes back as client 2.
    server.client(a.clientID)->disconnect();
    sameAddress.sendJson(multiplayer::joinRequestMessage("Ventaro", sameAddress.port()), broadcastSocket());
    server.connectTick();
    const auto rejoin = sameAddress.drainJson();
    ASSERT_EQ(rejoin.size(), 1u);
    EXPECT_EQ(rejoin[0][4], 2);
}

TEST_F(HostRig, MalformedJoinRequestsJoinNothingAndAnswerNothing) {
    Joiner a = join("127.0.0.2");
    RawPeer hostile("127.0.0.2");
    // The port is in turn zero, above 65535, a string, a fraction, absent and negative. Each text
    // is sent from a joined address and from a new one, because these take different paths: a bad
    // join request must not count as the "other datagram" that earns a joined device its reply
    // again.
    for (const char* text : {R"(["ZelvanMultiplayer","Ventaro",0])", R"(["ZelvanMultiplayer","Ventaro",70000])",
                             R"(["ZelvanMultiplayer","Ventaro","5000"])", R"(["ZelvanMultiplayer","Ventaro",5000.5])",
                             R"(["ZelvanMultiplayer","Ventaro"])", R"(["ZelvanMultiplayer","Ventaro",-1])"}) {
        hostile.sendText(text, broadcastSocket());
        RawPeer fresh("127.0.0.3");
        fresh.sendText(text, broadcastSocket());
        server.connectTick();
        EXPECT_TRUE(hostile.drain().empty()) << text;
        EXPECT_TRUE(fresh.drain().empty()) << text;
    }
    // The one event belongs to the proper join at the top of the test.
    EXPECT_EQ(events.named("varlinkPlayerJoined").size(), 1u);
}

TEST_F(HostRig, JoinedDevicesAreCappedAndAChannelTakesDatagramsOnlyFromItsDevice) {
    std::vector<Joiner> joined;
    // The index becomes the last part of the address, which keeps the addresses distinct and works
    // only while the cap is at most 255.
    for (std::size_t i = 0; i < multiplayer::kMaxJoinedDevices; ++i) joined.push_back(join("127.0.1." + std::to_string(i + 1)));
    RawPeer late("127.0.2.1");
    late.sendJson(multiplayer::joinRequestMessage("Ventaro", late.port()), broadcastSocket());
    server.connectTick();
    EXPECT_TRUE(late.drain().empty());
    EXPECT_EQ(server.joinedIDs().size(), multiplayer::kMaxJoinedDevices);

    RawPeer intruder("127.0.0.1");
    intruder.sendJson(json::array({json::array({1, "spoofed"}), json::array({1, 0}), json::array({0})}),
                      pf::Endpoint{"127.0.0.1", joined[0].hostPort});
    server.receiveTick();
    EXPECT_TRUE(events.named("varlinkReceived").empty());
}

// A join request from the host's own machine that names one of the host's own sockets as its channel
// would make a channel that keeps itself alive; it is refused, and a device's own port still joins.
TEST_F(HostRig, AJoinRequestNamingOneOfTheHostsOwnSocketsIsRefused) {
    Joiner a = join("127.0.0.2");
    // Covers both kinds of socket: the shared broadcast socket and the channel opened for a device
    // that has joined. The latter is why a joins first.
    for (const int own : {server.broadcastPort(), server.channelPort(a.clientID)}) {
        RawPeer phantom("127.0.0.1");
        phantom.sendJson(multiplayer::joinRequestMessage("Ventaro", own), broadcastSocket());
        server.connectTick();
        EXPECT_TRUE(phantom.drain().empty()) << own;
        EXPECT_EQ(server.joinedIDs(), (std::vector<int>{a.clientID})) << own;
    }
    // The same address with a port of its own is accepted, so the refusal depends on the port
    // named and not on the request coming from the host's machine.
    Joiner b = join("127.0.0.1");
    EXPECT_EQ(server.joinedIDs().size(), 2u);
}

// Only datagrams from a channel's own device keep it alive: another sender's are not its life.
TEST_F(HostRig, DatagramsFromAnotherSenderDoNotKeepAChannelAlive) {
    Joiner a = join("127.0.0.2");
    // Shares the device's address and differs only in port, so a check of the address alone would
    // let its datagrams count.
    RawPeer intruder("127.0.0.2");
    // Makes 152 receive ticks, 0 to 151, with a datagram before each. If these counted as signs of
    // life the silence would never build up and no timeout would come.
    for (int tick = 0; tick <= 151; ++tick) {
        intruder.sendJson(json::parse("[[0],[1,0],[0]]"), pf::Endpoint{"127.0.0.1", a.hostPort});
        server.receiveTick();
    }
    const auto dropped = events.named("varlinkPlayerDropped");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]["message"], "timeout");
}

// A matchmaker server on 127.0.0.1: a TCP listener for the host's lines and, on the port one above, a UDP
// socket for its notices.
struct FakeMatchmaker {
    std::unique_ptr<testing_support::TcpListener> listener;
    // Stays -1 until accept() takes a connection; read() and closedByHost() test for that and do
    // nothing before it.
    int connection = -1;
    int tcpPort = 0;
    RawPeer udp{"127.0.0.1"};

    // Takes a free TCP port whose UDP port one above is free too, in a bounded number of tries.
    FakeMatchmaker() {
        // Closes the socket that RawPeer opened for itself, so that isOpen() tells whether the
        // loop has found a pair of ports.
        udp.socket.close();
        for (int attempt = 0; attempt < 100 && !udp.socket.isOpen(); ++attempt) {
            // The new listener is made before the old one is released, so a failed try cannot get
            // the same port back.
            listener = std::make_unique<testing_support::TcpListener>();
            tcpPort = listener->port;
            pf::NetStatus status = pf::NetStatus::Ok;
            // Port 65535 has no port above it. The empty socket then counts as not open and the
            // loop tries again.
            udp.socket = tcpPort < 65535 ? udp.net.openUdp("127.0.0.1", tcpPort + 1, status) : pf::UdpSocket();
        }
        // ASSERT macros return from the function and cannot be used in a constructor, so a failure
        // is only recorded here.
        EXPECT_TRUE(udp.socket.isOpen()) << "no TCP port with a free UDP port above it";
    }
    ~FakeMatchmaker() {
        if (connection >= 0) ::close(connection);
    }
    // Takes the host's connection, if it came.
    bool accept() {
        // May be called over and over: a connection once taken is kept, and a failed accept leaves
        // -1 for the next try. SOCK_NONBLOCK applies to the accepted socket, so read() returns
        // when nothing is waiting instead of hanging.
        if (connection < 0) connection = ::accept4(listener->fd, nullptr, nullptr, SOCK_NONBLOCK);
        return connection >= 0;
    }
    // What the host wrote so far.
    std::string read() {
        std::string text;
        char chunk[4096];
        // Stops at 0, when the host has closed, as well as at -1, when nothing is waiting; the
        // caller cannot tell these apart from the text.
        for (ssize_t n; connection >= 0 && (n = ::recv(connection, chunk, sizeof chunk, 0)) > 0;) text.append(chunk, n);
        return text;
    }
    // Whether the host closed the connection.
    bool closedByHost() {
        char c;
        // recv gives 0 only after the other end has closed and its data has been read. An open,
        // idle connection gives -1, and a waiting byte gives 1 and is consumed.
        return connection >= 0 && ::recv(connection, &c, 1, 0) == 0;
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the test process.
    void write(const std::string& text) { ::send(connection, text.data(), text.size(), MSG_NOSIGNAL); }
};

// A host that registers with a fake matchmaker, as the race starts it.
struct Matchmaking : ::testing::Test {
    netrig::Device host;
    // Has to come before the server, since its port goes into the config, and it outlives the
    // server on destruction.
    FakeMatchmaker matchmaker;
    std::unique_ptr<multiplayer::Server> server;
    netrig::Events events{host.platform(), {"varlinkPlayerJoined", "varlinkReceived"}};

    Matchmaking() {
        multiplayer::NetConfig config = netrig::loopbackConfig();
        config.matchmakerHost = "127.0.0.1";
        config.matchmakerTcpPort = matchmaker.tcpPort;
        server = std::make_unique<multiplayer::Server>(host.platform(), config);
    }
    // Starts the host as the race does and lets the matchmaker take its connection and registration.
    std::string register_() {
        host.backend.frames(1);
        // The name is set before setCustomBroadcast, which builds the message from it, and both
        // come before startInternet so that the first registration already carries them.
        server->setOptions(json{{"applicationName", "Ventaro"}});
        server->setCustomBroadcast(json("100m"));
        server->startInternet();
        std::string lines;
        // Connecting takes an unknown number of frames, so each round tries to accept, runs a
        // frame and collects text until a whole line is there. If that never happens, the text so
        // far is returned and the caller's comparison fails.
        netrig::until([&] { return lines.find('\n') != std::string::npos; },
                      [&] {
                          matchmaker.accept();
                          host.backend.frames(1);
                          lines += matchmaker.read();
                      });
        return lines;
    }
    // Hands the host a new-client notice and runs one connect tick.
    void notice(const std::string& line) {
        matchmaker.write(line + "\n");
        server->connectTick();
    }
    // The tests pair begin() and end() from separate calls, so iterators of two such results must
    // be comparable.
    pf::Console::Lines console() { return host.platform().console().lines(); }
};

TEST_F(Matchmaking, TheHostRegistersOnceTheConnectionStandsAndAgainAtEverySetCustomBroadcast) {
    EXPECT_EQ(register_(), "[\"ZelvanAutoInternet\",\"Ventaro\",\"s\",\"testbox\",\"100m\"]\n");
    EXPECT_TRUE(server->running());
    host.backend.advance(2000);
    EXPECT_EQ(matchmaker.read(), "") << "the connection test stops once registered";
    // The new registration is written within the call itself: it is read back with no frame or
    // tick between.
    server->setCustomBroadcast(json("200m"));
    EXPECT_EQ(matchmaker.read(), "[\"ZelvanAutoInternet\",\"Ventaro\",\"s\",\"testbox\",\"200m\"]\n");
    server->stop();
    EXPECT_FALSE(server->matchmakerPresent());
    // The close may take a moment to show on this end, so it is polled with short sleeps.
    EXPECT_TRUE(netrig::until([&] { return matchmaker.closedByHost(); }, [] { ::usleep(1000); }));
}

TEST_F(Matchmaking, ANoticeNamingOneOfTheHostsOwnSocketsMakesNoPendingClient) {
    register_();
    notice(R"(["n","127.0.0.1",)" + std::to_string(server->broadcastPort()) + "]");
    EXPECT_EQ(server->pendingCount(), 0u);
    // The counterpart: a well-formed notice for a device's own socket does make a pending client,
    // so the zero above comes from the port named.
    RawPeer device("127.0.0.5");
    notice(R"(["n","127.0.0.5",)" + std::to_string(device.port()) + "]");
    EXPECT_EQ(server->pendingCount(), 1u);
}

TEST_F(Matchmaking, ANoticedDeviceIsPunchedToAndJoinsOnItsPunchWithInternetTrue) {
    register_();
    RawPeer device("127.0.0.5");
    notice(R"(["n","127.0.0.5",)" + std::to_string(device.port()) + "]");
    EXPECT_EQ(server->pendingCount(), 1u);
    const std::string line = R"(["n","127.0.0.5",)" + std::to_string(device.port()) + "]";
    EXPECT_NE(std::find(console().begin(), console().end(), "tcp " + line), console().end());
    EXPECT_NE(std::find(console().begin(), console().end(), line), console().end());
    EXPECT_TRUE(std::any_of(console().begin(), console().end(),
                            [](const std::string& l) { return l.rfind("switch to UDP on server 127.0.0.5 ", 0) == 0; }));

    // The tick that read the notice also ran the pending client's first tick, so the datagram to
    // the matchmaker and the punch to the device are both waiting already.
    const auto notices = matchmaker.udp.drain();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(json::parse(notices[0].data), (json::array({"ZelvanAutoInternet", "Ventaro", "cs", "127.0.0.5", device.port()})));
    const auto punches = device.drain();
    ASSERT_EQ(punches.size(), 1u);
    EXPECT_EQ(punches[0].data, R"(["e"])");
    EXPECT_EQ(punches[0].from.port, notices[0].from.port) << "both leave from the pending client's socket, in its first tick";
    EXPECT_TRUE(std::any_of(console().begin(), console().end(),
                            [](const std::string& l) { return l.rfind("pending list 127.0.0.5", 0) == 0; }));

    // Unlike a local join, a pending client is matched by address and port together.
    RawPeer otherPort("127.0.0.5");
    otherPort.sendJson(json::array({"e"}), punches[0].from);
    server->connectTick();
    EXPECT_EQ(server->pendingCount(), 1u) << "a punch from another port of the address is dropped";

    // Sent to the socket the punch came from, which then serves as the joined device's channel:
    // the message further down goes to the same endpoint and is read by receiveTick.
    device.sendJson(json::array({"e"}), punches[0].from);
    server->connectTick();
    EXPECT_EQ(server->pendingCount(), 0u);
    const auto joined = events.named("varlinkPlayerJoined");
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0], (json{{"name", "varlinkPlayerJoined"}, {"clientID", 1}, {"internet", true}}));
    device.drain();
    EXPECT_TRUE(device.drain().empty()) << "no join reply";

    device.sendJson(json::array({json::array({1, "over the internet"}), json::array({1, 0}), json::array({0})}), punches[0].from);
    server->receiveTick();
    ASSERT_EQ(events.named("varlinkReceived").size(), 1u);

    notice(R"(["n","127.0.0.5",)" + std::to_string(device.port()) + "]");
    EXPECT_EQ(server->pendingCount(), 0u) << "a notice for a joined device changes nothing";
}

TEST_F(Matchmaking, MalformedOverlongAndRepeatedLinesMakeNoPendingClient) {
    register_();
    // The lines that follow each break one rule: the unspecified address, port zero, a fractional
    // port, a multicast address, a tag other than "n", and text that is not JSON. They also show
    // that the connection still reads lines after an overlong one.
    notice(std::string(5000, 'x'));
    notice(R"(["n","0.0.0.0",4000])");
    notice(R"(["n","127.0.0.5",0])");
    notice(R"(["n","127.0.0.5",4000.5])");
    notice(R"(["n","239.0.0.1",4000])");
    notice(R"(["s","127.0.0.5",4000])");
    notice("not json\x1b[2J");
    EXPECT_EQ(server->pendingCount(), 0u);
    EXPECT_NE(std::find(console().begin(), console().end(), "tcp not json\\x1B[2J"), console().end())
        << "remote text is escaped on the console";
    // The slack of 10 leaves room for what is put around the cut text, such as the four characters
    // of "tcp ".
    EXPECT_TRUE(std::none_of(console().begin(), console().end(),
                             [](const std::string& l) { return l.size() > multiplayer::kTraceTextLimit + 10; }));
    notice(R"(["n","127.0.0.5",4000])");
    notice(R"(["n","127.0.0.5",4000])");
    EXPECT_EQ(server->pendingCount(), 1u) << "a notice for a pending device changes nothing";
}

TEST_F(Matchmaking, PendingClientsAreCappedAndExpire) {
    register_();
    // One address with twenty ports, 5000 to 5019, so each notice names a different device. The
    // check needs the cap to be no higher than 20.
    for (int i = 0; i < 20; ++i) notice(R"(["n","127.0.0.6",)" + std::to_string(5000 + i) + "]");
    EXPECT_EQ(server->pendingCount(), multiplayer::kMaxPendingClients);
    // Each notice already ran a tick, so the newest pending client has aged too and this many more
    // ticks outlast them all.
    for (int i = 0; i < multiplayer::kPendingExpiryTicks; ++i) server->connectTick();
    EXPECT_EQ(server->pendingCount(), 0u);
}

TEST(MatchmakerPath, WithoutAMatchmakerOrWithOneThatRefusesLocalPlayGoesOn) {
    netrig::Device host;
    // The plain loopback config names no matchmaker; startInternet still has to start the host for
    // local play.
    multiplayer::Server offline(host.platform(), netrig::loopbackConfig());
    offline.startInternet();
    EXPECT_TRUE(offline.running());
    EXPECT_FALSE(offline.matchmakerPresent());

    int closedPort = 0;
    {
        // The inner scope destroys the matchmaker, leaving a port number that was just in use and
        // on which nothing listens any more.
        FakeMatchmaker gone;
        closedPort = gone.tcpPort;
    }
    netrig::Device other;
    multiplayer::NetConfig config = netrig::loopbackConfig();
    config.matchmakerHost = "127.0.0.1";
    config.matchmakerTcpPort = closedPort;
    multiplayer::Server refused(other.platform(), config);
    other.backend.frames(1);
    refused.startInternet();
    // The refusal may arrive some frames after the connection attempt, so frames are run until the
    // server gives the matchmaker up.
    netrig::until([&] { return !refused.matchmakerPresent(); }, [&] { other.backend.frames(1); }, 60);
    EXPECT_FALSE(refused.matchmakerPresent());
    EXPECT_TRUE(refused.running());
}

}  // namespace
