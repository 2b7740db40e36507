/*
 * Runs the PostgreSQL tools to create, start and remove a database server for tests, and builds
 * the URIs that reach it. Start makes one folder for the data, the log and the socket; the m_owned
 * flag decides whether Stop, which the destructor also calls, shuts the server down and deletes
 * that folder. SharedPgCluster attaches to a running cluster or starts one, and then returns the
 * same object for the life of the process.
 */
#include "tests/server/support/pg_cluster.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fmt/core.h>
#include <pqxx/pqxx>

#include "tests/server/support/process.h"

namespace casino::test {

namespace {

const std::filesystem::path kBinaries = "/usr/lib/postgresql/15/bin";
constexpr int kPort = 5432;

// Runs a PostgreSQL tool, as the postgres user when this process is root.
int RunTool(const std::string& tool, std::vector<std::string> arguments) {
    std::vector<std::string> command;
    // initdb and postgres refuse to run as root, so the tool and its arguments are put behind
    // "runuser -u postgres --".
    if (geteuid() == 0) {
        // runuser lives in /usr/sbin, which a CI job's PATH may lack.
        const char* runuser = std::filesystem::exists("/usr/sbin/runuser") ? "/usr/sbin/runuser" : "runuser";
        command = {runuser, "-u", "postgres", "--"};
    }
    command.push_back((kBinaries / tool).string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command);
}

} // namespace

PgCluster PgCluster::Start() {
    if (!std::filesystem::exists(kBinaries / "initdb")) {
        throw std::runtime_error("PostgreSQL 15 is not installed (" + (kBinaries / "initdb").string() +
                                 " is missing); scripts/setup installs it");
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "casino-pg-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder for PostgreSQL");
    }
    // Owned from here on, so a throw below runs the destructor, which removes the folder.
    PgCluster cluster(pattern, true);
    // mkdtemp leaves the folder to root with mode 0700; without the chown the postgres user could
    // not enter it.
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (user == nullptr || chown(pattern.c_str(), user->pw_uid, user->pw_gid) != 0) {
            throw std::runtime_error("there is no postgres user to run PostgreSQL as root");
        }
    }
    const std::string data = (cluster.m_folder / "data").string();
    if (RunTool("initdb", {"-D", data, "-A", "trust", "-U", "postgres", "-E", "UTF8", "--locale=C", "--no-sync"}) != 0) {
        throw std::runtime_error("initdb failed");
    }
    // An empty listen_addresses turns TCP off. The port then only names the socket file, so
    // clusters in different folders can share it.
    const std::string options =
        fmt::format("-c listen_addresses= -k {} -p {} -c fsync=off -c max_connections=200", cluster.m_folder.string(), kPort);
    if (RunTool("pg_ctl", {"-D", data, "-o", options, "-l", (cluster.m_folder / "log").string(), "-w", "-t", "60",
                           "start"}) != 0) {
        throw std::runtime_error("pg_ctl start failed; see " + (cluster.m_folder / "log").string());
    }
    return cluster;
}

PgCluster PgCluster::Attach(const std::filesystem::path& folder) { return PgCluster(folder, false); }

PgCluster PgCluster::Adopt(const std::filesystem::path& folder) { return PgCluster(folder, true); }

PgCluster::PgCluster(PgCluster&& other) noexcept : m_folder(std::move(other.m_folder)), m_owned(other.m_owned) {
    other.m_owned = false;
}

PgCluster::~PgCluster() { Stop(); }

void PgCluster::Stop() {
    if (!m_owned) {
        return;
    }
    // Cleared first, so a second Stop or the destructor returns early.
    m_owned = false;
    // The immediate mode skips the shutdown checkpoint, as the data is deleted next. The exit code
    // is ignored so that the folder goes even when no server was running.
    RunTool("pg_ctl", {"-D", (m_folder / "data").string(), "-m", "immediate", "-w", "stop"});
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string PgCluster::Uri() const {
    // libpq takes a host that starts with a slash as the folder of a unix socket.
    return fmt::format("postgresql://postgres@/postgres?host={}&port={}", m_folder.string(), kPort);
}

std::string PgCluster::FreshSchemaUri(const std::string& schema) const {
    pqxx::connection connection(Uri());
    pqxx::work work(connection);
    // An existing schema goes with all its contents, in the same transaction that creates the new
    // one.
    work.exec0("DROP SCHEMA IF EXISTS " + work.quote_name(schema) + " CASCADE");
    work.exec0("CREATE SCHEMA " + work.quote_name(schema));
    work.commit();
    // %3D decodes to "=", so for the schema t1 the server receives -csearch_path=t1.
    return Uri() + "&options=-csearch_path%3D" + schema;
}

PgCluster& SharedPgCluster() {
    // The variable names the folder of the state file, whose first line is the cluster's own
    // folder. If that line cannot be read or is empty, a new cluster is started. If Start throws,
    // the static stays uninitialised and the next call tries again.
    static const std::unique_ptr<PgCluster> cluster = [] {
        if (const char* folder = std::getenv("CASINO_PG_CLUSTER"); folder != nullptr && folder[0] != '\0') {
            std::ifstream state(std::filesystem::path(folder) / "cluster");
            std::string path;
            if (std::getline(state, path) && !path.empty()) {
                return std::make_unique<PgCluster>(PgCluster::Attach(path));
            }
        }
        return std::make_unique<PgCluster>(PgCluster::Start());
    }();
    return *cluster;
}

} // namespace casino::test
