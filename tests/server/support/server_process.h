#pragma once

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
    explicit HttpConnection(unsigned short port);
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
