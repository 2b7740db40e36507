#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/server/support/process.h"

namespace casino::test {

struct HttpResult {
    unsigned status = 0;
    std::string body;
    std::map<std::string, std::string> headers; // lower-case names
};

// A keep-alive HTTP/1.1 connection to the server under test.
class HttpConnection {
public:
    // From 127.0.0.1, or from another loopback address such as 127.0.0.2. A response
    // that takes longer than 20 s counts as none (status 0), so a stuck server fails the
    // test instead of hanging it.
    explicit HttpConnection(unsigned short port, const std::string& from = "127.0.0.1");
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    HttpResult Get(const std::string& target);
    HttpResult Post(const std::string& target, const std::string& form);
    // Sends raw bytes and reads one response (or nothing when the server closes).
    HttpResult Raw(const std::string& bytes);
    bool Open() const;

private:
    struct State;
    State* m_state;
};

// Percent-encodes a form: {{"a","1"},{"b","x y"}} gives "a=1&b=x+y".
std::string FormOf(const std::vector<std::pair<std::string, std::string>>& fields);

// casino-server started on a free loopback port with its own data folder.
class ServerProcess {
public:
    struct Options {
        std::filesystem::path dataDir;
        std::string database;            // empty: SQLite in the data folder
        std::string config;              // TOML text written to DATA/casino-server.toml
        std::vector<std::string> extraArguments;
        // When not 0, the server runs under this limit of open descriptors (soft and hard),
        // so that running out of them takes hundreds of connections, not tens of thousands.
        unsigned descriptorLimit = 0;
    };

    explicit ServerProcess(Options options);

    unsigned short Port() const { return m_port; }
    Process& Child() { return m_process; }
    // The server's standard error: its log.
    std::filesystem::path LogFile() const { return m_options.dataDir / "server.log"; }
    // Stops with SIGTERM and waits.
    void Stop();
    // Starts again with the same options.
    void Restart();
    // Starts again listening on the port it had, as a server back from an outage.
    void RestartOnSamePort();

    // One request on a fresh connection.
    HttpResult Get(const std::string& target) const;
    HttpResult Post(const std::string& target, const std::string& form) const;

private:
    void Launch();

    Options m_options;
    Process m_process;
    unsigned short m_port = 0;
    unsigned short m_listenPort = 0;  // 0: a free one
};

// Connections that connect and never send a byte, as plain sockets (hundreds of them
// cost no more than their descriptors).
class SilentConnections {
public:
    SilentConnections(unsigned short port, const std::string& from, std::size_t count);
    ~SilentConnections();
    SilentConnections(const SilentConnections&) = delete;
    SilentConnections& operator=(const SilentConnections&) = delete;

    std::size_t Size() const { return m_sockets.size(); }

    // Waits up to `limit` for every connection to be answered or closed, then counts them
    // by what happened: the status code of the answer ("429", "503", ...), "closed" when
    // the server closed without a word, "open" when nothing happened yet.
    std::map<std::string, std::size_t> Tally(std::chrono::milliseconds limit);

private:
    std::vector<int> m_sockets;
    std::vector<std::string> m_seen;
    std::vector<bool> m_closed;
};

// Raises this process's soft limit of open descriptors towards `wanted` (never past the
// hard limit) and returns the limit now in force.
std::size_t RaiseDescriptorLimit(std::size_t wanted);

// A fresh temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace casino::test
