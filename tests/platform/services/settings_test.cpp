/*
 * Checks how platform settings are put together from built-in defaults, a TOML file and the
 * command line, the command line being the strongest. Arguments go through Parse to a CommandLine,
 * which LoadSettings turns into a result whose m_error has to be empty before m_settings is worth
 * reading. Cases that need no file on disk hand TOML text straight to ParseSettings. The data
 * folder test changes the environment of the whole process and therefore puts XDG_DATA_HOME back
 * at its end.
 */
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/services/settings.h"
#include "temporary_folder.h"

namespace casino {
namespace {

// A span cannot be made from the initializer list directly in C++20, so the views are copied to a
// vector first. That vector is gone after the return: a CommandLine must not keep a span over it.
CommandLine Parse(std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> list(arguments);
    return ParseCommandLine(std::span<const std::string_view>(list));
}

TEST(Settings, DefaultsDeriveThePagesFromTheServer) {
    const SettingsResult result = LoadSettings(CommandLine{});
    ASSERT_TRUE(result.m_error.empty()) << result.m_error;
    const PlatformSettings& settings = result.m_settings;
    EXPECT_EQ(settings.m_serverBaseAddress, "http://127.0.0.1:8080");
    // Neither page is set anywhere here, so both must be built as the server address plus a path.
    EXPECT_EQ(settings.m_probePage, "http://127.0.0.1:8080/ping");
    EXPECT_EQ(settings.m_privacyPage, "http://127.0.0.1:8080/privacy");
    EXPECT_EQ(settings.m_purchaseTestMode, PurchaseTestMode::Ask);
    EXPECT_FALSE(settings.m_reachabilityOverride.has_value());
    EXPECT_EQ(settings.m_modelName, "Desktop");
    EXPECT_EQ(settings.m_apiLevel, 30);
    EXPECT_EQ(settings.m_connectTimeoutSeconds, 5.0);
    EXPECT_EQ(settings.m_totalTimeoutSeconds, 15.0);
    // Only checked for being set, because the actual folder depends on the environment of the run.
    EXPECT_FALSE(settings.m_dataFolder.empty());
}

TEST(Settings, TheCommandLineOverridesTheFileAndKeepsWhatItDoesNotKnow) {
    testing::TemporaryFolder folder;
    const auto file = folder.Path() / "casino.toml";
    {
        // The inner block destroys the stream, which flushes and closes the file before
        // LoadSettings reads it.
        std::ofstream output(file);
        // The address must lose to --server below, while the other values have no rival and must
        // come through. total_timeout is written as an integer on purpose: it has to be accepted
        // and read as 2.0.
        output << "[server]\naddress = \"http://10.0.0.5:9000/\"\n"
                  "[pages]\nprivacy = \"https://example.org/privacy\"\n"
                  "[purchases]\ntest_mode = \"approve\"\n"
                  "[device]\nmodel = \"iPad\"\napi_level = 14\nreachability = \"none\"\n"
                  "[http]\nconnect_timeout = 0.5\ntotal_timeout = 2\n"
                  "[paths]\nassets = \"/opt/casino/assets\"\n";
    }
    // Covers both spellings of an option, the value as the next argument (--config, --data-dir)
    // and after an equals sign (--server=).
    const CommandLine line = Parse({"--headless", "--config", file.c_str(), "--server=http://192.168.1.2:8080",
                                    "--data-dir", folder.Path().c_str(), "--seed", "7"});
    ASSERT_TRUE(line.m_error.empty()) << line.m_error;
    // Unknown arguments stay in their order. The 7 is kept as well, although the parser does not
    // know that it belongs to --seed.
    EXPECT_EQ(line.m_remaining, (std::vector<std::string>{"--headless", "--seed", "7"}));
    const SettingsResult result = LoadSettings(line);
    ASSERT_TRUE(result.m_error.empty()) << result.m_error;
    const PlatformSettings& settings = result.m_settings;
    EXPECT_EQ(settings.m_serverBaseAddress, "http://192.168.1.2:8080");
    // The probe page follows the address from the command line, not the one in the file, so pages
    // are derived after the override. The privacy page is stated in the file and stays as it is.
    EXPECT_EQ(settings.m_probePage, "http://192.168.1.2:8080/ping");
    EXPECT_EQ(settings.m_privacyPage, "https://example.org/privacy");
    EXPECT_EQ(settings.m_purchaseTestMode, PurchaseTestMode::Approve);
    EXPECT_EQ(settings.m_modelName, "iPad");
    EXPECT_EQ(settings.m_apiLevel, 14);
    EXPECT_EQ(settings.m_reachabilityOverride, std::optional(Reachability::None));
    EXPECT_EQ(settings.m_connectTimeoutSeconds, 0.5);
    EXPECT_EQ(settings.m_totalTimeoutSeconds, 2.0);
    EXPECT_EQ(settings.m_assetFolder, "/opt/casino/assets");
    EXPECT_EQ(settings.m_dataFolder, folder.Path());
}

TEST(Settings, BadFilesAndLinesAreErrorsNamingTheProblem) {
    struct Case {
        const char* m_toml;
        // Text that must occur somewhere in the error. A wrong value is reported by its dotted
        // key; the unclosed table header in the last case is a syntax error with no key to name,
        // so only the prefix is expected.
        const char* m_expected;
    };
    const Case cases[] = {
        {"[purchases]\ntest_mode = \"sometimes\"\n", "purchases.test_mode"},
        {"[device]\napi_level = \"thirty\"\n", "device.api_level"},
        {"[http]\ntotal_timeout = -1\n", "http.total_timeout"},
        {"[server]\naddress = \"ftp://host\"\n", "server.address"},
        {"[server\n", "settings:"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.m_toml);
        const SettingsResult result = ParseSettings(one.m_toml);
        EXPECT_NE(result.m_error.find(one.m_expected), std::string::npos) << result.m_error;
    }
    // An option without its value, an address without a scheme, and a named file that does not
    // exist: the last must not fall back silently to the defaults.
    EXPECT_FALSE(Parse({"--config"}).m_error.empty());
    EXPECT_FALSE(Parse({"--server", "127.0.0.1:8080"}).m_error.empty());
    EXPECT_FALSE(LoadSettings(Parse({"--config", "/nonexistent/casino.toml"})).m_error.empty());
}

// Keeps the example file and the built-in defaults in step: changing one of the compared values in
// only one place fails here.
TEST(Settings, TheExampleFileStatesTheDefaults) {
    const CommandLine line = Parse({"--config", CASINO_EXAMPLE_SETTINGS});
    const SettingsResult fromExample = LoadSettings(line);
    ASSERT_TRUE(fromExample.m_error.empty()) << fromExample.m_error;
    const SettingsResult defaults = LoadSettings(CommandLine{});
    const PlatformSettings& example = fromExample.m_settings;
    const PlatformSettings& builtIn = defaults.m_settings;
    EXPECT_EQ(example.m_serverBaseAddress, builtIn.m_serverBaseAddress);
    EXPECT_EQ(example.m_probePage, builtIn.m_probePage);
    EXPECT_EQ(example.m_privacyPage, builtIn.m_privacyPage);
    EXPECT_EQ(example.m_supportMail, builtIn.m_supportMail);
    EXPECT_EQ(example.m_analyticsAndroidKey, builtIn.m_analyticsAndroidKey);
    EXPECT_EQ(example.m_purchaseTestMode, builtIn.m_purchaseTestMode);
    EXPECT_EQ(example.m_purchaseDelaySeconds, builtIn.m_purchaseDelaySeconds);
    EXPECT_EQ(example.m_reachabilityOverride, builtIn.m_reachabilityOverride);
    EXPECT_EQ(example.m_modelName, builtIn.m_modelName);
    EXPECT_EQ(example.m_apiLevel, builtIn.m_apiLevel);
    EXPECT_EQ(example.m_deviceSalt, builtIn.m_deviceSalt);
    EXPECT_EQ(example.m_connectTimeoutSeconds, builtIn.m_connectTimeoutSeconds);
    EXPECT_EQ(example.m_totalTimeoutSeconds, builtIn.m_totalTimeoutSeconds);
    EXPECT_EQ(example.m_assetFolder, builtIn.m_assetFolder);
    EXPECT_EQ(example.m_dataFolder, builtIn.m_dataFolder);
}

TEST(Settings, UnknownKeysAreIgnored) {
    const SettingsResult result = ParseSettings("[server]\nflavour = \"mint\"\n[unknown]\nx = 1\n");
    EXPECT_TRUE(result.m_error.empty()) << result.m_error;
}

TEST(Settings, TheDataFolderFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv or unsetenv
    // changes the variable.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/tmp/xdg-data/casino"));
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Without HOME there is no known path to compare with, so the fallback is checked only when it
    // is set.
    if (home != nullptr) {
        EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(home) / ".local/share/casino");
    }
    // From here the old pointer serves only to tell an unset variable from an empty one. If it was
    // unset, the unsetenv above has already restored that state. The checks before this are
    // EXPECT, not ASSERT, so a failure still reaches the restore.
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    }
}

} // namespace
} // namespace casino
