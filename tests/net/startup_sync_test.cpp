/*
 * Drives the start-up sync one frame at a time against a fake HTTP client and checks which
 * requests go out, in which order, and how the run ends. Begin adds the component with a fixed
 * answer about the network and a callback that stores the outcome in m_result; the tests then
 * answer or fail requests by their index. Registration comes first, then the player record, then
 * the settings, and a failure in either of the first two ends the run as Failed.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "link_fixture.h"
#include "net/startup_sync.h"

namespace casino {
namespace {

class StartupSyncTest : public test::LinkFixture {
protected:
    StartupSync& Begin(bool reachable) {
        GameObject& object = m_engine->Scenes().Persistent().Root().CreateChild("StartupSync");
        StartupSync& sync = object.AddComponent<StartupSync>([reachable] { return reachable; },
                                                             [this](SyncResult result) { m_result = result; });
        // The first frame sets the sync going, so on return either the registration is out or,
        // without a network, the outcome is already known.
        Frames(1);
        return sync;
    }

    // Empty until the callback runs, which lets a test tell "still running" from every real
    // outcome.
    std::optional<SyncResult> m_result;
};

constexpr const char* kPlayer =
    R"([{"name":"SERVER","point":"250000","get_bonus":"0","max_win_cash":"0","max_win_hit":"0",)"
    R"("review":"0","moregame":"0","moreurl":"","time_bonus":"0","time_slide":"0"}])";

TEST_F(StartupSyncTest, RegistersFetchesThePlayerThenTheSettings) {
    Store().SetCash(7);
    Begin(true);
    ASSERT_EQ(m_http.Requests().size(), 1U);
    EXPECT_EQ(m_http.Last().m_fields, (FormFields{{"device_uid", kDeviceId}, {"user_name", "PLAYER"}}));
    Reply(0, "OK");
    ASSERT_EQ(m_http.Requests().size(), 2U);
    Reply(1, kPlayer);
    EXPECT_EQ(Store().Cash(), 250000);
    // The balance is stored as soon as the reply is handled, but the settings request needs one
    // more frame.
    Frames(1);
    ASSERT_EQ(m_http.Requests().size(), 3U);
    EXPECT_EQ(m_http.Last().m_url, std::string(kBase) + "/Zel/get_system_info_and.php");
    EXPECT_TRUE(Store().SystemInfo_Finish);
    EXPECT_FALSE(m_result.has_value());
    Reply(2, R"([{"version":"1000","sale1_now":"1","sale1_dt":"1"}])");
    Frames(1);
    EXPECT_EQ(m_result, SyncResult::Synced);
}

TEST_F(StartupSyncTest, AFailedRegistrationEndsWithTheLocalBalance) {
    Store().SetCash(7);
    Begin(true);
    m_http.Fail(0, "Couldn't connect to server");
    Frames(2);
    EXPECT_EQ(m_result, SyncResult::Failed);
    // The count stays at one because the player record is not asked for after a failed
    // registration.
    EXPECT_EQ(m_http.Requests().size(), 1U);
    EXPECT_EQ(Store().Cash(), 7);
    EXPECT_FALSE(Store().SystemInfo_Finish);
}

TEST_F(StartupSyncTest, ABrokenPlayerRecordEndsUnconnected) {
    Begin(true);
    Reply(0, "OK");
    // Valid JSON, but without the balance and the other fields that kPlayer has.
    Reply(1, R"([{"name":"SERVER"}])");
    Frames(1);
    EXPECT_EQ(m_result, SyncResult::Failed);
    EXPECT_FALSE(Store().internet_connect);
}

TEST_F(StartupSyncTest, NoNetworkSendsNothing) {
    Begin(false);
    EXPECT_EQ(m_result, SyncResult::Unreachable);
    EXPECT_TRUE(m_http.Requests().empty());
}

} // namespace
} // namespace casino
