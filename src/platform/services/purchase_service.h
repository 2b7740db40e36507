#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/request_owner.h"
#include "platform/services/settings.h"

namespace casino {

enum class PurchaseFailureReason { UserCancelled, PaymentDeclined, ProductUnavailable, Unknown };
std::string_view ToString(PurchaseFailureReason reason);

// A consumable product offered for sale. The title and price are what the store shows
// the buyer; a product without them shows its identifier and no price.
struct ProductDefinition {
    std::string m_id;
    std::string m_title;
    std::string m_price;
};

struct ProductInfo {
    std::string m_id;
    std::string m_title;
    std::string m_price;
    bool m_availableToPurchase = false;
};

struct PurchaseReceipt {
    std::string m_productId;
    std::string m_transactionId;
};

// What the game answers when a purchase is delivered: Complete acknowledges it at once;
// Pending keeps it open until ConfirmPendingPurchase (a purchase left open is delivered
// again at the next initialisation, as real stores do).
enum class PurchaseProcessing { Complete, Pending };

struct PurchaseCallbacks {
    std::function<void()> m_onInitialized;
    std::function<void(const std::string& reason)> m_onInitializeFailed;
    std::function<PurchaseProcessing(const PurchaseReceipt&)> m_onPurchaseComplete;
    std::function<void(const std::string& productId, PurchaseFailureReason)> m_onPurchaseFailed;
};

// An app store's in-app purchases of consumable products. Every answer arrives later,
// from Update, never inside the call that asked.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // Configures the products and answers with m_onInitialized or m_onInitializeFailed.
    // A new Initialize replaces the products and callbacks of the previous one; the
    // callbacks are dropped once the owner is gone. A purchase already under way still
    // finishes, as at a real store, and is delivered to the callbacks of that moment:
    // a scene answers Pending for a product that is not its own, so that it is
    // delivered again when the scene that sells it initialises.
    virtual void Initialize(std::vector<ProductDefinition> products, PurchaseCallbacks callbacks,
                            RequestOwner owner = {}) = 0;
    virtual bool IsInitialized() const = 0;
    // Nothing for an identifier that was not configured.
    virtual std::optional<ProductInfo> FindProduct(std::string_view productId) const = 0;
    virtual void Purchase(std::string_view productId) = 0;
    virtual void ConfirmPendingPurchase(std::string_view transactionId) = 0;

    // Advances the store's own timing by the frame's seconds.
    virtual void Update(double seconds) = 0;
};

enum class ConfirmAnswer { Buy, Cancel };

// The sheet that asks the buyer to confirm, shown by the engine's overlay in the game;
// tests answer it themselves.
class ConfirmSheet {
public:
    virtual ~ConfirmSheet() = default;
    // Shows the question with Buy and Cancel; calls answer once with the choice.
    virtual void Ask(const std::string& question, std::function<void(ConfirmAnswer)> answer) = 0;
};

// The desktop's store: a sandbox that answers like a real one, after a short delay, as
// the test mode (a setting) says. It keeps a ledger of purchases in SQLite so that a
// completed purchase the game never acknowledged is delivered again.
class SandboxPurchaseService final : public PurchaseService {
public:
    static constexpr const char* kLedgerFileName = "purchases.sqlite";

    SandboxPurchaseService(std::filesystem::path ledgerFile, PurchaseTestMode mode, double delaySeconds);
    ~SandboxPurchaseService() override;
    SandboxPurchaseService(const SandboxPurchaseService&) = delete;
    SandboxPurchaseService& operator=(const SandboxPurchaseService&) = delete;

    void Initialize(std::vector<ProductDefinition> products, PurchaseCallbacks callbacks,
                    RequestOwner owner = {}) override;
    bool IsInitialized() const override;
    std::optional<ProductInfo> FindProduct(std::string_view productId) const override;
    void Purchase(std::string_view productId) override;
    void ConfirmPendingPurchase(std::string_view transactionId) override;
    void Update(double seconds) override;

    void SetTestMode(PurchaseTestMode mode);
    PurchaseTestMode TestMode() const;
    // The sheet of the `ask` mode; without one, `ask` purchases fail with Unknown.
    void SetConfirmSheet(std::shared_ptr<ConfirmSheet> sheet);

    // "Buy <title> for <price>?" (or "Buy <title>?" without a price).
    static std::string ConfirmQuestion(const ProductInfo& product);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace casino
