/*
 * Runs casino-server as a child process and talks to it over loopback. ServerProcess::Launch
 * builds the command line, starts the child and reads its output until the line that reports the
 * port; Get and Post then open a new HttpConnection to that port. Responses on such connections go
 * through ReadResponse, where a failed read shows as status 0. SilentConnections works on plain
 * sockets with poll instead, so one thread can watch many idle connections.
 */
#include "tests/server/support/server_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>

// At -O3 GCC 12 finds a possible null dereference inside Boost.Asio's scheduler once it
// is inlined here; the code is Boost's own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#pragma GCC diagnostic pop
#include <fmt/core.h>

#ifndef CASINO_SERVER_BINARY
#error "CASINO_SERVER_BINARY must name the casino-server binary"
#endif
#ifndef CASINO_PICTURES_DIR
#error "CASINO_PICTURES_DIR must name the generated pictures"
#endif

namespace casino::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// Keeps the Boost types out of the header. The socket uses io, so io is declared first and
// destroyed last. The buffer lives as long as the connection because a read may take in bytes
// beyond the current response, which the next read needs.
struct HttpConnection::State {
    net::io_context io;
    tcp::socket socket{io};
    beast::flat_buffer buffer;
};

HttpConnection::HttpConnection(unsigned short port, const std::string& from) : m_state(new State) {
    m_state->socket.open(tcp::v4());
    // Binding before connecting sets the source address the server sees; port 0 lets the system
    // choose the source port.
    m_state->socket.bind(tcp::endpoint(net::ip::make_address(from), 0));
    const timeval patience{20, 0};
    setsockopt(m_state->socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    m_state->socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
}

HttpConnection::~HttpConnection() { delete m_state; }

bool HttpConnection::Open() const { return m_state->socket.is_open(); }

namespace {

HttpResult ReadResponse(tcp::socket& socket, beast::flat_buffer& buffer) {
    http::response_parser<http::string_body> parser;
    // Raises the parser's default limit for large bodies. A body over 64 MiB is a read error and
    // so ends as status 0.
    parser.body_limit(64 * 1024 * 1024);
    beast::error_code error;
    http::read(socket, buffer, parser, error);
    HttpResult result;
    // The result is still untouched here: status 0, no headers, and none of a partly read body.
    if (error) {
        return result;
    }
    const auto& response = parser.get();
    result.status = response.result_int();
    result.body = response.body();
    for (const auto& field : response) {
        std::string name(field.name_string());
        for (char& c : name) {
            // The cast matters because tolower is undefined for negative char values.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // When a header is repeated, the last value replaces the earlier ones.
        result.headers[name] = std::string(field.value());
    }
    return result;
}

} // namespace

HttpResult HttpConnection::Get(const std::string& target) {
    // 11 stands for HTTP/1.1, where the connection stays open by default for the next request.
    http::request<http::string_body> request{http::verb::get, target, 11};
    request.set(http::field::host, "127.0.0.1");
    http::write(m_state->socket, request);
    return ReadResponse(m_state->socket, m_state->buffer);
}

HttpResult HttpConnection::Post(const std::string& target, const std::string& form) {
    http::request<http::string_body> request{http::verb::post, target, 11};
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::content_type, "application/x-www-form-urlencoded");
    request.body() = form;
    // Sets Content-Length from the body, so it has to follow the assignment above.
    request.prepare_payload();
    http::write(m_state->socket, request);
    return ReadResponse(m_state->socket, m_state->buffer);
}

HttpResult HttpConnection::Raw(const std::string& bytes) {
    beast::error_code error;
    // The write error is not looked at: a server may reject the bytes and close before it has read
    // them all, and its answer is still worth reading.
    net::write(m_state->socket, net::buffer(bytes), error);
    return ReadResponse(m_state->socket, m_state->buffer);
}

std::string FormOf(const std::vector<std::pair<std::string, std::string>>& fields) {
    const auto encode = [](const std::string& text) {
        std::string out;
        for (const char c : text) {
            // As a signed char, a byte from 0x80 up would be negative, which isalnum does not
            // accept. The UTF-8 bytes of "é" become "%C3%A9", and a literal plus becomes "%2B",
            // distinct from the "+" for a space.
            const auto byte = static_cast<unsigned char>(c);
            if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(c);
            } else if (c == ' ') {
                out.push_back('+');
            } else {
                out += fmt::format("%{:02X}", byte);
            }
        }
        return out;
    };
    std::string form;
    for (const auto& [key, value] : fields) {
        // A field adds at least "=", so the form is empty only before the first one.
        if (!form.empty()) {
            form.push_back('&');
        }
        form += encode(key) + "=" + encode(value);
    }
    return form;
}

ServerProcess::ServerProcess(Options options) : m_options(std::move(options)) { Launch(); }

void ServerProcess::Launch() {
    std::vector<std::string> arguments;
    if (m_options.descriptorLimit != 0) {
        // A limit of 256 gives "--nofile=256:256", soft and hard. prlimit replaces itself with the
        // server, so the pid held by m_process is the server's and signals reach it.
        arguments = {"prlimit", fmt::format("--nofile={0}:{0}", m_options.descriptorLimit), "--"};
    }
    // m_listenPort is 0 at first, which asks the system for a free port.
    arguments.insert(arguments.end(), {CASINO_SERVER_BINARY, "--listen", "127.0.0.1:" + std::to_string(m_listenPort), "--data-dir",
                                          m_options.dataDir.string(), "--pictures", CASINO_PICTURES_DIR, "--threads",
                                          "2"});
    if (!m_options.database.empty()) {
        arguments.insert(arguments.end(), {"--database", m_options.database});
    }
    if (!m_options.config.empty()) {
        const std::filesystem::path file = m_options.dataDir / "casino-server.toml";
        std::filesystem::create_directories(m_options.dataDir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the server starts. It is written again at each launch.
        std::ofstream(file) << m_options.config;
        arguments.insert(arguments.end(), {"--config", file.string()});
    }
    arguments.insert(arguments.end(), m_options.extraArguments.begin(), m_options.extraArguments.end());
    // The folder must exist before the spawn, which opens server.log in it but creates no folders.
    // The log is appended to, so it keeps the lines from before a restart.
    std::filesystem::create_directories(m_options.dataDir);
    m_process = Process(arguments, Process::Output::Capture, (m_options.dataDir / "server.log").string());
    std::string line;
    // A sanitizer build starts slowly; a minute is generous.
    while (m_process.ReadLine(line, std::chrono::seconds(60))) {
        // Other lines are skipped. The 60 s apply to each line anew, not to the whole start.
        const std::string marker = "casino-server listening on 127.0.0.1:";
        if (line.starts_with(marker)) {
            // The number after the marker is the port actually bound, such as 40123 at the end of
            // the line.
            m_port = static_cast<unsigned short>(std::stoul(line.substr(marker.size())));
            return;
        }
    }
    // Reached when the output ends or stays silent too long. If the constructor throws this, the
    // destruction of m_process kills the child.
    throw std::runtime_error("casino-server did not report its port");
}

void ServerProcess::Stop() {
    m_process.Signal(SIGTERM);
    if (m_process.Wait(std::chrono::seconds(30)) == -1) {
        // Assigning an empty Process kills and reaps a server that ignored SIGTERM for 30 s. If
        // the child was already reaped, it has nothing to kill.
        m_process = Process();
    }
}

// Unless RestartOnSamePort has fixed the port, the server may come back on another one, so callers
// must read Port() again.
void ServerProcess::Restart() {
    Stop();
    Launch();
}

void ServerProcess::RestartOnSamePort() {
    Stop();
    // m_port still holds the port of the last launch, since Stop leaves it alone. The choice stays
    // in force for later restarts too.
    m_listenPort = m_port;
    Launch();
}

HttpResult ServerProcess::Get(const std::string& target) const { return HttpConnection(m_port).Get(target); }

HttpResult ServerProcess::Post(const std::string& target, const std::string& form) const {
    return HttpConnection(m_port).Post(target, form);
}

SilentConnections::SilentConnections(unsigned short port, const std::string& from, std::size_t count) {
    // The source port stays 0 from the initialisation, so the system picks one for each
    // connection.
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    for (std::size_t index = 0; index < count; ++index) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0) {
            throw std::runtime_error(fmt::format("socket failed after {} connections", index));
        }
        if (bind(socket, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
            connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            ::close(socket);
            throw std::runtime_error(fmt::format("connect failed after {} connections", index));
        }
        m_sockets.push_back(socket);
    }
    // Both lists share their index with m_sockets. They keep their contents between calls of
    // Tally, so a later call builds on what an earlier one saw.
    m_seen.resize(m_sockets.size());
    m_closed.resize(m_sockets.size());
}

SilentConnections::~SilentConnections() {
    for (const int socket : m_sockets) {
        ::close(socket);
    }
}

std::map<std::string, std::size_t> SilentConnections::Tally(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A connection needs no more watching once it is closed or its first line has arrived in full.
    const auto settled = [this](std::size_t index) { return m_closed[index] || m_seen[index].find("\r\n") != std::string::npos; };
    for (;;) {
        // Rebuilt each round with the unsettled connections only; which maps a slot of waiting
        // back to its index in m_sockets.
        std::vector<pollfd> waiting;
        std::vector<std::size_t> which;
        for (std::size_t index = 0; index < m_sockets.size(); ++index) {
            if (!settled(index)) {
                waiting.push_back(pollfd{m_sockets[index], POLLIN, 0});
                which.push_back(index);
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (waiting.empty() || left.count() <= 0) {
            break;
        }
        if (poll(waiting.data(), waiting.size(), static_cast<int>(left.count())) <= 0) {
            // After a time-out or an interrupting signal, the next round works out the time left
            // and ends the loop if there is none.
            continue;
        }
        for (std::size_t slot = 0; slot < waiting.size(); ++slot) {
            if (waiting[slot].revents == 0) {
                continue;
            }
            const std::size_t index = which[slot];
            char buffer[4096];
            // MSG_DONTWAIT keeps one socket without data from blocking the whole round.
            const ssize_t count = recv(m_sockets[index], buffer, sizeof buffer, MSG_DONTWAIT);
            if (count > 0) {
                m_seen[index].append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                // A count of 0 is an orderly close, and errors such as a reset count as closed
                // too. EAGAIN only means no data yet.
                m_closed[index] = true;
            }
        }
    }
    std::map<std::string, std::size_t> tally;
    for (std::size_t index = 0; index < m_sockets.size(); ++index) {
        const std::string& seen = m_seen[index];
        // "HTTP/1.1 " takes 9 characters and the code the next 3, hence the 12: "HTTP/1.1 503
        // Service Unavailable" counts under "503". An answer goes before a close, so a server that
        // answers and then closes is counted by its code.
        if (seen.starts_with("HTTP/1.1 ") && seen.size() >= 12) {
            ++tally[seen.substr(9, 3)];
        } else if (m_closed[index]) {
            ++tally["closed"];
        } else {
            ++tally["open"];
        }
    }
    return tally;
}

std::size_t RaiseDescriptorLimit(std::size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    if (limit.rlim_cur < wanted) {
        // With 4096 wanted and a hard limit of 1024, the soft limit becomes 1024. A limit already
        // high enough is not lowered.
        limit.rlim_cur = std::min<rlim_t>(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read again because setrlimit may have failed; the caller gets the limit that really
        // holds, or 0 if it could not be read at first.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "casino-server-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    // mkdtemp has put the real name into pattern by now.
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error_code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace casino::test
