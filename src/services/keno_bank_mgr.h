#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/services/purchase_service.h"
#include "state/overlay_host.h"
#include "state/scene_names.h"

namespace casino {

class Button;
class GameObject;
class Image;
class Scene;
class Text;

// The bank: a savings pot that the game server fills for the player, broken open with
// one in-app purchase that moves the whole pot into the balance. It is an overlay loaded
// on top of the lobby or the video poker table by the player state store's bank opener,
// and it removes itself when its exit button is pressed.
//
// Every opening initialises the purchase service again with the four bank products; the
// price on the break button reads "WAIT" until the service is ready. After a purchase
// the pot is credited, the break is reported to the server (which empties the pot and
// advances the step), and half a second later the scene shows the broken bank.
class KenoBankMgr : public Component, public BankPopupReceiver {
public:
    static constexpr std::string_view SCENE_NAME = scene_names::BANK;
    static constexpr std::string_view MANAGER_OBJECT_NAME = "KenoBank Manager Object";

    static constexpr std::string_view WAIT_TEXT = "WAIT";
    static constexpr std::string_view NOTICE_TITLE = "NOTICE";
    static constexpr std::string_view NOT_ON_SALE_TEXT = "Item is not on sale.\nPlease, try later.";
    static constexpr std::string_view TRY_AGAIN_TEXT = "Try, again.";
    static constexpr std::string_view CANCELLED_TEXT = "The purchase was cancelled.\nNothing was charged.";
    static constexpr std::string_view FAILED_TEXT = "The purchase failed.\nNothing was charged. Please, try again.";
    static constexpr std::string_view TITLE_BEFORE_BREAK = "Break the bank to collect your savings!";
    static constexpr std::string_view TITLE_AFTER_BREAK = "Your savings are in your balance!";
    static constexpr float REFLASH_DELAY_SECONDS = 0.5F;

    // The scene's objects, bound from Fields() once the scene is built.
    Text* m_BagCashText = nullptr;
    Text* m_PriceText = nullptr;
    Text* m_TextTitle1 = nullptr;
    Text* m_TextTitle2 = nullptr;
    Button* m_ButtonExit = nullptr;
    Button* m_ButtonOpen = nullptr;
    Image* m_ImgLock = nullptr;
    Image* m_ImgBottomCash = nullptr;
    GameObject* m_CreditUnit = nullptr;
    GameObject* m_CreditInfeBottom = nullptr;

    static const BoundFields<KenoBankMgr>& Fields();

    // False until the purchase service reports that it is ready.
    bool m_validItem = false;
    // The purchase service as its ready report handed it over; held by this opening only.
    PurchaseService* m_StoreController = nullptr;
    // What the last bought break added to the balance, for its notice.
    std::int64_t m_addedCash = 0;

    void Awake() override;
    // The opening: "WAIT" on the price, the first title, the pot, the purchase service's
    // initialisation and the credit decorations.
    void Start() override;

    // Shows the store's pot (the arguments carry the same values as the store).
    void ShowPopup(std::int64_t bankCash, int bankStep) override;
    void ClickBreakButton();
    void ClickExitButton();
    // The back key leaves the bank as its exit button does, while that takes presses.
    void OnBackKey() override;
    void BuyProductID(std::string_view productId);
    // The broken bank: pot "0", the second title, the exit enabled, the balance refresh,
    // and a notice of what was added.
    void ReflashCash();

    // The purchase service's answers.
    void OnInitialized(PurchaseService& controller);
    void OnInitializeFailed(const std::string& error);
    PurchaseProcessing ProcessPurchase(const PurchaseReceipt& args);
    void OnPurchaseFailed(const std::string& product, PurchaseFailureReason failureReason);

private:
    // Initialises the purchase service with the four bank products for this opening.
    void InitializePurchasing();
    // Sends the break to the server: the pot is emptied there and the balance saved.
    void ReportBreak(int bankType, std::int64_t balance, std::string_view logName, const std::string& logText);
    void SetExitEnabled(bool enabled);
    static void ShowNotice(std::string_view text);
};

// Registers "KenoBankScene" with its builder.
void RegisterKenoBankScene();
void BuildKenoBankScene(Scene& scene);

} // namespace casino
