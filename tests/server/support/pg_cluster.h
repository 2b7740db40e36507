#pragma once

#include <filesystem>
#include <string>

namespace casino::test {

// A throwaway PostgreSQL 15 cluster in a temporary folder, reached only through a unix
// socket in that folder. When the tests run as root, initdb and postgres run as the
// postgres user.
class PgCluster {
public:
    // Starts a new cluster; throws std::runtime_error with the reason when it cannot.
    static PgCluster Start();
    // Attaches to a cluster that another process started (the ctest fixture).
    static PgCluster Attach(const std::filesystem::path& folder);
    // Takes over a cluster that another process started, to stop it.
    static PgCluster Adopt(const std::filesystem::path& folder);
    // Leaves the cluster running when this object goes away.
    void Release() { m_owned = false; }

    PgCluster(PgCluster&& other) noexcept;
    PgCluster& operator=(PgCluster&&) = delete;
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;
    // Stops and removes a cluster this object started; leaves an attached one alone.
    ~PgCluster();

    const std::filesystem::path& Folder() const { return m_folder; }

    // A connection URI whose search_path is the given schema (created empty if needed).
    std::string FreshSchemaUri(const std::string& schema) const;
    std::string Uri() const;

    void Stop();

private:
    PgCluster(std::filesystem::path folder, bool owned) : m_folder(std::move(folder)), m_owned(owned) {}

    std::filesystem::path m_folder;
    bool m_owned = false;
};

// The cluster for this test process: the ctest fixture's when CASINO_PG_CLUSTER names
// its folder, else one started for this process and stopped at its exit.
PgCluster& SharedPgCluster();

} // namespace casino::test
