/*
 * Exercises the UDP and TCP sockets, name look-up and address parsing on the local machine, with
 * real sockets bound to 127.x addresses. The fixture holds one network whose refusals are
 * collected in a list, so a test can check both the returned status and the reported reason.
 * Socket calls answer Empty while nothing is ready, so the tests poll a bounded number of times
 * rather than block. The last test needs no sockets and checks the address functions alone.
 */
#include "platform/net.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "support/tcpListener.h"

namespace {

using testing_support::TcpListener;

// A network whose refusals are counted, not failed.
struct Network : ::testing::Test {
    // Declared before net, which is constructed from it: members are initialised in declaration
    // order and destroyed in reverse.
    pf::Log log;
    pf::Net net{log};
    std::vector<std::string> refused;

    Network() {
        net.onRefused = [this](const std::string& why) { refused.push_back(why); };
    }
    pf::UdpSocket udp(const std::string& address = "127.0.0.1") {
        // Starts as Error so that the check below passes only if openUdp really reports Ok. Port 0
        // lets the system pick a free port, which tests read back through local().
        pf::NetStatus status = pf::NetStatus::Error;
        pf::UdpSocket socket = net.openUdp(address, 0, status);
        EXPECT_EQ(status, pf::NetStatus::Ok);
        return socket;
    }
    // Takes one datagram, trying a bounded number of times.
    pf::NetStatus take(pf::UdpSocket& socket, pf::Datagram& out) {
        pf::NetStatus status = pf::NetStatus::Empty;
        // Waits 1 ms after each Empty, so about 100 ms at least before giving up. Any other
        // status, Closed included, ends the loop at once.
        for (int i = 0; i < 100 && status == pf::NetStatus::Empty; ++i) {
            status = socket.receive(out);
            if (status == pf::NetStatus::Empty) ::usleep(1000);
        }
        return status;
    }
};

TEST(LoopbackOnly, IsOnForEveryTestRun) {
    const char* value = std::getenv("QUORVELLA_LOOPBACK_ONLY");
    ASSERT_NE(value, nullptr) << "the test runner must set QUORVELLA_LOOPBACK_ONLY";
    EXPECT_STREQ(value, "1");
    pf::HeadlessBackend backend;
    EXPECT_TRUE(backend.platform().net().loopbackOnly());
}

TEST_F(Network, LoopbackOnlyRefusesEverySendConnectAndLookUpOutside127) {
    ASSERT_TRUE(net.loopbackOnly());
    pf::UdpSocket socket = udp();
    EXPECT_EQ(socket.sendTo("x", pf::Endpoint{"192.0.2.1", 9}), pf::NetStatus::Refused);
    EXPECT_EQ(socket.connect(pf::Endpoint{"192.0.2.1", 9}), pf::NetStatus::Refused);
    pf::NetStatus status = pf::NetStatus::Ok;
    EXPECT_FALSE(net.connectTcp(pf::Endpoint{"192.0.2.1", 9}, status).isOpen());
    EXPECT_EQ(status, pf::NetStatus::Refused);
    EXPECT_FALSE(net.resolve("matchmaker.invalid"));
    EXPECT_FALSE(net.resolve("192.0.2.1"));
    // One refusal for each call above: sendTo, connect, connectTcp and two look-ups, the second of
    // a plain dotted address.
    EXPECT_EQ(net.refusals(), 5);
    ASSERT_EQ(refused.size(), 5u);
    EXPECT_NE(refused.front().find("outside 127.0.0.0/8"), std::string::npos);
    EXPECT_EQ(net.resolve("127.0.0.7"), "127.0.0.7");
    EXPECT_EQ(net.resolve("localhost"), "127.0.0.1");
}

TEST_F(Network, UdpSocketsCarryDatagramsWithTheirSourceAndReportARefusedPort) {
    pf::UdpSocket a = udp();
    pf::UdpSocket b = udp("127.0.0.2");
    pf::Datagram datagram;
    EXPECT_EQ(b.receive(datagram), pf::NetStatus::Empty);
    ASSERT_EQ(a.sendTo("hello", b.local()), pf::NetStatus::Ok);
    ASSERT_EQ(take(b, datagram), pf::NetStatus::Ok);
    EXPECT_EQ(datagram.data, "hello");
    EXPECT_EQ(datagram.from, a.local());
    EXPECT_FALSE(datagram.truncated);

    pf::UdpSocket stranger = udp();
    ASSERT_EQ(b.connect(a.local()), pf::NetStatus::Ok);
    // The stranger sends first, so without filtering by peer its datagram would be the one taken
    // below.
    stranger.sendTo("not for b", b.local());
    a.sendTo("for b", b.local());
    ASSERT_EQ(take(b, datagram), pf::NetStatus::Ok);
    EXPECT_EQ(datagram.data, "for b") << "a connected socket takes datagrams only from its peer";

    a.close();
    // With a's port closed, the system's answer to this datagram surfaces as an error on the
    // connected socket b, and the next take reports it as Closed.
    b.send("anyone there?");
    EXPECT_EQ(take(b, datagram), pf::NetStatus::Closed);
    EXPECT_TRUE(refused.empty());
}

TEST_F(Network, TcpLinesArriveWholeAndOverlongLinesAreSkipped) {
    TcpListener listener;
    pf::NetStatus status = pf::NetStatus::Error;
    pf::TcpSocket tcp = net.connectTcp(pf::Endpoint{"127.0.0.1", listener.port}, status);
    ASSERT_EQ(status, pf::NetStatus::Ok);
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);
    pf::NetStatus state = pf::NetStatus::Empty;
    // Ok from connectTcp does not yet mean connected; checkConnected answers Empty until the
    // outcome is known.
    for (int i = 0; i < 100 && state == pf::NetStatus::Empty; ++i) state = tcp.checkConnected();
    ASSERT_EQ(state, pf::NetStatus::Ok);

    ASSERT_EQ(tcp.send("registration\n"), pf::NetStatus::Ok);
    char got[64] = {};
    // 12 letters and the line feed make 13 bytes; the zeroed buffer ends the string for the
    // comparison below.
    ASSERT_EQ(::recv(peer, got, sizeof got, 0), 13);
    EXPECT_STREQ(got, "registration\n");

    // With the limit of 50 used below, the 100 x's are dropped whole, "three" still arrives, and
    // "part" stays unfinished.
    const std::string text = "one\n" + std::string(100, 'x') + "\nthree\npart";
    ::send(peer, text.data(), text.size(), 0);
    std::string line;
    std::vector<std::string> lines;
    for (int i = 0; i < 100 && lines.size() < 2; ++i) {
        if (tcp.readLine(line, 50) == pf::NetStatus::Ok) lines.push_back(line);
        else ::usleep(1000);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(tcp.readLine(line, 50), pf::NetStatus::Empty) << "a line without its line feed waits";
    ::close(peer);
    pf::NetStatus end = pf::NetStatus::Empty;
    for (int i = 0; i < 100 && end == pf::NetStatus::Empty; ++i) end = tcp.readLine(line, 50);
    // The loop stops at the first status other than Empty, so this also shows that "part" is not
    // handed out as a line when the peer closes.
    EXPECT_EQ(end, pf::NetStatus::Closed);
}

TEST_F(Network, ATcpConnectionToAClosedPortFailsWithoutWaiting) {
    int port = 0;
    {
        // The inner scope ends the listener before the connection is tried, leaving a port number
        // that was just in use.
        TcpListener gone;
        port = gone.port;
    }
    pf::NetStatus status = pf::NetStatus::Error;
    pf::TcpSocket tcp = net.connectTcp(pf::Endpoint{"127.0.0.1", port}, status);
    // The failure may show at once in connectTcp or only in a later poll; both paths must end in
    // Closed.
    pf::NetStatus state = tcp.isOpen() ? pf::NetStatus::Empty : status;
    for (int i = 0; i < 100 && state == pf::NetStatus::Empty; ++i) state = tcp.checkConnected();
    EXPECT_EQ(state, pf::NetStatus::Closed);
    EXPECT_FALSE(tcp.isOpen());
    EXPECT_EQ(tcp.checkConnected(), pf::NetStatus::Error) << "a failed connection never turns into a made one";
}

TEST(NetAddresses, DottedAddressesAndEndpointsAreReadStrictly) {
    for (const char* good : {"127.0.0.1", "0.0.0.0", "254.255.255.255", "203.0.113.40"}) {
        EXPECT_TRUE(pf::isDottedIPv4(good)) << good;
    }
    for (const char* bad : {"", "127.0.0", "127.0.0.1.", "127.0.0.256", "127.0.0.01", " 127.0.0.1", "+1.2.3.4", "1.2.3.4x",
                            "localhost"}) {
        EXPECT_FALSE(pf::isDottedIPv4(bad)) << bad;
    }
    EXPECT_TRUE(pf::isLoopbackIPv4("127.255.0.3"));
    EXPECT_FALSE(pf::isLoopbackIPv4("128.0.0.1"));
    EXPECT_TRUE(pf::isUnicastIPv4("127.0.0.1"));
    EXPECT_FALSE(pf::isUnicastIPv4("0.1.2.3"));
    EXPECT_FALSE(pf::isUnicastIPv4("239.1.1.1"));
    EXPECT_EQ(pf::parseEndpoint("127.0.0.1:8080"), (pf::Endpoint{"127.0.0.1", 8080}));
    EXPECT_EQ(pf::parseEndpoint("localhost:9"), (pf::Endpoint{"127.0.0.1", 9}));
    // Ports run from 1 to 65535, so 0 and 65536 both fail, and of host names localhost is accepted
    // while "host" is not.
    for (const char* bad : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:8o", "host:80"}) {
        EXPECT_FALSE(pf::parseEndpoint(bad)) << bad;
    }
}

}  // namespace
