#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace casino {

// How the sandbox purchase store answers a purchase (see purchase_service.h).
enum class PurchaseTestMode { Approve, Cancel, Fail, Unavailable, Ask };

// What the device reports about its network.
enum class Reachability { None, MobileData, LocalNetwork };

// The build's settings: one TOML file (`--config FILE`) over built-in defaults, then the
// command line. Every address the program reaches and every tunable of the device
// services lives here, so a test or a deployment changes them without a rebuild.
struct PlatformSettings {
    // The game server and the pages derived from it. Pages left empty in the file are
    // derived from the server address, so `--server` moves them along with it.
    std::string m_serverBaseAddress = "http://127.0.0.1:8080";
    std::string m_probePage;        // default: <server>/ping
    std::string m_storePage;        // the game's own store page; default: <server>/store
    // The game server serves neither of these two, so they are not derived: left empty,
    // the lobby's entries say on screen that the page is not offered.
    std::string m_moreGamesPage;    // the publisher's list of games
    std::string m_reviewPage;       // where a review is written
    std::string m_privacyPage;      // default: <server>/privacy
    std::string m_supportMail = "support@casino.example";

    // The social network's app links and preview picture.
    std::string m_socialAppLink;
    std::string m_socialLeaderboardAppLink;
    std::string m_socialPreviewPicture;

    // Analytics application keys, one per mobile platform; the desktop sends with the
    // first one that is set.
    std::string m_analyticsAndroidKey = "casino-desktop";
    std::string m_analyticsIosKey = "casino-desktop";

    PurchaseTestMode m_purchaseTestMode = PurchaseTestMode::Ask;
    // Seconds the sandbox store takes to answer, like a real store's round trip.
    double m_purchaseDelaySeconds = 0.6;

    std::optional<Reachability> m_reachabilityOverride;

    std::string m_modelName = "Desktop";
    int m_apiLevel = 30;
    // Mixed into the device identifier so that it is this application's own.
    std::string m_deviceSalt = "casino-device-id-v1";

    double m_connectTimeoutSeconds = 5.0;
    double m_totalTimeoutSeconds = 15.0;
    // How long the lobby's first visit waits for the server before it gives up and says
    // the connection failed.
    double m_lobbySyncTimeoutSeconds = 15.0;

    // The folder that holds "Sounds"; empty means "assets" found next to the program.
    std::filesystem::path m_assetFolder;
    // The player's data: the key-value store, the purchase ledger, analytics, the log.
    std::filesystem::path m_dataFolder;
};

// What the command line asked for. Options this parser does not know are kept in
// m_remaining, in order, for the application to read.
struct CommandLine {
    std::optional<std::filesystem::path> m_configFile;
    std::optional<std::filesystem::path> m_dataFolder;
    std::optional<std::string> m_serverAddress;
    std::vector<std::string> m_remaining;
    // Empty when the line was understood; otherwise the message for the user.
    std::string m_error;
};

// Reads `--config FILE`, `--data-dir DIR` and `--server URL` (also as `--name=value`).
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The result of loading settings: the settings, or a message saying why not.
struct SettingsResult {
    PlatformSettings m_settings;
    std::string m_error;
};

// Applies a TOML document over the defaults. Unknown keys are logged and ignored; a
// value of the wrong type or out of range is an error naming the key.
SettingsResult ParseSettings(std::string_view tomlText, std::string_view sourceName = "settings");

// Defaults, then the config file of the command line (a missing file is an error), then
// the command line's own overrides; finally the derived pages and the data folder.
SettingsResult LoadSettings(const CommandLine& commandLine);

// Fills the pages left empty from the server address and the data folder from the
// environment. LoadSettings calls it; tests that build settings by hand may too.
void CompleteSettings(PlatformSettings& settings);

// $XDG_DATA_HOME/casino, or ~/.local/share/casino when that is unset.
std::filesystem::path DefaultDataFolder();

std::string_view ToString(PurchaseTestMode mode);
std::optional<PurchaseTestMode> ParsePurchaseTestMode(std::string_view text);
std::string_view ToString(Reachability reachability);
std::optional<Reachability> ParseReachability(std::string_view text);

} // namespace casino
