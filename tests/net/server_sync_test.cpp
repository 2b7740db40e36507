// The server link against the real casino-server: the start-up sync and a balance save
// over HTTP, checked against what the server itself then reports.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "net/data_mgr.h"
#include "net/startup_sync.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/services/curl_http_client.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "platform/memory_key_value_store.h"
#include "tests/server/support/server_process.h"

namespace casino {
namespace {

// Used both by the link and by the direct query in ServerRecord, so that the two speak about the
// same player.
constexpr const char* kDevice = "5f2b9c0e7a1d4e6b8c3f0a9d2e7b1c4f5a8d3e6b9c2f1a4d7e0b3c6f9a2d5e81";

class ServerSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp bypasses the test body but TearDown still runs, so TearDown has to cope
        // with an engine that was never made.
        if (!std::filesystem::exists(CASINO_SERVER_BINARY)) {
            GTEST_SKIP() << "casino-server is not built";
        }
        // Started before the link is wired, because the link's address needs the server's port.
        // The folder is a member of the fixture, so each test gets its own.
        m_server = std::make_unique<test::ServerProcess>(
            test::ServerProcess::Options{m_folder.Path(), {}, "[rate_limit]\nrequests_per_second = 0\n", {}});

        // Any store left by an earlier test goes first, so that the next Instance() call comes
        // after the new wiring is in place.
        CommonMgr::Destroy();
        CommonMgrWiring wiring;
        wiring.m_keyValueStore = &m_keyValues;
        CommonMgr::Wire(std::move(wiring));
        m_engine = std::make_unique<Engine>();
        // The HTTP client is polled as part of a frame, which is why waiting for a reply means
        // stepping frames and not just sleeping.
        m_engine->AddFramePoller([this] { m_http.Poll(); });
        DataMgrWiring link;
        link.m_http = &m_http;
        link.m_serverBaseAddress = "http://127.0.0.1:" + std::to_string(m_server->Port());
        link.m_deviceIdentifier = [] { return std::string(kDevice); };
        m_engine->Scenes().Persistent().Root().CreateChild("DataMgr").AddComponent<DataMgr>(std::move(link));
    }

    void TearDown() override {
        // The engine goes first because its DataMgr holds a pointer to m_http and works with the
        // store. The empty wiring then drops the pointer to m_keyValues, which dies with the
        // fixture.
        m_engine.reset();
        CommonMgr::Destroy();
        CommonMgr::Wire({});
    }

    // Steps frames in real time until `done` holds or ten seconds have passed.
    template <typename Done>
    bool FramesUntil(Done done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            // Engine time moves 1/60 s per step while the real pause is about 2 ms, so it can run
            // roughly eight times as fast as the wall clock. A limit counted in engine time may
            // therefore pass well before the ten real seconds.
            m_engine->StepVirtual(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    SyncResult Sync() {
        std::optional<SyncResult> result;
        m_engine->Scenes().Persistent().Root().CreateChild("StartupSync").AddComponent<StartupSync>(
            [] { return true; }, [&result](SyncResult outcome) { result = outcome; });
        // A timeout is reported here, since the fallback to Failed below would otherwise look like
        // a genuine failed sync to the test that expects one.
        EXPECT_TRUE(FramesUntil([&result] { return result.has_value(); }));
        return result.value_or(SyncResult::Failed);
    }

    // The player record as the server reports it to anyone asking.
    nlohmann::json ServerRecord() const {
        // Goes straight to the server process and not through DataMgr, so a fault in the link
        // cannot hide itself in the check.
        const test::HttpResult reply = m_server->Post("/Zel/get_point.php", test::FormOf({{"Device_uid", kDevice}}));
        EXPECT_EQ(reply.status, 200U) << reply.body;
        // With exceptions switched off, a malformed body gives a discarded value that is not an
        // array, and the caller receives an empty object. PointOf then throws on the absent
        // "point".
        const nlohmann::json parsed = nlohmann::json::parse(reply.body, nullptr, false);
        return parsed.is_array() && !parsed.empty() ? parsed.front() : nlohmann::json::object();
    }

    // Accepts the balance either as a JSON string or as a number, in 64 bits.
    static std::int64_t PointOf(const nlohmann::json& record) {
        const nlohmann::json& point = record.at("point");
        return point.is_string() ? std::stoll(point.get<std::string>()) : point.get<std::int64_t>();
    }

    test::TemporaryFolder m_folder;
    std::unique_ptr<test::ServerProcess> m_server;
    MemoryKeyValueStore m_keyValues;
    CurlHttpClient m_http;
    std::unique_ptr<Engine> m_engine;
};

TEST_F(ServerSyncTest, AFirstRunRegistersAsPlayerAndTakesTheServersBalance) {
    CommonMgr& store = CommonMgr::Instance();
    // A marker value: the sync has to overwrite it, which the comparison with 123 below confirms.
    store.SetCash(123);
    EXPECT_EQ(Sync(), SyncResult::Synced);
    const nlohmann::json record = ServerRecord();
    EXPECT_EQ(record.value("name", std::string()), "PLAYER");
    EXPECT_EQ(store.Cash(), PointOf(record));
    EXPECT_NE(store.Cash(), 123);
    EXPECT_TRUE(store.internet_connect);
    EXPECT_TRUE(store.reflash_cash);
    EXPECT_TRUE(store.check_version);
}

TEST_F(ServerSyncTest, ASavedBalanceIsWhatTheServerThenReports) {
    ASSERT_EQ(Sync(), SyncResult::Synced);
    DataMgr* link = DataMgr::instance();
    ASSERT_NE(link, nullptr);
    link->StartTask(link->Save_QV_Point(9876543210));
    // Relies on StartTask running the task as far as its request straight away. If the count were
    // still zero at this point, the wait would end before anything had been sent.
    ASSERT_TRUE(FramesUntil([] { return DataMgr::InFlightCount() == 0; }));
    EXPECT_EQ(PointOf(ServerRecord()), 9876543210);
}

TEST_F(ServerSyncTest, AStoppedServerLeavesTheLocalBalance) {
    // Stopped only after SetUp, so the link still points at the port the server had been using.
    m_server->Stop();
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(555);
    EXPECT_EQ(Sync(), SyncResult::Failed);
    EXPECT_EQ(store.Cash(), 555);
    EXPECT_FALSE(store.internet_connect);
}

} // namespace
} // namespace casino
