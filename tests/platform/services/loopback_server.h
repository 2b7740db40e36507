/*
 * Runs one accepting thread and one worker thread per connection; a worker reads the request,
 * records it, asks the handler for a reply and sends it. The loops watch a shared stop flag and
 * wait in short steps, so the destructor can join all the threads even while a client hangs. The
 * handler runs on the worker threads, so it may be called for several connections at once and must
 * guard any state it shares with the test.
 */
#pragma once

// A small HTTP/1.1 server on a free loopback port, for the client's tests. Each
// connection gets one reply, chosen by a handler from the request, then is closed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace casino::testing {

// m_headers holds the whole head, request line included, without the blank line that ends it.
struct ReceivedRequest {
    std::string m_method;
    std::string m_target;
    std::string m_headers;
    std::string m_body;
};

struct CannedReply {
    int m_status = 200;
    std::string m_body;
    std::string m_contentType = "text/plain; charset=utf-8";
    // Without a length the body ends when the connection closes.
    bool m_sendLength = true;
    // Hold the connection open without answering, until the server stops.
    bool m_never = false;
};

class LoopbackServer {
public:
    using Handler = std::function<CannedReply(const ReceivedRequest&)>;

    explicit LoopbackServer(Handler handler) : m_handler(std::move(handler)) {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so parallel test runs do not collide. The
        // number is known only after bind, which is why getsockname reads it back.
        address.sin_port = 0;
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 16);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last: the thread uses the listener, and clients can already connect and queue
        // once the constructor returns.
        m_acceptor = std::thread([this] { Accept(); });
    }

    ~LoopbackServer() {
        m_stopping = true;
        // The acceptor goes first because it alone adds to m_workers; after this join the list no
        // longer changes while it is walked. The listener is closed last, when nobody polls it any
        // more.
        m_acceptor.join();
        for (auto& worker : m_workers) {
            worker.join();
        }
        close(m_listener);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    std::vector<ReceivedRequest> Requests() const {
        // Copies the list under the lock, since workers may be adding to it. A request is recorded
        // before its reply is sent, so a client that has its answer will find its request here.
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void Accept() {
        while (!m_stopping) {
            pollfd waiting{m_listener, POLLIN, 0};
            // Waits at most 20 ms, so that a stop is noticed without a new connection having to
            // arrive.
            if (poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection >= 0) {
                m_workers.emplace_back([this, connection] { Serve(connection); });
            }
        }
    }

    // Appends the next 1 to 4096 bytes to the buffer and returns true. False means that the peer
    // closed, an error occurred or the server is stopping, and the buffer is then unchanged.
    bool ReadSome(int connection, std::string& buffer) {
        while (!m_stopping) {
            pollfd waiting{connection, POLLIN, 0};
            const int ready = poll(&waiting, 1, 20);
            if (ready < 0) {
                return false;
            }
            if (ready == 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
            if (got <= 0) {
                return false;
            }
            buffer.append(chunk, static_cast<std::size_t>(got));
            return true;
        }
        return false;
    }

    void Serve(int connection) {
        std::string buffer;
        std::size_t headerEnd = std::string::npos;
        // Searches the whole buffer after each read, so a blank line split between two chunks is
        // still found.
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!ReadSome(connection, buffer)) {
                close(connection);
                return;
            }
        }
        ReceivedRequest request;
        const std::string head = buffer.substr(0, headerEnd);
        const auto firstSpace = head.find(' ');
        const auto secondSpace = head.find(' ', firstSpace + 1);
        request.m_method = head.substr(0, firstSpace);
        // For "GET /ping HTTP/1.1" the spaces are at 3 and 9, so the target is the 9 - 3 - 1 = 5
        // characters from index 4: "/ping".
        request.m_target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.m_headers = head;
        std::size_t bodyLength = 0;
        // Looks for these two spellings only. With neither present the length stays 0, and the
        // body is just what arrived together with the head.
        for (const char* name : {"Content-Length: ", "content-length: "}) {
            if (const auto at = head.find(name); at != std::string::npos) {
                bodyLength = std::stoul(head.substr(at + std::string(name).size()));
            }
        }
        request.m_body = buffer.substr(headerEnd + 4);
        // ReadSome does the work in the condition. If the client closes early, the shorter body is
        // kept and still answered.
        while (request.m_body.size() < bodyLength && ReadSome(connection, request.m_body)) {
        }
        {
            // The lock ends with this block, before the handler runs, so a handler may call
            // Requests() without locking the mutex twice.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        const CannedReply reply = m_handler(request);
        if (reply.m_never) {
            while (!m_stopping) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            close(connection);
            return;
        }
        std::string text = "HTTP/1.1 " + std::to_string(reply.m_status) + " Canned\r\n";
        text += "Content-Type: " + reply.m_contentType + "\r\n";
        if (reply.m_sendLength) {
            text += "Content-Length: " + std::to_string(reply.m_body.size()) + "\r\n";
        }
        text += "Connection: close\r\n\r\n";
        text += reply.m_body;
        std::size_t sent = 0;
        while (sent < text.size() && !m_stopping) {
            // send may take only part of the text, hence the offset. MSG_NOSIGNAL turns a client
            // that has gone away into an error return; a SIGPIPE would end the test program.
            const ssize_t wrote = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(wrote);
        }
        // Tells the client that no more data follows, which is what ends a body sent without a
        // length.
        shutdown(connection, SHUT_WR);
        close(connection);
    }

    Handler m_handler;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_workers;
    mutable std::mutex m_mutex;
    std::vector<ReceivedRequest> m_requests;
};

} // namespace casino::testing
