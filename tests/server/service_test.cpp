// The game's scripts against a real store, with a clock the tests move by hand. This
// file is built twice: once over SQLite (label server) and once over PostgreSQL (label
// pg, CASINO_TEST_POSTGRES).

#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/service.h"
#include "server/store.h"
#include "tests/server/support/server_process.h"

#ifdef CASINO_TEST_POSTGRES
#include <pqxx/pqxx>

#include "tests/server/support/pg_cluster.h"
#endif

namespace casino::server {
namespace {

using Json = nlohmann::ordered_json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// 2026-03-10 12:00:00 UTC.
constexpr std::int64_t kStartSeconds = 1'773'144'000;

// Time stands still between moves, so the tests can compare elapsed seconds exactly. The value is
// atomic because some tests call the service from several threads at once, and each call may read
// the clock.
class FakeClock final : public Clock {
public:
    std::int64_t NowMicros() const override { return m_now.load(); }
    // Negative seconds are allowed and turn the clock back, which
    // AClockSetInTheFutureReadsAsJustSet relies on.
    void AdvanceSeconds(std::int64_t seconds) { m_now += seconds * kMicrosPerSecond; }
    void AdvanceMicros(std::int64_t micros) { m_now += micros; }

private:
    std::atomic<std::int64_t> m_now{kStartSeconds * kMicrosPerSecond};
};

#ifdef CASINO_TEST_POSTGRES
#define CASINO_STORE_SUITE PostgresServiceTest
#else
#define CASINO_STORE_SUITE SqliteServiceTest
#endif
// The suite is named after its store, so that ctest tells the two runs apart.
#define STORE_TEST_IN(suite, name) TEST_F(suite, name)
// The extra macro level replaces CASINO_STORE_SUITE with the class name before TEST_F sees it.
// That matters because TEST_F builds an identifier and the reported suite name from its argument.
#define STORE_TEST(name) STORE_TEST_IN(CASINO_STORE_SUITE, name)

// GoogleTest builds a new fixture for each test, so no clock, settings or store object carries
// over from one test to the next. The service gets the fixture's own store, clock and settings,
// and a test steers it by changing those from outside.
class CASINO_STORE_SUITE : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef CASINO_TEST_POSTGRES
        // The schema name comes from the test name, with letters lowered and anything not
        // alphanumeric turned into an underscore: BankPotStopsAtItsLimit gives
        // t_bankpotstopsatitslimit. The cast to unsigned char is needed because std::isalnum is
        // undefined for negative char values.
        std::string schema = "t_";
        for (const char c : std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
            schema.push_back(std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_');
        }
        // The application name lets a test find this store's own connections among those
        // of the tests that share the cluster; PostgreSQL keeps 63 bytes of it.
        m_schema = schema.substr(0, 63);
        // The schema is asked for under its full name, while the application name is the copy cut
        // to 63 bytes, so that a later comparison with pg_stat_activity matches exactly. Appending
        // with an ampersand relies on the URI already having a query part.
        m_store = OpenStore(test::SharedPgCluster().FreshSchemaUri(schema) + "&application_name=" + m_schema,
                            StoreOptions{4});
#else
        // The database file lies in this fixture's own temporary folder, so two tests do not share
        // a file.
        m_store = OpenStore("sqlite:" + (m_folder.Path() / "store.sqlite3").string(), StoreOptions{});
#endif
        m_service = std::make_unique<Service>(*m_store, m_clock, m_settings);
    }

    // Changes a copy of the current settings and then swaps the whole copy in, so fields the
    // callback leaves alone keep their values. It also works after requests have been served, as
    // the system info test shows, because the service was given this same holder.
    void Configure(const std::function<void(LiveSettings&)>& change) {
        LiveSettings settings = *m_settings.Current();
        change(settings);
        m_settings.Replace(settings);
    }

    // Runs a script directly on the service, with no HTTP server in between. The path must be one
    // that Service::Find knows, since the script is dereferenced right after the check. Fields is
    // a list of pairs and not a map, so a test can send the same field twice.
    Reply Call(std::string_view path, const Fields& fields = {}) {
        const Script* script = Service::Find(path);
        EXPECT_NE(script, nullptr) << path;
        return m_service->Run(*script, test::FormOf(fields));
    }

    // The first element of a script's JSON array reply.
    Json First(std::string_view path, const Fields& fields = {}) {
        // These checks record a failure without stopping the test, so the last line must not index
        // a body that is empty or no array; it hands back an empty object instead. A body that is
        // not JSON at all makes parse throw, which GoogleTest reports as a failure too.
        const Reply reply = Call(path, fields);
        EXPECT_EQ(reply.status, 200U) << path << ": " << reply.body;
        const Json body = Json::parse(reply.body);
        EXPECT_TRUE(body.is_array() && !body.empty()) << reply.body;
        return body.is_array() && !body.empty() ? body[0] : Json::object();
    }

    // Sends the field with a capital D, unlike the other helpers. get_point.php takes both
    // spellings, which PlayerRequestAcceptsBothSpellingsOfTheDeviceField checks.
    Json Player(const std::string& device) { return First("/Zel/get_point.php", {{"Device_uid", device}}); }

    void Register(const std::string& device, const std::string& name = "PLAYER") {
        EXPECT_EQ(Call("/Zel/make_device_id2.php", {{"device_uid", device}, {"user_name", name}}).status, 200U);
    }

    // The balance is the new total, not a change to it. The save also stores the name, so a test
    // that cares about the name must pass it again or it becomes PLAYER. The device need not be
    // registered first: the ranking test creates its players through this call alone.
    void SaveBalance(const std::string& device, std::int64_t balance, const std::string& name = "PLAYER") {
        const Reply reply = Call("/Zel/save_long_point_bank2.php", {{"device_uid", device},
                                                                   {"user_name", name},
                                                                   {"game_point", std::to_string(balance)},
                                                                   {"max_win_cash", "0"},
                                                                   {"max_win_hit", "0"}});
        EXPECT_EQ(reply.status, 200U) << reply.body;
    }

#ifdef CASINO_TEST_POSTGRES
    // Holds the application name of the store's connections, by which the failover test finds them
    // on the server.
    std::string m_schema;
#else
    test::TemporaryFolder m_folder;
#endif
    FakeClock m_clock;
    SettingsHolder m_settings{LiveSettings{}};
    // Members are destroyed in reverse order, so the service goes before the store it uses, and
    // the store goes before the settings, the clock and the SQLite folder. Keep this order when
    // adding members.
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Service> m_service;
};

// Returns the keys in document order, because ordered_json keeps it where plain nlohmann::json
// would sort them. Comparing the result with a list therefore checks the order of the members as
// well as their names.
std::vector<std::string> Members(const Json& object) {
    std::vector<std::string> names;
    for (const auto& [key, value] : object.items()) {
        names.push_back(key);
    }
    return names;
}

STORE_TEST(NewDeviceGetsTheWelcomeRecordWithEveryPlayerMember) {
    Register("device-1");
    const Json player = Player("device-1");
    EXPECT_EQ(Members(player), (std::vector<std::string>{"name", "point", "get_bonus", "max_win_cash", "max_win_hit",
                                                         "review", "moregame", "moreurl", "time_bonus", "time_slide"}));
    EXPECT_EQ(player["name"], "PLAYER");
    EXPECT_EQ(player["point"], 100000);
    EXPECT_EQ(player["get_bonus"], 0);
    EXPECT_EQ(player["max_win_cash"], 0);
    EXPECT_EQ(player["max_win_hit"], 0);
    EXPECT_EQ(player["review"], 0);
    EXPECT_EQ(player["moregame"], 0);
    EXPECT_EQ(player["moreurl"], "");
    // Never played: far beyond every countdown, so each free game is ready.
    EXPECT_GE(player["time_bonus"].get<std::int64_t>(), 18000);
    EXPECT_GE(player["time_slide"].get<std::int64_t>(), 18000);
}

STORE_TEST(KnownDeviceKeepsItsRecordAndItsName) {
    // A new data folder on the same machine registers again with the default name.
    Register("device-1", "Ann");
    // The name is passed again because a balance save overwrites it; with the default, the test
    // could not tell whether the second registration had kept Ann.
    SaveBalance("device-1", 55555, "Ann");
    Register("device-1", "PLAYER");
    const Json player = Player("device-1");
    EXPECT_EQ(player["name"], "Ann");
    EXPECT_EQ(player["point"], 55555);
}

STORE_TEST(PlayerRequestAcceptsBothSpellingsOfTheDeviceField) {
    Register("device-1", "Ann");
    EXPECT_EQ(First("/Zel/get_point.php", {{"device_uid", "device-1"}})["name"], "Ann");
    EXPECT_EQ(First("/Zel/get_point.php", {{"Device_uid", "device-1"}})["name"], "Ann");
}

STORE_TEST(UnknownDeviceReadsAsANewPlayerWithoutBeingStored) {
    // The reply shows the welcome balance although no row exists, so reading must not create one.
    // The store is asked directly, since a second request would look the same in both cases.
    EXPECT_EQ(Player("never-registered")["point"], 100000);
    EXPECT_FALSE(m_store->FindPlayer("never-registered").has_value());
}

STORE_TEST(BalanceSaveStoresBalanceBestWinAndName) {
    Register("device-1");
    const Reply reply = Call("/Zel/save_long_point_bank2.php", {{"device_uid", "device-1"},
                                                               {"user_name", "Bo"},
                                                               {"game_point", "123456789"},
                                                               {"max_win_cash", "40000"},
                                                               {"max_win_hit", "7"}});
    EXPECT_EQ(reply.status, 200U);
    EXPECT_TRUE(Json::parse(reply.body).is_array());
    const Json player = Player("device-1");
    EXPECT_EQ(player["point"], 123456789);
    EXPECT_EQ(player["max_win_cash"], 40000);
    EXPECT_EQ(player["max_win_hit"], 7);
    EXPECT_EQ(player["name"], "Bo");
}

STORE_TEST(NamesAreStoredAsGivenAndEscapedOnTheWayOut) {
    const std::string name = "Zoë \"the\" \\ 王 🎰";
    Register("device-1", name);
    const Reply reply = Call("/Zel/get_point.php", {{"Device_uid", "device-1"}});
    // The raw body is searched before parsing, because parsing undoes the escaping and would hide
    // how the quotes were sent.
    EXPECT_NE(reply.body.find(R"(\"the\")"), std::string::npos) << reply.body;
    EXPECT_EQ(Json::parse(reply.body)[0]["name"], name);
}

STORE_TEST(BankPotGrowsByAShareOfEachBalanceDecrease) {
    Register("device-1");
    EXPECT_EQ(First("/Zel/get_bank_cash.php", {{"device_uid", "device-1"}}),
              (Json{{"bank_cash", 0}, {"bank_step", 0}}));
    // Amounts are in cents and a new player starts with 100000, so this save is a loss of 10000
    // and a tenth of it, 1000, goes to the pot.
    SaveBalance("device-1", 90000);  // lost 100.00: the pot gets 10.00
    SaveBalance("device-1", 150000); // a win leaves the pot alone
    SaveBalance("device-1", 149995); // lost 0.05: 10 % of 5 cents rounds down to 0
    SaveBalance("device-1", 140000); // lost 99.95: the pot gets 9.99
    const Json bank = First("/Zel/get_bank_cash.php", {{"device_uid", "device-1"}});
    EXPECT_EQ(Members(bank), (std::vector<std::string>{"bank_cash", "bank_step"}));
    // The share is rounded down at each save and the remainder is dropped. The losses of 5 and
    // 9995 cents make 10000 together, which would give 1000 if fractions were carried over; taken
    // one by one they give 0 and 999.
    EXPECT_EQ(bank["bank_cash"], 1000 + 999);
}

STORE_TEST(BankPotStopsAtItsLimit) {
    Configure([](LiveSettings& settings) { settings.game.bankPotLimit = 1500; });
    Register("device-1");
    // Each of the two saves loses 10000 and offers 1000 to the pot. The second would bring it to
    // 2000, so it is cut at 1500.
    SaveBalance("device-1", 90000);
    SaveBalance("device-1", 80000);
    EXPECT_EQ(First("/Zel/get_bank_cash.php", {{"device_uid", "device-1"}})["bank_cash"], 1500);
}

STORE_TEST(BreakingTheBankSetsTheBalanceEmptiesThePotAndAdvancesTheStep) {
    Register("device-1");
    SaveBalance("device-1", 50000);
    // The first round empties a pot of 5000, left by the fall from 100000 to 50000. The second
    // finds it already empty and still advances the step. Both rounds send bank_type 0, so the
    // step that comes back is counted by the server and not copied from the request.
    for (int step = 1; step <= 2; ++step) {
        const Reply reply = Call("/Zel/add_bankcredits2.php",
                                 {{"device_uid", "device-1"}, {"game_point", "70000"}, {"bank_type", "0"}});
        EXPECT_EQ(reply.status, 200U) << reply.body;
        EXPECT_EQ(First("/Zel/get_bank_cash.php", {{"device_uid", "device-1"}}),
                  (Json{{"bank_cash", 0}, {"bank_step", step}}));
    }
    EXPECT_EQ(Player("device-1")["point"], 70000);
}

// Pairs the script that reads a clock with the one that restarts it; member is the JSON key that
// carries the elapsed seconds.
struct ClockCase {
    const char* get;
    const char* set;
    const char* member;
};

STORE_TEST(FreePlayClocksCountServerSecondsSinceTheirLastSet) {
    const ClockCase cases[] = {
        {"/Zel/get_bonus_time.php", "/Zel/save_bonus_time.php", "time_bonus"},
        {"/Zel/get_slide_count.php", "/Zel/save_slide_time.php", "sp_time_slide"},
        {"/Zel/get_jump_time.php", "/Zel/save_jump_time.php", "time_jump"},
        {"/Zel/get_duckgame_time.php", "/Zel/save_duckgame_time.php", "time_duck"},
    };
    Register("device-1");
    for (const ClockCase& clock : cases) {
        SCOPED_TRACE(clock.member);
        const Fields device = {{"device_uid", "device-1"}};
        // A clock that was never set reads as this constant and does not grow with time: by the
        // fourth case the fake clock has moved on by 21600 seconds, and the value is still the
        // same.
        EXPECT_EQ(First(clock.get, device)[clock.member], Service::kNeverPlayedSeconds);
        EXPECT_EQ(Call(clock.set, device).status, 200U);
        EXPECT_EQ(First(clock.get, device)[clock.member], 0);
        m_clock.AdvanceSeconds(7199);
        EXPECT_EQ(First(clock.get, device)[clock.member], 7199);
        // Each clock is its own: setting this one again restarts only it.
        EXPECT_EQ(Call(clock.set, device).status, 200U);
        m_clock.AdvanceSeconds(1);
        EXPECT_EQ(First(clock.get, device)[clock.member], 1);
    }
    const Json player = Player("device-1");
    // Every round moves the time by 7199 + 1 = 7200 seconds. The bonus clock was last set one
    // second before the end of the first round, and three more rounds followed, so it reads 21601.
    // The slide clock had two rounds after its own and reads 14401.
    EXPECT_EQ(player["time_bonus"], 1 + 7200 * 3);
    EXPECT_EQ(player["time_slide"], 1 + 7200 * 2);
}

STORE_TEST(AClockSetInTheFutureReadsAsJustSet) {
    Register("device-1");
    Call("/Zel/save_jump_time.php", {{"device_uid", "device-1"}});
    // The last set now lies 3600 seconds ahead of the present. The plain difference would be
    // -3600, and the reply must show 0 instead of a negative time.
    m_clock.AdvanceSeconds(-3600);
    EXPECT_EQ(First("/Zel/get_jump_time.php", {{"device_uid", "device-1"}})["time_jump"], 0);
}

STORE_TEST(SlideCountIsStoredAndReadWithItsClock) {
    Register("device-1");
    const Json before = First("/Zel/get_slide_count.php", {{"device_uid", "device-1"}});
    EXPECT_EQ(Members(before), (std::vector<std::string>{"sp_count", "sp_time_slide"}));
    EXPECT_EQ(before["sp_count"], 0);
    // The count and the clock come back in one reply but are written by separate scripts; this one
    // stores the count.
    EXPECT_EQ(Call("/Zel/save_slide_count.php", {{"device_uid", "device-1"}, {"sp_count", "3"}}).status, 200U);
    EXPECT_EQ(First("/Zel/get_slide_count.php", {{"device_uid", "device-1"}})["sp_count"], 3);
}

STORE_TEST(DailyBonusWaitsOnANewDayAndIsCreditedOnce) {
    Configure([](LiveSettings& settings) { settings.game.dailyBonus = 25000; });
    Register("device-1");
    SaveBalance("device-1", 1000);
    EXPECT_EQ(Player("device-1")["get_bonus"], 0) << "no bonus on the day of registration";
    // A claim with no bonus waiting is not an error. It answers with the unchanged balance, so the
    // reply has the same shape either way.
    EXPECT_EQ(First("/Zel/get_bonus_point2.php", {{"device_uid", "device-1"}}), (Json{{"point", 1000}}));

    // The clock starts at noon UTC, so this lands at noon of the next day. The bonus now waits,
    // and the claim gives 1000 + 25000 = 26000.
    m_clock.AdvanceSeconds(kSecondsPerDay);
    EXPECT_EQ(Player("device-1")["get_bonus"], 1);
    EXPECT_EQ(First("/Zel/get_bonus_point2.php", {{"device_uid", "device-1"}}), (Json{{"point", 26000}}));
    EXPECT_EQ(First("/Zel/get_bonus_point2.php", {{"device_uid", "device-1"}}), (Json{{"point", 26000}}))
        << "a second claim credits nothing";
    EXPECT_EQ(Player("device-1")["get_bonus"], 0);
    EXPECT_EQ(Player("device-1")["point"], 26000);
}

STORE_TEST(ReviewIsOfferedAfterSomeDaysUntilThePlayerReviews) {
    Register("device-1");
    // This is 11:59:59 on 13 March. Three midnights have passed since registration at noon on the
    // 10th, yet the offer is not due: it counts full days of elapsed time, and the next second
    // completes the third.
    m_clock.AdvanceSeconds(3 * kSecondsPerDay - 1);
    EXPECT_EQ(Player("device-1")["review"], 0);
    m_clock.AdvanceSeconds(1);
    EXPECT_EQ(Player("device-1")["review"], 1);
    EXPECT_EQ(Call("/Zel/save_review_type2.php", {{"device_uid", "device-1"}}).status, 200U);
    EXPECT_EQ(Player("device-1")["review"], 0);
}

STORE_TEST(MoreGamesNoticeShowsUntilItsClickIsRecorded) {
    Configure([](LiveSettings& settings) {
        settings.game.moreGameMode = 1;
        settings.game.moreGameUrl = "https://example.org/more";
    });
    Register("device-1");
    EXPECT_EQ(Player("device-1")["moregame"], 1);
    EXPECT_EQ(Player("device-1")["moreurl"], "https://example.org/more");
    EXPECT_EQ(Call("/Zel/save_moregame_type.php", {{"device_uid", "device-1"}}).status, 200U);
    EXPECT_EQ(Player("device-1")["moregame"], 0);
}

STORE_TEST(SystemInfoCarriesTheSettingsAndTheServerTime) {
    Json info = First("/Zel/get_system_info_and.php");
    EXPECT_EQ(Members(info), (std::vector<std::string>{"version", "notice", "rate1", "rate2", "rate3", "rate4", "rate5",
                                                       "rate6", "rate7", "rate8", "sale1", "sale1_now", "sale1_dt"}));
    EXPECT_EQ(info["version"], "1000");
    EXPECT_EQ(info["notice"], 0);
    EXPECT_EQ(info["rate2"], 1);
    EXPECT_EQ(info["rate3"], 1);
    EXPECT_EQ(info["sale1_now"], kStartSeconds);
    EXPECT_EQ(info["sale1_dt"], kStartSeconds) << "no sale: the end is now";

    // The settings change between two calls to the same service, and the next reply must already
    // carry them. The clock has not moved, so the end of the sale lies exactly 3600 seconds after
    // the server time.
    Configure([](LiveSettings& settings) {
        settings.system.version = "1001";
        settings.system.saleEnd = kStartSeconds + 3600;
    });
    info = First("/Zel/get_system_info_and.php");
    EXPECT_EQ(info["version"], "1001");
    EXPECT_EQ(info["sale1_dt"].get<std::int64_t>() - info["sale1_now"].get<std::int64_t>(), 3600);
}

STORE_TEST(RankingListsTheTop500ByBalanceWithTiesToTheEarliest) {
    // 501 players: balances 1 to 501 hundred, except that players 0 and 1 tie at the top
    // and player 1 saved first.
    for (int player = 2; player < 501; ++player) {
        SaveBalance("p" + std::to_string(player), player * 100, "P" + std::to_string(player));
        m_clock.AdvanceMicros(1);
    }
    // The earlier save belongs to p1 and the later one to p0, so the device order is the reverse
    // of the time order. A list that broke ties by device would put Late first and fail.
    SaveBalance("p1", 1'000'000, "Early");
    // A full day between the tied saves also gives the two rows different dates, which shows that
    // each row carries the date of its own save.
    m_clock.AdvanceSeconds(kSecondsPerDay);
    SaveBalance("p0", 1'000'000, "Late");

    const Reply reply = Call("/Zel/rank_db.php");
    ASSERT_EQ(reply.status, 200U);
    const Json rows = Json::parse(reply.body);
    ASSERT_EQ(rows.size(), 500U);
    EXPECT_EQ(Members(rows[0]), (std::vector<std::string>{"name", "score", "date"}));
    EXPECT_EQ(rows[0]["name"], "Early");
    EXPECT_EQ(rows[0]["date"], "2026-03-10");
    EXPECT_EQ(rows[1]["name"], "Late");
    EXPECT_EQ(rows[1]["date"], "2026-03-11");
    EXPECT_EQ(rows[2]["score"], 50000);
    for (std::size_t index = 3; index < rows.size(); ++index) {
        EXPECT_GE(rows[index - 1]["score"].get<std::int64_t>(), rows[index]["score"].get<std::int64_t>());
    }
    // The poorest of the 501 (player 2, with 200) is the one left out.
    EXPECT_EQ(rows[499]["score"], 300);
}

STORE_TEST(EveryPurchaseIsLogged) {
    Register("device-1", "Ann");
    const Fields purchase = {{"device_uid", "device-1"},
                             {"user_name", "Ann"},
                             {"game_point", "12345"},
                             {"buy_name", "BANK_01"},
                             {"buy_price", "$2.99:AddBankCash(1000)"}};
    EXPECT_EQ(Call("/Zel/save_buy.php", purchase).status, 200U);
    // An identical purchase is sent again on purpose: the log must keep both rows and not merge
    // them as duplicates.
    EXPECT_EQ(Call("/Zel/save_buy.php", purchase).status, 200U);
    const std::vector<PurchaseRow> rows = m_store->Purchases("device-1");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].item, "BANK_01");
    EXPECT_EQ(rows[0].price, "$2.99:AddBankCash(1000)");
    // The logged balance is the game_point of the request, while the player's stored balance stays
    // at 100000.
    EXPECT_EQ(rows[0].balance, 12345);
    EXPECT_EQ(rows[0].name, "Ann");
    EXPECT_EQ(Player("device-1")["point"], 100000) << "a purchase log does not move the balance";
}

STORE_TEST(DuplicateFieldsTakeTheFirst) {
    EXPECT_EQ(Call("/Zel/make_device_id2.php",
                   {{"device_uid", "device-1"}, {"user_name", "First"}, {"user_name", "Second"}})
                  .status,
              200U);
    EXPECT_EQ(Player("device-1")["name"], "First");
}

// The field is the name that the error message must contain, spelled as the script reports it.
struct BadInput {
    const char* path;
    Fields fields;
    const char* field;
};

STORE_TEST(BadInputIsRefusedNamingTheFieldAndStoresNothing) {
    const std::string longDevice(129, 'a');
    // Each case breaks one thing. 9223372036854775808 is one more than a signed 64-bit integer can
    // hold. The byte C3 opens a two-byte UTF-8 sequence that never ends, and ED A0 80 encodes a
    // surrogate, which UTF-8 forbids. Numbers with a leading space, a plus sign or a fraction are
    // refused rather than trimmed or rounded.
    const BadInput cases[] = {
        {"/Zel/make_device_id2.php", {{"user_name", "A"}}, "device_uid"},
        {"/Zel/make_device_id2.php", {{"device_uid", ""}, {"user_name", "A"}}, "device_uid"},
        {"/Zel/make_device_id2.php", {{"device_uid", longDevice}, {"user_name", "A"}}, "device_uid"},
        {"/Zel/make_device_id2.php", {{"device_uid", "bad/device"}, {"user_name", "A"}}, "device_uid"},
        {"/Zel/make_device_id2.php", {{"device_uid", "victim"}}, "user_name"},
        {"/Zel/make_device_id2.php", {{"device_uid", "victim"}, {"user_name", std::string(33, 'n')}}, "user_name"},
        {"/Zel/make_device_id2.php", {{"device_uid", "victim"}, {"user_name", "tab\there"}}, "user_name"},
        {"/Zel/make_device_id2.php", {{"device_uid", "victim"}, {"user_name", "bad\xC3"}}, "user_name"},
        {"/Zel/save_name_only.php", {{"device_uid", "victim"}, {"user_name", "\xED\xA0\x80"}}, "user_name"},
        {"/Zel/save_long_point_bank2.php",
         {{"device_uid", "victim"}, {"user_name", "A"}, {"game_point", "12.5"}, {"max_win_cash", "0"}, {"max_win_hit", "0"}},
         "game_point"},
        {"/Zel/save_long_point_bank2.php",
         {{"device_uid", "victim"}, {"user_name", "A"}, {"game_point", "9223372036854775808"}, {"max_win_cash", "0"},
          {"max_win_hit", "0"}},
         "game_point"},
        {"/Zel/save_long_point_bank2.php",
         {{"device_uid", "victim"}, {"user_name", "A"}, {"game_point", "1"}, {"max_win_cash", " 1"}, {"max_win_hit", "0"}},
         "max_win_cash"},
        {"/Zel/save_long_point_bank2.php",
         {{"device_uid", "victim"}, {"user_name", "A"}, {"game_point", "1"}, {"max_win_cash", "1"}}, "max_win_hit"},
        {"/Zel/save_slide_count.php", {{"device_uid", "victim"}, {"sp_count", "three"}}, "sp_count"},
        {"/Zel/save_slide_count.php", {{"device_uid", "victim"}, {"sp_count", "-1"}}, "sp_count"},
        {"/Zel/add_bankcredits2.php", {{"device_uid", "victim"}, {"game_point", "5"}, {"bank_type", "+1"}}, "bank_type"},
        {"/Zel/add_bankcredits2.php", {{"device_uid", "victim"}, {"bank_type", "1"}}, "game_point"},
        {"/Zel/save_buy.php",
         {{"device_uid", "victim"}, {"user_name", "A"}, {"game_point", "5"}, {"buy_name", ""}, {"buy_price", "$1"}},
         "buy_name"},
        {"/Zel/save_buy.php", {{"device_uid", "victim"}, {"user_name", "A"}, {"game_point", "5"}, {"buy_name", "X"}},
         "buy_price"},
        {"/Zel/get_point.php", {{"Device_uid", "has space"}}, "Device_uid"},
        {"/Zel/save_bonus_time.php", {{"device", "victim"}}, "device_uid"},
        {"/Zel/get_bonus_point2.php", {}, "device_uid"},
    };
    for (const BadInput& bad : cases) {
        SCOPED_TRACE(std::string(bad.path) + " " + bad.field);
        const Reply reply = Call(bad.path, bad.fields);
        EXPECT_EQ(reply.status, 400U);
        const Json body = Json::parse(reply.body);
        // This check must stop the test, because the next line reads the error member and a const
        // JSON object may not be indexed by a missing key.
        ASSERT_TRUE(body.contains("error")) << reply.body;
        EXPECT_NE(body["error"].get<std::string>().find(bad.field), std::string::npos) << reply.body;
    }
    // Most cases use the device victim, which is well formed, so the refusal comes from another
    // field. No trace of it may remain, even where the device was given correctly.
    EXPECT_FALSE(m_store->FindPlayer("victim").has_value());
    EXPECT_TRUE(m_store->Purchases("victim").empty());
}

STORE_TEST(MalformedFormEncodingIsRefused) {
    const Script* script = Service::Find("/Zel/make_device_id2.php");
    // The body is passed as raw text because Call builds it from fields and so leaves no place for
    // a broken escape. ZZ is not hexadecimal. The device field is fine by itself, but nothing may
    // be stored for it.
    const Reply reply = m_service->Run(*script, "device_uid=abc&user_name=%ZZ");
    EXPECT_EQ(reply.status, 400U);
    EXPECT_NE(reply.body.find("user_name"), std::string::npos);
    EXPECT_FALSE(m_store->FindPlayer("abc").has_value());
}

STORE_TEST(ConcurrentSavesOfManyDevicesAllLand) {
    constexpr int kThreads = 8;
    constexpr int kSaves = 40;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        // Each thread writes to a device of its own and waits for each reply before the next save,
        // so its last save is certain to be the final one. Threads sharing a device would leave
        // the end balance to chance.
        threads.emplace_back([this, thread] {
            for (int save = 1; save <= kSaves; ++save) {
                const std::string device = "d" + std::to_string(thread);
                const Reply reply = Call("/Zel/save_long_point_bank2.php", {{"device_uid", device},
                                                                           {"user_name", "T"},
                                                                           {"game_point", std::to_string(save * 10)},
                                                                           {"max_win_cash", "0"},
                                                                           {"max_win_hit", "0"}});
                EXPECT_EQ(reply.status, 200U);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int thread = 0; thread < kThreads; ++thread) {
        // The last save of each thread sends 40 * 10 = 400; a lower balance would mean that a save
        // was lost or applied out of order.
        EXPECT_EQ(Player("d" + std::to_string(thread))["point"], kSaves * 10);
    }
}

#ifdef CASINO_TEST_POSTGRES
// A failover breaks every pooled connection at once. Only a request that was using one
// may fail, and with 503, never a wrong answer; the next requests reconnect.
TEST_F(PostgresServiceTest, AfterEveryConnectionBreaksOnlyOneRequestFailsAndTheRestReconnect) {
    SaveBalance("survivor", 4200);
    // Many requests at once open several pooled connections.
    std::vector<std::thread> threads;
    // The replies are not checked here, since these reads serve to make the pool open connections
    // that can then be broken.
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([this] {
            for (int read = 0; read < 20; ++read) {
                Call("/Zel/get_point.php", {{"Device_uid", "survivor"}});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    {
        // The admin connection is separate from the store's pool, and the block closes it before
        // the requests below begin.
        pqxx::connection admin(test::SharedPgCluster().Uri());
        pqxx::nontransaction work(admin);
        // The filter on the application name set in SetUp ends this store's sessions and spares
        // those of other tests on the shared cluster. The query returns one row for each session
        // it matched.
        const pqxx::result killed = work.exec_params(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = $1", m_schema);
        // Without at least one broken connection, the requests below would succeed and the test
        // would prove nothing.
        ASSERT_GE(killed.size(), 1U);
    }

    int failures = 0;
    // The requests run one after another, so a pool that handed out its dead connections one at a
    // time would fail several of them. At most one 503 means that the first failure is enough for
    // the rest to get working connections.
    for (int request = 0; request < 6; ++request) {
        const Reply reply = Call("/Zel/get_point.php", {{"Device_uid", "survivor"}});
        if (reply.status == 503U) {
            ++failures;
            continue;
        }
        ASSERT_EQ(reply.status, 200U) << reply.body;
        EXPECT_EQ(Json::parse(reply.body)[0]["point"], 4200);
    }
    EXPECT_LE(failures, 1);
}
#endif

} // namespace
} // namespace casino::server
