// casino-server as a whole process: the wire format of every script, the pictures, the
// limits of the HTTP front, the settings reload, restarts and a SIGKILL during writes.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/server/support/server_process.h"

#ifdef CASINO_TEST_POSTGRES
#include "tests/server/support/pg_cluster.h"
#else
#include <sqlite3.h>
#endif

namespace casino::test {
namespace {

using Json = nlohmann::ordered_json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// A rate of zero means no limit, so a test may send its requests from one loopback address as fast
// as it likes. The tests of the limit itself pass a configuration of their own.
constexpr const char* kNoRateLimit = "[rate_limit]\nrequests_per_second = 0\n";

// This file is built twice: over SQLite (label server), and over PostgreSQL (label pg,
// CASINO_TEST_POSTGRES) for the tests that concern the store.
#ifdef CASINO_TEST_POSTGRES
#define CASINO_HTTP_SUITE PostgresHttpTest
#else
#define CASINO_HTTP_SUITE SqliteHttpTest
#endif
// The extra step expands CASINO_HTTP_SUITE before TEST_F joins it to the test's name. Used
// directly, TEST_F would paste the macro's own name into the class name.
#define HTTP_TEST_IN(suite, name) TEST_F(suite, name)
#define HTTP_TEST(name) HTTP_TEST_IN(CASINO_HTTP_SUITE, name)

// Gives each test a data folder of its own and a server process that runs only once the test calls
// Start. The macro sets the class name, so the two builds report their tests under different
// suites.
class CASINO_HTTP_SUITE : public ::testing::Test {
protected:
    // Starts a server on this test's folder and store. A second call would construct the new
    // process before the old one is destroyed, because the assignment comes last.
    ServerProcess& Start(std::string config = kNoRateLimit) {
        m_server = std::make_unique<ServerProcess>(ServerProcess::Options{m_folder.Path(), Database(), std::move(config), {}});
        return *m_server;
    }

    // Names the store for this test. With PostgreSQL the schema is made at the first call and
    // remembered, so that a server started later in the same test finds the same records.
    std::string Database() {
#ifdef CASINO_TEST_POSTGRES
        if (m_database.empty()) {
            std::string schema = "h_";
            // The test's name becomes a lower-case schema name, for example
            // "h_recordssurvivearestart". The cast to unsigned char is needed because isalnum is
            // undefined for negative values.
            for (const char c : std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
                schema.push_back(std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_');
            }
            m_database = SharedPgCluster().FreshSchemaUri(schema);
        }
#endif
        return m_database;
    }

    std::string m_database;

    // Needs an earlier Start, since m_server is null until then.
    HttpResult Post(const std::string& path, const Fields& fields) { return m_server->Post(path, FormOf(fields)); }

    // Declared before m_server, so it is destroyed after it: the process is gone before its folder
    // is.
    TemporaryFolder m_folder;
    std::unique_ptr<ServerProcess> m_server;
};

// One request and the members expected in each row of its answer, in the order in which they must
// appear.
struct ScriptCase {
    const char* method;
    const char* path;
    Fields fields;
    std::vector<std::string> members;
};

// Returns an empty string for a missing header, where at() would throw and end the test. The
// PostgreSQL build leaves out the tests that call this, hence the attribute.
[[maybe_unused]] std::string HeaderOf(const HttpResult& result, const std::string& name) {
    const auto found = result.headers.find(name);
    return found == result.headers.end() ? std::string() : found->second;
}

// Members whose value must be a JSON string. ExpectMembers takes any other member for an integer,
// so a new text member has to be added here.
const std::set<std::string> kTextMembers = {"name", "moreurl", "version", "date", "result"};

// Checks the names, their order and the kind of each value. The order counts because Json is
// ordered_json, which keeps the members as they stand in the body; plain nlohmann::json would sort
// them.
void ExpectMembers(const Json& object, const std::vector<std::string>& members, const std::string& where) {
    std::vector<std::string> names;
    for (const auto& [key, value] : object.items()) {
        names.push_back(key);
        if (kTextMembers.contains(key)) {
            EXPECT_TRUE(value.is_string()) << where << " " << key;
        } else {
            EXPECT_TRUE(value.is_number_integer()) << where << " " << key << " must be a JSON number";
        }
    }
    EXPECT_EQ(names, members) << where;
}

HTTP_TEST(EveryScriptAnswersWithItsMembers) {
    Start();
    const Fields device = {{"device_uid", "0123456789abcdef"}};
    // Copies the device field and appends to the copy, so one case's fields do not leak into the
    // next.
    const auto with = [&device](Fields more) {
        Fields fields = device;
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    };
    const std::vector<std::string> ok = {"result"};
    // The cases run in this order against one device, and the checks after the loop depend on what
    // the later ones store. Note that get_point.php takes "Device_uid" with a capital D, while the
    // others take "device_uid".
    const ScriptCase cases[] = {
        {"POST", "/Zel/make_device_id2.php", with({{"user_name", "PLAYER"}}), ok},
        {"POST", "/Zel/get_point.php", {{"Device_uid", "0123456789abcdef"}},
         {"name", "point", "get_bonus", "max_win_cash", "max_win_hit", "review", "moregame", "moreurl", "time_bonus",
          "time_slide"}},
        {"POST", "/Zel/save_name_only.php", with({{"user_name", "Ann"}}), ok},
        {"POST", "/Zel/save_long_point_bank2.php",
         with({{"user_name", "Ann"}, {"game_point", "90000"}, {"max_win_cash", "500"}, {"max_win_hit", "2"}}), ok},
        {"GET", "/Zel/get_system_info_and.php", {},
         {"version", "notice", "rate1", "rate2", "rate3", "rate4", "rate5", "rate6", "rate7", "rate8", "sale1",
          "sale1_now", "sale1_dt"}},
        {"POST", "/Zel/get_bonus_time.php", device, {"time_bonus"}},
        {"POST", "/Zel/save_bonus_time.php", device, ok},
        {"POST", "/Zel/get_bonus_point2.php", device, {"point"}},
        {"POST", "/Zel/save_moregame_type.php", device, ok},
        {"POST", "/Zel/save_review_type2.php", device, ok},
        {"POST", "/Zel/save_slide_time.php", device, ok},
        {"POST", "/Zel/get_slide_count.php", device, {"sp_count", "sp_time_slide"}},
        {"POST", "/Zel/save_slide_count.php", with({{"sp_count", "3"}}), ok},
        {"POST", "/Zel/get_jump_time.php", device, {"time_jump"}},
        {"POST", "/Zel/save_jump_time.php", device, ok},
        {"POST", "/Zel/get_duckgame_time.php", device, {"time_duck"}},
        {"POST", "/Zel/save_duckgame_time.php", device, ok},
        {"POST", "/Zel/get_bank_cash.php", device, {"bank_cash", "bank_step"}},
        {"POST", "/Zel/add_bankcredits2.php", with({{"game_point", "91000"}, {"bank_type", "0"}}), ok},
        {"POST", "/Zel/save_buy.php",
         with({{"user_name", "Ann"}, {"game_point", "91000"}, {"buy_name", "BANK_01"}, {"buy_price", "$2.99"}}), ok},
        {"GET", "/Zel/rank_db.php", {}, {"name", "score", "date"}},
    };
    // One connection carries all the requests, so an answer with wrong framing would also upset
    // the script after it.
    HttpConnection connection(m_server->Port());
    for (const ScriptCase& script : cases) {
        SCOPED_TRACE(script.path);
        const HttpResult result = std::string_view(script.method) == "GET" ? connection.Get(script.path)
                                                                            : connection.Post(script.path, FormOf(script.fields));
        ASSERT_EQ(result.status, 200U) << result.body;
        EXPECT_EQ(result.headers.at("content-type"), "application/json; charset=utf-8");
        const Json body = Json::parse(result.body);
        // An empty array is refused first, since the loop over the rows would then check nothing.
        ASSERT_TRUE(body.is_array() && !body.empty()) << result.body;
        for (const Json& row : body) {
            ExpectMembers(row, script.members, script.path);
        }
    }
    // The name has gone from "PLAYER" to "Ann", the balance from 90000 to 91000 through the later
    // bank scripts, and the largest win is still the 500 saved before them.
    const Json player = Json::parse(Post("/Zel/get_point.php", {{"Device_uid", "0123456789abcdef"}}).body)[0];
    EXPECT_EQ(player["name"], "Ann");
    EXPECT_EQ(player["point"], 91000);
    EXPECT_EQ(player["max_win_cash"], 500);
    EXPECT_EQ(player["review"], 0) << "reviewed above";
}

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(PingAnswersNoContent) {
    Start();
    HttpConnection connection(m_server->Port());
    const HttpResult ping = connection.Get("/ping");
    EXPECT_EQ(ping.status, 204U);
    EXPECT_TRUE(ping.body.empty());
    // A query string does not take part in finding the path, so this is still /ping.
    EXPECT_EQ(connection.Get("/ping?probe=1").status, 204U);
    EXPECT_EQ(connection.Post("/ping", "").status, 405U);
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(PicturesComeFromTheFixedList) {
    Start();
    HttpConnection connection(m_server->Port());
    // Holds the picture bodies themselves, so two paths that served the same picture would leave
    // the set one short of 25 + 5 + 4 = 34.
    std::set<std::string> distinct;
    const auto fetch = [&](const std::string& path, const std::string& type) {
        SCOPED_TRACE(path);
        const HttpResult result = connection.Get(path);
        // A failed ASSERT in this lambda leaves only the lambda. The loop goes on to the next
        // picture, and the missing entry shows in the count as well.
        ASSERT_EQ(result.status, 200U);
        EXPECT_EQ(result.headers.at("content-type"), type);
        ASSERT_GT(result.body.size(), 1000U);
        if (type == "image/png") {
            // The first bytes are the signature of the format, so a wrong file under a right
            // content type is noticed.
            EXPECT_EQ(result.body.substr(0, 4), "\x89PNG");
        } else {
            EXPECT_EQ(result.body.substr(0, 3), "\xFF\xD8\xFF");
        }
        distinct.insert(result.body);
    };
    for (int index = 1; index <= 25; ++index) {
        fetch("/Zel/SlideMini/" + std::to_string(index) + ".jpg", "image/jpeg");
    }
    for (int index = 1; index <= 5; ++index) {
        fetch("/Zel/MatchMini/image_item" + std::to_string(index) + ".png", "image/png");
    }
    for (const char* name : {"image1_update", "image2_notice", "image3_bonus", "image4_moregame"}) {
        fetch(std::string("/Zel/Image/") + name + ".jpg", "image/jpeg");
    }
    EXPECT_EQ(distinct.size(), 34U) << "every picture is its own";
    // Near misses of listed paths. "%31" is an escaped "1" and "../Image" leads to a picture that
    // exists, so these would succeed if the server decoded or resolved the path before looking it
    // up.
    for (const char* path : {"/Zel/SlideMini/26.jpg", "/Zel/SlideMini/0.jpg", "/Zel/SlideMini/../Image/image1_update.jpg",
                             "/Zel/SlideMini/%31.jpg", "/Zel//SlideMini/1.jpg", "/Zel/SlideMini/1.jpg/",
                             "/Zel/Image/", "/etc/passwd", "/Zel/SlideMini/1.JPG"}) {
        const HttpResult result = connection.Get(path);
        EXPECT_EQ(result.status, 404U) << path;
        EXPECT_TRUE(Json::parse(result.body).contains("error")) << path;
    }
}
#endif

#ifndef CASINO_TEST_POSTGRES
// An unknown path gives 404, while a known path asked with the wrong method gives 405. Both carry
// a JSON body with an "error" member.
HTTP_TEST(UnknownPathsAndWrongMethodsGetJsonErrors) {
    Start();
    HttpConnection connection(m_server->Port());
    const struct {
        const char* method;
        const char* path;
        unsigned status;
    } cases[] = {
        {"GET", "/", 404},
        {"GET", "/Zel/nothing.php", 404},
        {"POST", "/Zel/get_point", 404},
        {"GET", "/Zel/get_point.php", 405},
        {"POST", "/Zel/rank_db.php", 405},
        {"POST", "/Zel/get_system_info_and.php", 405},
    };
    for (const auto& sample : cases) {
        const HttpResult result = std::string_view(sample.method) == "GET" ? connection.Get(sample.path)
                                                                            : connection.Post(sample.path, "");
        EXPECT_EQ(result.status, sample.status) << sample.method << " " << sample.path;
        EXPECT_TRUE(Json::parse(result.body).contains("error")) << result.body;
    }
    // Written out by hand because the method is neither GET nor POST. The 405 has to name the
    // method that the path does take.
    const HttpResult deleted = connection.Raw("DELETE /Zel/get_point.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(deleted.status, 405U);
    EXPECT_EQ(deleted.headers.at("allow"), "POST");
}
#endif

// Each body has one bad field: missing, with a space, not UTF-8, with a thousands comma, empty, or
// cut short within a character. The error text must contain that field's name.
HTTP_TEST(BadInputGets400WithTheFieldNamed) {
    Start();
    const struct {
        const char* path;
        std::string body;
        const char* field;
    } cases[] = {
        {"/Zel/make_device_id2.php", "user_name=A", "device_uid"},
        {"/Zel/make_device_id2.php", "device_uid=x%20y&user_name=A", "device_uid"},
        {"/Zel/make_device_id2.php", "device_uid=abc&user_name=%FF", "user_name"},
        {"/Zel/save_long_point_bank2.php",
         "device_uid=abc&user_name=A&game_point=1,000&max_win_cash=0&max_win_hit=0", "game_point"},
        {"/Zel/save_slide_count.php", "device_uid=abc&sp_count=", "sp_count"},
        {"/Zel/save_name_only.php", "device_uid=abc&user_name=%E0%80", "user_name"},
    };
    for (const auto& sample : cases) {
        const HttpResult result = m_server->Post(sample.path, sample.body);
        EXPECT_EQ(result.status, 400U) << sample.body;
        EXPECT_NE(Json::parse(result.body)["error"].get<std::string>().find(sample.field), std::string::npos)
            << result.body;
    }
    // The refused save carried the name "A" for this device. The default name "PLAYER" shows that
    // the sound fields were not stored without the bad one.
    EXPECT_EQ(Json::parse(Post("/Zel/get_point.php", {{"Device_uid", "abc"}}).body)[0]["name"], "PLAYER")
        << "nothing was stored";
}

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(SizeLimitsAndBrokenRequestsAreRefused) {
    Start();
    // The text before the padding has 19 characters, so 16384 - 19 = 16365 letters fill the body
    // to the limit exactly.
    const std::string padding(16 * 1024 - std::string("device_uid=abc&pad=").size(), 'p');
    EXPECT_EQ(m_server->Post("/Zel/get_bank_cash.php", "device_uid=abc&pad=" + padding).status, 200U)
        << "exactly 16 KiB is allowed";
    // One byte more is over the limit.
    const HttpResult big = m_server->Post("/Zel/get_bank_cash.php", "device_uid=abc&pad=" + padding + "p");
    EXPECT_EQ(big.status, 413U);
    EXPECT_TRUE(Json::parse(big.body).contains("error"));

    // The oversized header and the garbage below each get a new connection, so the outcome of one
    // refusal cannot affect the next check.
    HttpConnection headers(m_server->Port());
    const HttpResult header =
        headers.Raw("GET /ping HTTP/1.1\r\nHost: x\r\nX-Padding: " + std::string(9 * 1024, 'h') + "\r\n\r\n");
    EXPECT_EQ(header.status, 431U);

    HttpConnection garbage(m_server->Port());
    EXPECT_EQ(garbage.Raw("THIS IS NOT HTTP\r\n\r\n").status, 400U);
    EXPECT_EQ(m_server->Get("/ping").status, 204U) << "the server carries on";
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(KeepAliveCarriesManyRequests) {
    Start();
    HttpConnection connection(m_server->Port());
    // The first failure ends the test, and the message gives the number of the request at which
    // the connection broke.
    for (int request = 0; request < 50; ++request) {
        ASSERT_EQ(connection.Post("/Zel/get_bank_cash.php", "device_uid=abc").status, 200U) << request;
    }
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(ASlowClientIsCutOffByTheReadTimeout) {
    // Short time-outs keep the test quick. They differ, so the half-sent request below runs into
    // the one and the unused connection into the other.
    Start(std::string(kNoRateLimit) + "[server]\nread_timeout_seconds = 1\nidle_timeout_seconds = 2\n");
    HttpConnection slow(m_server->Port());
    const auto start = std::chrono::steady_clock::now();
    // Half a request, then silence: the server closes without answering.
    const HttpResult result = slow.Raw("POST /Zel/get_point.php HTTP/1.1\r\nHost: x\r\n");
    // Status 0 stands for a connection that ended without an answer.
    EXPECT_EQ(result.status, 0U);
    // The bound is far above the time-out of one second, to leave room for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    HttpConnection idle(m_server->Port());
    EXPECT_EQ(idle.Get("/ping").status, 204U);
    // Half a second longer than the idle time-out of 2 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(idle.Raw("GET /ping HTTP/1.1\r\nHost: x\r\n\r\n").status, 0U) << "an idle connection is closed";
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(TheRateLimitAnswers429PerAddress) {
    // The burst lets five requests through at once. At half a request a second the next one is
    // earned only after two seconds, so a sixth sent straight away is refused.
    Start("[rate_limit]\nrequests_per_second = 0.5\nburst = 5\n");
    HttpConnection connection(m_server->Port());
    for (int request = 0; request < 5; ++request) {
        EXPECT_EQ(connection.Get("/ping").status, 204U) << request;
    }
    const HttpResult limited = connection.Get("/ping");
    EXPECT_EQ(limited.status, 429U);
    // The inner pair makes an object with one member, so the comparison also fails if the answer
    // holds anything more.
    EXPECT_EQ(Json::parse(limited.body), (Json{{"error", "too many requests"}}));
    EXPECT_EQ(limited.headers.at("retry-after"), "1");
}
#endif

// Belongs to both builds, as each store has to keep the records. After the restart the values can
// come only from the store, not from the old process's memory.
HTTP_TEST(RecordsSurviveARestart) {
    Start();
    Post("/Zel/make_device_id2.php", {{"device_uid", "keeper"}, {"user_name", "Kim"}});
    Post("/Zel/save_long_point_bank2.php", {{"device_uid", "keeper"}, {"user_name", "Kim"}, {"game_point", "4242"},
                                            {"max_win_cash", "77"}, {"max_win_hit", "1"}});
    Post("/Zel/save_slide_count.php", {{"device_uid", "keeper"}, {"sp_count", "2"}});
    m_server->Restart();
    const Json player = Json::parse(Post("/Zel/get_point.php", {{"Device_uid", "keeper"}}).body)[0];
    EXPECT_EQ(player["name"], "Kim");
    EXPECT_EQ(player["point"], 4242);
    EXPECT_EQ(player["max_win_cash"], 77);
    EXPECT_EQ(Json::parse(Post("/Zel/get_slide_count.php", {{"device_uid", "keeper"}}).body)[0]["sp_count"], 2);
}

#ifndef CASINO_TEST_POSTGRES
// Six writers raise their balances without pause until the server is killed. Each notes the last
// value answered with 200, and after a new start the store must hold at least that value.
HTTP_TEST(NoAcknowledgedWriteIsLostOnSigkill) {
    Start();
    constexpr int kWriters = 6;
    // Sized before the threads start. Each writer touches only its own element and the test reads
    // them after the joins, so no lock is needed.
    std::vector<std::int64_t> acknowledged(kWriters, 0);
    std::atomic<bool> stop = false;
    std::vector<std::thread> writers;
    // Read before the threads start, so that they need not touch m_server while the test kills the
    // process.
    const unsigned short port = m_server->Port();
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            // The connection is made inside the try as well, because an exception that left the
            // thread's function would end the whole test program.
            try {
                HttpConnection connection(port);
                for (std::int64_t balance = 1; !stop; ++balance) {
                    const HttpResult result = connection.Post(
                        "/Zel/save_long_point_bank2.php",
                        FormOf({{"device_uid", "writer" + std::to_string(writer)}, {"user_name", "W"},
                                {"game_point", std::to_string(balance)}, {"max_win_cash", "0"}, {"max_win_hit", "0"}}));
                    if (result.status != 200) {
                        return;
                    }
                    // Noted only after the 200 has been read. A write whose answer was lost does
                    // not count as acknowledged.
                    acknowledged[static_cast<std::size_t>(writer)] = balance;
                }
            } catch (const std::exception&) {
                // The server died under us: the last acknowledged balance is what counts.
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // SIGKILL cannot be caught, so the server gets no chance to write anything out on its way
    // down.
    m_server->Child().Signal(SIGKILL);
    // The old process has to be gone before another one opens the same store.
    m_server->Child().Wait(std::chrono::seconds(10));
    stop = true;
    for (std::thread& writer : writers) {
        writer.join();
    }
    // The same folder and database with a new process, so what it reads is what the killed one
    // left behind.
    m_server = std::make_unique<ServerProcess>(ServerProcess::Options{m_folder.Path(), Database(), kNoRateLimit, {}});
    for (int writer = 0; writer < kWriters; ++writer) {
        const std::int64_t acked = acknowledged[static_cast<std::size_t>(writer)];
        // With no acknowledged write the comparisons below would prove nothing.
        ASSERT_GT(acked, 0) << "writer " << writer << " got no write through";
        const Json player =
            Json::parse(Post("/Zel/get_point.php", {{"Device_uid", "writer" + std::to_string(writer)}}).body)[0];
        // Each writer had at most one write in flight past its last acknowledgement.
        EXPECT_GE(player["point"].get<std::int64_t>(), acked) << "writer " << writer;
        // With 120 acknowledged, the kill may come after 121 was stored and before its answer was
        // read. 122 cannot have been sent, since a writer waits for each answer.
        EXPECT_LE(player["point"].get<std::int64_t>(), acked + 1) << "writer " << writer;
    }
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(ALockedDatabaseAnswers503AndChangesNothing) {
    Start();
    Post("/Zel/save_long_point_bank2.php", {{"device_uid", "locked"}, {"user_name", "L"}, {"game_point", "500"},
                                            {"max_win_cash", "0"}, {"max_win_hit", "0"}});
    sqlite3* db = nullptr;
    // Opened after the first save, so the server's own database file is there and is the one to be
    // locked.
    ASSERT_EQ(sqlite3_open((m_folder.Path() / "casino-server.sqlite3").c_str(), &db), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The server waits out its busy time-out (5 s) and then gives up on the write.
    const HttpResult locked = Post("/Zel/save_long_point_bank2.php", {{"device_uid", "locked"}, {"user_name", "L"},
                                                                     {"game_point", "999"}, {"max_win_cash", "0"},
                                                                     {"max_win_hit", "0"}});
    EXPECT_EQ(locked.status, 503U);
    EXPECT_EQ(Json::parse(locked.body), (Json{{"error", "storage unavailable"}}));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The balance is still 500: the refused write was neither stored in part nor carried out
    // later, once the lock was gone.
    EXPECT_EQ(Json::parse(Post("/Zel/get_point.php", {{"Device_uid", "locked"}}).body)[0]["point"], 500);
    // The very same write now succeeds, so the failure did not leave the server's store unusable.
    EXPECT_EQ(Post("/Zel/save_long_point_bank2.php", {{"device_uid", "locked"}, {"user_name", "L"}, {"game_point", "999"},
                                                      {"max_win_cash", "0"}, {"max_win_hit", "0"}})
                  .status,
              200U);
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(SighupReloadsTheSettings) {
    Start(std::string(kNoRateLimit) + "[system]\nversion = \"1000\"\n");
    EXPECT_EQ(Json::parse(m_server->Get("/Zel/get_system_info_and.php").body)[0]["version"], "1000");
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the signal is sent.
    std::ofstream(m_folder.Path() / "casino-server.toml") << kNoRateLimit << "[system]\nversion = \"1001\"\nnotice = 1\n";
    m_server->Child().Signal(SIGHUP);
    Json info;
    // The signal returns before the server has read the file, so the test asks again for up to 100
    // * 50 ms = 5 seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        info = Json::parse(m_server->Get("/Zel/get_system_info_and.php").body)[0];
        if (info["version"] == "1001") {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(info["version"], "1001");
    EXPECT_EQ(info["notice"], 1);

    // A broken file keeps the settings in force.
    std::ofstream(m_folder.Path() / "casino-server.toml") << "[system\n";
    m_server->Child().Signal(SIGHUP);
    // Success here means that nothing changes, so there is nothing to poll for and a fixed wait
    // has to do.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Json::parse(m_server->Get("/Zel/get_system_info_and.php").body)[0]["version"], "1001");
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(TheLogNamesDevicesByAKeyedTag) {
    Start();
    // A short identifier, twice; a long one; and one that shares the long one's start.
    for (const char* device : {"abc12", "abc12", "abcdefgh12345678secret", "abcdefgh99999999other"}) {
        ASSERT_EQ(Post("/Zel/make_device_id2.php", {{"device_uid", device}, {"user_name", "Ann"}}).status, 200U);
    }
    // A request is logged once its reply is written, which may come a moment after the
    // client has read it, and the log reaches its file within a second.
    const auto logged = [this] {
        std::ifstream log(m_server->LogFile());
        int lines = 0;
        for (std::string line; std::getline(log, line);) {
            lines += line.find("POST /Zel/make_device_id2.php 200") != std::string::npos ? 1 : 0;
        }
        return lines;
    };
    // Waits at most 50 * 100 ms = 5 seconds. If lines are still missing then, the count of tags
    // below fails and prints the log.
    for (int wait = 0; wait < 50 && logged() < 4; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Stopped before the final reading, so that the log can no longer grow while the tags and the
    // whole text are collected.
    m_server->Stop();
    std::ifstream input(m_server->LogFile());
    std::vector<std::string> tags;
    std::string everything;
    for (std::string line; std::getline(input, line);) {
        everything += line + "\n";
        const std::size_t at = line.find(" device ");
        if (line.find("POST /Zel/make_device_id2.php 200") != std::string::npos && at != std::string::npos) {
            // " device " is eight characters long and the tag is the last thing on the line, so
            // the rest from there on is the tag.
            tags.push_back(line.substr(at + 8));
        }
    }
    ASSERT_EQ(tags.size(), 4U) << everything;
    // The I/O threads may log in another order than the requests came, so the tags are
    // counted rather than matched line by line: the repeated device shows one tag twice,
    // and the two long identifiers that share their start show two tags of their own.
    std::map<std::string, int> counts;
    for (const std::string& tag : tags) {
        ++counts[tag];
    }
    // Four requests from three devices give three tags, one of them seen twice.
    EXPECT_EQ(counts.size(), 3U) << everything;
    EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [](const auto& entry) { return entry.second == 2; }))
        << "the same device shows the same tag within a run\n"
        << everything;
    // "abcdefgh" is the start that both long identifiers share, so a log that showed only a
    // shortened identifier would fail too.
    for (const char* secret : {"abc12", "abcdefgh"}) {
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret << " must not be logged";
    }
}
#endif

#ifndef CASINO_TEST_POSTGRES
// A body that the server cannot delimit for sure must not be read as a request of its
// own: here it would store a balance for another device.
HTTP_TEST(TransferCodingsThatHideARequestAreRefused) {
    Start();
    // The balance differs from the 100000 of a device without records, so a stored form would show
    // in the check after the loop.
    const std::string hiddenForm = "device_uid=victim&user_name=Eve&game_point=999999&max_win_cash=0&max_win_hit=0";
    // A complete request with the right Content-Length. If the server took the bytes after the
    // first headers for a next request, it would be able to carry this one out.
    const std::string hidden = "POST /Zel/save_long_point_bank2.php HTTP/1.1\r\nHost: x\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                               std::to_string(hiddenForm.size()) + "\r\n\r\n" + hiddenForm;
    // The status is 400 where chunked is missing, is not last, appears twice, stands beside a
    // Content-Length or comes with HTTP/1.0. It is 501 where chunked is last but follows another
    // coding. Two header lines count as one list, so gzip and then chunked gives 501 in either
    // spelling.
    const struct {
        const char* version;
        const char* framing;
        unsigned status;
    } cases[] = {
        {"1.1", "Transfer-Encoding: gzip\r\n", 400},
        {"1.1", "Transfer-Encoding: xchunked\r\n", 400},
        {"1.1", "Transfer-Encoding: identity\r\n", 400},
        {"1.1", "Transfer-Encoding: chunked, gzip\r\n", 400},
        {"1.1", "Transfer-Encoding: chunked, chunked\r\n", 400},
        {"1.1", "Transfer-Encoding: \r\n", 400},
        {"1.1", "Transfer-Encoding: gzip, chunked\r\n", 501},
        {"1.1", "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", 501},
        {"1.1", "Content-Length: 0\r\nTransfer-Encoding: gzip\r\n", 400},
        {"1.1", "Transfer-Encoding: gzip\r\nContent-Length: 0\r\n", 400},
        {"1.1", "Transfer-Encoding: chunked\r\nContent-Length: 0\r\n", 400},
        {"1.0", "Transfer-Encoding: chunked\r\n", 400},
    };
    for (const auto& probe : cases) {
        SCOPED_TRACE(probe.framing);
        // Each probe needs a new connection, because a refusal closes the one it came on.
        HttpConnection connection(m_server->Port());
        // The blank line after the framing header ends the first request's headers, so the hidden
        // request stands where a body would be.
        const HttpResult result = connection.Raw(std::string("POST /Zel/get_point.php HTTP/") + probe.version +
                                                 "\r\nHost: x\r\n" + probe.framing + "\r\n" + hidden);
        EXPECT_EQ(result.status, probe.status) << result.body;
        EXPECT_EQ(HeaderOf(result, "connection"), "close");
        // Sends nothing and only reads. An answer to the hidden request would show up here as a
        // status other than 0.
        EXPECT_EQ(connection.Raw("").status, 0U) << "the connection is closed, the hidden request unread";
    }
    EXPECT_EQ(Json::parse(Post("/Zel/get_point.php", {{"Device_uid", "victim"}}).body)[0]["point"], 100000)
        << "nothing was stored for the victim";

    HttpConnection chunked(m_server->Port());
    const std::string form = "Device_uid=victim";
    // The form has 17 characters, so the chunk starts with the hexadecimal size "11", and the
    // chunk of size 0 ends the body.
    const HttpResult sound = chunked.Raw("POST /Zel/get_point.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                                         "Content-Type: application/x-www-form-urlencoded\r\n\r\n" +
                                         fmt::format("{:x}\r\n{}\r\n0\r\n\r\n", form.size(), form));
    EXPECT_EQ(sound.status, 200U) << "a chunked body alone is fine: " << sound.body;
    EXPECT_EQ(chunked.Get("/ping").status, 204U) << "and the connection carries on";
}
#endif

#ifndef CASINO_TEST_POSTGRES
// What the server's start-up log says of its descriptors.
struct DescriptorPlan {
    // The budget is the number of ordinary connections and the reserve the number kept for /ping
    // beyond it. All the values stay 0 if the log line is not found.
    std::size_t budget = 0;
    std::size_t reserve = 0;
    std::size_t openAtStart = 0;
};

// Counts lines, not occurrences: a line that holds the text twice counts once. A file that cannot
// be opened gives 0, which lets callers poll for a log that is not there yet.
std::size_t CountLines(const std::filesystem::path& file, const std::string& text) {
    std::ifstream input(file);
    std::size_t count = 0;
    for (std::string line; std::getline(input, line);) {
        count += line.find(text) != std::string::npos ? 1U : 0U;
    }
    return count;
}

// The plan of the latest start, once the log (flushed at least every second) has the
// line of start number `starts` in this data folder.
DescriptorPlan PlanOf(const ServerProcess& server, std::size_t starts) {
    const std::string marker = "serving up to ";
    // The log file keeps the lines of earlier starts in the folder, so the wait is for a number of
    // lines and not for the first one. It gives up after 50 * 100 ms = 5 seconds.
    for (int attempt = 0; attempt < 50 && CountLines(server.LogFile(), marker) < starts; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    DescriptorPlan plan;
    std::ifstream log(server.LogFile());
    // Reads on to the end, so that the values of a later start replace those of an earlier one.
    for (std::string line; std::getline(log, line);) {
        const std::size_t at = line.find(marker);
        std::size_t descriptors = 0;
        if (at != std::string::npos) {
            // This repeats the wording of the server's log line and has to change with it, as
            // reading stops at the first difference and leaves the later values at 0. "%*u" skips
            // a number without storing it, so it has no argument.
            std::sscanf(line.c_str() + at,
                        "serving up to %zu connections, %*u per address, and %zu more in reserve for /ping "
                        "(%zu descriptors, %zu open at start)",
                        &plan.budget, &plan.reserve, &descriptors, &plan.openAtStart);
        }
    }
    return plan;
}

// Runs the server under a limit of `beyondStart` descriptors more than it holds at start
// (its store opens some per core), so that hundreds of connections stand for the tens of
// thousands that exhaust a real server. It starts once to learn what it holds. Below
// 1024 descriptors the server holds 64 back from connections.
DescriptorPlan StartUnderLimit(std::unique_ptr<ServerProcess>& server, const ServerProcess::Options& options,
                               std::size_t beyondStart) {
    // This first run has no lowered limit and serves only to read openAtStart.
    server = std::make_unique<ServerProcess>(options);
    const std::size_t openAtStart = PlanOf(*server, 1).openAtStart;
    // Stopped before the second start, which uses the same folder and store.
    server->Stop();
    ServerProcess::Options limited = options;
    // With 30 descriptors open at start and 414 beyond, for example, the limit would be 444.
    limited.descriptorLimit = static_cast<unsigned>(openAtStart + beyondStart);
    server = std::make_unique<ServerProcess>(limited);
    // The first run has left its line in the same log, so the limited run's line is the second.
    return PlanOf(*server, 2);
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(OneAddressCannotCrowdOutAnother) {
    constexpr std::size_t kSilent = 600;
    // The test's own process holds the client end of each connection, so its limit has to be
    // raised as well, with 200 to spare. Where that is not allowed the test is skipped.
    if (RaiseDescriptorLimit(kSilent + 200) < kSilent + 200) {
        GTEST_SKIP() << "this process may not open " << kSilent + 200 << " descriptors";
    }
    // Room for 350 connections, fewer than the crowd.
    StartUnderLimit(m_server, ServerProcess::Options{m_folder.Path(), Database(), kNoRateLimit, {}}, 64 + 350);
    SilentConnections silent(m_server->Port(), "127.0.0.1", kSilent);
    std::map<std::string, std::size_t> tally = silent.Tally(std::chrono::seconds(2));
    // Of the 600 connections 256 stay open and 344 hear 429. That leaves part of the 350 places
    // free for others.
    EXPECT_EQ(tally["429"], kSilent - 256) << "past the default cap of 256 an address is refused at once";
    EXPECT_EQ(tally["open"], 256U);

    // Another loopback address is another client to the server, although both run on this machine.
    HttpConnection other(m_server->Port(), "127.0.0.2");
    EXPECT_EQ(other.Post("/Zel/get_bank_cash.php", "device_uid=abc").status, 200U) << "another address is served";
    // The 256 connections are still open, so the first address is refused even for /ping.
    EXPECT_EQ(HttpConnection(m_server->Port()).Get("/ping").status, 429U);
}
#endif

#ifndef CASINO_TEST_POSTGRES
HTTP_TEST(WithEveryConnectionTakenPingIsAnsweredAndTheRestRefusedPolitely) {
    if (RaiseDescriptorLimit(600) < 600) {
        GTEST_SKIP() << "this process may not open 600 descriptors";
    }
    // The cap per address is raised out of the way, so that one address can fill the whole budget.
    // The first-byte time-out of 5 seconds leaves time for the checks before the silent
    // connections are dropped.
    const DescriptorPlan plan = StartUnderLimit(
        m_server,
        ServerProcess::Options{
            m_folder.Path(), Database(),
            std::string(kNoRateLimit) + "[server]\nmax_connections_per_address = 100000\nfirst_byte_timeout_seconds = 5\n",
            {}},
        64 + 150);
    const std::size_t budget = plan.budget;
    const std::size_t reserve = plan.reserve;
    // A zero here would mean that the plan was not found in the log, and the crowds below would
    // have the wrong size.
    ASSERT_GT(budget, 0U);
    ASSERT_GT(reserve, 0U);

    SilentConnections silent(m_server->Port(), "127.0.0.1", budget);
    // Tallied for just 300 ms, well within the first-byte time-out, so all of them still hold
    // their places during the next checks.
    EXPECT_EQ(silent.Tally(std::chrono::milliseconds(300))["open"], budget);
    {
        // The scope closes this connection before the next crowd arrives, as it takes a place in
        // the reserve.
        HttpConnection probe(m_server->Port(), "127.0.0.2");
        EXPECT_EQ(probe.Get("/ping").status, 204U);
        // The reserve answers /ping alone. Any other request is told to come back later and its
        // connection is closed, which frees the place again.
        const HttpResult busy = HttpConnection(m_server->Port(), "127.0.0.2").Post("/Zel/get_bank_cash.php", "device_uid=abc");
        EXPECT_EQ(busy.status, 503U);
        EXPECT_EQ(HeaderOf(busy, "retry-after"), "1");
        EXPECT_EQ(HeaderOf(busy, "connection"), "close");
    }
    // Ten more than the reserve holds, so at least ten must be refused.
    SilentConnections beyond(m_server->Port(), "127.0.0.3", reserve + 10);
    // The two probes above may still hold their descriptors for a moment: the server
    // closes a connection once its reply's write has completed, which can come after the
    // client has read the reply.
    const std::size_t refused = beyond.Tally(std::chrono::milliseconds(500))["503"];
    EXPECT_GE(refused, 10U) << "past the reserve, refused at once";
    // Two above the ten, one for each of the probes that may still hold a descriptor.
    EXPECT_LE(refused, 12U);

    // The first-byte time-out frees the silent connections, and service resumes.
    EXPECT_EQ(silent.Tally(std::chrono::seconds(10))["closed"], budget);
    // The same request that got 503 before now finds a free place.
    EXPECT_EQ(HttpConnection(m_server->Port(), "127.0.0.2").Post("/Zel/get_bank_cash.php", "device_uid=abc").status, 200U);
}
#endif

#ifndef CASINO_TEST_POSTGRES
// The descriptor limit is set a dozen above what the server holds at start, far below
// what its reckoning of connections expects, so that accepting itself fails.
HTTP_TEST(OutOfDescriptorsTheServerRefusesPolitelyAndDoesNotSpin) {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers need descriptors of their own: the check of dynamic types probes
    // memory through a pipe, and with none left it reports faults that are not there,
    // in the store's threads as anywhere else. Without them the test runs.
    GTEST_SKIP() << "a sanitizer build cannot run out of descriptors";
#endif
    // A dozen descriptors to spare, where the server reckons with 64 held back and more
    // connections than fit in them.
    StartUnderLimit(m_server, ServerProcess::Options{m_folder.Path(), Database(), kNoRateLimit, {}}, 12);
    // More than three times the dozen descriptors to spare, so at least 40 - 12 = 28 connections
    // find none.
    constexpr std::size_t kCrowd = 40;
    {
        SilentConnections crowd(m_server->Port(), "127.0.0.1", kCrowd);
        std::map<std::string, std::size_t> tally = crowd.Tally(std::chrono::seconds(2));
        EXPECT_GE(tally["503"], kCrowd - 12) << "those that found no descriptor hear 503 instead of waiting";
        // No connection may be closed without an answer: each one is either refused with 503 or
        // still open.
        EXPECT_EQ(tally["503"] + tally["open"], kCrowd);
        // The accept loop retries meanwhile; none of its retries may log again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_EQ(CountLines(m_server->LogFile(), "accept failed"), 1U) << "one warning, not one per retry";
    }
    // The scope above has closed the crowd's connections and so given their descriptors back.
    EXPECT_EQ(m_server->Get("/ping").status, 204U) << "with the crowd gone the server accepts again";
}
#endif

#ifndef CASINO_TEST_POSTGRES
// Each address below has a burst of two requests and no refill to speak of.
HTTP_TEST(SilenceAndRubbishCountAgainstTheRateLimit) {
    // At 0.001 requests a second a new one is earned only after 1000 seconds, so what an address
    // has used up stays used up for the whole test.
    Start("[rate_limit]\nrequests_per_second = 0.001\nburst = 2\n[server]\nfirst_byte_timeout_seconds = 1\n");

    // Two connections that never send a byte use up the burst of their address, so the first real
    // request from it is refused.
    SilentConnections silent(m_server->Port(), "127.0.0.3", 2);
    EXPECT_EQ(silent.Tally(std::chrono::seconds(4))["closed"], 2U) << "silent connections go after the first-byte time-out";
    // The stream closes a silent connection as its time runs out, and the handler that
    // books the refusal runs a moment later, on a busy machine after the client has seen
    // the close.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(HttpConnection(m_server->Port(), "127.0.0.3").Get("/ping").status, 429U);

    // Each unreadable request gets its 400 and still counts. The third request from this address
    // is a sound one and is refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(HttpConnection(m_server->Port(), "127.0.0.4").Raw("THIS IS NOT HTTP\r\n\r\n").status, 400U);
    }
    EXPECT_EQ(HttpConnection(m_server->Port(), "127.0.0.4").Get("/ping").status, 429U);

    HttpConnection patient(m_server->Port(), "127.0.0.5");
    EXPECT_EQ(patient.Get("/ping").status, 204U);
    // Longer than the first-byte time-out of 1 second, which would close the connection if it
    // still applied after a request. The two pings together just use up this address's burst.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(patient.Get("/ping").status, 204U) << "after a first request the idle time-out applies";
}
#endif

#ifndef CASINO_TEST_POSTGRES
// The exit status alone is checked: 0 for the help text and anything else for an unknown option or
// an unusable value, so a script that starts the server can tell the difference.
TEST(CommandLineTest, HelpAndBadOptions) {
    EXPECT_EQ(RunCommand({CASINO_SERVER_BINARY, "--help"}), 0);
    EXPECT_NE(RunCommand({CASINO_SERVER_BINARY, "--no-such-option"}), 0);
    EXPECT_NE(RunCommand({CASINO_SERVER_BINARY, "--listen", "nowhere"}), 0);
    EXPECT_NE(RunCommand({CASINO_SERVER_BINARY, "--threads", "0"}), 0);
    EXPECT_NE(RunCommand({CASINO_SERVER_BINARY, "--database", "mysql://x"}), 0);
}
#endif

} // namespace
} // namespace casino::test
