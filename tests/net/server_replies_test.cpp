/*
 * Feeds reply bodies straight to the handlers, without a link or an engine, and checks the outcome
 * they return and what they wrote to the store. For single-record replies a table pairs a body
 * with its handler, expected outcome and check, and one parameterized test presets the store and
 * runs each row. The ranking has its own tests because it fills arrays and follows other rules for
 * empty and incomplete input. Handlers write members as they read them, so a reply that stops
 * halfway leaves its earlier members in the store; the flags that announce new data are raised at
 * the end.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "net/server_replies.h"
#include "store_fixture.h"

namespace casino {
namespace {

using Handler = ReplyOutcome (*)(CommonMgr&, std::string_view);

// Values the store holds before each reply, so that a case sees what the reply changed.
constexpr std::int64_t kLocalCash = 777;
constexpr const char* kLocalName = "LOCAL";

// After a reply, a 42 left in a timer or a 9 left in a setting means the handler did not write it.
// A new case should therefore send other values than these. The flags are not touched here, so the
// cases rely on the fixture's store starting with them down.
void Preset(CommonMgr& store) {
    store.SetCash(kLocalCash);
    store.USER_NAME = kLocalName;
    store.APP_BONUS_DB = 9;
    store.MAX_WIN_CASH = 55;
    store.MAX_WIN_HIT = 9;
    store.APP_REVIEW_DB = 9;
    store.APP_MOREURL_DB = "old-url";
    store.BONUS_TIME_LEFT_SEC = 42;
    store.SLIDE_TIME_LEFT_SEC = 42;
    store.JUMP_TIME_LEFT_SEC = 42;
    store.DUCKGAME_TIME_LEFT_SEC = 42;
    store.SP_AvailableCount = 9;
    store.BankCash = 11;
    store.BankStep = 5;
    store.DOLLAR_HIDE = 9;
    store.APP_VERSION_DB = "0";
    store.APP_NOICE_DB = 0;
    store.SALE1_TIME_NOW = 1;
    store.SALE1_TIME_END = 1;
    store.SALE1_TIME_LEFT_SEC = 42;
}

// Used by cases that must announce nothing at all. A flag added to the store has to be added here
// as well, or those cases will not notice when it is raised.
bool AnyFlagRaised(const CommonMgr& store) {
    return store.reflash_cash || store.ReflashByBonusCash || store.check_version || store.ShowSpinPannel ||
           store.ShowBankPannel || store.reflash_rankdb || store.reflash_GetSPGameCnt ||
           store.reflash_GetJumpGameTime || store.reflash_GetDuckGameTime || store.internet_connect;
}

// One row of the table. The check runs after the handler and sees the store as const, so it can
// look but not change anything.
struct ReplyCase {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* m_name;
    Handler m_handler;
    std::string m_body;
    ReplyOutcome m_outcome;
    std::function<void(const CommonMgr&)> m_check;
};

// GoogleTest finds this through the argument's namespace and prints the case by its name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ReplyCase& replyCase, std::ostream* out) { *out << replyCase.m_name; }

// Must stay above the table: both are built at run time in the order they are defined, and the
// first row copies this string.
const std::string kFullPlayer =
    R"([{"name":"ALICE","point":"123456789012","get_bonus":"1","max_win_cash":"5000","max_win_hit":"3",)"
    R"("review":"1","moregame":"2","moreurl":"http://more.example/","time_bonus":"14399","time_slide":"0"}])";

// The outcomes divide the cases. Applied means the handler ran to its end, Stopped that a required
// member was missing or malformed, and NotAnArray that the body was not a JSON array, in which
// case nothing is written.
const ReplyCase kReplyCases[] = {
    // --- The player reply --------------------------------------------------------------
    {"PlayerRepliesWithTextMembers", server_replies::DispGetQVPoint, kFullPlayer, ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.USER_NAME, "ALICE");
         // The balance needs 64 bits; this value is far beyond what 32 bits hold.
         EXPECT_EQ(store.Cash(), 123456789012);
         EXPECT_EQ(store.APP_BONUS_DB, 1);
         EXPECT_EQ(store.MAX_WIN_CASH, 5000);
         EXPECT_EQ(store.MAX_WIN_HIT, 3);
         EXPECT_EQ(store.APP_REVIEW_DB, 1);
         EXPECT_EQ(store.APP_MOREAPP_DB, 2);
         EXPECT_EQ(store.APP_MOREURL_DB, "http://more.example/");
         // The server sends the seconds that have passed, and the store keeps those that are left:
         // 14400 - 14399 = 1.
         EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 1);
         // The slide timer counts from 10800 in this reply, and 10800 - 0 leaves all of it.
         EXPECT_EQ(store.SLIDE_TIME_LEFT_SEC, 10800);
         EXPECT_TRUE(store.internet_connect);
         EXPECT_TRUE(store.reflash_cash);
     }},
    {"PlayerRepliesWithNumberMembers", server_replies::DispGetQVPoint,
     R"([{"name":"BOB","point":500,"get_bonus":0,"max_win_cash":-20,"max_win_hit":12,"review":0,)"
     R"("moregame":1,"moreurl":"u","time_bonus":14400,"time_slide":-5}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.Cash(), 500);
         EXPECT_EQ(store.MAX_WIN_CASH, -20);
         EXPECT_EQ(store.MAX_WIN_HIT, 12);
         EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 0);
         // A negative elapsed time lengthens the wait: 10800 - (-5) = 10805.
         EXPECT_EQ(store.SLIDE_TIME_LEFT_SEC, 10805);
         EXPECT_TRUE(store.reflash_cash);
     }},
    {"PlayerIntMembersThatAreNotIntegersGiveZero", server_replies::DispGetQVPoint,
     R"([{"name":"C","point":"1","get_bonus":"yes","max_win_cash":"0","max_win_hit":99999999999,)"
     R"("review":1.5,"time_bonus":"0","time_slide":"0"}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         // Small integer members are forgiving: text that is no number, a value too large for 32
         // bits and a fraction all give 0, and the reply goes on. The balance, the largest win and
         // the times stop it instead.
         EXPECT_EQ(store.APP_BONUS_DB, 0);
         EXPECT_EQ(store.MAX_WIN_HIT, 0);
         EXPECT_EQ(store.APP_REVIEW_DB, 0);
         // The two optional members differ when they are missing: moregame is set to 0, while
         // moreurl keeps the old address.
         EXPECT_EQ(store.APP_MOREAPP_DB, 0);
         EXPECT_EQ(store.APP_MOREURL_DB, "old-url");
         EXPECT_TRUE(store.reflash_cash);
     }},
    {"PlayerWithoutNameKeepsTheLocalName", server_replies::DispGetQVPoint,
     R"([{"point":"1","max_win_cash":"0","time_bonus":"0","time_slide":"0"}])", ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.USER_NAME, kLocalName);
         EXPECT_TRUE(store.reflash_cash);
     }},
    {"PlayerWithoutPointStopsAfterTheName", server_replies::DispGetQVPoint,
     R"([{"name":"ALICE","get_bonus":"1","max_win_cash":"5000","time_bonus":"0","time_slide":"0"}])",
     ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         // The name is written before the point is looked up, and it is not taken back when the
         // point turns out to be missing.
         EXPECT_EQ(store.USER_NAME, "ALICE");
         EXPECT_EQ(store.Cash(), kLocalCash);
         EXPECT_EQ(store.APP_BONUS_DB, 9);
         EXPECT_FALSE(AnyFlagRaised(store));
     }},
    {"PlayerWithMalformedMaxWinCashKeepsThePoint", server_replies::DispGetQVPoint,
     R"([{"name":"A","point":"250","get_bonus":"1","max_win_cash":"12x","max_win_hit":"3",)"
     R"("time_bonus":"0","time_slide":"0"}])",
     ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.Cash(), 250);
         EXPECT_EQ(store.APP_BONUS_DB, 1);
         // "12x" is refused as a whole, not read as 12. The point and the bonus come earlier and
         // are kept; max_win_hit comes later and is not reached, although it is valid.
         EXPECT_EQ(store.MAX_WIN_CASH, 55);
         EXPECT_EQ(store.MAX_WIN_HIT, 9);
         EXPECT_FALSE(AnyFlagRaised(store));
     }},
    {"PlayerWithFractionalTimeBonusStops", server_replies::DispGetQVPoint,
     R"([{"point":"1","max_win_cash":"0","time_bonus":"1.5","time_slide":"0"}])", ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.Cash(), 1);
         // Unlike the small integers above, a fraction in a time does not become 0. That would
         // have started a full wait of 14400 seconds.
         EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 42);
         EXPECT_FALSE(AnyFlagRaised(store));
     }},
    {"PlayerWithoutTimeSlideKeepsTheBonusTime", server_replies::DispGetQVPoint,
     R"([{"point":"1","max_win_cash":"0","time_bonus":"100"}])", ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         // 14400 - 100 = 14300 is stored before the missing time_slide stops the reply. The
         // connection flag stays down too, although most of the record arrived.
         EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 14300);
         EXPECT_EQ(store.SLIDE_TIME_LEFT_SEC, 42);
         EXPECT_FALSE(store.internet_connect);
         EXPECT_FALSE(store.reflash_cash);
     }},
    {"PlayerFromAnEmptyArrayChangesNothing", server_replies::DispGetQVPoint, "[]", ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         // An empty array passes the array test but has no first element to read, so the outcome
         // is Stopped and not NotAnArray.
         EXPECT_EQ(store.USER_NAME, kLocalName);
         EXPECT_EQ(store.Cash(), kLocalCash);
         EXPECT_FALSE(AnyFlagRaised(store));
     }},
    {"PlayerFromAnObjectIsIgnored", server_replies::DispGetQVPoint,
     R"({"name":"A","point":"1","max_win_cash":"0","time_bonus":"0","time_slide":"0"})",
     ReplyOutcome::NotAnArray,
     [](const CommonMgr& store) {
         // The object has the members a player needs, so it is the missing array alone that
         // rejects it, before the name is written.
         EXPECT_EQ(store.USER_NAME, kLocalName);
         EXPECT_EQ(store.Cash(), kLocalCash);
         EXPECT_FALSE(AnyFlagRaised(store));
     }},
    {"PlayerFromAnHtmlErrorPageIsIgnored", server_replies::DispGetQVPoint, "<html>500</html>",
     ReplyOutcome::NotAnArray, [](const CommonMgr& store) { EXPECT_FALSE(AnyFlagRaised(store)); }},
    {"PlayerFromAnEmptyBodyIsIgnored", server_replies::DispGetQVPoint, "", ReplyOutcome::NotAnArray,
     [](const CommonMgr& store) { EXPECT_FALSE(AnyFlagRaised(store)); }},

    // --- The system info reply -----------------------------------------------------------
    {"SystemInfoAppliesEverySetting", server_replies::DispGetQVSystemInfo,
     R"([{"version":"1001","notice":"1","rate1":"0","rate2":"2","rate3":"1","rate4":"3","rate5":"5",)"
     R"("rate6":"6","rate7":"7","rate8":"8","sale1":"1","sale1_now":"1000","sale1_dt":"4600"}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.APP_VERSION_DB, "1001");
         EXPECT_EQ(store.APP_NOICE_DB, 1);
         // The rates do not go to settings of one kind: rate1 to rate4 land in four separate
         // settings, and rate5 to rate8 in the KENO_RATE members of the same number.
         EXPECT_EQ(store.DOLLAR_HIDE, 0);
         EXPECT_EQ(store.SKIN_1, 2);
         EXPECT_EQ(store.RANKBTN_HIDE, 1);
         EXPECT_EQ(store.FB_SERVER, 3);
         EXPECT_EQ(store.KENO_RATE_5, 5);
         EXPECT_EQ(store.KENO_RATE_6, 6);
         EXPECT_EQ(store.KENO_RATE_7, 7);
         EXPECT_EQ(store.KENO_RATE_8, 8);
         EXPECT_EQ(store.ShopSale_1, 1);
         EXPECT_EQ(store.SALE1_TIME_NOW, 1000);
         EXPECT_EQ(store.SALE1_TIME_END, 4600);
         // The sale time is the end minus the server's current time: 4600 - 1000 = 3600. The
         // device's clock takes no part.
         EXPECT_EQ(store.SALE1_TIME_LEFT_SEC, 3600);
         EXPECT_TRUE(store.check_version);
     }},
    {"SystemInfoWithTheSaleEndingNowHasNoSale", server_replies::DispGetQVSystemInfo,
     R"([{"version":1000,"notice":0,"sale1_now":5000,"sale1_dt":5000}])", ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         // A version sent as a number is kept as text, so both forms of the member compare alike.
         EXPECT_EQ(store.APP_VERSION_DB, "1000");
         // 5000 - 5000 = 0. This difference is not held at zero as the game timers are: the next
         // case gives 10 - 5000 = -4990, so code that reads it must expect negative values.
         EXPECT_EQ(store.SALE1_TIME_LEFT_SEC, 0);
         EXPECT_TRUE(store.check_version);
     }},
    {"SystemInfoWithAnEndedSaleGoesNegative", server_replies::DispGetQVSystemInfo,
     R"([{"sale1_now":"5000","sale1_dt":"10"}])", ReplyOutcome::Applied,
     [](const CommonMgr& store) { EXPECT_EQ(store.SALE1_TIME_LEFT_SEC, -4990); }},
    {"SystemInfoWithoutSaleEndStoresNoVersion", server_replies::DispGetQVSystemInfo,
     R"([{"version":"2000","notice":"1","rate1":"0","sale1_now":"1000"}])", ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.DOLLAR_HIDE, 0);
         EXPECT_EQ(store.SALE1_TIME_NOW, 1000);
         EXPECT_EQ(store.SALE1_TIME_END, 1);
         // The version and the notice come first in the body but are written after both sale
         // times. A reply without the sale end therefore leaves them alone, while the rates and
         // the sale's current time are already stored.
         EXPECT_EQ(store.APP_VERSION_DB, "0");
         EXPECT_EQ(store.APP_NOICE_DB, 0);
         EXPECT_EQ(store.SALE1_TIME_LEFT_SEC, 42);
         EXPECT_FALSE(store.check_version);
     }},
    {"SystemInfoWithoutSaleNowStopsThere", server_replies::DispGetQVSystemInfo,
     R"([{"version":"2000","rate1":"0","sale1_dt":"1000"}])", ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.DOLLAR_HIDE, 0);
         EXPECT_EQ(store.SALE1_TIME_NOW, 1);
         // The sale end is in the body, but it is read after the missing sale1_now and so is not
         // reached.
         EXPECT_EQ(store.SALE1_TIME_END, 1);
         EXPECT_FALSE(store.check_version);
     }},
    {"SystemInfoFromANumberIsIgnored", server_replies::DispGetQVSystemInfo, "5", ReplyOutcome::NotAnArray,
     [](const CommonMgr& store) {
         // A bare number is valid JSON and is still refused, because the handler asks for an array
         // and not just for readable text.
         EXPECT_EQ(store.DOLLAR_HIDE, 9);
         EXPECT_FALSE(AnyFlagRaised(store));
     }},

    // --- The bank reply --------------------------------------------------------------------
    {"BankCashAsText", server_replies::DispGetQVBankCash, R"([{"bank_cash":"12345","bank_step":"3"}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.BankCash, 12345);
         EXPECT_EQ(store.BankStep, 3);
         EXPECT_TRUE(store.ShowBankPannel);
     }},
    {"BankCashAsNumber", server_replies::DispGetQVBankCash, R"([{"bank_cash":12345,"bank_step":3}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.BankCash, 12345);
         EXPECT_EQ(store.BankStep, 3);
         EXPECT_TRUE(store.ShowBankPannel);
     }},
    {"BankWithoutStepSetsZeroAndRaises", server_replies::DispGetQVBankCash, R"([{"bank_cash":"8"}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.BankCash, 8);
         // The step is optional, but leaving it out resets it to 0 rather than keeping the 5 from
         // before.
         EXPECT_EQ(store.BankStep, 0);
         EXPECT_TRUE(store.ShowBankPannel);
     }},
    {"BankWithoutCashSetsNothing", server_replies::DispGetQVBankCash, R"([{"bank_step":"3"}])",
     ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.BankCash, 11);
         // The cash is required and read first, so without it the step in the body is not stored
         // either.
         EXPECT_EQ(store.BankStep, 5);
         EXPECT_FALSE(store.ShowBankPannel);
     }},
    {"BankFromAFirstElementThatIsNotAnObject", server_replies::DispGetQVBankCash, R"([12345])",
     ReplyOutcome::Stopped, [](const CommonMgr& store) { EXPECT_FALSE(store.ShowBankPannel); }},

    // --- Bonus cash --------------------------------------------------------------------------
    {"BonusCashReplacesTheBalance", server_replies::DispGetQVBonusCash, R"([{"point":"999"}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.Cash(), 999);
         EXPECT_TRUE(store.ReflashByBonusCash);
     }},
    {"BonusCashWithoutPoint", server_replies::DispGetQVBonusCash, R"([{"points":"999"}])",
     ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         // The member is called "points" here; a name that is merely similar does not count as the
         // balance.
         EXPECT_EQ(store.Cash(), kLocalCash);
         EXPECT_FALSE(store.ReflashByBonusCash);
     }},
    {"BonusCashAboveSixtyFourBitsStops", server_replies::DispGetQVBonusCash,
     R"([{"point":"99999999999999999999"}])", ReplyOutcome::Stopped,
     [](const CommonMgr& store) { EXPECT_EQ(store.Cash(), kLocalCash); }},

    // --- Timers ------------------------------------------------------------------------------
    {"FreeSpinOneSecondBeforeTheEnd", server_replies::DispGetQVBonusTime, R"([{"time_bonus":"14399"}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         // The bonus timer counts from 14400, the same period as in the player reply.
         EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 1);
         EXPECT_TRUE(store.ShowSpinPannel);
     }},
    {"FreeSpinAtTheEnd", server_replies::DispGetQVBonusTime, R"([{"time_bonus":14400}])", ReplyOutcome::Applied,
     [](const CommonMgr& store) { EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 0); }},
    {"FreeSpinLongPastTheEndGivesZero", server_replies::DispGetQVBonusTime, R"([{"time_bonus":"20000"}])",
     ReplyOutcome::Applied, [](const CommonMgr& store) { EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 0); }},
    {"FreeSpinWithTheServerClockBehind", server_replies::DispGetQVBonusTime, R"([{"time_bonus":"-1"}])",
     ReplyOutcome::Applied, [](const CommonMgr& store) { EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 14401); }},
    {"FreeSpinWithTheMostNegativeTimeSaturates", server_replies::DispGetQVBonusTime,
     R"([{"time_bonus":"-9223372036854775808"}])", ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         // 14400 minus the most negative value is larger than 64 bits can hold, so the result
         // stops at the maximum instead of wrapping to a negative time.
         EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, std::numeric_limits<std::int64_t>::max());
     }},
    {"FreeSpinWithoutTime", server_replies::DispGetQVBonusTime, R"([{}])", ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, 42);
         EXPECT_FALSE(store.ShowSpinPannel);
     }},
    {"JumpOneSecondBeforeTheEnd", server_replies::DispGetQVJumpGameTime, R"([{"time_jump":"14399"}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         // The jump timer also counts from 14400: 14400 - 14399 = 1.
         EXPECT_EQ(store.JUMP_TIME_LEFT_SEC, 1);
         EXPECT_TRUE(store.reflash_GetJumpGameTime);
     }},
    {"JumpAtTheEnd", server_replies::DispGetQVJumpGameTime, R"([{"time_jump":"14400"}])", ReplyOutcome::Applied,
     [](const CommonMgr& store) { EXPECT_EQ(store.JUMP_TIME_LEFT_SEC, 0); }},
    {"JumpWithoutTime", server_replies::DispGetQVJumpGameTime, R"([{"time_duck":"1"}])", ReplyOutcome::Stopped,
     [](const CommonMgr& store) { EXPECT_FALSE(store.reflash_GetJumpGameTime); }},
    {"DuckOneSecondBeforeTheEnd", server_replies::DispGetQVDuckGameTime, R"([{"time_duck":17999}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         // The duck timer has a longer period: 18000 - 17999 = 1.
         EXPECT_EQ(store.DUCKGAME_TIME_LEFT_SEC, 1);
         EXPECT_TRUE(store.reflash_GetDuckGameTime);
     }},
    {"DuckLongAgo", server_replies::DispGetQVDuckGameTime, R"([{"time_duck":"999999"}])", ReplyOutcome::Applied,
     [](const CommonMgr& store) { EXPECT_EQ(store.DUCKGAME_TIME_LEFT_SEC, 0); }},
    {"SlideCountAndTime", server_replies::DispGetQVSPGameCnt, R"([{"sp_count":"4","sp_time_slide":"100"}])",
     ReplyOutcome::Applied,
     [](const CommonMgr& store) {
         EXPECT_EQ(store.SP_AvailableCount, 4);
         // 18000 - 100 = 17900. This reply counts the slide timer from 18000, while the player
         // reply fills the same field from 10800, so the two must not be mixed when expected
         // values are changed.
         EXPECT_EQ(store.SLIDE_TIME_LEFT_SEC, 17900);
         EXPECT_TRUE(store.reflash_GetSPGameCnt);
     }},
    {"SlideWithoutTimeKeepsTheCount", server_replies::DispGetQVSPGameCnt, R"([{"sp_count":4}])",
     ReplyOutcome::Stopped,
     [](const CommonMgr& store) {
         // The count is stored before the time is read, so it changes even though the reply stops
         // and raises no flag. In the truncated body below the same count is not stored, because
         // the text has to parse as a whole first.
         EXPECT_EQ(store.SP_AvailableCount, 4);
         EXPECT_EQ(store.SLIDE_TIME_LEFT_SEC, 42);
         EXPECT_FALSE(store.reflash_GetSPGameCnt);
     }},
    {"SlideFromTruncatedJson", server_replies::DispGetQVSPGameCnt, R"([{"sp_count":4)", ReplyOutcome::NotAnArray,
     [](const CommonMgr& store) { EXPECT_EQ(store.SP_AvailableCount, 9); }},
};

// Joins the store fixture with the table's parameter, so a case gets its own fixture object.
class ReplyTableTest : public test::StoreFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyTableTest, AppliesTheReply) {
    const ReplyCase& replyCase = GetParam();
    CommonMgr& store = Store();
    // Has to come before the handler, or the checks for untouched values would compare against the
    // store's defaults.
    Preset(store);
    // EXPECT lets the case's own check run even when the outcome is wrong, so one failure shows
    // both.
    EXPECT_EQ(replyCase.m_handler(store, replyCase.m_body), replyCase.m_outcome);
    replyCase.m_check(store);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyTableTest, ::testing::ValuesIn(kReplyCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& param) { return param.param.m_name; });

// The result is the period minus the elapsed time, held between zero and the 64-bit maximum.
// Overflow is possible on the upper side alone, when a very negative elapsed time is subtracted.
TEST(SecondsLeftTest, CountsDownToZeroAndSaturates) {
    struct Case {
        std::int64_t period;
        std::int64_t elapsed;
        std::int64_t left;
    };
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // The row with kMin + 7200 is the edge of saturation: 7200 minus it is 2^63, exactly one more
    // than kMax. An elapsed -1 is still exact and gives 7201.
    const Case cases[] = {
        {7200, 0, 7200},  {7200, 7199, 1},        {7200, 7200, 0},   {7200, kMax, 0},
        {7200, -1, 7201}, {7200, kMin, kMax},     {7200, kMin + 7200, kMax}, {14400, 14399, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(server_replies::SecondsLeft(c.period, c.elapsed), c.left) << c.period << " " << c.elapsed;
    }
}

// --- The ranking ---------------------------------------------------------------------------

std::string RankRows(std::size_t count, std::string_view prefix) {
    // Builds rows whose values follow from their index: row 0 scores 100 and row 499 scores 50000.
    // A count of 0 gives "[]".
    std::string body = "[";
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0) {
            body += ',';
        }
        // Doubled braces are how fmt writes a literal brace. The day is index % 28 + 1, which
        // stays between 1 and 28 and so is valid in any month; row 28 starts again at 01.
        body += fmt::format(R"({{"name":"{}{}","score":"{}","date":"2026-12-{:02}"}})", prefix, index,
                            (index + 1) * 100, index % 28 + 1);
    }
    return body + "]";
}

class RankingTest : public test::StoreFixture {};

TEST_F(RankingTest, FiveHundredRowsFillEveryEntry) {
    CommonMgr& store = Store();
    // 500 rows are the full capacity, so index 499 is the last one that can be filled.
    EXPECT_EQ(server_replies::DispGetQVRankNoWeb(store, RankRows(500, "p")), ReplyOutcome::Applied);
    EXPECT_TRUE(store.reflash_rankdb);
    EXPECT_EQ(store.RankName[0], "p0");
    EXPECT_EQ(store.RankScore[0], 100);
    EXPECT_EQ(store.RankDate[0], "2026-12-01");
    EXPECT_EQ(store.RankName[499], "p499");
    EXPECT_EQ(store.RankScore[499], 50000);
    EXPECT_EQ(store.RankRowCount, 500U);
}

TEST_F(RankingTest, TheRowAfterFiveHundredIsIgnored) {
    CommonMgr& store = Store();
    // The row too many is dropped without an error: the outcome is still Applied, the count stays
    // at 500 and the last entry is still p499.
    EXPECT_EQ(server_replies::DispGetQVRankNoWeb(store, RankRows(501, "p")), ReplyOutcome::Applied);
    EXPECT_EQ(store.RankName[499], "p499");
    EXPECT_EQ(store.RankRowCount, 500U);
    EXPECT_TRUE(store.reflash_rankdb);
}

TEST_F(RankingTest, AShorterRankingKeepsTheEarlierRowsBeyondIt) {
    CommonMgr& store = Store();
    server_replies::DispGetQVRankNoWeb(store, RankRows(10, "old"));
    // Lowered by hand, since the first reply raised it; otherwise the check below would pass
    // without the second reply doing anything.
    store.reflash_rankdb = false;
    EXPECT_EQ(server_replies::DispGetQVRankNoWeb(store, RankRows(3, "new")), ReplyOutcome::Applied);
    EXPECT_TRUE(store.reflash_rankdb);
    // The older rows stay in the arrays, but the count says the ranking has three.
    EXPECT_EQ(store.RankRowCount, 3U);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(store.RankName[index], fmt::format("new{}", index));
    }
    // Readers must stop at RankRowCount. Rows 3 to 9 still hold the old names and scores, which
    // look like valid entries.
    for (std::size_t index = 3; index < 10; ++index) {
        EXPECT_EQ(store.RankName[index], fmt::format("old{}", index));
        EXPECT_EQ(store.RankScore[index], static_cast<std::int64_t>(index + 1) * 100);
    }
    EXPECT_EQ(store.RankName[10], "");
}

TEST_F(RankingTest, AnEmptyRankingRaisesTheFlagAndChangesNoRow) {
    CommonMgr& store = Store();
    server_replies::DispGetQVRankNoWeb(store, RankRows(2, "old"));
    store.reflash_rankdb = false;
    // An empty array is a valid ranking with no rows, so it is Applied and announced. The same
    // body given to the player handler is Stopped.
    EXPECT_EQ(server_replies::DispGetQVRankNoWeb(store, "[]"), ReplyOutcome::Applied);
    EXPECT_TRUE(store.reflash_rankdb);
    // The count alone says the ranking is empty, as both old rows remain in the arrays.
    EXPECT_EQ(store.RankRowCount, 0U);
    EXPECT_EQ(store.RankName[0], "old0");
    EXPECT_EQ(store.RankName[1], "old1");
}

TEST_F(RankingTest, ARowWithoutScoreEndsTheRanking) {
    CommonMgr& store = Store();
    const std::string body =
        R"([{"name":"a","score":"5","date":"d"},{"name":"b","date":"d"},{"name":"c","score":"7","date":"d"}])";
    // A row without a score counts as the end of the list, not as an error. Its name is not stored
    // either, so the score's presence is checked before anything of the row is written, and the
    // complete row after it is not read.
    EXPECT_EQ(server_replies::DispGetQVRankNoWeb(store, body), ReplyOutcome::Applied);
    EXPECT_EQ(store.RankName[0], "a");
    EXPECT_EQ(store.RankName[1], "");
    EXPECT_EQ(store.RankName[2], "");
    EXPECT_EQ(store.RankRowCount, 1U);
    EXPECT_TRUE(store.reflash_rankdb);
}

TEST_F(RankingTest, ARowThatIsNotAnObjectEndsTheRanking) {
    CommonMgr& store = Store();
    // The 7 ends the list just as a missing score does. The first row has no date, which does not
    // keep its name from being stored.
    EXPECT_EQ(server_replies::DispGetQVRankNoWeb(store, R"([{"name":"a","score":5},7,{"name":"c","score":7}])"),
              ReplyOutcome::Applied);
    EXPECT_EQ(store.RankName[0], "a");
    EXPECT_EQ(store.RankName[2], "");
}

TEST_F(RankingTest, AMalformedScoreStopsWithoutTheFlag) {
    CommonMgr& store = Store();
    const std::string body = R"([{"name":"a","score":"5","date":"d1"},{"name":"b","score":"lots","date":"d2"}])";
    // A score that is present but unreadable is an error, unlike a missing one: the handler stops
    // and the flag stays down.
    EXPECT_EQ(server_replies::DispGetQVRankNoWeb(store, body), ReplyOutcome::Stopped);
    EXPECT_EQ(store.RankScore[0], 5);
    // The order within a row is name, score, date. The name "b" is therefore already stored when
    // "lots" is refused, and the score and the date keep their defaults.
    EXPECT_EQ(store.RankName[1], "b");
    EXPECT_EQ(store.RankScore[1], 0);
    EXPECT_EQ(store.RankDate[1], "");
    EXPECT_FALSE(store.reflash_rankdb);
}

TEST_F(RankingTest, ARankingThatIsNotAnArrayIsIgnored) {
    CommonMgr& store = Store();
    server_replies::DispGetQVRankNoWeb(store, RankRows(1, "old"));
    store.reflash_rankdb = false;
    // The object looks like a single row but is not taken as a ranking of one; the old row stays
    // and nothing is announced.
    EXPECT_EQ(server_replies::DispGetQVRankNoWeb(store, R"({"name":"x","score":"1"})"), ReplyOutcome::NotAnArray);
    EXPECT_EQ(store.RankName[0], "old0");
    EXPECT_FALSE(store.reflash_rankdb);
}

} // namespace
} // namespace casino
