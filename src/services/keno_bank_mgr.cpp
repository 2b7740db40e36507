// The bank overlay scene. Sections:
//   KenoBankMgr   opening, the break, the purchase service's answers, exit
//   server report the break as the game server learns of it
//   layout        the scene's objects

#include "services/keno_bank_mgr.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "net/data_mgr.h"
#include "platform/engine/ui.h"
#include "platform/log.h"
#include "platform/services/engine_link.h"
#include "platform/services/platform.h"
#include "services/bank_art.h"
#include "services/bank_tiers.h"
#include "services/scene_catalogue.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

namespace {

constexpr std::string_view kReflashCash = "ReflashCash";

// The pot as the bank shows it: with the dollar sign only while the server shows dollar
// amounts.
std::string PotText(std::int64_t amount) {
    return FormatMoney(amount, DollarHideStyle(CommonMgr::Instance().DOLLAR_HIDE));
}

} // namespace

// ---- KenoBankMgr --------------------------------------------------------------------------

void KenoBankMgr::Awake() { Bind(std::string(kReflashCash), [this] { ReflashCash(); }); }

void KenoBankMgr::Start() {
    UnloadOlderCopies(*this);
    m_PriceText->SetText(WAIT_TEXT);
    m_validItem = false;
    SetShown(m_TextTitle1, true);
    SetShown(m_TextTitle2, false);
    const CommonMgr& store = CommonMgr::Instance();
    ShowPopup(store.BankCash, store.BankStep);
    InitializePurchasing();
    if (store.DOLLAR_HIDE == 0) {
        SetShown(m_CreditUnit, false);
        SetShown(m_CreditInfeBottom, false);
        // Without the coin beside it the pot sits in the middle of its plate.
        const Vec3 at = m_BagCashText->Object().LocalPosition();
        m_BagCashText->Object().SetLocalPosition(Vec3{0.0F, at.y, at.z});
    }
}

void KenoBankMgr::ShowPopup(std::int64_t bankCash, int bankStep) {
    // The store is the one source of the pot; the opener's arguments are the same values
    // read a moment earlier.
    static_cast<void>(bankCash);
    static_cast<void>(bankStep);
    m_BagCashText->SetText(PotText(CommonMgr::Instance().BankCash));
}

void KenoBankMgr::InitializePurchasing() {
    m_PriceText->SetText(WAIT_TEXT);
    std::vector<ProductDefinition> products;
    products.reserve(BANK_TIERS.size());
    for (const BankTier& tier : BANK_TIERS) {
        products.push_back({std::string(tier.productId), "Bank", std::string(tier.priceText)});
    }
    // A purchase completed after the bank has closed is kept open by the service and
    // delivered to the next opening.
    InitializeCatalogue(*this, std::move(products));
}

void KenoBankMgr::OnInitialized(PurchaseService& controller) {
    m_StoreController = &controller;
    m_validItem = true;
    if (const BankTier* tier = BankTierOf(CommonMgr::Instance().BankStep)) {
        m_PriceText->SetText(tier->priceText);
    }
}

void KenoBankMgr::OnInitializeFailed(const std::string& error) {
    log::Info("OnInitializeFailed InitializationFailureReason:{}", error);
}

void KenoBankMgr::ClickBreakButton() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    if (!m_validItem) {
        ShowNotice(NOT_ON_SALE_TEXT);
        return;
    }
    SetExitEnabled(false);
    // A step below 0 has no product. Asking for none gives the player the "Try, again."
    // notice and the exit back, rather than a bank that cannot be left.
    const BankTier* tier = BankTierOf(CommonMgr::Instance().BankStep);
    BuyProductID(tier != nullptr ? tier->productId : std::string_view{});
}

void KenoBankMgr::BuyProductID(std::string_view productId) {
    if (m_validItem && m_StoreController != nullptr && !productId.empty()) {
        const std::optional<ProductInfo> product = m_StoreController->FindProduct(productId);
        if (product && product->m_availableToPurchase) {
            log::Info("Purchasing product asychronously: '{}'", product->m_id);
            m_StoreController->Purchase(product->m_id);
            SetExitEnabled(true);
            return;
        }
    }
    ShowNotice(TRY_AGAIN_TEXT);
    SetExitEnabled(true);
}

PurchaseProcessing KenoBankMgr::ProcessPurchase(const PurchaseReceipt& args) {
    SetShown(m_ButtonOpen, false);
    SetShown(m_ImgBottomCash, true);
    SetShown(m_ImgLock, false);

    CommonMgr& store = CommonMgr::Instance();
    const BankTier* tier = BankTierOfProduct(args.m_productId);
    const std::int64_t amount = tier != nullptr ? store.BankCash : 0;
    m_addedCash = amount;
    store.SetCash(store.Cash() + amount);
    BookCashChange();
    const std::string logText = tier != nullptr ? BankPurchaseLogText(*tier, amount) : std::string{};
    ReportBreak(store.BankStep, store.Cash(), tier != nullptr && store.m_bFlurryLogTest ? tier->logName : "", logText);

    // The cash spills out of the bank.
    GameObject& cash = m_ImgBottomCash->Object();
    cash.SetLocalScale({0.6F, 0.6F, 1.0F});
    GetTweens().ScaleTo(cash, {1.0F, 1.0F, 1.0F}, 0.35F, {.ease = Ease::OutBack});
    Invoke(kReflashCash, REFLASH_DELAY_SECONDS);
    return PurchaseProcessing::Complete;
}

void KenoBankMgr::ReflashCash() {
    JSAudioManager::PlaySoundEffect("SpinCollect");
    CommonMgr& store = CommonMgr::Instance();
    m_BagCashText->SetText(store.DOLLAR_HIDE == 0 ? "$0" : "0");
    SetShown(m_TextTitle1, false);
    SetShown(m_TextTitle2, true);
    SetExitEnabled(true);
    store.reflash_cash = true;
    ShowNotice(fmt::format("{} has been added to your balance.", FormatMoney(m_addedCash, MoneyStyle::DollarsWithSign)));
}

void KenoBankMgr::OnPurchaseFailed(const std::string& product, PurchaseFailureReason failureReason) {
    log::Info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product, ToString(failureReason));
    SetExitEnabled(true);
    ShowNotice(failureReason == PurchaseFailureReason::UserCancelled ? CANCELLED_TEXT : FAILED_TEXT);
}

void KenoBankMgr::ClickExitButton() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    // This bank's own scene, which is the one "KenoBankScene" loaded.
    if (Scene* scene = Object().OwnerScene()) {
        Scenes().UnloadScene(*scene);
    }
}

void KenoBankMgr::OnBackKey() {
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    if (m_ButtonExit != nullptr && m_ButtonExit->IsInteractable()) {
        ClickExitButton();
    }
}

void KenoBankMgr::SetExitEnabled(bool enabled) { m_ButtonExit->SetInteractable(enabled); }

void KenoBankMgr::ShowNotice(std::string_view text) { CommonMgr::Instance().ShowKenoPopupCoroutine(text, NOTICE_TITLE); }

// ---- server report ------------------------------------------------------------------------

void KenoBankMgr::ReportBreak(int bankType, std::int64_t balance, std::string_view logName,
                              const std::string& logText) {
    DataMgr* const link = DataMgr::instance();
    if (link == nullptr) {
        log::Error("Error : the break of the bank cannot be reported: the server link is not running");
        return;
    }
    // The reports run on the link's own object rather than on this scene: the player may
    // close the bank before the server has answered, and a purchase that was paid for
    // must still reach the server (which empties the pot) and its purchase log.
    link->StartTask(link->Add_QV_BankCashAndCredits(bankType, balance));
    if (!logName.empty()) {
        // Built now, so the log carries the balance with the pot already in it.
        link->StartTask(link->Save_QV_BuyItem(logName, logText));
    }
}

// ---- layout -------------------------------------------------------------------------------

const BoundFields<KenoBankMgr>& KenoBankMgr::Fields() {
    static const BoundFields<KenoBankMgr> fields{
        {"m_BagCashText", &KenoBankMgr::m_BagCashText},
        {"m_PriceText", &KenoBankMgr::m_PriceText},
        {"m_TextTitle1", &KenoBankMgr::m_TextTitle1},
        {"m_TextTitle2", &KenoBankMgr::m_TextTitle2},
        {"m_ButtonExit", &KenoBankMgr::m_ButtonExit},
        {"m_ButtonOpen", &KenoBankMgr::m_ButtonOpen},
        {"m_ImgLock", &KenoBankMgr::m_ImgLock},
        {"m_ImgBottomCash", &KenoBankMgr::m_ImgBottomCash},
        {"m_CreditUnit", &KenoBankMgr::m_CreditUnit},
        {"m_CreditInfeBottom", &KenoBankMgr::m_CreditInfeBottom},
    };
    return fields;
}

void BuildKenoBankScene(Scene& scene) {
    using namespace bank_art;
    GameObject& root = scene.Root();

    // Dims the scene below and takes every press meant for it.
    AddPanel(root, "Backdrop", {.size = {1920.0F, 1080.0F}, .depth = 10.0F}, {.fill = Color::Rgb255(0, 0, 0, 170)});

    Image& panel = AddImage(root, "Bank Panel", {.size = kPanelSize}, bank_art::Panel());
    GameObject& body = panel.Object();

    AddText(body, "Bank Header", {.position = {0.0F, 410.0F}, .size = {900.0F, 100.0F}}, "SAVINGS BANK",
            bank_art::Heading(64), kGold);
    const TextStyle titleStyle{.fontSize = 44, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 160)};
    AddText(body, "m_TextTitle1", {.position = {0.0F, 300.0F}, .size = {1100.0F, 80.0F}},
                           std::string(KenoBankMgr::TITLE_BEFORE_BREAK), titleStyle, kCream);
    AddText(body, "m_TextTitle2",
                           {.position = {0.0F, 300.0F}, .size = {1100.0F, 80.0F}, .active = Activity::Inactive},
                           std::string(KenoBankMgr::TITLE_AFTER_BREAK), titleStyle, kPaleGold);

    AddImage(body, "Piggy Bank", {.position = {0.0F, 90.0F}, .size = kPiggySize, .depth = 2.0F}, bank_art::Piggy());
    AddImage(body, "m_ImgLock", {.position = {-6.0F, 80.0F}, .size = kLockSize, .depth = 1.0F},
                           bank_art::Lock());
    AddImage(body, "m_ImgBottomCash",
                           {.position = {0.0F, -356.0F}, .size = kCashSize, .depth = 1.0F, .active = Activity::Inactive},
                           bank_art::CashPile());

    AddImage(body, "Pot Plate", {.position = {0.0F, -160.0F}, .size = kPlateSize, .depth = 1.5F}, bank_art::Plate());
    AddText(body, "m_BagCashText", {.position = {30.0F, -156.0F}, .size = {760.0F, 130.0F}}, "0",
                        {.fontSize = 92,
                         .weight = FontWeight::Bold,
                         .shadow = Color::Rgb255(0, 0, 0, 200),
                         .shadowOffset = {4.0F, -4.0F},
                         .outline = Color::Rgb255(110, 64, 0, 255),
                         .outlineWidth = 3},
                        kGold);
    AddImage(body, "m_CreditUnit", {.position = {-380.0F, -156.0F}, .size = kCoinSize},
                                 bank_art::Coin());
    AddText(body, "m_CreditInfeBottom", {.position = {0.0F, -262.0F}, .size = {600.0F, 44.0F}},
                               "CREDITS", {.fontSize = 32, .weight = FontWeight::Bold}, kGold.WithAlpha(0.85F));

    Button& open = AddButton(body, "m_ButtonOpen", {.position = {0.0F, -368.0F}, .size = kBreakButtonSize},
                             {.sprite = bank_art::BreakButton()});
    AddText(open.Object(), "Caption", {.position = {-96.0F, 6.0F}, .size = {300.0F, 100.0F}}, "BREAK",
            {.fontSize = 60, .weight = FontWeight::Bold, .shadow = Color::Rgb255(255, 240, 190, 120)}, kInk);
    AddText(open.Object(), "m_PriceText", {.position = {151.0F, 6.0F}, .size = {200.0F, 90.0F}},
                          std::string(KenoBankMgr::WAIT_TEXT), {.fontSize = 46, .weight = FontWeight::Bold}, kCream);

    Button& exit = AddButton(body, "m_ButtonExit", {.position = {566.0F, 436.0F}, .size = kExitButtonSize},
                             {.sprite = bank_art::ExitButton()});

    GameObject& managerObject = Spawn(root, std::string(KenoBankMgr::MANAGER_OBJECT_NAME), {});
    KenoBankMgr& manager = managerObject.AddComponent<KenoBankMgr>();
    BindFields(root, manager, KenoBankMgr::Fields());

    // The handlers reach the manager through its handle, so a press that lands while the
    // scene is going away does nothing.
    const ObjectHandle managerHandle = managerObject.Handle();
    open.AddClickHandler([managerHandle](GameObject&) {
        if (GameObject* live = managerHandle.Get()) {
            live->GetComponent<KenoBankMgr>()->ClickBreakButton();
        }
    });
    exit.AddClickHandler([managerHandle](GameObject&) {
        if (GameObject* live = managerHandle.Get()) {
            live->GetComponent<KenoBankMgr>()->ClickExitButton();
        }
    });
}

void RegisterKenoBankScene() { SceneRegistry::Register(std::string(KenoBankMgr::SCENE_NAME), BuildKenoBankScene); }

} // namespace casino
