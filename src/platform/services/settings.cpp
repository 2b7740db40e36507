/*
 * Turns a command line and a TOML file into one filled PlatformSettings. LoadSettings drives the
 * whole path: it stops on a command line that already failed, has ParseSettings read the file over
 * the defaults, lays the command line's overrides on top and ends with CompleteSettings.
 * ParseSettings looks each key up in the field table, and the entry found checks the value and
 * stores it. Problems travel as text in m_error, so a caller must find that empty before using the
 * settings. The order matters, because pages derived before the overrides would point at the wrong
 * server.
 */
#include "platform/services/settings.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <toml++/toml.h>

#include "platform/log.h"

namespace casino {

namespace {

// Each setting the file may carry: its table, its key, and how it lands in the struct.
// Keeping them in one table means the parser, the error texts and the set of known
// keys can never disagree.
struct SettingField {
    std::string_view m_table;
    std::string_view m_key;
    // Returns an empty string once the value is stored. Otherwise it returns the end of a sentence
    // that ParseSettings completes with the source and key, as in "settings: device.api_level must
    // be an integer from 1 to 1000".
    std::function<std::string(const toml::node&, PlatformSettings&)> m_apply;
};

// An empty string is accepted and stored, which for a derived page means the same as leaving the
// key out. A number or boolean is refused, not converted to text.
template <typename Member>
std::function<std::string(const toml::node&, PlatformSettings&)> Text(Member member) {
    return [member](const toml::node& node, PlatformSettings& settings) -> std::string {
        const auto value = node.value<std::string>();
        if (!value) {
            return "must be a string";
        }
        settings.*member = *value;
        return {};
    };
}

// The path is kept as written and not resolved against the settings file's folder.
std::function<std::string(const toml::node&, PlatformSettings&)> Path(std::filesystem::path PlatformSettings::*member) {
    return [member](const toml::node& node, PlatformSettings& settings) -> std::string {
        const auto value = node.value<std::string>();
        if (!value) {
            return "must be a string";
        }
        settings.*member = std::filesystem::path(*value);
        return {};
    };
}

// Both limits are inclusive, and the returned function keeps its own copies of them.
std::function<std::string(const toml::node&, PlatformSettings&)> Seconds(double PlatformSettings::*member, double lowest,
                                                                         double highest) {
    return [member, lowest, highest](const toml::node& node, PlatformSettings& settings) -> std::string {
        const auto value = node.value<double>();
        // Written as a negated "inside the range" test so that TOML's nan, which fails every
        // comparison, is refused too. Testing for below lowest or above highest would let it
        // through.
        if (!value || !(*value >= lowest && *value <= highest)) {
            return fmt::format("must be a number of seconds from {} to {}", lowest, highest);
        }
        settings.*member = *value;
        return {};
    };
}

// Built on the first call and kept until the program ends, so the pointers FindField hands out
// stay valid.
const std::vector<SettingField>& Fields() {
    static const std::vector<SettingField> fields = {
        {"server", "address", Text(&PlatformSettings::m_serverBaseAddress)},
        {"server", "probe_page", Text(&PlatformSettings::m_probePage)},
        {"pages", "store", Text(&PlatformSettings::m_storePage)},
        {"pages", "more_games", Text(&PlatformSettings::m_moreGamesPage)},
        {"pages", "review", Text(&PlatformSettings::m_reviewPage)},
        {"pages", "privacy", Text(&PlatformSettings::m_privacyPage)},
        {"pages", "support_mail", Text(&PlatformSettings::m_supportMail)},
        {"social", "app_link", Text(&PlatformSettings::m_socialAppLink)},
        {"social", "leaderboard_app_link", Text(&PlatformSettings::m_socialLeaderboardAppLink)},
        {"social", "preview_picture", Text(&PlatformSettings::m_socialPreviewPicture)},
        {"analytics", "android_key", Text(&PlatformSettings::m_analyticsAndroidKey)},
        {"analytics", "ios_key", Text(&PlatformSettings::m_analyticsIosKey)},
        {"purchases", "test_mode",
         [](const toml::node& node, PlatformSettings& settings) -> std::string {
             const auto text = node.value<std::string>();
             // A value that is not a string and a word that is not a mode both end as nullopt and
             // share one message.
             const auto mode = text ? ParsePurchaseTestMode(*text) : std::nullopt;
             if (!mode) {
                 return "must be one of approve, cancel, fail, unavailable, ask";
             }
             settings.m_purchaseTestMode = *mode;
             return {};
         }},
        {"purchases", "delay", Seconds(&PlatformSettings::m_purchaseDelaySeconds, 0.0, 10.0)},
        {"device", "reachability",
         [](const toml::node& node, PlatformSettings& settings) -> std::string {
             const auto text = node.value<std::string>();
             // Has to come before ParseReachability, which does not know "auto". Clearing the
             // override differs from "none", which stores Reachability::None as the override.
             if (text && (text->empty() || *text == "auto")) {
                 settings.m_reachabilityOverride.reset();
                 return {};
             }
             const auto value = text ? ParseReachability(*text) : std::nullopt;
             if (!value) {
                 return "must be one of auto, none, mobile, local";
             }
             settings.m_reachabilityOverride = *value;
             return {};
         }},
        {"device", "model", Text(&PlatformSettings::m_modelName)},
        {"device", "api_level",
         [](const toml::node& node, PlatformSettings& settings) -> std::string {
             const auto value = node.value<std::int64_t>();
             // The range is checked on the 64-bit value before the cast, so 4294967297 is refused
             // instead of possibly wrapping to 1.
             if (!value || *value < 1 || *value > 1000) {
                 return "must be an integer from 1 to 1000";
             }
             settings.m_apiLevel = static_cast<int>(*value);
             return {};
         }},
        {"device", "salt", Text(&PlatformSettings::m_deviceSalt)},
        {"http", "connect_timeout", Seconds(&PlatformSettings::m_connectTimeoutSeconds, 0.001, 600.0)},
        {"http", "total_timeout", Seconds(&PlatformSettings::m_totalTimeoutSeconds, 0.001, 3600.0)},
        {"lobby", "sync_timeout", Seconds(&PlatformSettings::m_lobbySyncTimeoutSeconds, 0.1, 600.0)},
        {"paths", "assets", Path(&PlatformSettings::m_assetFolder)},
        {"paths", "data", Path(&PlatformSettings::m_dataFolder)},
    };
    return fields;
}

// Both names must match exactly, including case. A known key under another table, such as "delay"
// in "http", gives null.
const SettingField* FindField(std::string_view table, std::string_view key) {
    for (const auto& field : Fields()) {
        if (field.m_table == table && field.m_key == key) {
            return &field;
        }
    }
    return nullptr;
}

// Removes every slash at the end, so "host//" becomes "host" and a path that starts with a slash
// can be appended without doubling it.
std::string TrimSlashes(std::string address) {
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    return address;
}

} // namespace

// These words are also the ones the settings file accepts, since ParsePurchaseTestMode compares
// against them. Changing one changes the file format.
std::string_view ToString(PurchaseTestMode mode) {
    switch (mode) {
    case PurchaseTestMode::Approve: return "approve";
    case PurchaseTestMode::Cancel: return "cancel";
    case PurchaseTestMode::Fail: return "fail";
    case PurchaseTestMode::Unavailable: return "unavailable";
    case PurchaseTestMode::Ask: return "ask";
    }
    // Reached only by a value outside the enumerators.
    return "ask";
}

// Tries each mode's own name, so the two directions agree. A new mode must be added to this list
// as well as to ToString, or its name will not parse.
std::optional<PurchaseTestMode> ParsePurchaseTestMode(std::string_view text) {
    for (const auto mode : {PurchaseTestMode::Approve, PurchaseTestMode::Cancel, PurchaseTestMode::Fail,
                            PurchaseTestMode::Unavailable, PurchaseTestMode::Ask}) {
        if (ToString(mode) == text) {
            return mode;
        }
    }
    return std::nullopt;
}

std::string_view ToString(Reachability reachability) {
    switch (reachability) {
    case Reachability::None: return "none";
    case Reachability::MobileData: return "mobile";
    case Reachability::LocalNetwork: return "local";
    }
    return "none";
}

// Matches the words of ToString, so MobileData is written "mobile" and "MobileData" itself gives
// nullopt.
std::optional<Reachability> ParseReachability(std::string_view text) {
    for (const auto value : {Reachability::None, Reachability::MobileData, Reachability::LocalNetwork}) {
        if (ToString(value) == text) {
            return value;
        }
    }
    return std::nullopt;
}

// Stops at the first error and returns what was read up to there. When an option is repeated, the
// last one wins.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine result;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        // Only the first equals sign splits, so "--config=a=b.toml" names the file "a=b.toml".
        if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        if (name != "--config" && name != "--data-dir" && name != "--server") {
            // The whole argument is kept, including any "=value" part. The separate value of an
            // unknown option follows as its own entry.
            result.m_remaining.emplace_back(argument);
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (index + 1 < arguments.size()) {
            // Advancing the index here consumes the value, so the loop does not read it again as
            // an argument.
            value = arguments[++index];
        } else {
            result.m_error = fmt::format("{} needs a value", name);
            return result;
        }
        // Catches "--config=" as well as an empty argument given separately.
        if (value.empty()) {
            result.m_error = fmt::format("{} needs a non-empty value", name);
            return result;
        }
        if (name == "--config") {
            result.m_configFile = std::filesystem::path(value);
        } else if (name == "--data-dir") {
            result.m_dataFolder = std::filesystem::path(value);
        } else {
            // LoadSettings applies this address after ParseSettings has made its own check, so the
            // scheme has to be tested here.
            if (!value.starts_with("http://") && !value.starts_with("https://")) {
                result.m_error = fmt::format("--server needs an http:// or https:// address, not \"{}\"", value);
                return result;
            }
            result.m_serverAddress = std::string(value);
        }
    }
    return result;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    // Starts at 1 to skip the program's name. The views borrow from argv, but the result holds
    // copies of its own.
    for (int index = 1; index < argc; ++index) {
        arguments.emplace_back(argv[index]);
    }
    return ParseCommandLine(std::span<const std::string_view>(arguments));
}

// Values are stored as they are met, so after an error the returned settings may be partly filled.
SettingsResult ParseSettings(std::string_view tomlText, std::string_view sourceName) {
    SettingsResult result;
    toml::table document;
    try {
        document = toml::parse(tomlText, sourceName);
    } catch (const toml::parse_error& error) {
        const auto& where = error.source().begin;
        result.m_error = fmt::format("{}:{}:{}: {}", sourceName, where.line, where.column, error.description());
        return result;
    }
    for (const auto& [tableKey, tableNode] : document) {
        const auto* table = tableNode.as_table();
        // A key written above any table header, such as a bare "delay = 1", lands here and does
        // not stop the load.
        if (table == nullptr) {
            log::Warn("{}: unknown setting \"{}\" ignored", sourceName, tableKey.str());
            continue;
        }
        for (const auto& [key, node] : *table) {
            const SettingField* field = FindField(tableKey.str(), key.str());
            if (field == nullptr) {
                log::Warn("{}: unknown setting \"{}.{}\" ignored", sourceName, tableKey.str(), key.str());
                continue;
            }
            if (auto problem = field->m_apply(node, result.m_settings); !problem.empty()) {
                result.m_error = fmt::format("{}: {}.{} {}", sourceName, tableKey.str(), key.str(), problem);
                return result;
            }
        }
    }
    // Tested after the loop so that it also covers an empty address in the file. A bad address
    // there is an error even when the command line supplies another.
    if (!result.m_settings.m_serverBaseAddress.starts_with("http://") &&
        !result.m_settings.m_serverBaseAddress.starts_with("https://")) {
        result.m_error = fmt::format("{}: server.address must be an http:// or https:// address", sourceName);
    }
    return result;
}

std::filesystem::path DefaultDataFolder() {
    // A relative or empty value is passed over: "data" with HOME set to "/home/user" gives
    // "/home/user/.local/share/casino".
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / "casino";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "casino";
    }
    // Without a home there is no per-user place; the working folder is the honest fallback.
    return std::filesystem::current_path() / "casino-data";
}

// Only empty fields are filled, so a second call after changing the server address leaves the
// pages derived earlier where they were.
void CompleteSettings(PlatformSettings& settings) {
    const std::string server = TrimSlashes(settings.m_serverBaseAddress);
    const auto derive = [&server](std::string& page, std::string_view path) {
        if (page.empty()) {
            page = server + std::string(path);
        }
    };
    derive(settings.m_probePage, "/ping");
    derive(settings.m_storePage, "/store");
    derive(settings.m_privacyPage, "/privacy");
    derive(settings.m_socialAppLink, "/app");
    derive(settings.m_socialLeaderboardAppLink, "/app");
    derive(settings.m_socialPreviewPicture, "/Zel/preview.png");
    if (settings.m_dataFolder.empty()) {
        settings.m_dataFolder = DefaultDataFolder();
    }
}

SettingsResult LoadSettings(const CommandLine& commandLine) {
    SettingsResult result;
    if (!commandLine.m_error.empty()) {
        result.m_error = commandLine.m_error;
        return result;
    }
    if (commandLine.m_configFile) {
        const std::filesystem::path& file = *commandLine.m_configFile;
        std::ifstream input(file, std::ios::binary);
        if (!input) {
            result.m_error = fmt::format("the settings file {} could not be read", file.string());
            return result;
        }
        std::ostringstream text;
        text << input.rdbuf();
        // Replaces the whole result, so it must run before the overrides below.
        result = ParseSettings(text.str(), file.string());
        if (!result.m_error.empty()) {
            return result;
        }
    }
    if (commandLine.m_serverAddress) {
        result.m_settings.m_serverBaseAddress = *commandLine.m_serverAddress;
    }
    if (commandLine.m_dataFolder) {
        result.m_settings.m_dataFolder = *commandLine.m_dataFolder;
    }
    // Comes last because it needs the final server address, and because the data folder falls back
    // to the environment only if neither source named one.
    CompleteSettings(result.m_settings);
    return result;
}

} // namespace casino
