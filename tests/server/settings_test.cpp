// The settings file, the rate limit and the 503 path of a failing store.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/connection_limits.h"
#include "server/rate_limiter.h"
#include "server/service.h"
#include "server/settings.h"
#include "tests/server/support/server_process.h"

namespace casino::server {
namespace {

// Checks how settings are loaded and refused, and how the limits built on them and the service
// behave at their edges. The settings tests write TOML text into a temporary folder, load it over
// a default Settings and look at the result or the error text. The rate limiter is handed its time
// points by the test, so refills are exact and nothing sleeps. The connection test keeps its
// tickets in a vector, because a ticket's lifetime is what occupies a slot. The last test runs the
// service's scripts against a store whose data calls throw, to tell a storage failure from bad
// input.
std::filesystem::path Write(const test::TemporaryFolder& folder, const std::string& text) {
    const std::filesystem::path file = folder.Path() / "settings.toml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller loads it. Opening truncates, so a second call with the same folder
    // replaces the earlier text.
    std::ofstream(file) << text;
    return file;
}

TEST(SettingsTest, DefaultsGiveAQuietFirstRun) {
    // No file is involved here: these are the values a Settings has on construction, and the
    // loading tests pass the same kind of object as their starting point.
    const Settings settings;
    EXPECT_EQ(settings.live.system.version, "1000");
    EXPECT_EQ(settings.live.system.notice, 0);
    EXPECT_EQ(settings.live.system.rates[1], 1);
    EXPECT_EQ(settings.live.system.rates[2], 1);
    EXPECT_EQ(settings.live.system.saleEnd, 0);
    EXPECT_EQ(settings.live.game.startingBalance, 100000);
    EXPECT_DOUBLE_EQ(settings.live.rateLimit.requestsPerSecond, 20.0);
    EXPECT_DOUBLE_EQ(settings.live.rateLimit.burst, 100.0);
}

TEST(SettingsTest, ReadsEverySection) {
    const test::TemporaryFolder folder;
    const Settings settings = LoadSettingsFile(Write(folder, R"(
[server]
listen = "127.0.0.1:9000"
threads = 3
first_byte_timeout_seconds = 2
max_connections_per_address = 40
[rate_limit]
requests_per_second = 5
burst = 7.5
[log]
access = false
access_lines_per_second = 50
[player]
starting_balance = 500
[bonus]
daily_amount = 42
[review]
offer = false
[moregame]
mode = 2
url = "https://example.org"
[bank]
share_percent = 25
[system]
version = "1002"
notice = 1
rate2 = 3
sale1 = 1
sale_end = 2027-01-01T00:00:00Z
)"),
                                               Settings{});
    EXPECT_EQ(settings.start.listen, "127.0.0.1:9000");
    EXPECT_EQ(settings.start.ioThreads, 3U);
    EXPECT_EQ(settings.start.firstByteTimeout, std::chrono::seconds(2));
    EXPECT_EQ(settings.start.maxConnectionsPerAddress, 40U);
    EXPECT_DOUBLE_EQ(settings.live.rateLimit.requestsPerSecond, 5.0);
    EXPECT_DOUBLE_EQ(settings.live.rateLimit.burst, 7.5);
    EXPECT_FALSE(settings.live.log.access);
    EXPECT_EQ(settings.live.log.accessLinesPerSecond, 50U);
    EXPECT_EQ(settings.live.game.startingBalance, 500);
    EXPECT_EQ(settings.live.game.dailyBonus, 42);
    EXPECT_FALSE(settings.live.game.offerReview);
    EXPECT_EQ(settings.live.game.moreGameMode, 2);
    EXPECT_EQ(settings.live.game.moreGameUrl, "https://example.org");
    EXPECT_EQ(settings.live.game.bankSharePercent, 25);
    EXPECT_EQ(settings.live.system.version, "1002");
    EXPECT_EQ(settings.live.system.notice, 1);
    // The key numbers count from one and the array from zero, so rate2 = 3 lands in rates[1] and
    // leaves rates[0] alone.
    EXPECT_EQ(settings.live.system.rates[1], 3);
    EXPECT_EQ(settings.live.system.rates[0], 1) << "keys not in the file keep their defaults";
    // The date is stored as Unix seconds in UTC: 2027-01-01 is 20819 days after 1970-01-01, and
    // 20819 * 86400 = 1798761600.
    EXPECT_EQ(settings.live.system.saleEnd, 1798761600);
}

TEST(SettingsTest, ErrorsNameTheKey) {
    // Each text breaks one rule: a wrong type (a string balance, an integer version, an integer
    // for a boolean), a value out of range (101 percent, mode 3, a zero limit) or a date without
    // its offset. The unclosed table header is a syntax error with no key to blame, so there the
    // message must contain the file name that Write chose.
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"[player]\nstarting_balance = \"lots\"\n", "starting_balance"},
        {"[bank]\nshare_percent = 101\n", "share_percent"},
        {"[moregame]\nmode = 3\n", "mode"},
        {"[system]\nsale_end = 2027-01-01T00:00:00\n", "sale_end"},
        {"[system]\nversion = 1000\n", "version"},
        {"[system\n", "settings.toml"},
        {"[server]\nmax_connections_per_address = 0\n", "max_connections_per_address"},
        {"[server]\nfirst_byte_timeout_seconds = 0\n", "first_byte_timeout_seconds"},
        {"[log]\naccess_lines_per_second = 0\n", "access_lines_per_second"},
        {"[log]\naccess = 1\n", "access"},
    };
    const test::TemporaryFolder folder;
    for (const auto& bad : cases) {
        try {
            LoadSettingsFile(Write(folder, bad.text), Settings{});
            // Reached only if loading did not throw. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << bad.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(bad.key), std::string::npos) << error.what();
        }
    }
}

TEST(RateLimiterTest, AllowsABurstThenTheSustainedRate) {
    LiveSettings live;
    live.rateLimit = RateLimitSettings{20.0, 100.0};
    const SettingsHolder settings(live);
    RateLimiter limiter(settings);
    const RateLimiter::Address one{1};
    const RateLimiter::Address two{2};
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    // All 100 requests carry the same instant, so no refill can help and the burst alone pays for
    // them.
    for (int request = 0; request < 100; ++request) {
        EXPECT_TRUE(limiter.Allow(one, start)) << request;
    }
    EXPECT_FALSE(limiter.Allow(one, start));
    EXPECT_TRUE(limiter.Allow(two, start)) << "each address has its own bucket";
    // 20 a second: after 100 ms two more requests fit.
    const auto later = start + std::chrono::milliseconds(100);
    EXPECT_TRUE(limiter.Allow(one, later));
    EXPECT_TRUE(limiter.Allow(one, later));
    // 20 a second over 0.1 s gives 2 requests, and the two above used them. That both fitted also
    // shows that the request refused at the start was not charged against the refill.
    EXPECT_FALSE(limiter.Allow(one, later));
}

TEST(RateLimiterTest, ARateOfZeroTurnsTheLimitOff) {
    LiveSettings live;
    // With a burst of 1 and a clock that stands still, an active limit would refuse the second
    // request; a rate of 0 has to bypass the bucket altogether.
    live.rateLimit = RateLimitSettings{0.0, 1.0};
    const SettingsHolder settings(live);
    RateLimiter limiter(settings);
    for (int request = 0; request < 1000; ++request) {
        ASSERT_TRUE(limiter.Allow(RateLimiter::Address{}, std::chrono::steady_clock::time_point{}));
    }
}

TEST(ConnectionLimitsTest, CapsEachAddressThenKeepsAReserveThenRefuses) {
    ConnectionLimits limits(ConnectionLimits::Limits{.perAddress = 2, .budget = 3, .reserve = 1});
    using Admission = ConnectionLimits::Admission;
    const RateLimiter::Address a{1};
    const RateLimiter::Address b{2};
    const RateLimiter::Address c{3};
    std::vector<ConnectionLimits::Ticket> held;
    // The ticket goes into held even when it is a refusal, since dropping a granted one would free
    // its slot at once and upset the counts that follow.
    const auto admit = [&](const RateLimiter::Address& address) {
        held.push_back(limits.Admit(address));
        return held.back().admission();
    };
    EXPECT_EQ(admit(a), Admission::Served);
    EXPECT_EQ(admit(a), Admission::Served);
    EXPECT_EQ(admit(a), Admission::AddressFull);
    EXPECT_EQ(admit(b), Admission::Served);
    EXPECT_EQ(admit(b), Admission::Reserve) << "the budget of 3 is used up";
    EXPECT_EQ(admit(c), Admission::ServerFull) << "and so is the reserve";
    // The server is full as well at this point, so the answer also fixes the order of the checks:
    // the address cap comes before the server-wide one.
    EXPECT_EQ(admit(a), Admission::AddressFull) << "a refusal held no slot";

    held.erase(held.begin()); // one of a's connections closes
    // The budget now holds one a and one b, while b's second connection still sits in the reserve.
    // c is Served and not sent to the reserve, so reserve slots do not count against the budget of
    // 3.
    EXPECT_EQ(admit(c), Admission::Served);
    EXPECT_EQ(admit(a), Admission::ServerFull) << "a has room again, the server has none";
    held.clear();
    // A new address each round keeps the cap of 2 per address out of play, and the tickets stay in
    // held, so three Served answers need all three budget slots free.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(admit(RateLimiter::Address{static_cast<std::uint8_t>(10 + round)}), Admission::Served)
            << "every slot came back";
    }
}

// A store whose database has gone away.
class BrokenStore final : public Store {
public:
    ReadCost Reads() const override { return ReadCost::Quick; }
    // Runs the work on the caller's thread, then reports false whatever the work did. If the work
    // throws, the exception leaves through here and done is not called.
    void Submit(Work work, Done done) override {
        work();
        done(false);
    }
    std::optional<PlayerRecord> FindPlayer(const std::string&) override { throw StoreUnavailable("down"); }
    std::vector<RankRow> Ranking(std::size_t) override { throw StoreUnavailable("down"); }
    std::vector<PurchaseRow> Purchases(const std::string&) override { throw StoreUnavailable("down"); }
    void Register(const std::string&, const NewPlayer&) override { throw StoreUnavailable("down"); }
    void SaveName(const std::string&, const NewPlayer&) override { throw StoreUnavailable("down"); }
    void SaveBalance(const BalanceSave&, const NewPlayer&) override { throw StoreUnavailable("down"); }
    void SetClock(const std::string&, FreePlayClock, std::int64_t, const NewPlayer&) override {
        throw StoreUnavailable("down");
    }
    std::int64_t ClaimBonus(const std::string&, std::int64_t, const NewPlayer&) override {
        throw StoreUnavailable("down");
    }
    void SetFlag(const std::string&, PlayerFlag, const NewPlayer&) override { throw StoreUnavailable("down"); }
    void SaveSlideCount(const std::string&, std::int64_t, const NewPlayer&) override { throw StoreUnavailable("down"); }
    void BreakBank(const std::string&, std::int64_t, const NewPlayer&) override { throw StoreUnavailable("down"); }
    void LogPurchase(const Purchase&) override { throw StoreUnavailable("down"); }
};

TEST(ServiceFailureTest, AStoreFailureIs503ButBadInputStays400) {
    BrokenStore store;
    const SystemClock clock;
    const SettingsHolder settings(LiveSettings{});
    const Service service(store, clock, settings);
    // One form body serves every script, so it carries the fields of all of them, with the device
    // id under both spellings. A script that needs a further field must have it added here, or it
    // may answer 400 where 503 is expected.
    const std::string good =
        "device_uid=abc&user_name=A&game_point=1&max_win_cash=0&max_win_hit=0&sp_count=1&bank_type=0&buy_name=X&"
        "buy_price=Y&Device_uid=abc";
    for (const Script& script : Service::Scripts()) {
        if (script.path == "/Zel/get_system_info_and.php") {
            continue; // served from the settings alone
        }
        SCOPED_TRACE(script.path);
        const Reply failed = service.Run(script, good);
        EXPECT_EQ(failed.status, 503U);
        // Comparing parsed JSON keeps the check independent of spacing in the body.
        EXPECT_EQ(nlohmann::json::parse(failed.body), (nlohmann::json{{"error", "storage unavailable"}}));
        // %20 decodes to a space, which makes the id invalid. As the store's data calls all throw,
        // a 400 shows that the input was turned down before the store's failure could decide the
        // answer.
        if (script.method == HttpMethod::Post) {
            EXPECT_EQ(service.Run(script, "device_uid=bad%20id&Device_uid=bad%20id").status, 400U);
        }
    }
}

} // namespace
} // namespace casino::server
