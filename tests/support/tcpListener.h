#pragma once
// A listening TCP socket on 127.0.0.1 and a free port, made with plain POSIX calls, for tests whose code
// under test connects to a server.

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

struct TcpListener {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;

    TcpListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    ~TcpListener() { ::close(fd); }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // A connection that came in, non-blocking, or -1; tries a bounded number of times.
    int accept() {
        for (int i = 0; i < 100; ++i) {
            const int connection = ::accept(fd, nullptr, nullptr);
            if (connection >= 0) {
                ::fcntl(connection, F_SETFL, O_NONBLOCK);
                return connection;
            }
            ::usleep(1000);
        }
        return -1;
    }
};

}  // namespace testing_support
