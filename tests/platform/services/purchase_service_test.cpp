/*
 * Checks the sandbox store: initialisation, purchases in each test mode, and delivery of purchases
 * that were paid for but not yet acknowledged. Time moves only when a test calls Run, which feeds
 * Update in small steps, and the callbacks write what happened into an Outcome. A completion
 * handler answers Complete to close a purchase or Pending to leave it open; an open one is kept in
 * the database and delivered again after a later initialisation. Several tests therefore build one
 * store after another on the same file, as separate runs of the game would.
 */
#include <gtest/gtest.h>

#include "platform/services/purchase_service.h"
#include "temporary_folder.h"

namespace casino {
namespace {

// The store's answering delay in seconds. Waits are written as this value plus 0.1, so that an
// answer due exactly at the delay is not missed through rounding.
constexpr double kDelay = 0.5;

// Answers the sheet as told, and remembers the question.
class ScriptedSheet final : public ConfirmSheet {
public:
    explicit ScriptedSheet(ConfirmAnswer answer) : m_answer(answer) {}
    void Ask(const std::string& question, std::function<void(ConfirmAnswer)> answer) override {
        m_questions.push_back(question);
        // Answers from inside Ask, so the store must cope with its callback running before Ask
        // returns.
        answer(m_answer);
    }
    ConfirmAnswer m_answer;
    std::vector<std::string> m_questions;
};

// Both lists keep the order of arrival, and the tests rely on it when they check an entry by its
// index.
struct Outcome {
    int m_initialized = 0;
    std::vector<PurchaseReceipt> m_completed;
    std::vector<std::pair<std::string, PurchaseFailureReason>> m_failed;
};

class PurchaseServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<SandboxPurchaseService> MakeStore(PurchaseTestMode mode) {
        // The same file name each time: a second store made in one test finds the purchases the
        // first one left, while another test has its own folder.
        return std::make_unique<SandboxPurchaseService>(m_folder.Path() / "purchases.sqlite", mode, kDelay);
    }

    // The handlers hold a reference to the outcome, so it must live as long as the store may call
    // them. The answer is copied and is given for each completed purchase.
    PurchaseCallbacks Callbacks(Outcome& outcome, PurchaseProcessing answer = PurchaseProcessing::Complete) {
        PurchaseCallbacks callbacks;
        callbacks.m_onInitialized = [&outcome] { ++outcome.m_initialized; };
        // An initialisation failure is unexpected in all of these tests, so it is reported at once
        // and not stored in the outcome.
        callbacks.m_onInitializeFailed = [](const std::string& reason) { ADD_FAILURE() << reason; };
        callbacks.m_onPurchaseComplete = [&outcome, answer](const PurchaseReceipt& receipt) {
            outcome.m_completed.push_back(receipt);
            return answer;
        };
        callbacks.m_onPurchaseFailed = [&outcome](const std::string& id, PurchaseFailureReason reason) {
            outcome.m_failed.emplace_back(id, reason);
        };
        return callbacks;
    }

    static std::vector<ProductDefinition> Products() {
        // The second product has neither name nor price, so the store is also initialised with
        // those fields empty.
        return {{"com.casino.bank_item1", "Bank", "$2.99"}, {"com.casino.cash_item1", "", ""}};
    }

    static void Run(PurchaseService& store, double seconds) {
        // Steps until at least the given time has passed: 0.12 seconds takes three steps, 0.15 in
        // all. Many small updates resemble a running game more than one large jump would.
        for (double elapsed = 0.0; elapsed < seconds; elapsed += 0.05) {
            store.Update(0.05);
        }
    }

    testing::TemporaryFolder m_folder;
};

TEST_F(PurchaseServiceTest, EveryTestModeAnswersAfterADelay) {
    // An empty m_sheet means that no sheet is installed, and an empty m_failure means that the
    // purchase must succeed.
    struct Case {
        PurchaseTestMode m_mode;
        std::optional<ConfirmAnswer> m_sheet;
        std::optional<PurchaseFailureReason> m_failure;
        bool m_available;
    };
    // The last row is the odd one: Ask without a sheet has nobody to put the question to, so the
    // purchase fails with Unknown and does not hang.
    const Case cases[] = {
        {PurchaseTestMode::Approve, std::nullopt, std::nullopt, true},
        {PurchaseTestMode::Cancel, std::nullopt, PurchaseFailureReason::UserCancelled, true},
        {PurchaseTestMode::Fail, std::nullopt, PurchaseFailureReason::PaymentDeclined, true},
        {PurchaseTestMode::Unavailable, std::nullopt, PurchaseFailureReason::ProductUnavailable, false},
        {PurchaseTestMode::Ask, ConfirmAnswer::Buy, std::nullopt, true},
        {PurchaseTestMode::Ask, ConfirmAnswer::Cancel, PurchaseFailureReason::UserCancelled, true},
        {PurchaseTestMode::Ask, std::nullopt, PurchaseFailureReason::Unknown, true},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(std::string(ToString(one.m_mode)) + (one.m_sheet ? " with a sheet" : ""));
        auto store = MakeStore(one.m_mode);
        std::shared_ptr<ScriptedSheet> sheet;
        if (one.m_sheet) {
            sheet = std::make_shared<ScriptedSheet>(*one.m_sheet);
            store->SetConfirmSheet(sheet);
        }
        Outcome outcome;
        store->Initialize(Products(), Callbacks(outcome));
        // No Update has run yet, so this catches a store that calls back from inside Initialize.
        EXPECT_EQ(outcome.m_initialized, 0) << "initialising takes a moment, as with a real store";
        Run(*store, kDelay + 0.1);
        ASSERT_EQ(outcome.m_initialized, 1);
        ASSERT_TRUE(store->IsInitialized());
        const auto product = store->FindProduct("com.casino.bank_item1");
        ASSERT_TRUE(product.has_value());
        // In the Unavailable row the product is still found but marked as not for sale, and buying
        // it must fail with ProductUnavailable.
        EXPECT_EQ(product->m_availableToPurchase, one.m_available);
        EXPECT_FALSE(store->FindProduct("com.casino.unknown").has_value());

        store->Purchase("com.casino.bank_item1");
        // Half the delay, 0.25 seconds, is too early for an answer. The next Run brings the total
        // to 0.75, past the 0.5 needed.
        Run(*store, kDelay * 0.5);
        EXPECT_TRUE(outcome.m_completed.empty() && outcome.m_failed.empty()) << "the answer comes after a delay";
        Run(*store, kDelay);
        if (one.m_failure) {
            EXPECT_TRUE(outcome.m_completed.empty());
            ASSERT_EQ(outcome.m_failed.size(), 1U);
            EXPECT_EQ(outcome.m_failed[0].first, "com.casino.bank_item1");
            EXPECT_EQ(outcome.m_failed[0].second, *one.m_failure);
        } else {
            EXPECT_TRUE(outcome.m_failed.empty());
            ASSERT_EQ(outcome.m_completed.size(), 1U);
            EXPECT_EQ(outcome.m_completed[0].m_productId, "com.casino.bank_item1");
            EXPECT_FALSE(outcome.m_completed[0].m_transactionId.empty());
        }
        if (sheet) {
            // Comparing the whole list also proves that the buyer was asked exactly once.
            EXPECT_EQ(sheet->m_questions, (std::vector<std::string>{"Buy Bank for $2.99?"}));
        }
    }
}

TEST_F(PurchaseServiceTest, UnknownProductsAndEarlyPurchasesFail) {
    auto store = MakeStore(PurchaseTestMode::Approve);
    Outcome outcome;
    store->Initialize(Products(), Callbacks(outcome));
    // Comes before any Update, so the store is not ready and the purchase fails with Unknown
    // although the product is in the list. The later unknown id fails with ProductUnavailable, so
    // the two causes stay distinct.
    store->Purchase("com.casino.bank_item1");
    Run(*store, kDelay + 0.1);
    store->Purchase("com.casino.unknown");
    Run(*store, kDelay + 0.1);
    ASSERT_EQ(outcome.m_failed.size(), 2U);
    EXPECT_EQ(outcome.m_failed[0].second, PurchaseFailureReason::Unknown);
    EXPECT_EQ(outcome.m_failed[1].second, PurchaseFailureReason::ProductUnavailable);
    EXPECT_TRUE(outcome.m_completed.empty());
}

TEST_F(PurchaseServiceTest, AnUnacknowledgedPurchaseIsDeliveredAgainAtTheNextInitialisation) {
    std::string transaction;
    {
        auto store = MakeStore(PurchaseTestMode::Approve);
        Outcome outcome;
        // Pending leaves the purchase open after its delivery, as if the goods had not been handed
        // over yet.
        store->Initialize(Products(), Callbacks(outcome, PurchaseProcessing::Pending));
        Run(*store, kDelay + 0.1);
        store->Purchase("com.casino.cash_item1");
        Run(*store, kDelay + 0.1);
        ASSERT_EQ(outcome.m_completed.size(), 1U);
        transaction = outcome.m_completed[0].m_transactionId;
    } // The game quits before it acknowledges.
    {
        // In Cancel mode a new purchase would fail, so the completion seen here can only come from
        // the database. The equal transaction id confirms that it is the same purchase and not a
        // second sale.
        auto store = MakeStore(PurchaseTestMode::Cancel);
        Outcome outcome;
        store->Initialize(Products(), Callbacks(outcome, PurchaseProcessing::Complete));
        Run(*store, kDelay + 0.1);
        ASSERT_EQ(outcome.m_completed.size(), 1U);
        EXPECT_EQ(outcome.m_completed[0].m_transactionId, transaction);
        EXPECT_EQ(outcome.m_completed[0].m_productId, "com.casino.cash_item1");
    }
    {
        auto store = MakeStore(PurchaseTestMode::Approve);
        Outcome outcome;
        // The previous store's handler answered Complete, which closed the purchase for good, so
        // this third store has nothing to deliver.
        store->Initialize(Products(), Callbacks(outcome));
        Run(*store, kDelay + 0.1);
        EXPECT_TRUE(outcome.m_completed.empty()) << "an acknowledged purchase is delivered once";
    }
}

TEST_F(PurchaseServiceTest, APurchaseCompletedWithNobodyListeningWaitsForTheNextOwner) {
    auto store = MakeStore(PurchaseTestMode::Approve);
    Outcome first;
    auto owner = std::make_shared<int>(0);
    // The store gets only a weak pointer to the owner. Once the last shared pointer is gone, the
    // callbacks of this initialisation are no longer called.
    store->Initialize(Products(), Callbacks(first), RequestOwner(std::weak_ptr<const void>(owner)));
    Run(*store, kDelay + 0.1);
    store->Purchase("com.casino.bank_item1");
    owner.reset(); // The bank closes while the store is still answering.
    Run(*store, kDelay + 0.1);
    EXPECT_TRUE(first.m_completed.empty());

    Outcome second;
    // The same store without an owner this time: the purchase nobody heard about was kept and
    // reaches these callbacks.
    store->Initialize(Products(), Callbacks(second));
    Run(*store, kDelay + 0.1);
    ASSERT_EQ(second.m_completed.size(), 1U);
    EXPECT_EQ(second.m_completed[0].m_productId, "com.casino.bank_item1");
}

TEST_F(PurchaseServiceTest, APurchaseUnderWayFinishesForWhoeverListensAfterANewInitialisation) {
    auto store = MakeStore(PurchaseTestMode::Approve);
    Outcome seller;
    store->Initialize(Products(), Callbacks(seller));
    Run(*store, kDelay + 0.1);
    store->Purchase("com.casino.bank_item1");
    Outcome other;
    // Replaces the seller's callbacks while the purchase is still being answered. The new list
    // does not hold the product, yet the result must arrive here because the sale is already under
    // way.
    store->Initialize({{"com.casino.store_item1", "", ""}}, Callbacks(other, PurchaseProcessing::Pending));
    Run(*store, kDelay + 0.1);
    EXPECT_TRUE(seller.m_completed.empty());
    ASSERT_EQ(other.m_completed.size(), 1U) << "the buyer paid: the purchase is not dropped";
    EXPECT_EQ(other.m_completed[0].m_productId, "com.casino.bank_item1");

    // The other scene answered Pending, so the purchase is still open. The seller now gets it with
    // the same transaction id, and its Complete closes it.
    store->Initialize(Products(), Callbacks(seller));
    Run(*store, kDelay + 0.1);
    ASSERT_EQ(seller.m_completed.size(), 1U) << "left open, it reaches the scene that sells it";
    EXPECT_EQ(seller.m_completed[0].m_transactionId, other.m_completed[0].m_transactionId);
    // Buys the same product again. The count of two is the redelivered purchase plus this new one,
    // which an open purchase would have held up.
    store->Purchase("com.casino.bank_item1");
    Run(*store, kDelay + 0.1);
    EXPECT_EQ(seller.m_completed.size(), 2U) << "the finished purchase no longer blocks the next";
}

// An open purchase from an earlier run goes only to an initialisation that lists its product,
// unlike one still being answered, which goes to whoever listens.
TEST_F(PurchaseServiceTest, RedeliveryIsOnlyForTheProductsOfThisInitialisation) {
    {
        auto store = MakeStore(PurchaseTestMode::Approve);
        Outcome outcome;
        store->Initialize(Products(), Callbacks(outcome, PurchaseProcessing::Pending));
        Run(*store, kDelay + 0.1);
        store->Purchase("com.casino.bank_item1");
        Run(*store, kDelay + 0.1);
    }
    auto store = MakeStore(PurchaseTestMode::Approve);
    Outcome other;
    store->Initialize({{"com.casino.cash_item1", "", ""}}, Callbacks(other));
    Run(*store, kDelay + 0.1);
    // Not delivered, but not lost either: it stays open until the bank lists the product again
    // below.
    EXPECT_TRUE(other.m_completed.empty());
    Outcome bank;
    store->Initialize(Products(), Callbacks(bank));
    Run(*store, kDelay + 0.1);
    EXPECT_EQ(bank.m_completed.size(), 1U);
}

TEST_F(PurchaseServiceTest, InitialisingAgainFromTheReadyHandlerDeliversAnOpenPurchaseOnce) {
    {
        auto store = MakeStore(PurchaseTestMode::Approve);
        Outcome outcome;
        // Pending here and in the later handlers keeps the purchase open throughout, so a repeated
        // delivery would show as a second entry in the list.
        store->Initialize(Products(), Callbacks(outcome, PurchaseProcessing::Pending));
        Run(*store, kDelay + 0.1);
        store->Purchase("com.casino.bank_item1");
        Run(*store, kDelay + 0.1);
    }
    auto store = MakeStore(PurchaseTestMode::Approve);
    Outcome outcome;
    PurchaseCallbacks callbacks = Callbacks(outcome, PurchaseProcessing::Pending);
    bool again = true;
    PurchaseService* service = store.get();
    // Initialises again from inside the store's own callback. At that moment the first
    // initialisation may still have the open purchase to deliver, and both rounds delivering it is
    // what this test rules out.
    callbacks.m_onInitialized = [&, service] {
        ++outcome.m_initialized;
        // exchange returns the old value and clears the flag, so a further call of this handler
        // would not start yet another round.
        if (std::exchange(again, false)) {
            service->Initialize(Products(), Callbacks(outcome, PurchaseProcessing::Pending));
        }
    };
    store->Initialize(Products(), callbacks);
    // Two initialisations of 0.5 seconds each need 1.0; the 1.5 given here leaves room for a late
    // second delivery to show itself.
    Run(*store, 3 * kDelay);
    EXPECT_EQ(outcome.m_initialized, 2);
    EXPECT_EQ(outcome.m_completed.size(), 1U);
}

TEST_F(PurchaseServiceTest, ConfirmPendingPurchaseAcknowledges) {
    std::string transaction;
    {
        auto store = MakeStore(PurchaseTestMode::Approve);
        Outcome outcome;
        store->Initialize(Products(), Callbacks(outcome, PurchaseProcessing::Pending));
        Run(*store, kDelay + 0.1);
        store->Purchase("com.casino.bank_item1");
        Run(*store, kDelay + 0.1);
        ASSERT_EQ(outcome.m_completed.size(), 1U);
        // The handler has already answered Pending, so this call is the later way to close the
        // purchase, by its transaction id.
        store->ConfirmPendingPurchase(outcome.m_completed[0].m_transactionId);
    }
    auto store = MakeStore(PurchaseTestMode::Approve);
    Outcome outcome;
    store->Initialize(Products(), Callbacks(outcome));
    Run(*store, kDelay + 0.1);
    // The confirmation must have reached the database, because this is a new store that knows only
    // what the file holds.
    EXPECT_TRUE(outcome.m_completed.empty());
}

// Keeps the question open until the test answers, as a person at the sheet would.
class HeldSheet final : public ConfirmSheet {
public:
    // Returns without answering and keeps the callback, so the store's question stays open for as
    // long as the test wants.
    void Ask(const std::string&, std::function<void(ConfirmAnswer)> answer) override { m_answer = std::move(answer); }
    std::function<void(ConfirmAnswer)> m_answer;
};

TEST_F(PurchaseServiceTest, AskWaitsForTheBuyerAndALateAnswerAfterTheStoreIsGoneIsIgnored) {
    auto sheet = std::make_shared<HeldSheet>();
    // Declared outside the block, like the sheet, because both must outlive the store: the late
    // answer below may still lead to the outcome.
    Outcome outcome;
    {
        auto store = MakeStore(PurchaseTestMode::Ask);
        store->SetConfirmSheet(sheet);
        store->Initialize(Products(), Callbacks(outcome));
        Run(*store, kDelay + 0.1);
        store->Purchase("com.casino.bank_item1");
        // Four delays, 2 seconds, go by without a result: the wait for the buyer has no time limit
        // of that length.
        Run(*store, kDelay * 4);
        EXPECT_TRUE(outcome.m_completed.empty() && outcome.m_failed.empty()) << "the store waits for the buyer";
        ASSERT_TRUE(sheet->m_answer);
        // A second purchase while the question is open fails with Unknown and does not disturb the
        // first.
        store->Purchase("com.casino.cash_item1");
        Run(*store, 0.1);
        ASSERT_EQ(outcome.m_failed.size(), 1U) << "one purchase at a time";
        EXPECT_EQ(outcome.m_failed[0].second, PurchaseFailureReason::Unknown);
    }
    // The store is destroyed by now, but the sheet still holds its callback. Calling it must
    // neither touch the dead store nor report a purchase.
    sheet->m_answer(ConfirmAnswer::Buy);
    EXPECT_TRUE(outcome.m_completed.empty());
}

TEST(PurchaseQuestion, NamesTheProductAndItsPrice) {
    EXPECT_EQ(SandboxPurchaseService::ConfirmQuestion({"id", "Bank", "$2.99", true}), "Buy Bank for $2.99?");
    // With an empty price the "for" part is dropped, so the question does not end in "for ?".
    EXPECT_EQ(SandboxPurchaseService::ConfirmQuestion({"id", "id", "", true}), "Buy id?");
}

} // namespace
} // namespace casino
