// The store overlay driven as a player would: every answer of the sandbox store with its
// notice, the credits and the purchase log of each pack, the sale as a deadline, the
// multiplier a pack was pressed with, leaving during a purchase, and a purchase that
// completed while the store was closed.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "services/keno_store_mgr.h"
#include "state/money.h"
#include "services/store_packs.h"
#include "tests/net/fake_http_client.h"

namespace casino::test {
namespace {

// Plays purchases through the store scene and checks what they leave behind: the notice, the
// balance, the sale marks and the requests sent. Each test begins the game with one sandbox mode,
// sets the balance and any sale, opens the scene over the lobby, presses a pack and lets time pass
// until the answer arrives. A fake HTTP client records the requests, and these two path endings
// pick out the purchase log and the balance save. The later tests take the scene away in
// mid-purchase and open it again to see the credit arrive exactly once.
constexpr const char* kSaveBuyPath = "/Zel/save_buy.php";
constexpr const char* kSavePointPath = "/Zel/save_long_point_bank2.php";

// Adds the store scene, the recorded requests and the buying steps to the bank fixture. Begin has
// to come first, since the other helpers use the engine or the client it sets up.
class StoreTest : public BankFixture {
protected:
    void Begin(PurchaseTestMode mode, std::filesystem::path dataFolder = {}) {
        auto http = std::make_unique<FakeHttpClient>();
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        // It does not own the client and is replaced by the next Begin.
        m_http = http.get();
        // The qualified name is needed: this Begin hides the one of the base class.
        BankFixture::Begin({.m_mode = mode, .m_http = std::move(http), .m_dataFolder = std::move(dataFolder)});
        RegisterKenoStoreScene();
    }

    // Opens the store as the lobby's insert-cash entry does and lets the sandbox answer
    // its initialisation.
    void Open(std::int64_t balance) {
        // The balance is set before the scene loads, so the store's first cash text already shows
        // it. Note that this overwrites the balance; to reopen without changing it, tests pass the
        // current Store().Cash().
        Store().SetCash(balance);
        m_engine->Scenes().LoadSceneAsync(KenoStoreMgr::SCENE_NAME, LoadMode::Additive, {});
        Drive().Frames(2);
        WaitForStore();
    }
    // Stores a point on the engine's clock and not a remaining time, so the sale runs out whether
    // or not the store is open.
    void StartSale(double seconds) { Store().SALE1_ENDS_AT = m_engine->ClockTime() + seconds; }

    // Works only while the store is open, as neither the object nor the component is checked for
    // null.
    KenoStoreMgr& Manager() {
        return *m_engine->FindObject(KenoStoreMgr::MANAGER_OBJECT_NAME)->GetComponent<KenoStoreMgr>();
    }
    int StoreCount() const { return SceneCount(KenoStoreMgr::SCENE_NAME); }

    // Presses a pack and lets the store answer, confirming on its sheet in "ask" mode.
    void Buy(int item, std::optional<ConfirmAnswer> answer = std::nullopt) {
        // ASSERT leaves only this helper, so after a failed press the test goes on and its own
        // checks on notice and balance fail too.
        ASSERT_TRUE(Drive().Click("Button Item" + std::to_string(item)));
        if (answer) {
            ASSERT_TRUE(Shown("PurchaseConfirmSheet"));
            ASSERT_TRUE(Drive().Click(*answer == ConfirmAnswer::Buy ? "PurchaseConfirmSheet/Button Buy"
                                                                     : "PurchaseConfirmSheet/Button Cancel"));
        }
        // Goes just past the sandbox's delay, so the answer has arrived when the helper returns.
        Drive().Wait(kStoreDelay + 0.05);
    }

    // Compares only the end of the address, so the host does not matter. The result holds copies
    // in the order sent and does not grow with later requests; ask again after each step.
    std::vector<FakeHttpClient::Sent> SentTo(std::string_view path) const {
        std::vector<FakeHttpClient::Sent> sent;
        for (const auto& request : m_http->Requests()) {
            if (request.m_url.ends_with(path)) {
                sent.push_back(request);
            }
        }
        return sent;
    }

    FakeHttpClient* m_http = nullptr;
};

// ---- every answer of the store ------------------------------------------------------------

struct AnswerCase {
    const char* m_name;
    PurchaseTestMode m_mode;
    // Set only for the "ask" mode, the one that shows a confirm sheet; without a value no sheet is
    // expected or pressed.
    std::optional<ConfirmAnswer> m_answer;
    // Decides every expectation about credit, log, save and sound, so a new case needs only a row
    // in the table.
    bool m_bought;
    const char* m_notice;
};

// gtest finds this by argument lookup and prints the case's name in messages in place of the raw
// bytes of the struct.
void PrintTo(const AnswerCase& answer, std::ostream* out) { *out << answer.m_name; }

const AnswerCase kAnswers[] = {
    {"Approved", PurchaseTestMode::Approve, std::nullopt, true, "Thank you for your purchase!\n$4,500.00 added."},
    {"Cancelled", PurchaseTestMode::Cancel, std::nullopt, false, "The purchase was cancelled.\nNothing was charged."},
    {"Declined", PurchaseTestMode::Fail, std::nullopt, false, "The payment was declined.\nNothing was charged."},
    {"Unavailable", PurchaseTestMode::Unavailable, std::nullopt, false, "Try, again."},
    {"AskedAndBought", PurchaseTestMode::Ask, ConfirmAnswer::Buy, true,
     "Thank you for your purchase!\n$4,500.00 added."},
    {"AskedAndCancelled", PurchaseTestMode::Ask, ConfirmAnswer::Cancel, false,
     "The purchase was cancelled.\nNothing was charged."},
};

class StoreAnswerTest : public StoreTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StoreAnswerTest, EachAnswerSaysSoAndOnlyABuyCreditsOnce) {
    const AnswerCase& answer = GetParam();
    Begin(answer.m_mode);
    // Zero keeps the dollar sign in the amounts, which the expected notices and cash text contain.
    Store().DOLLAR_HIDE = 0;
    // The separator marks the cents: 100'00 is 10000, shown as "$100.00".
    Open(100'00);
    EXPECT_EQ(Text("m_Item2_Price"), "US $4.99");
    EXPECT_EQ(Text("m_CashText"), "$100.00");

    Buy(2, answer.m_answer);
    EXPECT_EQ(Notice(), answer.m_notice);
    EXPECT_EQ(Text("m_TitleText"), "NOTICE");
    CloseNotice();
    // The cash text is read only after the manager's refresh delay has passed; before that it may
    // still show the old balance.
    Drive().Wait(static_cast<double>(KenoStoreMgr::REFLASH_DELAY_SECONDS) + 0.05);

    // Pack 2 adds 450000 cents, so a buy ends at 460000, "$4,600.00", and every other answer stays
    // at 10000.
    const std::int64_t balance = answer.m_bought ? 100'00 + 450'000 : 100'00;
    EXPECT_EQ(Store().Cash(), balance);
    EXPECT_EQ(Text("m_CashText"), FormatMoney(balance, MoneyStyle::DollarsWithSign));
    EXPECT_EQ(Store().reflash_cash, answer.m_bought);
    EXPECT_EQ(Store().CashUnsent(), answer.m_bought) << "a bought pack is kept on the device until sent";
    EXPECT_EQ(m_clips.Count("SpinCollect"), answer.m_bought ? 1 : 0);
    EXPECT_FALSE(Shown("m_PanelProcessPurchasing"));
    EXPECT_EQ(Drive().IsInteractable("m_ButtonExit"), true);

    const auto logs = SentTo(kSaveBuyPath);
    const auto saves = SentTo(kSavePointPath);
    // These must be ASSERTs, as the first elements are read below. Zero requests for a refused
    // purchase matters as much as one for a bought pack.
    ASSERT_EQ(logs.size(), answer.m_bought ? 1U : 0U);
    ASSERT_EQ(saves.size(), answer.m_bought ? 1U : 0U);
    if (answer.m_bought) {
        // The log is built before the credit: it carries the balance before the purchase.
        EXPECT_EQ(logs[0].m_fields, (FormFields{{"device_uid", kDeviceId},
                                                {"user_name", "PLAYER"},
                                                {"game_point", "10000"},
                                                {"buy_name", "CASH_02"},
                                                {"buy_price", "$4.99:(450000)-Lv(0)-Extra(0)"}}));
        // The save carries the balance after the credit, 460000, against 10000 in the log. Only
        // this field is searched for, so the save's other fields are left open.
        const std::pair<std::string, std::string> saved{"game_point", "460000"};
        EXPECT_NE(std::find(saves[0].m_fields.begin(), saves[0].m_fields.end(), saved), saves[0].m_fields.end());
    }

    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Frames(1);
    EXPECT_EQ(StoreCount(), 0);
}

// The case name becomes the end of the test's name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(SandboxModes, StoreAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& param) { return param.param.m_name; });

// ---- the opening ---------------------------------------------------------------------------

TEST_F(StoreTest, PressingBeforeTheServiceIsReadySaysTheItemIsNotOnSale) {
    Begin(PurchaseTestMode::Approve);
    Store().SetCash(500);
    // Loads the scene by hand because Open would wait for the service, and the point here is the
    // time before it is ready.
    m_engine->Scenes().LoadSceneAsync(KenoStoreMgr::SCENE_NAME, LoadMode::Additive, {});
    Drive().Frames(2);
    EXPECT_EQ(Text("m_Item6_Price"), "Not on sale");
    ASSERT_TRUE(Drive().Click("Button Item6"));
    EXPECT_EQ(Notice(), KenoStoreMgr::NOT_ON_SALE_TEXT);
    CloseNotice();
    EXPECT_EQ(Store().Cash(), 500);
    // The same open store must recover once the service answers: the label changes to the price
    // without a reopening.
    WaitForStore();
    EXPECT_EQ(Text("m_Item6_Price"), "US $99.99");
}

TEST_F(StoreTest, TheDollarSettingDecidesTheTextsAndTheCreditMarks) {
    struct Case {
        int m_dollarHide;
        const char* m_cash;
        const char* m_item1;
        bool m_creditMarks;
    };
    // Each turn begins and ends a whole game, so the second setting meets a newly opened store.
    // The amount 1234 is in cents and differs only in its sign: "$12.34" or "12.34".
    for (const Case& c : {Case{0, "$12.34", "$1,200.00", false}, Case{1, "12.34", "1,200.00", true}}) {
        SCOPED_TRACE(c.m_dollarHide);
        Begin(PurchaseTestMode::Approve);
        Store().DOLLAR_HIDE = c.m_dollarHide;
        Open(1234);
        EXPECT_EQ(Text("m_CashText"), c.m_cash);
        EXPECT_EQ(Text("m_Item1_Money"), c.m_item1);
        EXPECT_EQ(Shown("m_CreditUnit1"), c.m_creditMarks);
        EXPECT_EQ(Shown("m_CreditInfeBottom"), c.m_creditMarks);
        End();
    }
}

// ---- the sale ------------------------------------------------------------------------------

TEST_F(StoreTest, ASaleShowsItsMarksAndDoublesEveryPack) {
    Begin(PurchaseTestMode::Approve);
    Store().DOLLAR_HIDE = 0;
    // An hour is far longer than the test runs, so the sale cannot end between the press and the
    // answer.
    StartSale(3600);
    Open(0);
    for (int item = 1; item <= 6; ++item) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(Shown("m_Sale1_Item" + std::to_string(item)));
        EXPECT_FALSE(Shown("m_NotSale_Item" + std::to_string(item)));
    }
    EXPECT_EQ(Text("m_Item6_Money"), "$720,000.00");
    EXPECT_TRUE(Shown("m_SaleBanner"));
    Buy(6);
    // The doubled amount is credited in full on a balance of zero, and it matches the
    // "$720,000.00" on the pack's label.
    EXPECT_EQ(Store().Cash(), 72'000'000);
    const auto logs = SentTo(kSaveBuyPath);
    ASSERT_EQ(logs.size(), 1U);
    // Field 4 is the price text. It states the amount given with the sale included, while the
    // price stays $99.99.
    EXPECT_EQ(logs[0].m_fields[4].second, "$99.99:(72000000)-Lv(0)-Extra(0)");
}

TEST_F(StoreTest, TheSaleBannerCountsDownWhileTheStoreIsOpen) {
    Begin(PurchaseTestMode::Approve);
    // 3590 seconds is 59:50, which leaves ten seconds for the opening before the minute changes.
    // After 61 more the banner is at 58:49 or a little less, so only hours and minutes are
    // compared.
    StartSale(3590);
    Open(0);
    const std::optional<std::string> first = Text("m_SaleBannerText");
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(first->find("ENDS IN 00:59:"), std::string::npos) << *first;
    Drive().Wait(61.0);
    const std::optional<std::string> later = Text("m_SaleBannerText");
    ASSERT_TRUE(later.has_value());
    EXPECT_NE(later->find("ENDS IN 00:58:"), std::string::npos) << *later;
}

TEST_F(StoreTest, ASaleThatEndedWhileTheStoreWasClosedDoublesNothing) {
    Begin(PurchaseTestMode::Approve);
    StartSale(5);
    // The player stays in the lobby past the sale's end; nobody counted it down.
    Drive().Wait(6.0);
    Open(0);
    EXPECT_FALSE(Shown("m_Sale1_Item1"));
    EXPECT_TRUE(Shown("m_NotSale_Item1"));
    EXPECT_FALSE(Shown("m_SaleBanner"));
    // Besides the marks, the credit itself is checked: pack 1 gives its plain 120000, as the
    // deadline passed a second before the opening.
    Buy(1);
    EXPECT_EQ(Store().Cash(), 120'000);
    EXPECT_EQ(Store().SALE1_TIME_LEFT_SEC, 0);
}

TEST_F(StoreTest, ASaleEndingWhileTheStoreIsOpenTurnsTheMarksBack) {
    Begin(PurchaseTestMode::Approve);
    // Long enough for the store to open with the marks on; the full 1.5 seconds waited afterwards
    // then surely pass the deadline.
    StartSale(1.5);
    Open(0);
    EXPECT_TRUE(Shown("m_Sale1_Item3"));
    Drive().Wait(1.5);
    EXPECT_FALSE(Shown("m_Sale1_Item3"));
    EXPECT_TRUE(Shown("m_NotSale_Item3"));
    // The array is zero-based, so index 2 belongs to item 3; a multiplier of 1 adds nothing.
    EXPECT_EQ(Manager().m_nSale1_ItemMulti[2], 1);
    Buy(3);
    EXPECT_EQ(Store().Cash(), 1'050'000);
}

TEST_F(StoreTest, APurchaseGivesTheMultiplierShownWhenItsPackWasPressed) {
    Begin(PurchaseTestMode::Ask);
    // The "ask" mode holds the purchase open on its sheet, which gives the two-second sale time to
    // run out between press and answer. Buy() would answer the sheet at once, so the steps are
    // written out.
    StartSale(2);
    Open(0);
    ASSERT_TRUE(Drive().Click("Button Item4"));
    // The player reads the confirm sheet while the sale ends.
    Drive().Wait(3.0);
    EXPECT_EQ(Store().SALE1_TIME_LEFT_SEC, 0);
    EXPECT_TRUE(Shown("m_Sale1_Item4")) << "the marks stay as pressed until the purchase is answered";
    ASSERT_TRUE(Drive().Click("PurchaseConfirmSheet/Button Buy"));
    Drive().Wait(kStoreDelay + 0.05);
    // The doubled amount, although the time left is already zero: the multiplier belongs to the
    // press and not to the answer.
    EXPECT_EQ(Store().Cash(), 9'000'000);
    EXPECT_FALSE(Shown("m_Sale1_Item4"));
}

// ---- leaving -------------------------------------------------------------------------------

TEST_F(StoreTest, TheStoreCannotBeLeftWhileAPurchaseIsUnderWay) {
    Begin(PurchaseTestMode::Ask);
    Open(0);
    ASSERT_TRUE(Drive().Click("Button Item1"));
    EXPECT_TRUE(Shown("m_PanelProcessPurchasing"));
    // The back key is tried as well as the button, since a disabled button alone would not stop
    // Escape from closing the store.
    EXPECT_EQ(Drive().IsInteractable("m_ButtonExit"), false);
    Drive().PressKey(Key::Escape);
    Drive().Frames(2);
    // The sheet took the key as its cancel; the store stays open and says so.
    EXPECT_EQ(StoreCount(), 1);
    // The cancel also takes the store's delay to come back; only then does the notice appear and
    // the exit work again.
    Drive().Wait(kStoreDelay + 0.05);
    EXPECT_EQ(Notice(), PurchaseFailedText(PurchaseFailureReason::UserCancelled));
    CloseNotice();
    EXPECT_EQ(StoreCount(), 1);
    EXPECT_EQ(Drive().IsInteractable("m_ButtonExit"), true);
    // With nothing under way the back key leaves.
    Drive().PressKey(Key::Escape);
    Drive().Frames(2);
    EXPECT_EQ(StoreCount(), 0);
    EXPECT_EQ(Store().Cash(), 0);
}

// ---- a purchase finished while the store was closed ---------------------------------------

TEST_F(StoreTest, APurchaseCompletedAfterTheStoreClosedIsCreditedOnceAtTheNextOpening) {
    Begin(PurchaseTestMode::Approve);
    StartSale(3600);
    Open(1000);
    ASSERT_TRUE(Drive().Click("Button Item5"));
    // The store goes away before the purchase is answered (the lobby was replaced).
    m_engine->Scenes().UnloadScene(KenoStoreMgr::SCENE_NAME);
    // The answer arrives with no store scene to receive it, so the balance must stay at 1000 until
    // the next opening.
    Drive().Wait(kStoreDelay + 0.05);
    ASSERT_EQ(StoreCount(), 0);
    EXPECT_EQ(Store().Cash(), 1000);

    Open(Store().Cash());
    // No dollar sign here, because this test leaves the dollar setting at its default.
    EXPECT_EQ(Notice(), "Thank you for your purchase!\n200,000.00 added.");
    CloseNotice();
    EXPECT_EQ(Store().Cash(), 1000 + 20'000'000) << "the pack gives the sale it was pressed in";
    ASSERT_EQ(SentTo(kSaveBuyPath).size(), 1U);
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Frames(1);

    // The third opening shows that the purchase was settled by the second: no notice, no further
    // credit and still a single log.
    Open(Store().Cash());
    EXPECT_EQ(Notice(), std::nullopt);
    EXPECT_EQ(Store().Cash(), 1000 + 20'000'000);
    EXPECT_EQ(SentTo(kSaveBuyPath).size(), 1U);
}

TEST_F(StoreTest, APurchaseCompletedJustBeforeARestartIsCreditedOnceAfterIt) {
    Begin(PurchaseTestMode::Approve);
    Open(1000);
    ASSERT_TRUE(Drive().Click("Button Item1"));
    // The game goes away while the store answers; the purchase is in the ledger only.
    m_engine->Scenes().UnloadScene(KenoStoreMgr::SCENE_NAME);
    Drive().Wait(kStoreDelay + 0.05);
    // The folder is copied before End and its data kept, so the next Begin starts a new game on
    // the same files. Without either, the ledger could not carry the purchase over.
    const std::filesystem::path data = m_folder;
    End(DataAfterEnd::Keep);

    Begin(PurchaseTestMode::Approve, data);
    // The balance is set to 1000 again, so whatever comes on top of it is the credit from the
    // ledger.
    Open(1000);
    EXPECT_EQ(Notice(), "Thank you for your purchase!\n1,200.00 added.");
    CloseNotice();
    EXPECT_EQ(Store().Cash(), 1000 + 120'000);
    // Begin made a new fake client, so this counts only requests sent after the restart.
    EXPECT_EQ(SentTo(kSaveBuyPath).size(), 1U);
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Frames(1);
    // Opens once more in the restarted game, since the ledger entry must be used up by the first
    // credit and not be paid at each opening.
    Open(Store().Cash());
    EXPECT_EQ(Notice(), std::nullopt);
    EXPECT_EQ(Store().Cash(), 1000 + 120'000);
}

} // namespace
} // namespace casino::test
