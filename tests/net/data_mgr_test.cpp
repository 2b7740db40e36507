/*
 * Drives the server link with scripted replies and failures, then checks the requests it sent, the
 * player state it changed and what it logged. A test starts a sequence on the scene's caller, or
 * lets the link start one on its own object, and answers it by request index. The object that runs
 * a sequence decides its fate: a scene change drops the caller's sequences, while those on the
 * link's persistent object go on. Calling m_http.Reply directly delivers a reply without a frame,
 * whereas the fixture's Reply also steps one.
 */
#include <string>

#include <gtest/gtest.h>

#include "link_fixture.h"
#include "net/data_mgr.h"
#include "state/common_mgr.h"

namespace casino {
namespace {

class DataMgrTest : public test::LinkFixture {
protected:
    static constexpr const char* kPlayer =
        R"([{"name":"SERVER","point":"250000","get_bonus":"0","max_win_cash":"0","max_win_hit":"0",)"
        R"("review":"0","moregame":"0","moreurl":"","time_bonus":"0","time_slide":"0"}])";
};

TEST_F(DataMgrTest, StartingRegistersTheLinkAndReadsTheDevice) {
    EXPECT_EQ(DataMgr::instance(), &Link());
    EXPECT_EQ(Store().DEVICE_UUID, kDeviceId);
    // The array counts from 0 and the picture names from 1, so entry 24 is 25.jpg.
    EXPECT_EQ(Link().urlWebSlideMini[24], std::string(kBase) + "/Zel/SlideMini/25.jpg");
}

TEST_F(DataMgrTest, TheLinkIsGoneWithItsObject) {
    // The engine owns the link's object, so after this the fixture's Link() refers to a destroyed
    // object and must not be called.
    m_engine.reset();
    EXPECT_EQ(DataMgr::instance(), nullptr);
}

TEST_F(DataMgrTest, AReplyIsHandledAsItArrives) {
    Store().SetCash(5);
    Start(Link().Get_QV_BonusCash());
    EXPECT_EQ(DataMgr::InFlightCount(), 1);
    // No frame runs between this reply and the checks on the store, which shows that the reply is
    // handled inside the call. The in-flight count is checked after a frame.
    m_http.Reply(0, R"([{"point":"999"}])");
    EXPECT_EQ(Store().Cash(), 999);
    EXPECT_TRUE(Store().ReflashByBonusCash);
    Frames(1);
    EXPECT_EQ(DataMgr::InFlightCount(), 0);
}

TEST_F(DataMgrTest, AReplyToADestroyedSceneIsNotHandled) {
    Store().SetCash(5);
    Start(Link().Get_QV_BonusCash());
    // Replacing the scene destroys the caller while its request is unanswered, which must cancel
    // the request and take it out of the in-flight count.
    m_engine->Scenes().LoadScene("OtherScene");
    Frames(1);
    EXPECT_TRUE(m_http.Last().m_cancelled);
    EXPECT_EQ(DataMgr::InFlightCount(), 0);
    // The reply is delivered although the request was cancelled. The balance must stay 5, not
    // become 999.
    m_http.Reply(0, R"([{"point":"999"}])");
    Frames(1);
    EXPECT_EQ(Store().Cash(), 5);
    EXPECT_FALSE(Store().ReflashByBonusCash);
}

TEST_F(DataMgrTest, TheDeviceRegistrationFetchesThePlayerOnTheLinksOwnObject) {
    Store().SetCash(100);
    Start(Link().MakeDeviceId());
    ASSERT_EQ(m_http.Requests().size(), 1U);
    Reply(0, "OK");
    ASSERT_EQ(m_http.Requests().size(), 2U);
    EXPECT_EQ(m_http.Requests()[1].m_url, std::string(kBase) + "/Zel/get_point.php");
    // The whole field list is compared, so an additional field or another order fails too.
    EXPECT_EQ(m_http.Requests()[1].m_fields, (FormFields{{"Device_uid", kDeviceId}}));

    // The scene that registered the device goes; the player record still arrives.
    m_engine->Scenes().LoadScene("OtherScene");
    Frames(1);
    Reply(1, kPlayer);
    EXPECT_EQ(Store().Cash(), 250000);
    EXPECT_EQ(Store().USER_NAME, "SERVER");
    EXPECT_TRUE(Store().internet_connect);
    EXPECT_TRUE(Store().reflash_cash);
}

TEST_F(DataMgrTest, AFailedRegistrationLogsTheErrorAndStopsThere) {
    // Started before the capture, so the log holds what the failure writes and not the
    // registration's own lines.
    Start(Link().MakeDeviceId());
    ::testing::internal::CaptureStderr();
    m_http.Fail(0, "Couldn't connect to server");
    Frames(1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error : Couldn't connect to server"), std::string::npos) << log;
    EXPECT_EQ(m_http.Requests().size(), 1U);
    EXPECT_FALSE(Store().internet_connect);
    EXPECT_EQ(DataMgr::InFlightCount(), 0);
}

TEST_F(DataMgrTest, AnErrorStatusIsNotHandledEvenWithABody) {
    Store().SetCash(5);
    Start(Link().Get_QV_BonusCash());
    ::testing::internal::CaptureStderr();
    // The body is a valid bonus reply that would set the balance to 999 if the status were
    // ignored.
    m_http.Fail(0, "HTTP 500", 500, R"([{"point":"999"}])");
    Frames(1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error : HTTP 500"), std::string::npos) << log;
    EXPECT_EQ(Store().Cash(), 5);
    EXPECT_FALSE(Store().ReflashByBonusCash);
}

TEST_F(DataMgrTest, TheRegistrationLogNeverShowsTheWholeDeviceId) {
    ::testing::internal::CaptureStderr();
    // The capture has to begin before the start, because these lines are written while the
    // sequence starts. The log shows the first eight characters of the identifier and an ellipsis,
    // while the request still carries all 32.
    Start(Link().MakeDeviceId());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("MakeDeviceId UUID: 01234567\u2026"), std::string::npos) << log;
    EXPECT_NE(log.find("MakeDeviceId USER_NAME: PLAYER"), std::string::npos) << log;
    EXPECT_EQ(log.find(kDeviceId), std::string::npos) << log;
    EXPECT_EQ(m_http.Last().m_fields.front().second, kDeviceId);
}

TEST_F(DataMgrTest, SavesLogTheReplyBody) {
    Start(Link().Save_QV_Point(1234));
    ::testing::internal::CaptureStderr();
    Reply(0, "saved 1234");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("saved 1234"), std::string::npos) << log;
}

TEST_F(DataMgrTest, AReplyThatIsNotAnArrayIsLoggedAndIgnored) {
    Store().BankCash = 3;
    Start(Link().Get_QV_BankCash());
    ::testing::internal::CaptureStderr();
    // The member is the right one but sits in a bare object. The handler expects an array around
    // it, so the bank cash stays 3 and the panel flag stays down.
    Reply(0, R"({"bank_cash":"12"})");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("not a JSON array"), std::string::npos) << log;
    EXPECT_EQ(Store().BankCash, 3);
    EXPECT_FALSE(Store().ShowBankPannel);
}

TEST_F(DataMgrTest, TheFreeSpinSaveSendsItsAnalyticsEventOnlyOnSuccess) {
    struct Case {
        const char* what;
        bool analyticsOn;
        bool succeeds;
        std::size_t events;
    };
    const Case cases[] = {
        {"success with analytics on", true, true, 1},
        {"success with analytics off", false, true, 0},
        {"failure", true, false, 0},
    };
    // The fake client keeps the requests of earlier cases, so the three cases answer requests 0, 1
    // and 2. The events are cleared instead, which lets each case count its own.
    std::size_t index = 0;
    for (const Case& c : cases) {
        m_events.clear();
        // Set before the sequence starts, so the choice holds for the whole request.
        Store().m_bFlurryLogTest = c.analyticsOn;
        Start(Link().Set_QV_BonusTime());
        if (c.succeeds) {
            m_http.Reply(index, "OK");
        } else {
            m_http.Fail(index, "timed out");
        }
        Frames(1);
        ++index;
        // ASSERT rather than EXPECT, since the checks below read m_events[0], which does not exist
        // if the count is wrong.
        ASSERT_EQ(m_events.size(), c.events) << c.what;
        if (c.events == 1) {
            EXPECT_EQ(m_events[0].first, "Free SPin");
            EXPECT_EQ(m_events[0].second, (AnalyticsParameters{{"PLAYER", "ReSet SpinTime : Index(0)"}}));
        }
    }
}

TEST_F(DataMgrTest, ComingBackToTheForegroundAsksForTheSettingsOnceTheLobbyHas) {
    // SystemInfo_Finish is still false, so coming back asks for nothing. Once it is true, the same
    // call reaches the link through the callback that the fixture wired into the store.
    Store().OnApplicationPause(AppFocus::Foreground);
    EXPECT_TRUE(m_http.Requests().empty());
    Store().SystemInfo_Finish = true;
    Store().OnApplicationPause(AppFocus::Foreground);
    ASSERT_EQ(m_http.Requests().size(), 1U);
    EXPECT_EQ(m_http.Last().m_method, HttpMethod::Get);
    EXPECT_EQ(m_http.Last().m_url, std::string(kBase) + "/Zel/get_system_info_and.php");
    // It runs on the link's object, so replacing the scene does not drop it.
    m_engine->Scenes().LoadScene("OtherScene");
    Frames(1);
    // The reply leaves out the notice and the rates and still applies; the version is stored
    // because both sale times are there.
    Reply(0, R"([{"version":"1002","sale1_now":"1","sale1_dt":"2"}])");
    EXPECT_TRUE(Store().check_version);
    EXPECT_EQ(Store().APP_VERSION_DB, "1002");
}

TEST_F(DataMgrTest, TwoRepliesOfOneKindApplyInArrivalOrder) {
    Start(Link().Get_QV_BankCash());
    // The second request does not replace the first: both stay open and can be answered in either
    // order.
    Start(Link().Get_QV_BankCash());
    // Both arrive within one frame, the later request's first: the earlier one's wins.
    m_http.Reply(1, R"([{"bank_cash":"2"}])");
    m_http.Reply(0, R"([{"bank_cash":"1"}])");
    Frames(1);
    EXPECT_EQ(Store().BankCash, 1);
}

} // namespace
} // namespace casino
