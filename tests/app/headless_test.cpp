// Runs the real program headless on scripts and checks what it prints, writes and
// returns.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// POSIX leaves this declaration to the program; handing it to posix_spawn gives the child the same
// environment as the test.
extern char** environ;

namespace {

// The status stays -1 when the program never started, a value no finished run can give: exits are
// 0 to 255 and signals are 128 and up.
struct Outcome {
    int status = -1;
    std::string errors;
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep the folders apart when tests run side by side.
        // Clearing the folder first means a file found there later must come from this run.
        m_folder = std::filesystem::temp_directory_path() /
                   ("casino-headless-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Runs the program in the test's folder with its errors going to a file.
    Outcome Casino(std::vector<std::string> arguments) {
        const std::filesystem::path errors = m_folder / "stderr.txt";
        // These runs drive the demo scene, whatever the program's start scene is.
        if (std::find(arguments.begin(), arguments.end(), "--scene") == arguments.end()) {
            // Only added when the caller named no scene, so a test can still pass its own --scene.
            arguments.insert(arguments.begin(), {"--scene", "DemoScene"});
        }
        // Inserted last so that it lands at index 0, where argv needs the program: {"--headless"}
        // becomes binary, --scene, DemoScene, --headless.
        arguments.insert(arguments.begin(), CASINO_BINARY);
        // Holds bare pointers into the strings of arguments, so it is filled after the last
        // insert. A later insert could move the strings and leave the pointers dangling.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Changes the directory in the child alone, so relative names such as frame.png land in
        // m_folder while the test process stays where it is.
        posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome run;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "the program could not be started";
            posix_spawn_file_actions_destroy(&actions);
            return run;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // Blocks until the child ends, so the error file is complete before it is read.
        waitpid(pid, &status, 0);
        // Follows the shell's convention for signals: a crash on signal 11 gives 139, which cannot
        // be taken for the exit codes 0, 1 and 2 that the tests expect.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream in(errors);
        std::stringstream text;
        text << in.rdbuf();
        run.errors = text.str();
        return run;
    }
    static std::string Script(const char* name) { return std::string(CASINO_SCRIPTS) + "/" + name; }

    std::filesystem::path m_folder;
};

TEST_F(HeadlessTest, AScriptOfEveryCommandPassesAndWritesItsFiles) {
    const Outcome run = Casino({"--headless", "--seed", "7", "--script", Script("every_command.txt")});
    ASSERT_EQ(run.status, 0) << run.errors;
    // A size above 10,000 bytes only rules out an empty or near-empty picture; its pixels are not
    // looked at here.
    EXPECT_GT(std::filesystem::file_size(m_folder / "every_command.png"), 10'000U);
    std::ifstream dumpFile(m_folder / "every_command.json");
    const nlohmann::json dump = nlohmann::json::parse(dumpFile);
    ASSERT_TRUE(dump["scenes"].is_array());
    const nlohmann::json& root = dump["scenes"][0]["root"];
    EXPECT_EQ(root["name"], "DemoScene");
    // Without this flag a dump that lacks the greeting would pass, since the checks in the loop
    // would never run.
    bool foundGreeting = false;
    for (const nlohmann::json& child : root["children"]) {
        if (child["name"] == "m_GreetingText") {
            foundGreeting = true;
            EXPECT_EQ(child["path"], "DemoScene/m_GreetingText");
            EXPECT_EQ(child["text"], "Hello, Ada Lovelace!");
            EXPECT_EQ(child["active"], true);
            EXPECT_EQ(child["interactable"], false);
            EXPECT_EQ(child["position"].size(), 3U);
        }
    }
    EXPECT_TRUE(foundGreeting);
}

// Status 1 stands for a script that was read but whose check or object lookup failed; the next
// test expects 2 for scripts that cannot be carried out as written.
TEST_F(HeadlessTest, AFailedExpectationNamesTheLineAndExitsWithOne) {
    const Outcome run = Casino({"--headless", "--script", Script("failed_expectation.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("failed_expectation.txt:3:"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("expected \"7\", found \"--\""), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("never reached"), std::string::npos) << "the script stops at the failure";

    const Outcome missing = Casino({"--headless", "--script", Script("missing_object.txt")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("m_Nowhere"), std::string::npos) << missing.errors;
}

TEST_F(HeadlessTest, AScriptErrorExitsWithTwo) {
    for (const char* script : {"unknown_command.txt", "bad_key.txt", "unclosed_quote.txt", "unknown_scene.txt",
                               "no_such_file.txt"}) {
        SCOPED_TRACE(script);
        const Outcome run = Casino({"--headless", "--script", Script(script)});
        EXPECT_EQ(run.status, 2) << run.errors;
        // The message has to name the script, even for the file that does not exist.
        EXPECT_NE(run.errors.find(script), std::string::npos) << run.errors;
    }
    EXPECT_NE(Casino({"--headless", "--script", Script("unknown_command.txt")}).errors.find(":2:"), std::string::npos);
}

TEST_F(HeadlessTest, FramesScreenshotAndABadCommandLine) {
    const Outcome run = Casino({"--headless", "--frames", "3", "--dt", "0.02", "--screenshot", "frame.png"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(m_folder / "frame.png"));
    // Naming a scene here keeps Casino from adding DemoScene, so the unknown name is what the
    // program sees.
    EXPECT_EQ(Casino({"--headless", "--scene", "NoSuchScene"}).status, 2);
    EXPECT_EQ(Casino({"--headless", "--frames", "many"}).status, 2);
    EXPECT_EQ(Casino({"--bogus"}).status, 2);
}

} // namespace
