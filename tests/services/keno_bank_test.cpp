// The bank overlay driven as a player would: every answer of the sandbox store, the
// tiers by bank step, the notices, the broken bank and its report to the server, read
// from a recording HTTP client.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "services/bank_tiers.h"
#include "tests/net/fake_http_client.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {
namespace {

constexpr const char* kAddBankPath = "/Zel/add_bankcredits2.php";
constexpr const char* kSaveBuyPath = "/Zel/save_buy.php";

// The test keeps a borrowed pointer to the HTTP client it hands to the platform, so what the bank
// sends can be read afterwards. Start with `Begin`, then open the bank, wait for the store and
// break. `SentTo` reads the client from the latest `Begin`.
class BankTest : public BankFixture {
protected:
    // Hides the base fixture's `Begin` and fills in the recording client. Each call installs a new
    // client, so request counts start again from zero. A given `purchases` service takes the place
    // of the sandbox store.
    void Begin(PurchaseTestMode mode, std::unique_ptr<PurchaseService> purchases = {}) {
        auto http = std::make_unique<FakeHttpClient>();
        // The raw pointer has to be taken before the move below, which leaves `http` null.
        m_http = http.get();
        BankFixture::Begin({.m_mode = mode, .m_http = std::move(http), .m_purchases = std::move(purchases)});
    }

    // The requests sent to one script, in sending order.
    std::vector<FakeHttpClient::Sent> SentTo(std::string_view path) const {
        // Returns copies, so a result keeps its values when more requests are sent later.
        std::vector<FakeHttpClient::Sent> sent;
        for (const auto& request : m_http->Requests()) {
            if (request.m_url.ends_with(path)) {
                sent.push_back(request);
            }
        }
        return sent;
    }

    // Presses the break button and lets the store answer, confirming on its sheet with
    // `answer` in the "ask" mode.
    void Break(std::optional<ConfirmAnswer> answer = std::nullopt) {
        // A failed ASSERT here leaves just this helper. The calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(Drive().Click("m_ButtonOpen"));
        if (answer) {
            ASSERT_TRUE(Shown("PurchaseConfirmSheet"));
            // The sheet's two buttons are addressed by path, under the sheet's own name.
            ASSERT_TRUE(Drive().Click(*answer == ConfirmAnswer::Buy ? "PurchaseConfirmSheet/Button Buy"
                                                                     : "PurchaseConfirmSheet/Button Cancel"));
        }
        // The extra 0.05 s carries the virtual clock past the store's delay, so the answer has
        // arrived when this returns. The broken bank takes longer and needs
        // `WaitForTheBrokenBank`.
        Drive().Wait(kStoreDelay + 0.05);
    }

    // After the break, once the broken bank is on screen.
    void WaitForTheBrokenBank() { Drive().Wait(static_cast<double>(KenoBankMgr::REFLASH_DELAY_SECONDS) + 0.05); }

    // Borrowed from the platform, which owns the client. It is good until the fixture ends or the
    // next `Begin` replaces it.
    FakeHttpClient* m_http = nullptr;
};

using Fields = FormFields;

// ---- the store's answers ----------------------------------------------------------------

struct PurchaseCase {
    const char* m_name;
    PurchaseTestMode m_mode;
    // Set for the "ask" mode, where the sheet waits for a press. The other modes answer by
    // themselves and show no sheet.
    std::optional<ConfirmAnswer> m_answer;
    bool m_bought;
    // A null means that no notice may be on screen at that moment. The test checks for its absence
    // too.
    const char* m_notice; // shown after the press, or nullptr
    const char* m_afterBreak = nullptr; // shown with the broken bank
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const PurchaseCase& purchaseCase, std::ostream* out) { *out << purchaseCase.m_name; }

// Failures speak right after the press, while a bought break speaks later, together with the
// broken bank. That is why the two notices are separate columns and no row fills both.
const PurchaseCase kPurchaseCases[] = {
    {"Approved", PurchaseTestMode::Approve, std::nullopt, true, nullptr, "$1,234.56 has been added to your balance."},
    {"Cancelled", PurchaseTestMode::Cancel, std::nullopt, false, "The purchase was cancelled.\nNothing was charged."},
    {"Declined", PurchaseTestMode::Fail, std::nullopt, false,
     "The purchase failed.\nNothing was charged. Please, try again."},
    {"Unavailable", PurchaseTestMode::Unavailable, std::nullopt, false, "Try, again."},
    {"AskedAndBought", PurchaseTestMode::Ask, ConfirmAnswer::Buy, true, nullptr,
     "$1,234.56 has been added to your balance."},
    {"AskedAndCancelled", PurchaseTestMode::Ask, ConfirmAnswer::Cancel, false,
     "The purchase was cancelled.\nNothing was charged."},
};

class BankPurchaseTest : public BankTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Runs each store answer through the same path and derives every expectation from `m_bought`:
// either the whole break happens or nothing about the bank changes.
TEST_P(BankPurchaseTest, OnlyABoughtBreakMovesThePotIntoTheBalance) {
    const PurchaseCase& purchaseCase = GetParam();
    Begin(purchaseCase.m_mode);
    // Amounts are in cents: a balance of 1'000'00 is $1,000.00 and the pot of 123'456 is
    // $1,234.56. Step 1 is the second tier, at $5.99.
    Open(1'000'00, 123'456, 1);
    WaitForStore();
    EXPECT_EQ(Text("m_PriceText"), "$5.99");
    EXPECT_EQ(Text("m_BagCashText"), "1,234.56");

    Break(purchaseCase.m_answer);
    EXPECT_EQ(Notice(), purchaseCase.m_notice ? std::optional<std::string>(purchaseCase.m_notice) : std::nullopt);
    // An open notice lies over the bank, so it is closed before the test goes on to press the
    // bank's buttons.
    if (purchaseCase.m_notice != nullptr) {
        CloseNotice();
    }
    // The wait is made for refused purchases too, so a break that came late by mistake would show
    // up in the checks below.
    WaitForTheBrokenBank();
    EXPECT_EQ(Notice(), purchaseCase.m_afterBreak ? std::optional<std::string>(purchaseCase.m_afterBreak) : std::nullopt);
    if (purchaseCase.m_afterBreak != nullptr) {
        CloseNotice();
    }

    // For a bought break this gives 100000 + 123456 = 223456, the same figure the two requests
    // below carry as `game_point`.
    const std::int64_t balance = purchaseCase.m_bought ? 1'000'00 + 123'456 : 1'000'00;
    EXPECT_EQ(Store().Cash(), balance);
    EXPECT_EQ(Store().reflash_cash, purchaseCase.m_bought);
    // The emptied pot reads "0", not "0.00", because the break writes its own text. An opening
    // with a zero pot shows "0.00" instead.
    EXPECT_EQ(Text("m_BagCashText"), purchaseCase.m_bought ? "0" : "1,234.56");
    EXPECT_EQ(Shown("m_TextTitle1"), !purchaseCase.m_bought);
    EXPECT_EQ(Shown("m_TextTitle2"), purchaseCase.m_bought);
    EXPECT_EQ(Shown("m_ButtonOpen"), !purchaseCase.m_bought);
    EXPECT_EQ(Shown("m_ImgLock"), !purchaseCase.m_bought);
    EXPECT_EQ(Shown("m_ImgBottomCash"), purchaseCase.m_bought);
    EXPECT_FALSE(Shown("PurchaseConfirmSheet"));
    // The way out is open again whatever the store said.
    EXPECT_EQ(Drive().IsInteractable("m_ButtonExit"), true);
    EXPECT_EQ(m_clips.Count("SpinCollect"), purchaseCase.m_bought ? 1 : 0);

    const auto reports = SentTo(kAddBankPath);
    const auto logs = SentTo(kSaveBuyPath);
    // The counts are asserted before `reports[0]` and `logs[0]` are read, since indexing an empty
    // vector is undefined.
    ASSERT_EQ(reports.size(), purchaseCase.m_bought ? 1U : 0U);
    ASSERT_EQ(logs.size(), purchaseCase.m_bought ? 1U : 0U);
    if (purchaseCase.m_bought) {
        EXPECT_EQ(reports[0].m_method, HttpMethod::PostForm);
        EXPECT_EQ(reports[0].m_url, std::string("http://game.test:8080") + kAddBankPath);
        // The report carries the balance after the break, not the amount added. `bank_type` is the
        // step the bank was opened with. Fields are compared in order as well as by value.
        EXPECT_EQ(reports[0].m_fields,
                  (Fields{{"device_uid", kDeviceId}, {"game_point", "223456"}, {"bank_type", "1"}}));
        // The log has the pot in cents inside its price text, next to the new balance in
        // `game_point`.
        EXPECT_EQ(logs[0].m_fields, (Fields{{"device_uid", kDeviceId},
                                            {"user_name", "PLAYER"},
                                            {"game_point", "223456"},
                                            {"buy_name", "BANK_02"},
                                            {"buy_price", "$5.99:AddBankCash(123456)"}}));
    }

    // The player leaves; the scene below is back and takes presses again.
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    // The press asks for the scene to close; the frame lets the unload finish before the scenes
    // are counted.
    Drive().Frames(1);
    EXPECT_EQ(BankCount(), 0);
    Drive().ClickAt({-800.0F, 450.0F});
    EXPECT_EQ(m_belowClicks, 1);
}

// The generator puts the case's name into the test's name, so the names in the table must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(StoreAnswers, BankPurchaseTest, ::testing::ValuesIn(kPurchaseCases),
                         [](const ::testing::TestParamInfo<PurchaseCase>& param) { return param.param.m_name; });

// ---- tiers ------------------------------------------------------------------------------

struct TierCase {
    int m_step;
    const char* m_price;
    const char* m_logName;
    const char* m_logPrice;
};

TEST_F(BankTest, TheStepPicksTheProductThePriceAndTheLogText) {
    // Steps 0 to 3 map to the four tiers in order. Step 7 lies past the end and gets the last
    // tier, so a player who keeps breaking the bank stays at $19.99.
    const TierCase cases[] = {
        {0, "$2.99", "BANK_01", "$2.99:AddBankCash(5000)"},
        {1, "$5.99", "BANK_02", "$5.99:AddBankCash(5000)"},
        {2, "$11.99", "BANK_03", "$11.99:AddBankCash(5000)"},
        {3, "$19.99", "BANK_04", "$19.99:AddBankCash(5000)"},
        {7, "$19.99", "BANK_04", "$19.99:AddBankCash(5000)"},
    };
    for (const TierCase& tier : cases) {
        SCOPED_TRACE(tier.m_step);
        // Each step gets a new store and client. Without that, the balance of 5000 and the single
        // report expected below would add up from case to case.
        Begin(PurchaseTestMode::Approve);
        Open(0, 5000, tier.m_step);
        // The price is a placeholder until the store has initialised, because a product's price is
        // not shown before then.
        EXPECT_EQ(Text("m_PriceText"), "WAIT");
        WaitForStore();
        EXPECT_EQ(Text("m_PriceText"), tier.m_price);
        Break();
        WaitForTheBrokenBank();
        EXPECT_EQ(Store().Cash(), 5000);
        const auto reports = SentTo(kAddBankPath);
        const auto logs = SentTo(kSaveBuyPath);
        ASSERT_EQ(reports.size(), 1U);
        ASSERT_EQ(logs.size(), 1U);
        // The server gets the raw step, not the capped tier: for step 7 `bank_type` is "7" while
        // the product is still BANK_04.
        EXPECT_EQ(reports[0].m_fields.back(), (std::pair<std::string, std::string>{"bank_type", std::to_string(tier.m_step)}));
        // Positions 3 and 4 of the log are `buy_name` and `buy_price`, so reordering the form's
        // fields breaks these two checks.
        EXPECT_EQ(logs[0].m_fields[3].second, tier.m_logName);
        EXPECT_EQ(logs[0].m_fields[4].second, tier.m_logPrice);
        End();
    }
}

TEST(BankTiers, ProductsAndStepsMatch) {
    // A negative step has no tier and gives null, so callers must check before dereferencing.
    // Steps too high are capped instead, as 1'000'000 shows below.
    EXPECT_EQ(BankTierOf(-1), nullptr);
    EXPECT_EQ(BankTierOf(-100), nullptr);
    EXPECT_EQ(BankTierOf(0)->productId, "com.halvern.vp.bank_item1");
    EXPECT_EQ(BankTierOf(2)->productId, "com.halvern.vp.bank_item3");
    EXPECT_EQ(BankTierOf(1'000'000)->productId, "com.halvern.vp.bank_item4");
    // This compares pointers: both lookups must return the same table entry, not equal copies.
    EXPECT_EQ(BankTierOfProduct("com.halvern.vp.bank_item2"), BankTierOf(1));
    // A product sold elsewhere in the game gives null, which lets the bank tell its own purchases
    // from others.
    EXPECT_EQ(BankTierOfProduct("com.halvern.vp.pack1"), nullptr);
    // 1 << 40 is 1099511627776, far beyond 32 bits, so the amount has to stay 64-bit all the way
    // into the text.
    EXPECT_EQ(BankPurchaseLogText(*BankTierOf(0), std::int64_t{1} << 40), "$2.99:AddBankCash(1099511627776)");
    EXPECT_EQ(BankPurchaseLogText(*BankTierOf(0), 0), "$2.99:AddBankCash(0)");
}

TEST_F(BankTest, ANegativeStepHasNoPriceAndThePlayerCanStillLeave) {
    Begin(PurchaseTestMode::Approve);
    Open(100, 5000, -1);
    WaitForStore();
    // The store is ready by now, yet the price still waits, because there is no tier to take a
    // product from.
    EXPECT_EQ(Text("m_PriceText"), "WAIT");
    Break();
    // This differs from the "not on sale" notice, which belongs to a store that is not ready.
    EXPECT_EQ(Notice(), "Try, again.");
    CloseNotice();
    WaitForTheBrokenBank();
    EXPECT_EQ(Store().Cash(), 100);
    // With no purchase there is neither a report nor a log nor a save of the balance.
    EXPECT_TRUE(m_http->Requests().empty());
    EXPECT_EQ(Drive().IsInteractable("m_ButtonExit"), true);
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Frames(1);
    EXPECT_EQ(BankCount(), 0);
}

// ---- the opening ------------------------------------------------------------------------

TEST_F(BankTest, TheDollarSettingDecidesThePotTextAndTheCreditMarks) {
    struct Case {
        // Zero shows dollar signs, and any other value hides them and shows the credit marks; 2 is
        // in the table to prove it is not just 1.
        int m_dollarHide;
        const char* m_before;
        const char* m_after;
        bool m_creditMarks;
    };
    const Case cases[] = {
        {1, "12,345,678.09", "0", true},
        {2, "12,345,678.09", "0", true},
        {0, "$12,345,678.09", "$0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_dollarHide);
        Begin(PurchaseTestMode::Approve);
        Store().DOLLAR_HIDE = c.m_dollarHide;
        // 1'234'567'809 cents is 12,345,678.09, long enough to need two thousands separators and a
        // leading zero in the cents.
        Open(0, 1'234'567'809, 0);
        EXPECT_EQ(Text("m_BagCashText"), c.m_before);
        EXPECT_EQ(Shown("m_CreditUnit"), c.m_creditMarks);
        EXPECT_EQ(Shown("m_CreditInfeBottom"), c.m_creditMarks);
        EXPECT_TRUE(Shown("m_TextTitle1"));
        EXPECT_FALSE(Shown("m_TextTitle2"));
        EXPECT_TRUE(Shown("m_ImgLock"));
        EXPECT_FALSE(Shown("m_ImgBottomCash"));
        WaitForStore();
        Break();
        WaitForTheBrokenBank();
        EXPECT_EQ(Text("m_BagCashText"), c.m_after);
        End();
    }
}

TEST_F(BankTest, ThePotShownIsTheStoresAndTheBreakIsNotClearedInTheStore) {
    Begin(PurchaseTestMode::Approve);
    // 777 cents must show as 7.77, and step 2 must give $11.99. The opener's arguments below would
    // give 0.01 and $2.99.
    Store().BankCash = 777;
    Store().BankStep = 2;
    // An opener whose arguments disagree with the store still shows the store's pot.
    Store().ShowKenoBankCoroutine(1, 0);
    Drive().Frames(2);
    EXPECT_EQ(Text("m_BagCashText"), "7.77");
    WaitForStore();
    EXPECT_EQ(Text("m_PriceText"), "$11.99");
    Break();
    WaitForTheBrokenBank();
    EXPECT_EQ(Store().Cash(), 777);
    // The next opening asks the server again; the store keeps the old values till then.
    EXPECT_EQ(Store().BankCash, 777);
    EXPECT_EQ(Store().BankStep, 2);
}

TEST_F(BankTest, BreakingBeforeTheStoreIsReadySaysTheItemIsNotOnSale) {
    Begin(PurchaseTestMode::Approve);
    // There is no wait after opening, so the press below lands while the store is still
    // initialising.
    Open(100, 5000, 0);
    ASSERT_TRUE(Drive().Click("m_ButtonOpen"));
    EXPECT_EQ(Notice(), "Item is not on sale.\nPlease, try later.");
    EXPECT_EQ(Text("m_TitleText"), "NOTICE");
    // The click sounds although the press is refused.
    EXPECT_EQ(m_clips.Count("ButtonClick"), 1);
    CloseNotice();
    EXPECT_EQ(Store().Cash(), 100);
    // Once the store is ready the same press buys.
    WaitForStore();
    Break();
    WaitForTheBrokenBank();
    EXPECT_EQ(Store().Cash(), 5100);
}

// A store that cannot start, as when the device has no store account.
class FailingStore final : public PurchaseService {
public:
    // Keeps the callbacks and reports the failure later from `Update`, so the bank's code is not
    // called back while it is still inside `Initialize`. The product list is ignored.
    void Initialize(std::vector<ProductDefinition>, PurchaseCallbacks callbacks, RequestOwner owner) override {
        m_callbacks = std::move(callbacks);
        m_owner = std::move(owner);
        m_pending = true;
    }
    bool IsInitialized() const override { return false; }
    std::optional<ProductInfo> FindProduct(std::string_view) const override { return std::nullopt; }
    // Counts the call and answers nothing, so a test can prove that no purchase was attempted.
    void Purchase(std::string_view) override { ++m_purchases; }
    void ConfirmPendingPurchase(std::string_view) override {}
    void Update(double) override {
        // The callbacks belong to the scene that asked, so they are called only while the owner is
        // alive. With a dead owner or no handler the failure stays pending.
        if (m_pending && m_owner.IsAlive() && m_callbacks.m_onInitializeFailed) {
            // Cleared before the call, so the failure is reported once for each `Initialize`, and
            // a handler that initialises again does not have its new request wiped.
            m_pending = false;
            m_callbacks.m_onInitializeFailed("PurchasingUnavailable");
        }
    }

    int m_purchases = 0;

private:
    PurchaseCallbacks m_callbacks;
    RequestOwner m_owner;
    bool m_pending = false;
};

TEST_F(BankTest, AStoreThatCannotStartLeavesThePriceWaiting) {
    auto store = std::make_unique<FailingStore>();
    // Kept because ownership moves into `Begin`; the test reads the purchase count through it
    // later.
    FailingStore* failing = store.get();
    Begin(PurchaseTestMode::Approve, std::move(store));
    Open(100, 5000, 0);
    WaitForStore();
    EXPECT_EQ(Text("m_PriceText"), "WAIT");
    ASSERT_TRUE(Drive().Click("m_ButtonOpen"));
    EXPECT_EQ(Notice(), "Item is not on sale.\nPlease, try later.");
    CloseNotice();
    // The bank refuses the press by itself, before `Purchase` is reached.
    EXPECT_EQ(failing->m_purchases, 0);
    EXPECT_EQ(Store().Cash(), 100);
    EXPECT_EQ(Drive().IsInteractable("m_ButtonExit"), true);
}

TEST_F(BankTest, APotOfZeroCanBeBoughtAndIsStillReported) {
    Begin(PurchaseTestMode::Approve);
    // The player pays $19.99 for an empty pot: the balance stays 4200, yet the server must still
    // hear of the break.
    Open(4200, 0, 3);
    WaitForStore();
    Break();
    WaitForTheBrokenBank();
    EXPECT_EQ(Store().Cash(), 4200);
    const auto reports = SentTo(kAddBankPath);
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].m_fields,
              (Fields{{"device_uid", kDeviceId}, {"game_point", "4200"}, {"bank_type", "3"}}));
    const auto logs = SentTo(kSaveBuyPath);
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_EQ(logs[0].m_fields[4].second, "$19.99:AddBankCash(0)");
}

TEST_F(BankTest, WithAnalyticsOffOnlyTheBreakIsReported) {
    Begin(PurchaseTestMode::Approve);
    // This switch governs the purchase log alone. The report of the break goes out regardless.
    Store().m_bFlurryLogTest = false;
    Open(0, 900, 0);
    WaitForStore();
    Break();
    WaitForTheBrokenBank();
    EXPECT_EQ(Store().Cash(), 900);
    EXPECT_EQ(SentTo(kAddBankPath).size(), 1U);
    EXPECT_EQ(SentTo(kSaveBuyPath).size(), 0U);
}

// ---- timing and leaving -------------------------------------------------------------------

TEST_F(BankTest, TheBrokenBankShowsHalfASecondAfterThePurchase) {
    Begin(PurchaseTestMode::Approve);
    Open(0, 5000, 0);
    WaitForStore();
    ASSERT_TRUE(Drive().Click("m_ButtonOpen"));
    EXPECT_EQ(m_clips.Count("ButtonClick"), 1);
    // The exit is enabled again as soon as the purchase has started.
    EXPECT_EQ(Drive().IsInteractable("m_ButtonExit"), true);
    // Stops just after the store's answer, about 0.02 s into the half second before the texts
    // change.
    Drive().Wait(kStoreDelay + 0.02);
    // Bought: the balance and the pictures change at once, the texts a little later.
    EXPECT_EQ(Store().Cash(), 5000);
    EXPECT_FALSE(Shown("m_ButtonOpen"));
    EXPECT_TRUE(Shown("m_ImgBottomCash"));
    EXPECT_EQ(Text("m_BagCashText"), "50.00");
    // Still false, though the balance has already changed: this flag is raised together with the
    // late texts, so code waiting on it sees a finished break.
    EXPECT_FALSE(Store().reflash_cash);
    // About 0.42 s after the answer, still short of the half second, so the old title must be
    // there. The next 0.15 s makes it about 0.57 s, which is past it.
    Drive().Wait(0.4);
    EXPECT_TRUE(Shown("m_TextTitle1"));
    Drive().Wait(0.15);
    EXPECT_EQ(Text("m_BagCashText"), "0");
    EXPECT_TRUE(Shown("m_TextTitle2"));
    EXPECT_TRUE(Store().reflash_cash);
    EXPECT_EQ(m_clips.Count("SpinCollect"), 1);
}

TEST_F(BankTest, TheReportOutlivesTheBankScene) {
    Begin(PurchaseTestMode::Approve);
    Open(0, 5000, 0);
    WaitForStore();
    Break();
    WaitForTheBrokenBank();
    ASSERT_TRUE(Notice().has_value()) << "the break says what it added";
    CloseNotice();
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Frames(1);
    ASSERT_EQ(BankCount(), 0);
    // The table leaves for the lobby before the server answers: the report still goes on.
    ASSERT_TRUE(Drive().LoadScene("TableScene"));
    // A request tied to the life of the closed scene would be marked cancelled here, and the
    // server would not learn of the break.
    for (const auto& request : m_http->Requests()) {
        EXPECT_FALSE(request.m_cancelled) << request.m_url;
    }
    // The break's report, its purchase log and the save of the new balance.
    EXPECT_EQ(m_http->PendingCount(), 3U);
    // The replies are held back until both scene changes are over, so their handlers run with the
    // bank gone.
    m_http->Reply(0, "OK");
    m_http->Reply(1, "OK");
    m_http->Reply(2, "[{\"result\":\"ok\"}]");
    Drive().Frames(1);
    EXPECT_EQ(m_http->PendingCount(), 0U);
}

TEST_F(BankTest, APurchaseFinishedAfterLeavingIsDeliveredAtTheNextOpening) {
    Begin(PurchaseTestMode::Approve);
    Open(100, 5000, 0);
    WaitForStore();
    ASSERT_TRUE(Drive().Click("m_ButtonOpen"));
    // The player leaves while the store is still answering.
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Wait(kStoreDelay + 0.05);
    ASSERT_EQ(BankCount(), 0);
    // The store has answered, but with the bank closed nobody took the purchase, so nothing is
    // paid or reported yet.
    EXPECT_EQ(Store().Cash(), 100);
    EXPECT_TRUE(m_http->Requests().empty());

    // Every opening initialises the store again, which hands over the open purchase.
    Open(100, 5000, 0);
    EXPECT_EQ(Text("m_PriceText"), "WAIT");
    WaitForStore();
    // No press on the break button comes before this. The purchase handed over at initialisation
    // breaks the bank by the same path as a direct one.
    WaitForTheBrokenBank();
    // 100 + 5000, paid once although the store answered twice.
    EXPECT_EQ(Store().Cash(), 5100);
    EXPECT_EQ(Text("m_BagCashText"), "0");
    EXPECT_EQ(SentTo(kAddBankPath).size(), 1U);

    // Acknowledged, it is not delivered a third time.
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Open(5100, 0, 1);
    WaitForStore();
    WaitForTheBrokenBank();
    EXPECT_EQ(Store().Cash(), 5100);
    EXPECT_EQ(Text("m_PriceText"), "$5.99");
    // With a pot of 0 the balance would read 5100 either way, so it is the button still on screen
    // that shows no second break took place.
    EXPECT_TRUE(Shown("m_ButtonOpen"));
}

TEST_F(BankTest, AnotherScenesPurchaseDeliveredToTheBankIsLeftOpenForItsOwnScene) {
    Begin(PurchaseTestMode::Approve);
    PurchaseService& purchases = Platform::Instance().Purchases();
    // A store scene sells its own item; the buyer confirms, then opens the bank before
    // the store has answered.
    std::vector<PurchaseReceipt> storeReceipts;
    // Stands in for a store scene. Initialising replaces the callbacks of whichever scene did so
    // before, so calling it again later takes the store back from the bank. It captures the
    // receipts by reference and must not outlive them.
    const auto storeCatalogue = [&storeReceipts](PurchaseService& service) {
        PurchaseCallbacks callbacks;
        callbacks.m_onPurchaseComplete = [&storeReceipts](const PurchaseReceipt& receipt) {
            storeReceipts.push_back(receipt);
            // Answering Complete closes the purchase, so it is not handed over again.
            return PurchaseProcessing::Complete;
        };
        service.Initialize({{"com.casino.store_item1", "Chips", "$0.99"}}, std::move(callbacks));
    };
    storeCatalogue(purchases);
    Drive().Wait(kStoreDelay + 0.05);
    // There is no wait after this, so the answer is still outstanding when the bank takes over the
    // callbacks.
    purchases.Purchase("com.casino.store_item1");
    Open(100, 5000, 0);
    WaitForStore();
    Drive().Wait(0.5);
    EXPECT_TRUE(storeReceipts.empty());
    EXPECT_EQ(Store().Cash(), 100) << "the bank pays nothing for a product it does not sell";
    EXPECT_TRUE(Shown("m_ButtonOpen")) << "nor does it break";
    EXPECT_TRUE(SentTo(kAddBankPath).empty());

    // The store opens again and gets the purchase it sold.
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    storeCatalogue(purchases);
    Drive().Wait(kStoreDelay + 0.05);
    // Exactly one receipt: the bank neither acknowledged the purchase nor lost it.
    ASSERT_EQ(storeReceipts.size(), 1U);
    EXPECT_EQ(storeReceipts[0].m_productId, "com.casino.store_item1");
}

TEST_F(BankTest, ASecondOpeningReplacesTheFirstBank) {
    Begin(PurchaseTestMode::Approve);
    Open(0, 100, 0);
    // Opened without leaving the first bank, with a different pot and step so the two can be told
    // apart by text and price.
    Open(0, 200, 1);
    Drive().Frames(1);
    EXPECT_EQ(BankCount(), 1);
    EXPECT_EQ(Text("m_BagCashText"), "2.00");
    WaitForStore();
    EXPECT_EQ(Text("m_PriceText"), "$5.99");
    Break();
    WaitForTheBrokenBank();
    // Just the second pot of 200 is paid. A first bank still listening to the store would have
    // added its own share.
    EXPECT_EQ(Store().Cash(), 200);
    EXPECT_EQ(Notice(), "$2.00 has been added to your balance.");
    CloseNotice();
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Frames(1);
    EXPECT_EQ(BankCount(), 0);
}

TEST_F(BankTest, TheBackdropTakesPressesMeantForTheSceneBelow) {
    Begin(PurchaseTestMode::Approve);
    Open(0, 5000, 0);
    Drive().ClickAt({-800.0F, 450.0F});
    EXPECT_EQ(m_belowClicks, 0);
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Frames(1);
    EXPECT_EQ(BankCount(), 0);
    // The one click is the exit's. The press on the backdrop is swallowed without a sound.
    EXPECT_EQ(m_clips.Count("ButtonClick"), 1);
    Drive().ClickAt({-800.0F, 450.0F});
    EXPECT_EQ(m_belowClicks, 1);
}

// ---- pictures for looking at by eye ---------------------------------------------------------

// Written only when CASINO_BANK_SCREENSHOTS names a folder.
TEST_F(BankTest, PicturesBeforeAndAfterABreak) {
    // Empty when the variable names no folder, and the test is then skipped rather than failed.
    const auto shots = ScreenshotFolder("CASINO_BANK_SCREENSHOTS");
    if (!shots) {
        GTEST_SKIP() << "set CASINO_BANK_SCREENSHOTS to a folder to write the pictures";
    }
    const std::string folder = shots->string();
    for (const int dollarHide : {1, 0}) {
        auto http = std::make_unique<FakeHttpClient>();
        m_http = http.get();
        // The base `Begin` is called directly because the one in this class has no way to choose
        // the display. `m_http` is therefore set by hand, or it would point at the previous
        // round's client.
        BankFixture::Begin({.m_mode = PurchaseTestMode::Approve, .m_http = std::move(http), .m_display = Display::Offscreen});
        Store().DOLLAR_HIDE = dollarHide;
        const std::string suffix = dollarHide != 0 ? "credits" : "dollars";
        Open(1'000'00, 1'234'567'89, 1);
        // Taken before the store is ready, so this picture shows the waiting price.
        Drive().Screenshot(std::string(folder) + "/bank_wait_" + suffix + ".png");
        WaitForStore();
        Drive().Wait(0.3);
        Drive().Screenshot(std::string(folder) + "/bank_before_" + suffix + ".png");
        Break();
        WaitForTheBrokenBank();
        Drive().Wait(0.3);
        Drive().Screenshot(std::string(folder) + "/bank_after_" + suffix + ".png");
        // Ends the round here, so the next one starts with its own engine and client.
        End();
    }
    // The sandbox store's confirm sheet over the bank.
    auto http = std::make_unique<FakeHttpClient>();
    m_http = http.get();
    BankFixture::Begin({.m_mode = PurchaseTestMode::Ask, .m_http = std::move(http), .m_display = Display::Offscreen});
    Open(1'000'00, 1'234'56, 1);
    WaitForStore();
    // In the "ask" mode this press brings up the sheet and nothing answers it, so the picture
    // catches it open.
    ASSERT_TRUE(Drive().Click("m_ButtonOpen"));
    Drive().Wait(0.3);
    Drive().Screenshot(std::string(folder) + "/bank_confirm_sheet.png");
    End();
}

} // namespace
} // namespace casino::test
