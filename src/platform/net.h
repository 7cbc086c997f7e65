#pragma once
// Sockets for the local multiplayer: non-blocking POSIX UDP and TCP over IPv4, host-name look-up and the
// device's name. Nothing here waits. With the loopback-only switch on, every send, connect and look-up
// whose target lies outside 127.0.0.0/8 is refused with a logged error; the environment variable
// QUORVELLA_LOOPBACK_ONLY (set by the test runner) turns it on for every Net made in the process.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pf {

// Longest datagram taken whole; a longer one is taken truncated.
inline constexpr std::size_t kMaxDatagram = 32768;

// An IPv4 address as dotted text and a port.
struct Endpoint {
    std::string address{};
    int port = 0;

    bool operator==(const Endpoint&) const = default;
    // "address:port".
    std::string text() const;
};

// Whether a text is a dotted IPv4 address: four decimal parts of 0 to 255, no signs, no spaces.
bool isDottedIPv4(const std::string& text);
// Whether a dotted IPv4 address lies in 127.0.0.0/8.
bool isLoopbackIPv4(const std::string& text);
// Whether a dotted IPv4 address names one host: not in 0.0.0.0/8, not multicast, reserved or broadcast.
bool isUnicastIPv4(const std::string& text);
// "address:port" with a dotted IPv4 address (or "localhost") and a port of 1 to 65535, or none.
std::optional<Endpoint> parseEndpoint(const std::string& text);

enum class NetStatus {
    Ok,
    Empty,    // nothing is waiting, or a connection is still being made
    Closed,   // the peer's port refused (a connected UDP socket) or the connection ended (TCP)
    Refused,  // the loopback-only switch forbade the target
    Error,    // any other failure of the system's sockets
};

// One datagram taken from a UDP socket.
struct Datagram {
    std::string data{};
    Endpoint from{};
    bool truncated = false;  // it was longer than kMaxDatagram; `data` holds only its start
};

class Net;

// A non-blocking UDP socket bound to a local address and port; closed when destroyed.
class UdpSocket {
public:
    UdpSocket() = default;
    // Closes the socket.
    ~UdpSocket();
    // Takes over another socket's descriptor.
    UdpSocket(UdpSocket&& other) noexcept;
    // Closes this socket and takes over another's descriptor.
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The local address and port it is bound to.
    const Endpoint& local() const { return local_; }
    int port() const { return local_.port; }

    // Sends one datagram to a target; broadcast is allowed on the socket only for 255.255.255.255.
    NetStatus sendTo(const std::string& data, const Endpoint& to);
    // Ties the socket to one peer: it then sends only there and takes datagrams only from there.
    NetStatus connect(const Endpoint& to);
    // Sends one datagram to the connected peer.
    NetStatus send(const std::string& data);
    // Takes the next waiting datagram.
    NetStatus receive(Datagram& out);
    // Closes the descriptor; safe to repeat.
    void close();

private:
    friend class Net;
    UdpSocket(Net* net, int fd, Endpoint local) : net_(net), fd_(fd), local_(std::move(local)) {}
    // Maps a failed send to a status, remembering a refused port for the next receive.
    NetStatus sendFailure(int error, const Endpoint& to);

    Net* net_ = nullptr;
    int fd_ = -1;
    Endpoint local_{};
    std::optional<Endpoint> peer_{};
    bool broadcast_ = false;
    bool refusedBySend_ = false;  // a send learnt that the peer's port refused
    int lastError_ = 0;           // the last failure logged, so a repeated one is logged once
};

// A non-blocking TCP connection carrying lines of text; closed when destroyed.
class TcpSocket {
public:
    TcpSocket() = default;
    // Closes the connection.
    ~TcpSocket();
    // Takes over another connection.
    TcpSocket(TcpSocket&& other) noexcept;
    // Closes this connection and takes over another.
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Whether the connection is made, checked without waiting: Ok once it is, Empty while it is being
    // made, Closed or Error when it failed (the socket is then closed).
    NetStatus checkConnected();
    // Queues text and sends as much of the queue as the connection takes now.
    NetStatus send(const std::string& text);
    // Takes one complete line (without its line feed) of what has arrived; Empty when none is complete,
    // Closed once the peer ended the connection and no complete line is left. A line longer than
    // maxLine bytes is skipped whole.
    NetStatus readLine(std::string& line, std::size_t maxLine);
    // Closes the descriptor and forgets what was queued; safe to repeat.
    void close();

private:
    friend class Net;
    TcpSocket(Net* net, int fd) : net_(net), fd_(fd) {}
    // Sends what the queue holds, as far as the connection takes it.
    NetStatus flush();

    Net* net_ = nullptr;
    int fd_ = -1;
    bool connected_ = false;
    bool ended_ = false;     // the peer closed its side
    bool skipping_ = false;  // inside a line that is too long
    std::string in_{};
    std::string out_{};
};

// The platform's network: makes sockets, looks up names and keeps the loopback-only switch.
class Net {
public:
    // Makes the network with the loopback-only switch as the environment sets it.
    explicit Net(Log& log);
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    bool loopbackOnly() const { return loopbackOnly_; }
    // Turns the loopback-only switch on for the rest of this Net's life.
    void requireLoopback() { loopbackOnly_ = true; }

    // Opens a non-blocking UDP socket bound to a dotted IPv4 address and a port (0: a free one).
    UdpSocket openUdp(const std::string& address, int port, NetStatus& status);
    // Starts a non-blocking TCP connection to a target.
    TcpSocket connectTcp(const Endpoint& to, NetStatus& status);
    // The dotted IPv4 address of a host name (a dotted address stands for itself), or none.
    std::optional<std::string> resolve(const std::string& host);
    // The machine's name.
    std::string deviceName() const;

    // Called with a one-line reason for every refused target (tests turn it into a failure).
    std::function<void(const std::string& why)> onRefused;
    // Datagrams for which this returns true are dropped as if lost on the way (tests inject loss).
    std::function<bool(const Endpoint& to, const std::string& data)> loss;
    int refusals() const { return refusals_; }

private:
    friend class UdpSocket;
    friend class TcpSocket;
    // Whether the switch lets a target through; a refusal is logged and reported as `what` followed by the
    // target (the endpoint when given, else the address), a text made only then.
    bool allows(const std::string& address, const char* what, const Endpoint* to = nullptr);
    // Logs a failure of the system's sockets.
    void failure(const std::string& what, int error);

    Log& log_;
    bool loopbackOnly_ = false;
    int refusals_ = 0;
    std::vector<char> scratch_;  // the receive buffer every UDP socket of this Net reads into
};

}  // namespace pf
