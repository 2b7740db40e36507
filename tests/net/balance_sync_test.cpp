// The balance saves: one at a time, always with the latest balance, retried after a
// growing delay until the server acknowledges it, and sent before the player record at
// start.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "link_fixture.h"
#include "net/data_mgr.h"
#include "state/common_mgr.h"

namespace casino {
namespace {

// The helpers look requests up by index, counted from 0 in the order they were sent. Answered
// requests stay recorded, so the indices keep growing through a test.
class BalanceSyncTest : public test::LinkFixture {
protected:
    static constexpr const char* kSaved = R"([{"result":"ok"}])";

    std::string Field(std::size_t index, std::string_view name) const {
        const auto& fields = m_http.Requests().at(index).m_fields;
        const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return field.first == name; });
        return found != fields.end() ? found->second : "<none>";
    }
    // Takes the text after the last slash. Without a slash, rfind gives npos, npos + 1 wraps to 0
    // and the whole address is returned.
    std::string Script(std::size_t index) const {
        const std::string& url = m_http.Requests().at(index).m_url;
        return url.substr(url.rfind('/') + 1);
    }
    // Asks for a save without stepping the engine; the tests run a frame before they look for the
    // request.
    void Play(std::int64_t balance) {
        Store().SetCash(balance);
        Link().SaveBalance();
    }
    static std::string Record(std::int64_t point) {
        return R"([{"name":"SERVER","point":")" + std::to_string(point) +
               R"(","get_bonus":"0","max_win_cash":"0","max_win_hit":"0","review":"0","moregame":"0","moreurl":"",)"
               R"("time_bonus":"0","time_slide":"0"}])";
    }
};

TEST_F(BalanceSyncTest, RefusedAndFailedSavesAreRetriedLaterWithTheLatestBalance) {
    Play(1000);
    Frames(1);
    ASSERT_EQ(m_http.Requests().size(), 1U);
    EXPECT_EQ(Field(0, "game_point"), "1000");
    EXPECT_EQ(m_keyValues.GetInt(CommonMgr::CREDITS_UNSENT_KEY), 1) << "kept on the device before it is sent";

    // Play goes on while the save is on its way: nothing is sent beside it.
    Play(900);
    Frames(1);
    EXPECT_EQ(m_http.Requests().size(), 1U);
    m_http.Fail(0, "HTTP 429", 429, R"({"error":"too many requests"})");
    Frames(1);
    EXPECT_TRUE(Store().server_offline);
    Play(800);
    // A frame is 1/60 s. With the one above, 31 frames (about 0.5 s) have passed since the
    // failure, and the 40 that follow bring it to 71 (about 1.2 s), so the first retry must fall
    // between the two.
    Frames(30);
    EXPECT_EQ(m_http.Requests().size(), 1U) << "the retry waits";
    Frames(40);
    ASSERT_EQ(m_http.Requests().size(), 2U);
    EXPECT_EQ(Field(1, "game_point"), "800");

    // The delay doubles after each failure.
    m_http.Fail(1, "Couldn't connect to server");
    // 90 frames are 1.5 s, longer than the whole first wait, and 130 are about 2.2 s. A delay that
    // had not grown would already have sent the third request here.
    Frames(90);
    EXPECT_EQ(m_http.Requests().size(), 2U);
    Frames(40);
    ASSERT_EQ(m_http.Requests().size(), 3U);
    EXPECT_EQ(Field(2, "game_point"), "800");
    Reply(2, kSaved);
    EXPECT_FALSE(Store().CashUnsent());
    EXPECT_FALSE(Store().server_offline);
    EXPECT_EQ(m_keyValues.GetInt(CommonMgr::CREDITS_UNSENT_KEY), 0);

    // An acknowledged save that is older than the balance is followed by the latest one.
    Play(700);
    Frames(1);
    Play(650);
    // This acknowledges 700 while the store holds 650, so the balance must stay marked as unsent.
    Reply(3, kSaved);
    EXPECT_TRUE(Store().CashUnsent());
    Frames(1);
    ASSERT_EQ(m_http.Requests().size(), 5U);
    EXPECT_EQ(Field(4, "game_point"), "650");
    Reply(4, kSaved);
    EXPECT_FALSE(Store().CashUnsent());
}

TEST_F(BalanceSyncTest, AtStartAnUnsentBalanceGoesToTheServerBeforeThePlayerRecord) {
    Store().SetCash(700);
    // The unsent mark is what puts a save ahead of the record; SetCash alone does not, as the last
    // test shows.
    Store().KeepCashUnsent();
    Start(Link().MakeDeviceId());
    Reply(0, "OK");
    Frames(1);
    ASSERT_EQ(m_http.Requests().size(), 2U);
    EXPECT_EQ(Script(1), "save_long_point_bank2.php");
    EXPECT_EQ(Field(1, "game_point"), "700");
    EXPECT_GT(DataMgr::InFlightCount(), 0);
    Reply(1, kSaved);
    Frames(1);
    ASSERT_EQ(m_http.Requests().size(), 3U);
    EXPECT_EQ(Script(2), "get_point.php");
    Reply(2, Record(700));
    EXPECT_EQ(Store().Cash(), 700);
    EXPECT_TRUE(Store().internet_connect);
}

TEST_F(BalanceSyncTest, WhenTheStartingSaveFailsTheRecordDoesNotReplaceTheUnsentBalance) {
    Store().SetCash(700);
    Store().KeepCashUnsent();
    Start(Link().MakeDeviceId());
    Reply(0, "OK");
    Frames(1);
    // A failed save must not block the start: get_point.php is still requested within the next
    // frames.
    m_http.Fail(1, "HTTP 503", 503);
    Frames(2);
    ASSERT_EQ(m_http.Requests().size(), 3U);
    EXPECT_EQ(Script(2), "get_point.php");
    Reply(2, Record(250000));
    EXPECT_EQ(Store().Cash(), 700);
    EXPECT_TRUE(Store().CashUnsent());
    EXPECT_EQ(Store().USER_NAME, "SERVER") << "the rest of the record applies";
    // The failed save is retried after its delay, with the balance the record left alone.
    Frames(70);
    ASSERT_EQ(m_http.Requests().size(), 4U);
    EXPECT_EQ(Field(3, "game_point"), "700");
}

TEST_F(BalanceSyncTest, WithNothingUnsentTheServersBalanceStands) {
    Store().SetCash(700);
    Start(Link().MakeDeviceId());
    Reply(0, "OK");
    ASSERT_EQ(m_http.Requests().size(), 2U);
    EXPECT_EQ(Script(1), "get_point.php");
    Reply(1, Record(250000));
    EXPECT_EQ(Store().Cash(), 250000);
}

} // namespace
} // namespace casino
