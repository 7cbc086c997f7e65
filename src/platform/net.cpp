// Non-blocking POSIX sockets over IPv4, name look-up and the loopback-only switch.

#include "platform/net.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace pf {

namespace {

constexpr const char* kLoopbackVariable = "QUORVELLA_LOOPBACK_ONLY";
constexpr const char* kBroadcastAddress = "255.255.255.255";
constexpr std::size_t kTcpReadChunk = 4096;
constexpr std::size_t kTcpReadsPerCall = 4;      // bytes taken per readLine: at most 4 chunks
constexpr std::size_t kTcpQueueLimit = 65536;    // unsent bytes a connection may hold
constexpr int kMaxPort = 65535;

// Whether the environment asks for loopback-only networking.
bool loopbackRequiredByEnvironment() {
    const char* value = std::getenv(kLoopbackVariable);
    // Unset, empty and exactly "0" leave the switch off; other text turns it on, even "false" or
    // "00".
    return value && *value && std::strcmp(value, "0") != 0;
}

// The four parts of a dotted IPv4 address, or none.
std::optional<std::array<int, 4>> dottedParts(const std::string& text) {
    std::array<int, 4> parts{};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        const std::size_t start = at;
        int value = 0;
        // At most three digits are taken, so value stays below 1000. A fourth digit is left for
        // the next check: "1234.0.0.1" fails because '4' stands where a dot must be.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3) {
            value = value * 10 + (text[at] - '0');
            ++at;
        }
        if (at == start || value > 255) return std::nullopt;
        // Leading zeros fail because some address parsers read them as octal: "0" passes, "010"
        // does not.
        if (at - start > 1 && text[start] == '0') return std::nullopt;
        parts[static_cast<std::size_t>(i)] = value;
    }
    // Catches text left after the fourth part, as in "1.2.3.4.5" or a trailing space.
    if (at != text.size()) return std::nullopt;
    return parts;
}

// The socket address of an endpoint whose address is dotted IPv4.
std::optional<sockaddr_in> socketAddress(const Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(endpoint.port));
    // The cast above wraps a port that does not fit 16 bits (65536 would become 0), so the range
    // is checked before the address can be returned. Port 0 passes because openUdp() uses it to
    // ask for a free port; the methods that take a target reject it themselves.
    if (endpoint.port < 0 || endpoint.port > kMaxPort) return std::nullopt;
    if (!isDottedIPv4(endpoint.address) || ::inet_pton(AF_INET, endpoint.address.c_str(), &address.sin_addr) != 1) {
        return std::nullopt;
    }
    return address;
}

// Makes `out` the endpoint of a socket address, writing over the text it holds.
void writeEndpoint(const sockaddr_in& address, Endpoint& out) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    // Assigning into the existing string can reuse its memory, which helps a caller that receives
    // into the same Datagram again and again.
    out.address.assign(text);
    out.port = ntohs(address.sin_port);
}

// The endpoint of a socket address.
Endpoint endpointOf(const sockaddr_in& address) {
    Endpoint endpoint;
    writeEndpoint(address, endpoint);
    return endpoint;
}

// The local endpoint a socket is bound to.
Endpoint localEndpoint(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return endpointOf(address);
}

}  // namespace

std::string Endpoint::text() const { return address + ":" + std::to_string(port); }

bool isDottedIPv4(const std::string& text) { return dottedParts(text).has_value(); }

bool isLoopbackIPv4(const std::string& text) {
    const auto parts = dottedParts(text);
    return parts && (*parts)[0] == 127;
}

bool isUnicastIPv4(const std::string& text) {
    const auto parts = dottedParts(text);
    return parts && (*parts)[0] != 0 && (*parts)[0] < 224;
}

std::optional<Endpoint> parseEndpoint(const std::string& text) {
    // The last colon splits the text, so "a:b:80" gives the address "a:b", which the dotted check
    // then rejects.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string address = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    if (address == "localhost") address = "127.0.0.1";
    // Five characters at most keep value at or below 99999, so the sum below cannot overflow
    // before the range check.
    if (!isDottedIPv4(address) || port.empty() || port.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxPort) return std::nullopt;
    return Endpoint{address, value};
}

UdpSocket::~UdpSocket() { close(); }

// The member defaults are in place before the assignment runs, so its close() sees fd_ at -1 and
// closes nothing.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept { *this = std::move(other); }

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this == &other) return *this;
    close();
    net_ = other.net_;
    fd_ = other.fd_;
    local_ = std::move(other.local_);
    peer_ = std::move(other.peer_);
    broadcast_ = other.broadcast_;
    refusedBySend_ = other.refusedBySend_;
    lastError_ = other.lastError_;
    // The source must give up the descriptor, or both destructors would close the same number,
    // which by then could belong to another open file.
    other.fd_ = -1;
    other.peer_.reset();
    return *this;
}

void UdpSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    peer_.reset();
}

NetStatus UdpSocket::sendFailure(int error, const Endpoint& to) {
    if (error == ECONNREFUSED) {
        // The system reports a port's refusal of an earlier datagram on a later call, here a send,
        // and reports it once. The flag carries it over so that receive() can tell the caller too.
        refusedBySend_ = true;
        return NetStatus::Closed;
    }
    // The system's buffer is full: the datagram was not sent and is not queued here, so Empty
    // leaves any retry to the caller.
    if (error == EAGAIN || error == EWOULDBLOCK) return NetStatus::Empty;
    // Only a change of error number is logged. lastError_ is shared with receive() and a success
    // does not reset it, so the errors A, A, B, A give three log lines.
    if (error != lastError_) {
        lastError_ = error;
        net_->failure("send to " + to.text(), error);
    }
    return NetStatus::Error;
}

NetStatus UdpSocket::sendTo(const std::string& data, const Endpoint& to) {
    if (!isOpen()) return NetStatus::Error;
    // The switch is asked before the address is parsed, so while it is on a malformed target gives
    // Refused, not Error.
    if (!net_->allows(to.address, "send to ", &to)) return NetStatus::Refused;
    const auto address = socketAddress(to);
    if (!address || to.port == 0) {
        net_->failure("send to the malformed target " + to.text(), EINVAL);
        return NetStatus::Error;
    }
    // The option is set at the first broadcast and remembered. If setting it fails, broadcast_
    // stays false, the next broadcast tries again, and the sendto below decides the status.
    if (to.address == kBroadcastAddress && !broadcast_) {
        const int on = 1;
        if (::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0) broadcast_ = true;
    }
    // The hook runs after the checks, so it sees only well-formed, permitted targets, and a
    // dropped datagram looks like a successful send.
    if (net_->loss && net_->loss(to, data)) return NetStatus::Ok;
    while (true) {
        const ssize_t sent = ::sendto(fd_, data.data(), data.size(), MSG_NOSIGNAL,
                                      reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
        if (sent >= 0) return NetStatus::Ok;
        if (errno != EINTR) return sendFailure(errno, to);
    }
}

NetStatus UdpSocket::connect(const Endpoint& to) {
    if (!isOpen()) return NetStatus::Error;
    if (!net_->allows(to.address, "connect to ", &to)) return NetStatus::Refused;
    const auto address = socketAddress(to);
    if (!address || to.port == 0) {
        net_->failure("connect to the malformed target " + to.text(), EINVAL);
        return NetStatus::Error;
    }
    // Connecting a UDP socket sends nothing; it only fixes the peer in the system. peer_ is set
    // after this succeeds, because send() takes it as proof of a connected socket.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        net_->failure("connect to " + to.text(), errno);
        return NetStatus::Error;
    }
    peer_ = to;
    return NetStatus::Ok;
}

NetStatus UdpSocket::send(const std::string& data) {
    if (!isOpen() || !peer_) return NetStatus::Error;
    if (net_->loss && net_->loss(*peer_, data)) return NetStatus::Ok;
    while (true) {
        const ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent >= 0) return NetStatus::Ok;
        if (errno != EINTR) return sendFailure(errno, *peer_);
    }
}

NetStatus UdpSocket::receive(Datagram& out) {
    // Takes the next waiting datagram, with its source.
    if (!isOpen()) return NetStatus::Error;
    // The buffer belongs to the Net and its UDP sockets share it, so the bytes are copied out
    // before returning, and two sockets of one Net must not receive on different threads at once.
    std::vector<char>& buffer = net_->scratch_;
    sockaddr_in from{};
    while (true) {
        // Set again on each try, because recvfrom overwrites it with the length of the source
        // address.
        socklen_t length = sizeof from;
        // MSG_TRUNC makes Linux return the datagram's full length even when the buffer is shorter:
        // 40000 bytes sent give a size of 40000, truncated set and the first 32768 bytes kept.
        const ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_TRUNC,
                                       reinterpret_cast<sockaddr*>(&from), &length);
        // Zero is a success here: an empty datagram is valid and comes back as Ok with empty data.
        if (got >= 0) {
            const auto size = static_cast<std::size_t>(got);
            out.truncated = size > buffer.size();
            out.data.assign(buffer.data(), out.truncated ? buffer.size() : size);
            writeEndpoint(from, out.from);
            return NetStatus::Ok;
        }
        if (errno == EINTR) continue;
        if (errno == ECONNREFUSED) {
            // The system has just reported the refusal itself, so the remembered one is dropped
            // rather than reported a second time.
            refusedBySend_ = false;
            return NetStatus::Closed;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Waiting datagrams come first. A refusal learnt by a send is reported only when none
            // is left, as Closed once; the next call gives Empty again.
            if (!refusedBySend_) return NetStatus::Empty;
            refusedBySend_ = false;
            return NetStatus::Closed;
        }
        if (errno != lastError_) {
            lastError_ = errno;
            net_->failure("receive on port " + std::to_string(local_.port), errno);
        }
        return NetStatus::Error;
    }
}

TcpSocket::~TcpSocket() { close(); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept { *this = std::move(other); }

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    if (this == &other) return *this;
    close();
    net_ = other.net_;
    fd_ = other.fd_;
    connected_ = other.connected_;
    ended_ = other.ended_;
    skipping_ = other.skipping_;
    in_ = std::move(other.in_);
    out_ = std::move(other.out_);
    other.fd_ = -1;
    return *this;
}

void TcpSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connected_ = false;
    in_.clear();
    out_.clear();
}

NetStatus TcpSocket::checkConnected() {
    if (!isOpen()) return NetStatus::Error;
    if (connected_) return NetStatus::Ok;
    // A timeout of 0 makes poll return at once. The socket turns writable when the attempt has
    // ended, whether it succeeded or failed, so SO_ERROR must then tell which.
    pollfd probe{fd_, POLLOUT, 0};
    if (::poll(&probe, 1, 0) <= 0) return NetStatus::Empty;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0) {
        connected_ = true;
        // Text that send() queued during the attempt starts to go out here, since send() only
        // queues until connected_ is set.
        return flush();
    }
    net_->failure("connect", error);
    close();
    return error == ECONNREFUSED ? NetStatus::Closed : NetStatus::Error;
}

NetStatus TcpSocket::send(const std::string& text) {
    if (!isOpen()) return NetStatus::Error;
    // Checked before appending, so a text is queued whole or not at all: with 65000 bytes waiting,
    // 536 more fit and 537 are turned down.
    if (out_.size() + text.size() > kTcpQueueLimit) {
        net_->failure("send: the connection's queue is full", ENOBUFS);
        return NetStatus::Error;
    }
    out_ += text;
    // Empty means that the text is queued but not all sent, so sending it again would duplicate
    // it. A later send() or readLine() moves the rest.
    return connected_ ? flush() : NetStatus::Empty;
}

NetStatus TcpSocket::flush() {
    while (!out_.empty()) {
        // The system may take only part of the queue; that part is erased and the loop goes on
        // until nothing is left or no more is taken. MSG_NOSIGNAL turns a broken connection into
        // an error instead of a SIGPIPE that could end the process.
        const ssize_t sent = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            out_.erase(0, static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return NetStatus::Empty;
        net_->failure("send", errno);
        return NetStatus::Error;
    }
    return NetStatus::Ok;
}

NetStatus TcpSocket::readLine(std::string& line, std::size_t maxLine) {
    if (!isOpen()) return NetStatus::Error;
    // Reading also drives the sending of queued text. The result is ignored so that lines which
    // have already arrived can still be taken after a failed send.
    if (connected_ && !out_.empty()) flush();
    char chunk[kTcpReadChunk];
    // One call takes at most 16384 bytes, so a fast peer cannot hold the caller here. Stopping
    // once in_ exceeds maxLine also bounds it to maxLine plus one chunk.
    for (std::size_t reads = 0; reads < kTcpReadsPerCall && !ended_ && in_.size() <= maxLine; ++reads) {
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            in_.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) {
            // Zero bytes mean that the peer has ended its side. The loop below still hands out the
            // complete lines in in_, one per call, before Closed is returned.
            ended_ = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            net_->failure("receive", errno);
            ended_ = true;
        }
        break;
    }
    while (true) {
        const std::size_t end = in_.find('\n');
        if (end == std::string::npos) {
            // Too much has come without a line feed, so the start is dropped and skipping_ marks
            // the rest for dropping. With maxLine 10, 15 such bytes are cleared; if "xyz\nok\n"
            // follows, "xyz" is skipped as the tail and "ok" is returned.
            if (in_.size() > maxLine) {
                skipping_ = true;
                in_.clear();
            }
            return ended_ ? NetStatus::Closed : NetStatus::Empty;
        }
        // end is the length without the line feed, so a line of exactly maxLine bytes passes.
        // After a line that is too long the loop tries the next one.
        const bool tooLong = skipping_ || end > maxLine;
        skipping_ = false;
        if (!tooLong) line = in_.substr(0, end);
        in_.erase(0, end + 1);
        if (!tooLong) return NetStatus::Ok;
    }
}

// scratch_ gets its full size here because receive() takes that size as its limit and never grows
// it.
Net::Net(Log& log) : log_(log), loopbackOnly_(loopbackRequiredByEnvironment()), scratch_(kMaxDatagram) {}

bool Net::allows(const std::string& address, const char* what, const Endpoint* to) {
    if (!loopbackOnly_ || isLoopbackIPv4(address)) return true;
    ++refusals_;
    const std::string why =
        "net: refused " + std::string(what) + (to ? to->text() : address) + ": outside 127.0.0.0/8 while loopback-only";
    log_.line(why);
    // A refusal reaches stderr even when the log is not verbose.
    std::cerr << why << '\n';
    if (onRefused) onRefused(why);
    return false;
}

void Net::failure(const std::string& what, int error) { log_.line("net: " + what + ": " + std::strerror(error)); }

UdpSocket Net::openUdp(const std::string& address, int port, NetStatus& status) {
    const auto bindAddress = socketAddress(Endpoint{address, port});
    if (!bindAddress) {
        failure("bind to the malformed address " + Endpoint{address, port}.text(), EINVAL);
        status = NetStatus::Error;
        return {};
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failure("open a UDP socket", errno);
        status = NetStatus::Error;
        return {};
    }
    // With address reuse, Linux lets several UDP sockets that all ask for it share a fixed port.
    // For port 0 the system picks a free one, so reuse stays off.
    if (port != 0) {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*bindAddress), sizeof *bindAddress) != 0) {
        // Logged before the descriptor is closed, because close may change errno.
        failure("bind a UDP socket to " + Endpoint{address, port}.text(), errno);
        ::close(fd);
        status = NetStatus::Error;
        return {};
    }
    status = NetStatus::Ok;
    // The endpoint is read back from the system, since a request for port 0 gets its real number
    // only in bind.
    return UdpSocket(this, fd, localEndpoint(fd));
}

TcpSocket Net::connectTcp(const Endpoint& to, NetStatus& status) {
    if (!allows(to.address, "connect to ", &to)) {
        status = NetStatus::Refused;
        return {};
    }
    const auto address = socketAddress(to);
    if (!address || to.port == 0) {
        failure("connect to the malformed target " + to.text(), EINVAL);
        status = NetStatus::Error;
        return {};
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failure("open a TCP socket", errno);
        status = NetStatus::Error;
        return {};
    }
    // EINPROGRESS is the normal answer of a non-blocking connect. Even when the connection is made
    // at once, connected_ stays false until checkConnected() confirms it.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 && errno != EINPROGRESS) {
        const int error = errno;
        failure("connect to " + to.text(), error);
        ::close(fd);
        status = error == ECONNREFUSED ? NetStatus::Closed : NetStatus::Error;
        return {};
    }
    status = NetStatus::Ok;
    return TcpSocket(this, fd);
}

std::optional<std::string> Net::resolve(const std::string& host) {
    if (host == "localhost") return std::string("127.0.0.1");
    if (isDottedIPv4(host)) {
        if (!allows(host, "look-up of ")) return std::nullopt;
        return host;
    }
    // With the switch on, a name other than "localhost" is refused before any query goes out,
    // because only dotted text can count as loopback.
    if (!allows(host, "look-up of ")) return std::nullopt;
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error != 0 || !found) {
        log_.line("net: cannot look up " + host + ": " + ::gai_strerror(error));
        return std::nullopt;
    }
    // Only the first address found is used, and its text is copied out before the list is freed.
    const Endpoint endpoint = endpointOf(*reinterpret_cast<const sockaddr_in*>(found->ai_addr));
    ::freeaddrinfo(found);
    return endpoint.address;
}

std::string Net::deviceName() const {
    char name[256] = {};
    // The last byte is held back and stays zero, so the name is terminated even if the system cuts
    // a long one short.
    if (::gethostname(name, sizeof name - 1) != 0) return "unknown";
    return name;
}

}  // namespace pf
