// `casino --mode M` against a real casino-server: the start-up sync runs before the
// start scene, and the balance the game then keeps is the server's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/device_info.h"
#include "platform/services/settings.h"
#include "platform/services/sqlite_key_value_store.h"
#include "state/balance_codec.h"
#include "tests/server/support/server_process.h"

// Declared by hand, as POSIX asks, so that the game can be started with the test's own
// environment.
extern char** environ;

namespace casino {
namespace {

// A status of -1 means the game was never started.
struct GameRun {
    int status = -1;
    std::string errors;
};

// Starts the game, waits for it to end and collects its error output from a file in the given
// folder. The child keeps the test's working directory, so callers must pass --data-dir to keep
// its saved data in that folder.
GameRun Casino(std::vector<std::string> arguments, const std::filesystem::path& folder) {
    const std::filesystem::path errors = folder / "casino-stderr.txt";
    std::string program = CASINO_BINARY;
    std::vector<char*> argv;
    // Two more than the arguments: one for the program name and one for the closing null.
    argv.reserve(arguments.size() + 2);
    argv.push_back(program.data());
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    GameRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Released before the result is checked, so both the failure and the normal path free it once.
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so anything but zero is a failure.
    if (spawned != 0) {
        ADD_FAILURE() << "the game could not be started";
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

// Plants a balance of 42, runs the game against a live server, then asks that server for the same
// device's record and compares it with what the game saved.
TEST(ModeSyncTest, TheTableOpensAfterTheSyncWithTheServersBalance) {
    if (!std::filesystem::exists(CASINO_SERVER_BINARY)) {
        GTEST_SKIP() << "casino-server is not built";
    }
    test::TemporaryFolder serverFolder;
    test::ServerProcess server({serverFolder.Path(), {}, "[rate_limit]\nrequests_per_second = 0\n", {}});
    test::TemporaryFolder gameFolder;

    // A balance kept from an earlier offline run; the server's replaces it.
    {
        // The inner scope destroys this store before the game opens the same file.
        SqliteKeyValueStore store(gameFolder.Path() / SqliteKeyValueStore::kFileName);
        store.SetString("CREDITS_KEY", EncodeBalance(42));
        ASSERT_TRUE(store.Save());
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(server.Port());
    const GameRun run = Casino({"--headless", "--scene", "DemoScene", "--mode", "3", "--server", address, "--data-dir",
                            gameFolder.Path().string(), "--frames", "2"},
                           gameFolder.Path());
    ASSERT_EQ(run.status, 0) << run.errors;

    PlatformSettings settings;
    // The identifier is worked out from the same data folder the game used; the request below only
    // finds the game's record if both arrive at the same identifier.
    settings.m_dataFolder = gameFolder.Path();
    const std::string device = DesktopDevice(settings).DeviceIdentifier();
    const test::HttpResult reply = server.Post("/Zel/get_point.php", test::FormOf({{"Device_uid", device}}));
    ASSERT_EQ(reply.status, 200U) << reply.body;
    const nlohmann::json record = nlohmann::json::parse(reply.body).at(0);
    EXPECT_EQ(record.at("name"), "PLAYER");
    const nlohmann::json& point = record.at("point");
    // The point may arrive as a JSON string or a number; both become a 64-bit integer before the
    // comparison.
    const std::int64_t serverPoint =
        point.is_string() ? std::stoll(point.get<std::string>()) : point.get<std::int64_t>();

    // Opened only after Casino has returned, when the game process has ended and can no longer
    // write to it.
    SqliteKeyValueStore saved(gameFolder.Path() / SqliteKeyValueStore::kFileName);
    EXPECT_EQ(DecodeBalance(saved.GetString("CREDITS_KEY")), serverPoint);
    // Were the server's point also 42, the check above would pass with no sync at all.
    EXPECT_NE(serverPoint, 42);
    // The log shows the first eight characters and an ellipsis. The next check needs the full
    // identifier to be absent from the whole output, not just from this line.
    EXPECT_NE(run.errors.find("MakeDeviceId UUID: " + device.substr(0, 8) + "\u2026"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(device), std::string::npos) << "the device identifier is never logged in full";
    EXPECT_NE(run.errors.find("scene \"DemoScene\" loaded"), std::string::npos) << run.errors;
}

// The option tests accept 15 and refuse 16, so this is the first number past the range; the
// message has to name the option at fault.
TEST(ModeSyncTest, ABadModeIsACommandLineError) {
    test::TemporaryFolder gameFolder;
    const GameRun run = Casino({"--headless", "--mode", "16", "--data-dir", gameFolder.Path().string()}, gameFolder.Path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("--mode"), std::string::npos) << run.errors;
}

} // namespace
} // namespace casino
