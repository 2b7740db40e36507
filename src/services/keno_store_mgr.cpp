// The store overlay scene. Sections:
//   notices       what the player is told after a purchase
//   KenoStoreMgr  opening, the sale, the packs, the purchase service's answers, leaving
//   layout        the scene's objects

#include "services/keno_store_mgr.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "minigame/busy_overlay.h"
#include "minigame/free_play_countdown.h"
#include "net/data_mgr.h"
#include "platform/engine/controller_click.h"
#include "platform/engine/ui.h"
#include "platform/log.h"
#include "services/bank_art.h"
#include "services/scene_catalogue.h"
#include "services/scene_loading.h"
#include "services/store_art.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

// ---- notices ------------------------------------------------------------------------------

std::string_view PurchaseFailedText(PurchaseFailureReason reason) {
    // There is no default case: Unknown breaks out of the switch to the general text below, and a
    // value outside the enum would land there too, so the player is always told something.
    switch (reason) {
    case PurchaseFailureReason::UserCancelled: return "The purchase was cancelled.\nNothing was charged.";
    case PurchaseFailureReason::PaymentDeclined: return "The payment was declined.\nNothing was charged.";
    case PurchaseFailureReason::ProductUnavailable: return "This item cannot be bought now.\nPlease, try later.";
    case PurchaseFailureReason::Unknown: break;
    }
    return "The purchase could not be completed.\nPlease, try later.";
}

std::string PurchaseDoneText(std::string_view whatWasAdded) {
    return fmt::format("Thank you for your purchase!\n{} added.", whatWasAdded);
}

namespace {

// Awake binds this name to ReflashCash and ProcessPurchase invokes it by the same name, so both
// must use this constant.
constexpr std::string_view kReflashCash = "ReflashCash";

// The multiplier shown when each pack was pressed, by product, kept beyond the store's
// scene: a purchase answered after the store closed is delivered at the next opening
// and still gives what the player saw. A purchase delivered after a restart has no
// entry and gives the sale of the moment it is delivered.
std::map<std::string, int, std::less<>>& PressedMultipliers() {
    // A static local is made at the first call and lives until the program ends, so its entries
    // outlast any one KenoStoreMgr. Nothing writes it to the device.
    static std::map<std::string, int, std::less<>> pressed;
    return pressed;
}

} // namespace

// ---- KenoStoreMgr -------------------------------------------------------------------------

void KenoStoreMgr::Awake() { Bind(std::string(kReflashCash), [this] { ReflashCash(); }); }

// Puts the scene into its closed state first: no pack can be bought and the prices read "Not on
// sale" until OnInitialized. The catalogue is asked for last, so that its answer, even one given
// at once, is not overwritten by these opening values.
void KenoStoreMgr::Start() {
    UnloadOlderCopies(*this);
    m_validItem = false;
    for (Text* price : m_ItemPrice) {
        price->SetText(NOT_ON_SALE_PRICE);
    }
    ShowProcessPanel(false);
    ShowCash();
    // DOLLAR_HIDE at 0 shows amounts as dollars, so the coin on each pack and the line about play
    // credits are hidden; with any other value both are shown.
    const bool dollars = CommonMgr::Instance().DOLLAR_HIDE == 0;
    for (GameObject* unit : m_CreditUnit) {
        SetShown(unit, !dollars);
    }
    SetShown(m_CreditInfeBottom, !dollars);
    // m_shownMultiplier is still 0 here. This first call sets it to the real multiplier, so Update
    // redraws the packs only when that value changes later.
    ShowSale(Sale().Multiplier(Engine::Current()->ClockTime()));

    std::vector<ProductDefinition> products;
    products.reserve(STORE_PACKS.size());
    for (const StorePack& pack : STORE_PACKS) {
        products.push_back({std::string(pack.productId), fmt::format("Credit pack {}", pack.item),
                            std::string(pack.priceText)});
    }
    InitializeCatalogue(*this, std::move(products));
}

// Made afresh from the shared SALE1_ENDS_AT on each call, so Start, Update, ClickItem and
// ProcessPurchase judge the sale by the same current deadline and no copy can go stale in this
// object.
SaleDeadline KenoStoreMgr::Sale() const { return SaleDeadline{CommonMgr::Instance().SALE1_ENDS_AT}; }

// Keeps the shared countdown up to date and redraws the packs when the sale starts or ends. The
// clock is read once, so that the seconds left, the end of the sale and the multiplier all refer
// to the same moment.
void KenoStoreMgr::Update(float) {
    CommonMgr& store = CommonMgr::Instance();
    const double now = Engine::Current()->ClockTime();
    const SaleDeadline sale = Sale();
    store.SALE1_TIME_LEFT_SEC = sale.SecondsLeft(now);
    if (!sale.IsRunning(now)) {
        store.SALE1_ENDS_AT.reset();
    }
    // A purchase under way keeps the marks it was pressed with until it is answered.
    if (!m_purchasing && sale.Multiplier(now) != m_shownMultiplier) {
        // Example: the sale ends while a pack pressed at 2 is being paid for. The packs stay at 2
        // until EndPurchase clears m_purchasing, and the next Update brings them to 1.
        ShowSale(sale.Multiplier(now));
    }
    // The countdown moves once a second, so the banner is formatted only when it does.
    if (m_shownMultiplier > 1 && store.SALE1_TIME_LEFT_SEC != m_shownSecondsLeft) {
        m_shownSecondsLeft = store.SALE1_TIME_LEFT_SEC;
        m_SaleBannerText->SetText(
            fmt::format("DOUBLE CREDITS SALE  \u2022  ENDS IN {}", FormatCountdown(m_shownSecondsLeft)));
    }
}

// Every place that changes the multiplier goes through here, so the ribbons, amounts, banner and
// subtitle change together. With 2 the sale ribbon and the banner show; with 1 the plain ribbon
// and the subtitle take their places.
void KenoStoreMgr::ShowSale(int multiplier) {
    m_shownMultiplier = multiplier;
    // Forgets the countdown last written, so the next Update formats the banner anew instead of
    // leaving the text of an earlier sale or the builder's placeholder.
    m_shownSecondsLeft = -1;
    const bool sale = multiplier > 1;
    const int dollarHide = CommonMgr::Instance().DOLLAR_HIDE;
    for (std::size_t i = 0; i < PACK_COUNT; ++i) {
        m_nSale1_ItemMulti[i] = multiplier;
        SetShown(m_Sale1_Item[i], sale);
        SetShown(m_NotSale_Item[i], !sale);
        m_ItemMoney[i]->SetText(PackAmountText(PackCredits(STORE_PACKS[i], multiplier), dollarHide));
    }
    SetShown(m_SaleBanner, sale);
    SetShown(m_StoreSubtitle, !sale);
}

void KenoStoreMgr::ShowCash() {
    const CommonMgr& store = CommonMgr::Instance();
    m_CashText->SetText(FormatMoney(store.Cash(), DollarHideStyle(store.DOLLAR_HIDE)));
}

// The service is borrowed, not owned. Setting m_validItem lets presses through in ClickItem and
// BuyProductID. The prices shown come from STORE_PACKS, the same texts that Start handed to the
// catalogue.
void KenoStoreMgr::OnInitialized(PurchaseService& controller) {
    m_StoreController = &controller;
    m_validItem = true;
    for (std::size_t i = 0; i < PACK_COUNT; ++i) {
        m_ItemPrice[i]->SetText(STORE_PACKS[i].priceText);
    }
}

// m_validItem stays false from Start, so the prices go on reading "Not on sale" and a press on a
// pack gets the notice instead of a purchase.
void KenoStoreMgr::OnInitializeFailed(const std::string& error) {
    log::Info("OnInitializeFailed InitializationFailureReason:{}", error);
    ShowProcessPanel(false);
}

// Handles the press on any pack. The click sounds even when the press is then ignored because a
// purchase is under way; only one purchase runs at a time.
void KenoStoreMgr::ClickItem(GameObject& obj) {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    if (m_purchasing) {
        return;
    }
    if (!m_validItem) {
        ShowNotice(NOT_ON_SALE_TEXT);
        return;
    }
    // The pressed object's name picks the pack, so the buttons must keep the buttonName that
    // BuildKenoStoreScene gives them.
    const StorePack* pack = StorePackOfButton(obj.Name());
    if (pack == nullptr) {
        return;
    }
    // The sale is checked against the clock at the press: a sale that ended since the
    // last frame is shown as over before the purchase starts, and the purchase then gives
    // what the player sees.
    const int multiplier = Sale().Multiplier(Engine::Current()->ClockTime());
    if (multiplier != m_shownMultiplier) {
        ShowSale(multiplier);
    }
    // Stored before the purchase is asked for, because ProcessPurchase reads it when the answer
    // comes. Pressing the same pack again overwrites the entry, so the latest press counts.
    PressedMultipliers()[std::string(pack->productId)] = multiplier;
    BuyProductID(pack->productId);
}

// Starts the purchase and returns; the outcome comes later through ProcessPurchase or
// OnPurchaseFailed. If the service does not offer the product, the panel is taken down again and
// m_purchasing is never set.
void KenoStoreMgr::BuyProductID(std::string_view productId) {
    if (!m_validItem || m_StoreController == nullptr) {
        ShowNotice(TRY_AGAIN_TEXT);
        return;
    }
    ShowProcessPanel(true);
    const std::optional<ProductInfo> product = m_StoreController->FindProduct(productId);
    if (product && product->m_availableToPurchase) {
        log::Info("Purchasing product asychronously: '{}'", product->m_id);
        // Set before Purchase is called: if the service answered inside that call, EndPurchase
        // would clear the flag, and setting it afterwards would leave the store locked.
        m_purchasing = true;
        m_ButtonExit->SetInteractable(false);
        m_StoreController->Purchase(product->m_id);
        return;
    }
    ShowProcessPanel(false);
    ShowNotice(TRY_AGAIN_TEXT);
}

// Credits a paid pack. It can run without a press in this scene, for a purchase delivered at
// opening, so it relies on the receipt and the stored multiplier and not on what the packs show
// now.
PurchaseProcessing KenoStoreMgr::ProcessPurchase(const PurchaseReceipt& args) {
    EndPurchase();
    const StorePack* pack = StorePackOfProduct(args.m_productId);
    if (pack == nullptr) {
        return PurchaseProcessing::Complete;
    }
    // The sale of this moment is only the fallback. Example: a pack pressed at 2 and delivered
    // after the sale ended finds its entry, so it gives the credits for 2 although the clock now
    // says 1.
    int multiplier = Sale().Multiplier(Engine::Current()->ClockTime());
    auto& pressed = PressedMultipliers();
    if (const auto shown = pressed.find(args.m_productId); shown != pressed.end()) {
        multiplier = shown->second;
        // One press prices one delivery. A later delivery of the same product without a new press
        // falls back to the sale of its own moment.
        pressed.erase(shown);
    }
    const std::int64_t credits = PackCredits(*pack, multiplier);

    CommonMgr& store = CommonMgr::Instance();
    if (DataMgr* link = DataMgr::instance()) {
        // Built before the balance changes, so the log carries the balance before the
        // purchase. It runs on the link's own object: the player may close the store
        // before the server answers.
        link->StartTask(link->Save_QV_BuyItem(pack->logName, PackLogText(*pack, credits)));
    } else {
        log::Error("Error : the purchase of {} cannot be logged: the server link is not running", pack->productId);
    }
    // Reached whether or not the purchase could be logged: without a server link the player still
    // gets the credits. The balance must be set before it is booked and shown below.
    store.SetCash(store.Cash() + credits);
    // Kept on the device at once and sent to the server until it is acknowledged.
    BookCashChange();
    ShowCash();
    store.reflash_cash = true;
    // ReflashCash only plays the collect sound, half a second after the new balance appears.
    Invoke(kReflashCash, REFLASH_DELAY_SECONDS);
    ShowNotice(PurchaseDoneText(FormatMoney(credits, DollarHideStyle(store.DOLLAR_HIDE))));
    return PurchaseProcessing::Complete;
}

void KenoStoreMgr::ReflashCash() { JSAudioManager::PlaySoundEffect("SpinCollect"); }

// The stored multiplier is dropped, so that a press that bought nothing cannot set the credits of
// a later delivery. The panel is closed before the notice is shown.
void KenoStoreMgr::OnPurchaseFailed(const std::string& product, PurchaseFailureReason failureReason) {
    log::Info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product, ToString(failureReason));
    PressedMultipliers().erase(product);
    EndPurchase();
    ShowNotice(PurchaseFailedText(failureReason));
}

// Undoes what BuyProductID set up: the flag, the panel and the disabled exit. Both answers of the
// service come through here; leaving one of the three out would keep the store partly locked.
void KenoStoreMgr::EndPurchase() {
    m_purchasing = false;
    ShowProcessPanel(false);
    m_ButtonExit->SetInteractable(true);
}

// The busy mark has its own shown state besides the panel's, so both are switched here and should
// not be toggled separately.
void KenoStoreMgr::ShowProcessPanel(bool shown) {
    SetShown(m_PanelProcessPurchasing, shown);
    if (shown) {
        m_ProcessMark->Show();
    } else {
        m_ProcessMark->Hide();
    }
}

// The exit button is disabled during a purchase, but OnBackKey also calls this, so the flag is
// tested here as well. Unloading the scene comes last, since this object belongs to it.
void KenoStoreMgr::ClickExit() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    if (m_purchasing) {
        return;
    }
    if (Scene* scene = Object().OwnerScene()) {
        Scenes().UnloadScene(*scene);
    }
}

// TakeBackKey stands first in the condition so that it runs even during a purchase; with the two
// tests swapped, the key would not be taken then.
void KenoStoreMgr::OnBackKey() {
    // A notice or the confirm sheet on top takes the key first. A purchase under way
    // keeps the store open, and the lobby below does not hear the key either.
    if (!GetEngine().TakeBackKey() || m_purchasing) {
        return;
    }
    ClickExit();
}

void KenoStoreMgr::ShowNotice(std::string_view text) {
    CommonMgr::Instance().ShowKenoPopupCoroutine(text, NOTICE_TITLE);
}

// ---- layout -------------------------------------------------------------------------------

namespace {

using namespace store_art;

} // namespace

// Ties members to scene objects by name. Array slots count from 0 and the names from 1, so slot 0
// of m_ItemPrice binds "m_Item1_Price". The builder numbers its objects by pack.item, so
// STORE_PACKS[i].item has to be i + 1, or a pack would show another's price and amount.
const BoundFields<KenoStoreMgr>& KenoStoreMgr::Fields() {
    static const BoundFields<KenoStoreMgr> fields{
        {"m_CashText", &KenoStoreMgr::m_CashText},
        {&KenoStoreMgr::m_ItemPrice, [](std::size_t i) { return fmt::format("m_Item{}_Price", i + 1); }},
        {&KenoStoreMgr::m_ItemMoney, [](std::size_t i) { return fmt::format("m_Item{}_Money", i + 1); }},
        {&KenoStoreMgr::m_Sale1_Item, [](std::size_t i) { return fmt::format("m_Sale1_Item{}", i + 1); }},
        {&KenoStoreMgr::m_NotSale_Item, [](std::size_t i) { return fmt::format("m_NotSale_Item{}", i + 1); }},
        {&KenoStoreMgr::m_CreditUnit, [](std::size_t i) { return fmt::format("m_CreditUnit{}", i + 1); }},
        {"m_CreditInfeBottom", &KenoStoreMgr::m_CreditInfeBottom},
        {"m_PanelProcessPurchasing", &KenoStoreMgr::m_PanelProcessPurchasing},
        {"m_LoadingPanel", &KenoStoreMgr::m_ProcessMark},
        {"m_SaleBanner", &KenoStoreMgr::m_SaleBanner},
        {"m_SaleBannerText", &KenoStoreMgr::m_SaleBannerText},
        {"m_StoreSubtitle", &KenoStoreMgr::m_StoreSubtitle},
        {"m_ButtonExit", &KenoStoreMgr::m_ButtonExit},
    };
    return fields;
}

// Builds the objects in code, with the manager first, so the buttons can refer to it, and the
// binding last. An object renamed here must be renamed in Fields() too.
void BuildKenoStoreScene(Scene& scene) {
    GameObject& root = scene.Root();
    // Dims the lobby below and takes every press meant for it.
    AddPanel(root, "Backdrop", {.size = {1920.0F, 1080.0F}, .depth = 10.0F}, {.fill = Color::Rgb255(0, 0, 0, 170)});
    GameObject& body = AddImage(root, "Store Panel", {.size = kPanelSize}, store_art::Panel()).Object();

    GameObject& managerObject = Spawn(root, std::string(KenoStoreMgr::MANAGER_OBJECT_NAME), {});
    KenoStoreMgr& manager = managerObject.AddComponent<KenoStoreMgr>();
    // The click handlers hold this handle instead of a pointer to the manager.
    const ObjectHandle handle = managerObject.Handle();

    AddText(body, "Store Header", {.position = {-300.0F, 410.0F}, .size = {800.0F, 100.0F}}, "CASINO STORE",
            bank_art::Heading(64), kGold);
    AddText(body, "Cash Label", {.position = {250.0F, 410.0F}, .size = {200.0F, 60.0F}}, "BALANCE",
            {.fontSize = 30, .weight = FontWeight::Bold, .align = TextAlign::Right}, kCream.WithAlpha(0.75F));
    AddText(body, "m_CashText", {.position = {530.0F, 410.0F}, .size = {340.0F, 70.0F}}, "0",
                                  {.fontSize = 46, .weight = FontWeight::Bold, .align = TextAlign::Left,
                                   .fit = TextFit::Shrink},
                                  kPaleGold);

    // The banner and the subtitle share one position; ShowSale shows one and hides the other.
    GameObject& banner = AddPanel(body, "m_SaleBanner", {.position = {0.0F, 318.0F}, .size = {1100.0F, 64.0F}},
                                  {.fill = kSaleRed.WithAlpha(0.9F), .cornerRadius = 32.0F})
                             .Object();
    AddText(body, "m_StoreSubtitle", {.position = {0.0F, 318.0F}, .size = {1100.0F, 56.0F}},
                                       "Top up your balance and play on", {.fontSize = 36, .weight = FontWeight::Bold},
                                       kCream.WithAlpha(0.8F));
    AddText(banner, "m_SaleBannerText", {.size = {1060.0F, 56.0F}}, "DOUBLE CREDITS SALE",
                                        {.fontSize = 36, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kCream);

    for (std::size_t i = 0; i < KenoStoreMgr::PACK_COUNT; ++i) {
        const StorePack& pack = STORE_PACKS[i];
        // Lays the packs out in two rows of three. Pack index 4 gives 4 % 3 = 1, so x is 0, and y
        // is -255: the middle of the lower row. A seventh pack would land on top of the fourth.
        const float x = (static_cast<float>(i % 3) - 1.0F) * 520.0F;
        const float y = i < 3 ? 95.0F : -255.0F;
        Button& button = AddButton(body, std::string(pack.buttonName), {.position = {x, y}, .size = kPackSize},
                                   {.sprite = PackFace()});
        GameObject& face = button.Object();
        OnClickOf<KenoStoreMgr>(button, handle, [](KenoStoreMgr& mgr, GameObject& pressed) { mgr.ClickItem(pressed); });
        const int n = pack.item;
        AddImage(face, "Coins", {.position = {0.0F, 78.0F}, .size = kCoinsSize}, Coins(n));
        GameObject& saleMark =
            AddImage(face, fmt::format("m_Sale1_Item{}", n), {.position = {-150.0F, 132.0F}, .size = kRibbonSize},
                     SaleRibbon())
                .Object();
        AddText(saleMark, "Caption", {.position = {0.0F, 3.0F}, .size = {180.0F, 56.0F}}, "2X SALE",
                {.fontSize = 30, .weight = FontWeight::Bold}, kCream);
        // Placed exactly over the sale ribbon, since ShowSale shows only one of the two.
        GameObject& plainMark =
            AddImage(face, fmt::format("m_NotSale_Item{}", n), {.position = {-150.0F, 132.0F}, .size = kRibbonSize},
                     PlainRibbon())
                .Object();
        AddText(plainMark, "Caption", {.position = {0.0F, 3.0F}, .size = {180.0F, 56.0F}},
                fmt::format("PACK {}", n), {.fontSize = 28, .weight = FontWeight::Bold}, kCream);
        // Left empty here; ShowSale fills in the amount once Start runs.
        AddText(face, fmt::format("m_Item{}_Money", n),
                                          {.position = {0.0F, -28.0F}, .size = {420.0F, 70.0F}}, "",
                                          {.fontSize = 52, .weight = FontWeight::Bold, .fit = TextFit::Shrink,
                                           .shadow = Color::Rgb255(0, 0, 0, 180)},
                                          kGold);
        AddImage(face, fmt::format("m_CreditUnit{}", n), {.position = {170.0F, 132.0F}, .size = {64.0F, 64.0F}},
                 bank_art::Coin());
        GameObject& pill =
            AddImage(face, "Price Pill", {.position = {0.0F, -112.0F}, .size = kPricePillSize}, PricePill()).Object();
        AddText(pill, fmt::format("m_Item{}_Price", n), {.position = {0.0F, 2.0F}, .size = {280.0F, 56.0F}},
                     std::string(KenoStoreMgr::NOT_ON_SALE_PRICE),
                     {.fontSize = 38, .weight = FontWeight::Bold, .fit = TextFit::Shrink},
                     Color::Rgb255(52, 28, 4));
    }
    AddText(body, "m_CreditInfeBottom", {.position = {0.0F, -442.0F}, .size = {1000.0F, 44.0F}},
            "Amounts are in play credits", {.fontSize = 28, .weight = FontWeight::Bold}, kGold.WithAlpha(0.8F));

    Button& exit = AddButton(body, "m_ButtonExit", {.position = {756.0F, 436.0F}, .size = {104.0F, 104.0F}},
                             {.sprite = bank_art::ExitButton()});
    OnClickOf<KenoStoreMgr>(exit, handle, [](KenoStoreMgr& mgr, GameObject&) { mgr.ClickExit(); });

    // The process panel covers the packs and the exit while a purchase is under way.
    casino::Panel& process = AddPanel(root, "m_PanelProcessPurchasing",
                              {.size = {1920.0F, 1080.0F}, .depth = -20.0F, .active = Activity::Inactive},
                              {.fill = Color::Clear()});
    AddText(process.Object(), "Process Text", {.position = {0.0F, -150.0F}, .size = {1000.0F, 70.0F}},
            "Processing your purchase...", bank_art::Heading(48), kCream);
    AddBusyOverlay(process.Object(), {.depth = -1.0F});
    // Comes after every object has been added, because the fields are looked up by name below the
    // root.
    BindFields(root, manager, KenoStoreMgr::Fields());
}

void RegisterKenoStoreScene() { SceneRegistry::Register(std::string(KenoStoreMgr::SCENE_NAME), BuildKenoStoreScene); }

} // namespace casino
