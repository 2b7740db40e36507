/*
 * Simulates an app store with timers and an SQLite ledger. Initialize and Purchase queue actions
 * in State, and Update counts them down and runs those that are due, which is where the game's
 * callbacks are called. A successful purchase is written to the ledger as unacknowledged, then
 * delivered; it is marked acknowledged when the handler answers Complete or ConfirmPendingPurchase
 * is called. Rows still open are delivered again after a later Initialize that configures their
 * product. A generation counter, raised by each Initialize, tells current timers from outdated
 * ones.
 */
#include <chrono>
#include <map>
#include <system_error>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/purchase_service.h"
#include "platform/services/sqlite_database.h"

namespace casino {

std::string_view ToString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::Unknown: return "Unknown";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "Unknown";
}

namespace {

// Runs at every opening of the ledger; IF NOT EXISTS leaves an existing table and its rows alone.
// In acknowledged, 0 marks a purchase to deliver again and 1 one that is settled.
constexpr std::string_view kLedgerSchema =
    "CREATE TABLE IF NOT EXISTS purchases ("
    " transaction_id TEXT PRIMARY KEY NOT NULL,"
    " product_id TEXT NOT NULL,"
    " acknowledged INTEGER NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL"
    ") STRICT;";

} // namespace

// Queued actions and the sheet's answer capture this object by reference. It is held through a
// unique_ptr, so its address stays the same for the service's whole life.
struct SandboxPurchaseService::State {
    // A timer belongs to one initialisation and is void after the next, except the
    // steps of a purchase the buyer has started: a real store finishes those whoever
    // listens by then.
    enum class Lifetime { ThisInitialisation, UntilDone };
    struct Timer {
        double m_remaining = 0.0;
        // The value of State's m_generation when the timer was queued; IsVoid compares the two.
        std::uint64_t m_generation = 0;
        Lifetime m_lifetime = Lifetime::ThisInitialisation;
        std::function<void()> m_action;
    };

    std::filesystem::path m_ledgerFile;
    sqlite::Database m_ledger;
    // Set only after every step of OpenLedger succeeded, so a failed opening is tried again at the
    // next call.
    bool m_ledgerOpened = false;
    PurchaseTestMode m_mode = PurchaseTestMode::Ask;
    double m_delay = 0.6;
    std::shared_ptr<ConfirmSheet> m_sheet;

    std::uint64_t m_generation = 0; // one per Initialize; older timers are void
    // False from the call to Initialize until its timer has opened the ledger; purchases are
    // refused in between.
    bool m_initialized = false;
    std::vector<ProductDefinition> m_products;
    PurchaseCallbacks m_callbacks;
    RequestOwner m_owner;
    // Allows one purchase at a time. Initialize does not clear it, because a purchase begun
    // earlier may still be waiting for its answer or its timer.
    bool m_purchaseInFlight = false;
    std::vector<Timer> m_timers;
    // The sheet may answer after the store is gone (it lives in the interface); its
    // answer checks this first.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);

    // Nothing runs here: even an action with a delay of 0 waits for an Update. With a delay of 0.6
    // and frames of 0.25 seconds the remainder goes 0.35, 0.10, -0.15, so the action is due in the
    // third Update.
    void After(double seconds, std::function<void()> action, Lifetime lifetime = Lifetime::ThisInitialisation) {
        m_timers.push_back(Timer{seconds, m_generation, lifetime, std::move(action)});
    }
    // With the current generation at 2, a timer stamped 1 is void if it has the default lifetime
    // and stays valid if it is UntilDone.
    bool IsVoid(const Timer& timer) const {
        return timer.m_generation != m_generation && timer.m_lifetime == Lifetime::ThisInitialisation;
    }

    bool CallbacksLive() const { return m_owner.IsAlive(); }

    // The pointer leads into m_products and is good only until the next Initialize replaces the
    // list. If an identifier was configured twice, the first entry wins.
    const ProductDefinition* Find(std::string_view id) const {
        for (const auto& product : m_products) {
            if (product.m_id == id) {
                return &product;
            }
        }
        return nullptr;
    }

    // Opens the ledger at most once and makes up to two attempts. If an existing file fails any
    // step, it is moved aside and the second attempt starts a new one; if there was no file, the
    // first failure is final, since there is nothing to set aside.
    bool OpenLedger() {
        if (m_ledgerOpened) {
            return true;
        }
        std::error_code error;
        std::filesystem::create_directories(m_ledgerFile.parent_path(), error);
        // Must be asked before Open, which may create the file and make it look as if it had been
        // there all along.
        const bool existed = std::filesystem::exists(m_ledgerFile, error);
        for (int attempt = 0; attempt < 2; ++attempt) {
            int code = m_ledger.Open(m_ledgerFile, true);
            if (code == SQLITE_OK) {
                code = m_ledger.Execute("PRAGMA synchronous=FULL;");
            }
            if (code == SQLITE_OK) {
                code = m_ledger.Execute(kLedgerSchema);
            }
            if (code == SQLITE_OK) {
                // The schema statement does not alter a table that already exists. Preparing this
                // query, without running it, makes SQLite check that the table has the columns
                // named here.
                auto probe = m_ledger.Prepare("SELECT transaction_id, product_id, acknowledged FROM purchases LIMIT 1;");
                code = probe.IsValid() ? SQLITE_OK : SQLITE_CORRUPT;
            }
            if (code == SQLITE_OK) {
                m_ledgerOpened = true;
                return true;
            }
            // The text is fetched before Close, because SQLite keeps the last error with the
            // connection.
            const std::string reason = m_ledger.ErrorText();
            m_ledger.Close();
            if (attempt > 0 || !existed) {
                log::Error("purchases: the ledger {} could not be opened: {}", m_ledgerFile.string(), reason);
                return false;
            }
            log::Error("purchases: the ledger {} is damaged ({}); it is kept aside and a new one is started",
                       m_ledgerFile.string(), reason);
            // An empty result means the file could not be moved; a second attempt would meet the
            // same file, so it is not made.
            if (sqlite::MoveAside(m_ledgerFile).empty()) {
                return false;
            }
        }
        return false;
    }

    // Joins the time in milliseconds and a random number as 16 hex digits: time 1000 and random
    // value 255 give sandbox-1000-00000000000000ff. The random part tells apart purchases made in
    // the same millisecond. The identifier is the ledger's primary key, so a repeated one would
    // make Record fail.
    std::string NewTransactionId() const {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        return fmt::format("sandbox-{}-{:016x}", now, Random::Instance().NextU64());
    }

    // Writes the completed purchase before anyone hears of it, so that a crash in the
    // game's handler cannot lose a purchase that was paid for.
    bool Record(const PurchaseReceipt& receipt) {
        auto insert = m_ledger.Prepare(
            "INSERT INTO purchases (transaction_id, product_id, acknowledged, created_at)"
            " VALUES (?1, ?2, 0, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'));");
        insert.Bind(1, std::string_view(receipt.m_transactionId));
        insert.Bind(2, std::string_view(receipt.m_productId));
        if (insert.Step() != SQLITE_DONE) {
            log::Error("purchases: the purchase of {} could not be recorded: {}", receipt.m_productId,
                       m_ledger.ErrorText());
            return false;
        }
        return true;
    }

    // An unknown identifier matches no row and still ends in SQLITE_DONE, so it passes without a
    // message; acknowledging the same purchase twice changes nothing.
    void Acknowledge(std::string_view transactionId) {
        auto update = m_ledger.Prepare("UPDATE purchases SET acknowledged = 1 WHERE transaction_id = ?1;");
        update.Bind(1, transactionId);
        if (update.Step() != SQLITE_DONE) {
            log::Error("purchases: the acknowledgement of {} could not be recorded: {}", transactionId,
                       m_ledger.ErrorText());
        }
    }

    // Used for new and repeated deliveries alike. If nobody listens or the handler answers
    // Pending, the row keeps acknowledged = 0, and that alone is what brings the purchase back
    // later.
    void Deliver(const PurchaseReceipt& receipt) {
        if (!CallbacksLive() || !m_callbacks.m_onPurchaseComplete) {
            log::Info("purchases: {} completed with nobody listening; it is delivered at the next initialisation",
                      receipt.m_productId);
            return;
        }
        if (m_callbacks.m_onPurchaseComplete(receipt) == PurchaseProcessing::Complete) {
            Acknowledge(receipt.m_transactionId);
        }
    }

    // Failures are not written to the ledger, so one that nobody hears is not reported again.
    void Fail(const std::string& productId, PurchaseFailureReason reason) {
        log::Info("purchases: the purchase of {} failed: {}", productId, ToString(reason));
        if (CallbacksLive() && m_callbacks.m_onPurchaseFailed) {
            m_callbacks.m_onPurchaseFailed(productId, reason);
        }
    }

    void CompleteNew(const std::string& productId) {
        const PurchaseReceipt receipt{productId, NewTransactionId()};
        // A purchase that could not be stored is reported as failed and not delivered, because the
        // ledger could neither acknowledge nor repeat it.
        if (!Record(receipt)) {
            Fail(productId, PurchaseFailureReason::Unknown);
            return;
        }
        log::Info("purchases: {} bought (transaction {})", productId, receipt.m_transactionId);
        Deliver(receipt);
    }

    // Reads all open rows before delivering the first, so the handlers, which may acknowledge
    // purchases, do not change the table while it is being read.
    void RedeliverOpenPurchases() {
        std::vector<PurchaseReceipt> open;
        // created_at has whole seconds only; rowid puts two purchases from the same second in the
        // order they were inserted.
        auto rows = m_ledger.Prepare(
            "SELECT product_id, transaction_id FROM purchases WHERE acknowledged = 0 ORDER BY created_at, rowid;");
        while (rows.Step() == SQLITE_ROW) {
            PurchaseReceipt receipt{rows.ColumnText(0), rows.ColumnText(1)};
            // Only the products this initialisation configured: another scene's product
            // would reach a handler that does not know what to give for it.
            if (Find(receipt.m_productId) != nullptr) {
                open.push_back(std::move(receipt));
            }
        }
        const std::uint64_t generation = m_generation;
        for (const auto& receipt : open) {
            // A handler may have called Initialize. The remaining rows are still unacknowledged,
            // so the new initialisation finds those it has products for, and delivering them here
            // as well would hand them out twice.
            if (generation != m_generation) {
                return;
            }
            log::Info("purchases: delivering the unacknowledged purchase of {} again", receipt.m_productId);
            Deliver(receipt);
        }
    }
};

// Touches no file; the ledger is opened by the first initialisation timer or by
// ConfirmPendingPurchase.
SandboxPurchaseService::SandboxPurchaseService(std::filesystem::path ledgerFile, PurchaseTestMode mode,
                                               double delaySeconds)
    : m_state(std::make_unique<State>()) {
    m_state->m_ledgerFile = std::move(ledgerFile);
    m_state->m_mode = mode;
    m_state->m_delay = delaySeconds;
}

SandboxPurchaseService::~SandboxPurchaseService() = default;

void SandboxPurchaseService::Initialize(std::vector<ProductDefinition> products, PurchaseCallbacks callbacks,
                                        RequestOwner owner) {
    State& state = *m_state;
    ++state.m_generation;
    // Has to follow the increment, which is what makes the earlier timers void. Steps of a started
    // purchase stay queued.
    std::erase_if(state.m_timers, [&state](const State::Timer& timer) { return state.IsVoid(timer); });
    state.m_initialized = false;
    state.m_products = std::move(products);
    for (auto& product : state.m_products) {
        // A missing title becomes the identifier, so ConfirmQuestion and FindProduct have a name
        // to show.
        if (product.m_title.empty()) {
            product.m_title = product.m_id;
        }
    }
    state.m_callbacks = std::move(callbacks);
    state.m_owner = std::move(owner);
    // The action reads the callbacks and owner from State when it runs, so an owner that
    // disappears during the delay is not called.
    state.After(state.m_delay, [&state] {
        if (!state.OpenLedger()) {
            if (state.CallbacksLive() && state.m_callbacks.m_onInitializeFailed) {
                state.m_callbacks.m_onInitializeFailed("the purchase ledger could not be opened");
            }
            return;
        }
        // Set before the handler runs, so that it can call Purchase straight away.
        state.m_initialized = true;
        const std::uint64_t generation = state.m_generation;
        if (state.CallbacksLive() && state.m_callbacks.m_onInitialized) {
            state.m_callbacks.m_onInitialized();
        }
        // A handler that initialised again gets its deliveries from that initialisation.
        if (generation == state.m_generation) {
            state.RedeliverOpenPurchases();
        }
    });
}

bool SandboxPurchaseService::IsInitialized() const { return m_state->m_initialized; }

// Products can be found as soon as Initialize returns, before the store counts as initialised. In
// Unavailable mode a configured product is still returned, but marked as not for sale.
std::optional<ProductInfo> SandboxPurchaseService::FindProduct(std::string_view productId) const {
    const ProductDefinition* product = m_state->Find(productId);
    if (product == nullptr) {
        return std::nullopt;
    }
    return ProductInfo{product->m_id, product->m_title, product->m_price,
                       m_state->m_mode != PurchaseTestMode::Unavailable};
}

void SandboxPurchaseService::Purchase(std::string_view productId) {
    State& state = *m_state;
    // The actions run in a later Update, when the text behind the view may be gone, so they
    // capture this copy.
    const std::string id(productId);
    if (!state.m_initialized) {
        log::Warn("purchases: {} cannot be bought before the store is initialised", id);
        // A refusal is also reported through a timer, so the caller's failure handler does not run
        // inside its own call to Purchase. It has the default lifetime, so an Initialize before
        // the next Update discards it.
        state.After(0.0, [&state, id] { state.Fail(id, PurchaseFailureReason::Unknown); });
        return;
    }
    if (state.m_purchaseInFlight) {
        log::Warn("purchases: {} cannot be bought while another purchase is open", id);
        state.After(0.0, [&state, id] { state.Fail(id, PurchaseFailureReason::Unknown); });
        return;
    }
    const auto product = FindProduct(id);
    if (!product || !product->m_availableToPurchase) {
        state.After(state.m_delay, [&state, id] { state.Fail(id, PurchaseFailureReason::ProductUnavailable); });
        return;
    }
    state.m_purchaseInFlight = true;
    // Ends a purchase: no reason means it succeeded. The flag is cleared before the callbacks run,
    // so a handler can start the next purchase from inside its answer.
    const auto finish = [&state, id](std::optional<PurchaseFailureReason> failure) {
        state.m_purchaseInFlight = false;
        if (failure) {
            state.Fail(id, *failure);
        } else {
            state.CompleteNew(id);
        }
    };
    constexpr State::Lifetime kUntilDone = State::Lifetime::UntilDone;
    // The mode is read once per purchase; SetTestMode does not change the outcome of one already
    // queued.
    switch (state.m_mode) {
    case PurchaseTestMode::Approve:
        state.After(state.m_delay, [finish] { finish(std::nullopt); }, kUntilDone);
        return;
    case PurchaseTestMode::Cancel:
        state.After(state.m_delay, [finish] { finish(PurchaseFailureReason::UserCancelled); }, kUntilDone);
        return;
    case PurchaseTestMode::Fail:
        state.After(state.m_delay, [finish] { finish(PurchaseFailureReason::PaymentDeclined); }, kUntilDone);
        return;
    case PurchaseTestMode::Unavailable:
        state.After(state.m_delay, [finish] { finish(PurchaseFailureReason::ProductUnavailable); }, kUntilDone);
        return;
    case PurchaseTestMode::Ask:
        break;
    }
    if (!state.m_sheet) {
        log::Error("purchases: no confirm sheet to ask the buyer about {}", id);
        state.After(state.m_delay, [finish] { finish(PurchaseFailureReason::Unknown); }, kUntilDone);
        return;
    }
    // The buyer's answer counts even when another scene has initialised the store in the
    // meantime: what was bought is delivered to whoever listens then, which keeps it
    // open when it is not theirs.
    const std::weak_ptr<int> lifetime = state.m_lifetime;
    state.m_sheet->Ask(ConfirmQuestion(*product), [&state, finish, lifetime](ConfirmAnswer answer) {
        if (lifetime.expired()) {
            return;
        }
        // The delay starts at the buyer's answer, and a sheet that answers inside Ask still gets
        // its result delivered from Update. While the sheet is open, m_purchaseInFlight stays set
        // and further purchases are refused.
        state.After(
            state.m_delay,
            [finish, answer] {
                finish(answer == ConfirmAnswer::Buy ? std::nullopt
                                                    : std::optional(PurchaseFailureReason::UserCancelled));
            },
            kUntilDone);
    });
}

// Opens the ledger itself if necessary, so a purchase can be confirmed before this run has
// initialised the store. If the ledger cannot be opened, the purchase stays unacknowledged.
void SandboxPurchaseService::ConfirmPendingPurchase(std::string_view transactionId) {
    if (m_state->OpenLedger()) {
        m_state->Acknowledge(transactionId);
    }
}

void SandboxPurchaseService::Update(double seconds) {
    State& state = *m_state;
    // Due actions are moved out before the first one runs, because an action may add to m_timers
    // and so invalidate the iterator. A timer queued by an action therefore waits for the next
    // Update, whatever its delay. Actions due in the same frame run in the order they were queued,
    // not by their remaining time.
    std::vector<std::function<void()>> due;
    for (auto timer = state.m_timers.begin(); timer != state.m_timers.end();) {
        timer->m_remaining -= seconds;
        if (state.IsVoid(*timer)) {
            timer = state.m_timers.erase(timer);
        } else if (timer->m_remaining <= 0.0) {
            due.push_back(std::move(timer->m_action));
            timer = state.m_timers.erase(timer);
        } else {
            ++timer;
        }
    }
    // An action may initialise again (which voids the rest) or start a purchase.
    const std::uint64_t generation = state.m_generation;
    for (auto& action : due) {
        if (generation != state.m_generation) {
            break;
        }
        action();
    }
}

void SandboxPurchaseService::SetTestMode(PurchaseTestMode mode) { m_state->m_mode = mode; }
PurchaseTestMode SandboxPurchaseService::TestMode() const { return m_state->m_mode; }
// Read when Purchase reaches the question, so a new sheet serves the next purchase, not one
// already being asked about.
void SandboxPurchaseService::SetConfirmSheet(std::shared_ptr<ConfirmSheet> sheet) { m_state->m_sheet = std::move(sheet); }

// A product configured as "chips" with neither title nor price gives "Buy chips?", as Initialize
// has copied the identifier into the title.
std::string SandboxPurchaseService::ConfirmQuestion(const ProductInfo& product) {
    if (product.m_price.empty()) {
        return fmt::format("Buy {}?", product.m_title);
    }
    return fmt::format("Buy {} for {}?", product.m_title, product.m_price);
}

} // namespace casino
