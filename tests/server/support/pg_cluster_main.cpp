// The ctest fixture around the PostgreSQL tests: "start STATE_FOLDER" starts a throwaway
// cluster and writes its folder into STATE_FOLDER/cluster; "stop STATE_FOLDER" stops and
// removes it.

#include <cstdio>
#include <fstream>
#include <string_view>

#include "tests/server/support/pg_cluster.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s start|stop STATE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string_view action = argv[1];
    const std::filesystem::path state = argv[2];
    try {
        if (action == "start") {
            // A cluster left by an earlier start without its stop (ctest --repeat runs
            // the fixture again) is stopped first, so none is left behind.
            std::ifstream earlier(state / "cluster");
            std::string folder;
            if (std::getline(earlier, folder) && !folder.empty()) {
                casino::test::PgCluster::Adopt(folder).Stop();
            }
            casino::test::PgCluster cluster = casino::test::PgCluster::Start();
            std::filesystem::create_directories(state);
            std::ofstream(state / "cluster") << cluster.Folder().string() << '\n';
            std::printf("PostgreSQL runs in %s\n", cluster.Folder().c_str());
            // It keeps running for the tests; the stop action removes it.
            cluster.Release();
            return 0;
        }
        if (action == "stop") {
            std::ifstream input(state / "cluster");
            std::string folder;
            if (std::getline(input, folder) && !folder.empty()) {
                casino::test::PgCluster::Adopt(folder).Stop();
            }
            std::filesystem::remove(state / "cluster");
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pg cluster: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "unknown action %s\n", argv[1]);
    return 2;
}
