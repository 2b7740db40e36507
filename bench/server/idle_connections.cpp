// Opens COUNT keep-alive connections to HOST:PORT, makes one request on each so that the
// server has really served them, then holds them idle until SIGTERM or SIGINT. With
// FIRST_SOURCE and PER_SOURCE the connections come from FIRST_SOURCE, the next address
// after it, and so on, PER_SOURCE connections from each (the server caps connections
// per address).
// Usage: casino_bench_idle_connections HOST PORT COUNT PATH [FIRST_SOURCE PER_SOURCE]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/server/load_client.h"

namespace {

// Reads until the end of one response header block; the benchmark asks for bodiless or
// tiny answers.
bool ReadResponse(int socket) {
    char buffer[4096];
    std::string seen;
    while (seen.find("\r\n\r\n") == std::string::npos) {
        pollfd descriptor{socket, POLLIN, 0};
        if (poll(&descriptor, 1, 10000) <= 0) {
            return false;
        }
        const ssize_t count = read(socket, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        seen.append(buffer, static_cast<std::size_t>(count));
    }
    return seen.starts_with("HTTP/1.1 2");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: %s HOST PORT COUNT PATH [FIRST_SOURCE PER_SOURCE]\n", argv[0]);
        return 2;
    }
    const char* host = argv[1];
    const int port = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    const std::string request = std::string("GET ") + argv[4] + " HTTP/1.1\r\nHost: bench\r\n\r\n";

    PrepareLoadClient();

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, host, &address.sin_addr) != 1) {
        std::fprintf(stderr, "not an IPv4 address: %s\n", host);
        return 2;
    }
    in_addr firstSource{};
    const int perSource = argc == 7 ? std::atoi(argv[6]) : 0;
    if (argc == 7 && (inet_pton(AF_INET, argv[5], &firstSource) != 1 || perSource <= 0)) {
        std::fprintf(stderr, "FIRST_SOURCE must be an IPv4 address and PER_SOURCE above 0\n");
        return 2;
    }
    std::vector<int> sockets;
    sockets.reserve(static_cast<std::size_t>(count));
    int failed = 0;
    for (int index = 0; index < count; ++index) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (socket < 0) {
            std::fprintf(stderr, "socket: %s after %d connections\n", std::strerror(errno), index);
            return 1;
        }
        if (perSource > 0) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            source.sin_addr.s_addr = htonl(ntohl(firstSource.s_addr) + static_cast<std::uint32_t>(index / perSource));
            if (bind(socket, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
                std::fprintf(stderr, "bind: %s\n", std::strerror(errno));
                return 1;
            }
        }
        if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            write(socket, request.data(), request.size()) != static_cast<ssize_t>(request.size()) ||
            !ReadResponse(socket)) {
            ++failed;
            close(socket);
            continue;
        }
        sockets.push_back(socket);
    }
    std::printf("holding %zu idle keep-alive connections (%d failed)\n", sockets.size(), failed);
    std::fflush(stdout);
    while (g_stop == 0) {
        pause();
    }
    // Count the connections the server closed while they idled.
    int closed = 0;
    for (const int socket : sockets) {
        pollfd descriptor{socket, POLLIN, 0};
        if (poll(&descriptor, 1, 0) > 0) {
            ++closed;
        }
        close(socket);
    }
    std::printf("released them; the server had closed %d\n", closed);
    return failed == 0 && closed == 0 ? 0 : 1;
}
