#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace casino::server {

// What the system info script sends: the version the lobby compares with its own, the
// notice switch, the eight rate switches, the sale and its end time.
struct SystemInfoSettings {
    std::string version = "1000";
    std::int64_t notice = 0;
    // rate1 hides dollar amounts (the client's own default), rate2 is the plain skin,
    // rate3 shows the ranking button, rate4 = 0 turns social login off (the desktop has no
    // social network), rate5 to rate8 have no reader.
    std::array<std::int64_t, 8> rates = {1, 1, 1, 0, 0, 0, 0, 0};
    std::int64_t sale1 = 0;
    // Sale end, seconds since the Unix epoch; 0 is "no sale", sent as the server's now.
    std::int64_t saleEnd = 0;
};

// The rules of the game that the server decides. All amounts are cents.
struct GameSettings {
    std::int64_t startingBalance = 100'000;
    std::int64_t dailyBonus = 20'000;
    bool offerReview = true;
    std::int64_t reviewAfterDays = 3;
    std::int64_t moreGameMode = 0;
    std::string moreGameUrl;
    std::int64_t bankSharePercent = 10;
    std::int64_t bankPotLimit = 1'000'000'000'000;
};

struct RateLimitSettings {
    // 0 turns the limit off (the benchmark does that).
    double requestsPerSecond = 20.0;
    double burst = 100.0;
};

// The request log: on or off, and how many of its lines a second may reach standard
// error at most (the rest are counted in a summary line).
struct LogSettings {
    bool access = true;
    std::uint32_t accessLinesPerSecond = 1000;
};

// Everything that a reload on SIGHUP may change.
struct LiveSettings {
    SystemInfoSettings system;
    GameSettings game;
    RateLimitSettings rateLimit;
    LogSettings log;
};

// Fixed for the life of the process.
struct StartSettings {
    std::string listen = "127.0.0.1:8080";
    std::filesystem::path dataDir;
    std::string database;
    std::optional<std::filesystem::path> pictures;
    unsigned ioThreads = 0;
    unsigned databasePool = 8;
    std::chrono::seconds readTimeout{10};
    std::chrono::seconds idleTimeout{75};
    // A new connection must send its first byte within this time. It is short, since a
    // connection that says nothing holds a descriptor and never meets the rate limit.
    std::chrono::seconds firstByteTimeout{5};
    // Open connections one client address may hold; more are refused with 429. Players
    // behind one shared address each keep a connection or two.
    unsigned maxConnectionsPerAddress = 256;

    bool operator==(const StartSettings&) const = default;
};

struct Settings {
    StartSettings start;
    LiveSettings live;
};

// Reads a TOML settings file over the defaults. Throws std::runtime_error with a message
// that names the file, the key and what is wrong.
Settings LoadSettingsFile(const std::filesystem::path& file, Settings defaults);

// Money amounts and counts that outside input may carry are bounded, so that no sum the
// stores compute can overflow 64 bits.
constexpr std::int64_t kMaxMoney = 1'000'000'000'000'000; // ten trillion dollars in cents

// The live settings that request handlers read; a reload swaps them whole. Each thread
// keeps its own reference and only takes the lock when a reload has happened since, so
// reading the settings costs every request next to nothing.
class SettingsHolder {
public:
    explicit SettingsHolder(LiveSettings initial);
    std::shared_ptr<const LiveSettings> Current() const;
    void Replace(LiveSettings next);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const LiveSettings> m_current;
    // Unique across every holder, so a thread's cached copy never passes for another's.
    std::atomic<std::uint64_t> m_generation;
};

} // namespace casino::server
