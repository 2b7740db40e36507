#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/services/purchase_service.h"
#include "services/store_packs.h"
#include "state/scene_names.h"

namespace casino {

class BusyOverlay;
class Button;
class GameObject;
class Scene;
class Text;

// What the player is told when a purchase does not go through, by the store's reason.
std::string_view PurchaseFailedText(PurchaseFailureReason reason);
// What the player is told when a purchase has been delivered: "$1,200.00" or "3 plays".
std::string PurchaseDoneText(std::string_view whatWasAdded);

// The store: six packs of credits for real money, doubled while the server's sale runs.
// It is an overlay over the lobby and removes itself when its exit is pressed.
//
// Every opening initialises the purchase service with the six packs; a purchase that
// completed while the store was closed, or before a restart, is delivered (and credited)
// once when the store is ready. The sale is a deadline on the engine's monotonic clock,
// and a purchase gives the multiplier that was shown when its pack was pressed. While a
// purchase is under way the process panel covers the packs and the store cannot be left.
class KenoStoreMgr : public Component {
public:
    static constexpr std::string_view SCENE_NAME = scene_names::STORE;
    static constexpr std::string_view MANAGER_OBJECT_NAME = "KenoStoreMgr";

    static constexpr std::string_view NOT_ON_SALE_PRICE = "Not on sale";
    static constexpr std::string_view NOTICE_TITLE = "NOTICE";
    static constexpr std::string_view NOT_ON_SALE_TEXT = "Item is not on sale.\nPlease, try later.";
    static constexpr std::string_view TRY_AGAIN_TEXT = "Try, again.";
    static constexpr float REFLASH_DELAY_SECONDS = 0.5F;
    static constexpr std::size_t PACK_COUNT = STORE_PACKS.size();

    // The scene's objects, bound from Fields() once the scene is built.
    Text* m_CashText = nullptr;
    std::array<Text*, PACK_COUNT> m_ItemPrice{};
    std::array<Text*, PACK_COUNT> m_ItemMoney{};
    std::array<GameObject*, PACK_COUNT> m_Sale1_Item{};
    std::array<GameObject*, PACK_COUNT> m_NotSale_Item{};
    std::array<GameObject*, PACK_COUNT> m_CreditUnit{};
    GameObject* m_CreditInfeBottom = nullptr;
    GameObject* m_PanelProcessPurchasing = nullptr;
    BusyOverlay* m_ProcessMark = nullptr;
    Text* m_SaleBannerText = nullptr;
    GameObject* m_SaleBanner = nullptr;
    GameObject* m_StoreSubtitle = nullptr;
    Button* m_ButtonExit = nullptr;

    static const BoundFields<KenoStoreMgr>& Fields();

    bool m_validItem = false;
    PurchaseService* m_StoreController = nullptr;
    // 2 while the sale runs, 1 otherwise, as the packs show it.
    std::array<int, PACK_COUNT> m_nSale1_ItemMulti{1, 1, 1, 1, 1, 1};

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;

    void ClickItem(GameObject& obj);
    void ClickExit();
    void BuyProductID(std::string_view productId);
    void ReflashCash();

    void OnInitialized(PurchaseService& controller);
    void OnInitializeFailed(const std::string& error);
    PurchaseProcessing ProcessPurchase(const PurchaseReceipt& args);
    void OnPurchaseFailed(const std::string& product, PurchaseFailureReason failureReason);

    bool IsPurchasing() const { return m_purchasing; }

private:
    // The sale as the clock has it now.
    SaleDeadline Sale() const;
    // Shows the packs, their amounts and their marks at `multiplier`.
    void ShowSale(int multiplier);
    void ShowCash();
    void ShowProcessPanel(bool shown);
    void EndPurchase();
    static void ShowNotice(std::string_view text);

    bool m_purchasing = false;
    int m_shownMultiplier = 0;
    // The seconds the sale banner last showed; -1 before it showed any.
    std::int64_t m_shownSecondsLeft = -1;
};

// Registers "KenoStore_Scene" with its builder.
void RegisterKenoStoreScene();
void BuildKenoStoreScene(Scene& scene);

} // namespace casino
