// The lobby's controller. Sections follow the header: scene start, the gate, balance,
// handlers, per frame, server settings, web notices.

#include "lobby/lobby_mgr.h"

#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "lobby/bonus_game.h"
#include "lobby/fortune_wheel_manager.h"
#include "lobby/my_web_view.h"
#include "minigame/busy_overlay.h"
#include "minigame/connectivity_probe.h"
#include "net/data_mgr.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/paged_list.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/http_task.h"
#include "platform/services/platform.h"
#include "poker/rules/poker_hands_manager.h"
#include "services/scene_loading.h"
#include "state/common2_mgr.h"
#include "state/common_mgr.h"
#include "state/denomination.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

namespace {

constexpr std::string_view kNoticeTitle = "NOTICE";
constexpr std::string_view kErrorTitle = "ERROR";
constexpr std::string_view kConnectionFailed = "Internet connection failed.\nPlease, check internet and try again.";
// A damaged local store leads to one of two messages: this one once the server's settings arrive,
// or kDataReset if the start-up connection fails first. Whichever path runs clears
// local_data_damaged, so the other does not report it again.
constexpr std::string_view kDataRestored =
    "The game's data on this device was damaged.\nIt has been restored from the server.";
constexpr std::string_view kDataReset = "The game's data on this device was damaged and has been reset.";
constexpr std::string_view kConnectionRequired = "Internet connection required.\nPlease, check internet connection.";

CommonMgr& Store() { return CommonMgr::Instance(); }

void Popup(std::string_view text, std::string_view title) { Store().ShowKenoPopupCoroutine(text, title); }

// Opens a page in the desktop's browser. A page the settings leave empty is not offered
// here, and a refused or failed opening says so too: the press never goes unanswered.
void OpenPage(std::string_view address, std::string_view what) {
    if (address.empty()) {
        Popup(fmt::format("The {} page is not offered on this computer.", what), kNoticeTitle);
        return;
    }
    if (!Platform::Instance().Links().OpenLink(address)) {
        log::Warn("lobby: the {} page could not be opened", what);
        Popup(fmt::format("The {} page could not be opened.", what), kNoticeTitle);
    }
}

void LogAnalytics(std::string_view eventName, std::string key, std::string value) {
    Platform::Instance().Analytics().LogEvent(eventName, {{std::move(key), std::move(value)}});
}

// Turns a handle back into the controller, or null when its object is gone. The social and web
// callbacks capture the handle instead of the controller because their answers may come after the
// lobby has been left.
LobbyMgr* LobbyOf(ObjectHandle handle) {
    GameObject* const object = handle.Get();
    return object != nullptr ? object->GetComponent<LobbyMgr>() : nullptr;
}

} // namespace

// ---- scene start -------------------------------------------------------------------------

void LobbyMgr::BindOperation(std::string name, void (LobbyMgr::*operation)()) {
    // The member pointer is wrapped in a closure over this controller, so that a timer can reach
    // the operation by its name alone.
    Component::Bind(std::move(name), [this, operation] { (this->*operation)(); });
}

void LobbyMgr::Awake() {
    // These strings are the names that Invoke, InvokeRepeating and CancelInvoke use further down.
    // A renamed or added timer operation has to be changed here as well.
    BindOperation("HideRoadingByOverTime", &LobbyMgr::HideRoadingByOverTime);
    BindOperation("CloseLoadingPanel", &LobbyMgr::CloseLoadingPanel);
    BindOperation("CheckNetWork_Delay", &LobbyMgr::CheckNetWork_Delay);
    BindOperation("ShowSale1ShopText", &LobbyMgr::ShowSale1ShopText);
    BindOperation("FirstVisitOverTime", &LobbyMgr::FirstVisitOverTime);

    GetEngine().SetTargetFrameRate(60);
    if (!Platform::Instance().Social().IsInitialized()) {
        const ObjectHandle self = Object().Handle();
        Platform::Instance().Social().Initialize([self](const SocialResult&) {
            if (LobbyMgr* lobby = LobbyOf(self)) {
                lobby->InitCallback();
            }
        });
    }
}

// Enters the lobby in one of two ways. With internet_connect set it asks Update for a refresh;
// otherwise it shows the local balance and starts the server sync behind the loading overlay. The
// season, the hand switch and the page position are then restored in both cases.
void LobbyMgr::Start() {
    CommonMgr& store = Store();
    GetEngine().SetScreenSleep(ScreenSleep::Never);
    m_TextName->SetText(store.USER_NAME);
    if (store.internet_connect) {
        // Back from a game: the next frame refreshes the balance, music and marks.
        store.reflash_cash = true;
        SetShown(m_ObjParticleBottom, true);
    } else {
        // The device's balance is the one to show until the server's arrives: it is at
        // least as new as anything the server acknowledged.
        UpdateCash();
        ShowLoading();
        if (IsNetworkReachable()) {
            // The wait begun here ends when ApplyServerSettings receives the settings, when
            // FirstVisitOverTime reaches the limit, or when Update finds that no request is in
            // flight any more.
            m_firstVisitWaiting = true;
            const double limit = Platform::Instance().Settings().m_lobbySyncTimeoutSeconds;
            Invoke("FirstVisitOverTime", static_cast<float>(limit));
            InternetConnectSuccess();
        } else {
            store.internet_connect = false;
            InternetConnectFail();
        }
        store.m_bFlurryLogTest = true;
        const PlatformSettings& settings = Platform::Instance().Settings();
        // One key is enough to start analytics: the Android key is preferred and the iOS key is
        // used when that one is empty.
        Platform::Instance().Analytics().Start(!settings.m_analyticsAndroidKey.empty() ? settings.m_analyticsAndroidKey
                                                                                        : settings.m_analyticsIosKey);
    }
    RedrawUI();
    SetShown(m_Sale1_Tooltip, store.SALE1_TIME_LEFT_SEC > 0);
    // The server's settings arrive once a run; every visit after the first shows them
    // from the store (the season, the RANKING button).
    ApplyStoredSettings();
    DrawHandSwitch(store.VideoPokerMultiHand());

    Common2Mgr& pages = Common2Mgr::Instance();
    if (m_GamePages->PageCount() > 0) {
        // The stored page counts from one and the paged list from zero, so a stored 3 becomes
        // index 2 here and the handler adds the one back. A stored page outside 1 to PageCount
        // falls back to the default page.
        const int last = pages.g_ScrollLastPage();
        const int page = (last >= 1 && last <= m_GamePages->PageCount()) ? last : Common2Mgr::DEFAULT_SCROLL_LAST_PAGE;
        // The position is set before the handler is added, so restoring the page is not reported
        // as a page turn by the player.
        m_GamePages->SetPage(page - 1, PageChange::Instant);
        m_GamePages->AddPageChangedHandler([](int index) { Common2Mgr::Instance().OnPageChanged(index + 1); });
    }
    // Update plays the page sound when it finds this flag set, so it is cleared to keep the entry
    // into the lobby silent.
    pages.SlideSound = false;
}

// Pending timers call back into this controller, so they are cancelled before it goes away.
void LobbyMgr::OnDestroy() { CancelInvoke(); }

// Closes at most one layer per key press. The web view is tested first, then a bonus game, the
// review offer and the settings panel, so a panel added to the lobby needs a place in this order.
void LobbyMgr::OnBackKey() {
    // Popups and overlays above the lobby hear the key first; what is left closes the
    // topmost open panel as its close button would, and only a bare lobby asks to quit.
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    const auto open = [](const GameObject* panel) { return panel != nullptr && panel->IsActiveSelf(); };
    const auto openGame = [&open](const std::optional<BonusPanelViews>& panel) {
        return panel && open(panel->m_panel) ? panel->m_game : nullptr;
    };
    BonusGame* game = nullptr;
    // The first open panel in this order supplies the game. A panel that was not bound is an empty
    // optional and counts as closed.
    for (const std::optional<BonusPanelViews>* panel : {&m_matchPanel, &m_wheelPanel, &m_xmasPanel, &m_socPanel}) {
        if (game == nullptr) {
            game = openGame(*panel);
        }
    }
    if (open(m_WebViewPanel)) {
        WebViewExitButton();
    } else if (game != nullptr) {
        // A game that cannot be left now (a wheel turning) keeps its panel.
        game->Close();
    } else if (open(m_ReviewPanel)) {
        ReviewButtonExit();
    } else if (open(m_SettingPanel)) {
        MenuExitButton();
    } else {
        // The key only leaves a mark here; Update shows the quit question on its next run.
        m_backKeyDown = true;
    }
}

// ---- the gate ----------------------------------------------------------------------------

// The lobby's own guards ("HideRoadingByOverTime", "CloseLoadingPanel") are timers of the
// controller, and a newer gate leaves an older guard pending, so the overlay is shown
// here without a time-out of its own.
void LobbyMgr::ShowLoading() {
    m_LoadingPanel->Show();
}

void LobbyMgr::HideLoading() {
    m_LoadingPanel->Hide();
}

bool LobbyMgr::IsLoadingShown() const { return m_LoadingPanel->IsShown(); }

// This and CloseLoadingPanel do the same thing under two names, so that the guard of a game entry
// and the short close after a service are separate timers.
void LobbyMgr::HideRoadingByOverTime() { HideLoading(); }
void LobbyMgr::CloseLoadingPanel() { HideLoading(); }
// A timer carries no argument, so the game index waits in m_nCheckNetwork_Num, where
// ClickedVideoPoker puts it.
void LobbyMgr::CheckNetWork_Delay() { CheckNetwork(m_nCheckNetwork_Num); }

// The gate in front of games and services. The overlay goes up and its guard is armed before the
// outcome is known, because several destinations first ask the server and would otherwise leave
// the overlay up if no answer came.
void LobbyMgr::CheckNetwork(int nGameIndex) {
    ShowLoading();
    Invoke("HideRoadingByOverTime", ENTRY_GUARD_SECONDS);
    if (IsNetworkReachable()) {
        EnterGameRoomSuccess(nGameIndex);
    } else {
        Store().internet_connect = false;
        EnterGameRoomFail();
    }
}

void LobbyMgr::EnterGameRoomFail() {
    HideLoading();
    Popup(kConnectionRequired, kNoticeTitle);
}

void LobbyMgr::LoadGame(std::string_view sceneName) {
    // A game that is not part of this build says so at once instead of leaving the
    // overlay up for the guard's five seconds.
    if (!LoadGameScene(sceneName)) {
        HideLoading();
    }
}

void LobbyMgr::OpenOverlay(std::string_view sceneName) {
    // The scene is looked up before loading, so a missing one closes the overlay and gets a
    // message instead of a failed load.
    if (!SceneRegistry::Has(sceneName)) {
        HideLoading();
        ShowComingSoon(sceneName);
        return;
    }
    // An additive load keeps the lobby alive underneath, so the scene change does not remove the
    // loading overlay. The lobby has to hide it itself, by the CloseLoadingPanel timer or before
    // calling this.
    Scenes().LoadSceneAsync(sceneName, LoadMode::Additive, {});
}

// Starts one of the server link's coroutines as a task of this controller. It does not wait for a
// result: the answers come back as flags in the shared store, which Update polls.
void LobbyMgr::StartRequest(Task (DataMgr::*request)(), std::string_view what) {
    DataMgr* const link = DataMgr::instance();
    // Without a link nothing is sent and no flag will ever answer, so an overlay raised for the
    // request stays until its guard timer hides it.
    if (link == nullptr) {
        log::Error("lobby: there is no server link, so the {} request cannot be sent", what);
        return;
    }
    StartTask((link->*request)());
}

// Sends an approved entry on by one of three routes. Some games load their scene directly, some
// entries ask the server first and are opened by Update when the answer arrives, and the services
// that leave the lobby in place close the overlay with a short timer.
void LobbyMgr::EnterGameRoomSuccess(int nGameIndex) {
    switch (nGameIndex) {
    case GAME_VIDEO_POKER:
        // The choice between the two poker scenes is read at this moment from the setting that the
        // SINGLE and MULTI buttons store.
        LoadGame(Store().VideoPokerMultiHand() != 0 ? POKER_MULTI_SCENE : POKER_SINGLE_SCENE);
        break;
    case GAME_BLACKJACK:
        LoadGame(BLACKJACK_SCENE);
        break;
    case GAME_ROULETTE:
        LoadGame(ROULETTE_SCENE);
        break;
    case GAME_SLIDE_PUZZLE:
        StartRequest(&DataMgr::Get_QV_SPGameCntAndTime, "slide puzzle");
        break;
    case GAME_MEMORY_TILES:
        // The memory game and the jump runner share one request and one answer flag. The scene is
        // noted before the request so that Update knows which of the two to load.
        m_jumpTimeScene = MEMORY_SCENE;
        StartRequest(&DataMgr::Get_QV_JumpGameTime, "memory game");
        break;
    case GAME_JUMP_RUNNER:
        m_jumpTimeScene = JUMP_RUNNER_SCENE;
        StartRequest(&DataMgr::Get_QV_JumpGameTime, "jump runner");
        break;
    case GAME_SHOOTING_GALLERY:
        StartRequest(&DataMgr::Get_QV_DuckGameTime, "shooting gallery");
        break;
    case SERVICE_RATE:
        OpenPage(Platform::Instance().Settings().m_reviewPage, "rating");
        // Opening a page does not replace the lobby scene, so a timer has to take the overlay
        // down.
        Invoke("CloseLoadingPanel", CLOSE_AFTER_SECONDS);
        break;
    case SERVICE_CHANGE_NAME:
        // NAME pressed over a typed name has just committed it (the entry lost its focus
        // to the press); focusing the emptied entry again would only invite an Enter that
        // is refused as an empty name.
        if (m_InputFieldName->Object().IsActive() && !NicknameJustCommitted()) {
            m_InputFieldName->Focus();
        }
        Invoke("CloseLoadingPanel", CLOSE_AFTER_SECONDS);
        break;
    case SERVICE_INSERT_CASH:
        OpenOverlay(STORE_SCENE);
        Invoke("CloseLoadingPanel", CLOSE_AFTER_SECONDS);
        break;
    case SERVICE_MORE_GAMES:
    case SERVICE_MORE_GAMES_OTHER:
        OpenPage(Platform::Instance().Settings().m_moreGamesPage, "more games");
        Invoke("CloseLoadingPanel", CLOSE_AFTER_SECONDS);
        break;
    case SERVICE_FREE_BONUS:
        StartRequest(&DataMgr::Get_QV_BonusTime, "bonus time");
        break;
    case SERVICE_BANK:
        StartRequest(&DataMgr::Get_QV_BankCash, "bank");
        break;
    case SERVICE_RANK:
        StartRequest(&DataMgr::Get_QV_RankNoWeb, "ranking");
        break;
    default:
        // 1110, 1111 and unknown indices have no destination; the guard closes the overlay.
        break;
    }
}

void LobbyMgr::InternetConnectSuccess() { StartRequest(&DataMgr::MakeDeviceId, "device registration"); }

void LobbyMgr::InternetConnectFail() {
    // The wait is ended before anything is shown. With the flag cleared and the timer cancelled,
    // neither Update nor FirstVisitOverTime can report the same failure a second time.
    m_firstVisitWaiting = false;
    Store().server_offline = true;
    CancelInvoke("FirstVisitOverTime");
    HideLoading();
    // One popup says both: a damaged store found offline has started again from nothing.
    if (Store().local_data_damaged) {
        Store().local_data_damaged = false;
        Popup(std::string(kConnectionFailed) + "\n" + std::string(kDataReset), kErrorTitle);
        return;
    }
    Popup(kConnectionFailed, kErrorTitle);
}

void LobbyMgr::FirstVisitOverTime() {
    // The flag is tested again because the limit means nothing once the settings have arrived or
    // the failure has been reported.
    if (!m_firstVisitWaiting) {
        return;
    }
    log::Warn("lobby: the server did not answer the start-up sync in time");
    InternetConnectFail();
}

void LobbyMgr::checkInternetConnection() {
    // The index 0 is a filler: with firstVisit set, ProbeSequence takes the start-up paths and
    // does not read it.
    StartTask(ProbeSequence(0, true));
}

// Works like CheckNetwork, but the caller chooses the guard time and the answer comes from an
// awaited probe instead of the immediate reachability test.
void LobbyMgr::InternetPopup(int nGameIndex, float fLoadingTime) {
    ShowLoading();
    Invoke("HideRoadingByOverTime", fLoadingTime);
    StartTask(ProbeSequence(nGameIndex, false));
}

// Waits for the probe and then branches twice, on the result and on firstVisit. A start-up check
// continues to registration or the start-up failure, and a game entry to its destination or the
// refusal. Only the offline branch writes internet_connect.
Task LobbyMgr::ProbeSequence(int nGameIndex, bool firstVisit) {
    const bool online = co_await ConnectivityProbe();
    if (!online) {
        Store().internet_connect = false;
        if (firstVisit) {
            InternetConnectFail();
        } else {
            EnterGameRoomFail();
        }
    } else if (firstVisit) {
        InternetConnectSuccess();
    } else {
        EnterGameRoomSuccess(nGameIndex);
    }
}

// ---- balance -----------------------------------------------------------------------------

std::string LobbyMgr::ConvertCashToCent(std::int64_t cash) { return FormatMoney(cash, MoneyStyle::DollarsWithSign); }

// Credits are not stored. They are worked out from the cash and the chip unit, so a change to
// either changes the count.
std::int64_t LobbyMgr::GetCurrentCredits() const { return CreditCount(Store().Cash(), Store().ChipUnit()); }

void LobbyMgr::UpdateCredit() {
    m_LobbyCredit->SetText(CreditsText(Store().Cash(), Store().ChipUnit()));
}

void LobbyMgr::UpdateCash() {
    CommonMgr& store = Store();
    m_LobbyCash->SetText(ConvertCashToCent(store.Cash()));
    // While a social login is active the name label belongs to RedrawUI, so the stored nickname is
    // written only without one.
    const bool loggedIn = Platform::Instance().Social().IsLoggedIn();
    if (!loggedIn) {
        m_TextName->SetText(store.USER_NAME);
    }
    // The credit line derives from the same cash and is redrawn with it, so the two figures cannot
    // disagree on screen.
    UpdateCredit();
}

// Only keeps the name and the picture. Nothing on screen changes until RedrawUI is called after
// it.
void LobbyMgr::SetSocialProfile(std::string name, Sprite picture) {
    m_socialName = std::move(name);
    m_socialPicture = std::move(picture);
}

void LobbyMgr::RedrawUI() {
    // Both parts are required. If the picture could not be decoded, the name alone changes nothing
    // and the nickname widgets stay as they were. Start also relies on this when it calls RedrawUI
    // before a profile is known.
    if (m_socialName.empty() || m_socialPicture == nullptr) {
        return;
    }
    SetShown(LoadingText, false);
    m_TextName->SetText(m_socialName);
    m_TextName->Object().SetActive(true);
    // The stored name is replaced before the name request starts at the end of this method.
    Store().USER_NAME = m_socialName;
    fb_ProfilePic->SetSprite(m_socialPicture);
    fb_ProfilePic->Object().SetActive(true);
    SetShown(fb_ProfilePicBack, true);
    // With a social name in use, the login button, the change-name button and the typed entry all
    // go, so the player cannot type over that name here.
    for (Button* button : {fb_LoginButton, m_ChangeNameButton}) {
        button->SetInteractable(false);
        button->Object().SetActive(false);
    }
    m_InputFieldName->Object().SetActive(false);
    StartRequest(&DataMgr::Save_QV_Name, "name");
}

void LobbyMgr::RefreshLoginWidget() {
    const CommonMgr& store = Store();
    const auto showName = [this, &store] {
        m_TextName->SetText(store.USER_NAME);
        m_TextName->Object().SetActive(true);
    };
    // A server value below the client's hides the login button and shows the plain name. With 1
    // against 2 the button is hidden; with equal values the code goes on and may offer the login.
    if (store.FB_SERVER < store.FB_CLIENT) {
        SetShown(LoadingText, false);
        SetShown(fb_LoginButton, false);
        showName();
        return;
    }
    // For a logged-in player the widgets are left alone, since RedrawUI sets them once the profile
    // has arrived.
    if (Platform::Instance().Social().IsLoggedIn()) {
        return;
    }
    SetShown(LoadingText, false);
    SetShown(fb_LoginButton, true);
    SetShown(m_ChangeNameButton, true);
    showName();
}

void LobbyMgr::InitCallback() {
    SocialService& social = Platform::Instance().Social();
    social.LogAppEvent("app_launch", {});
    // A session that is already logged in after initialization goes straight to the profile,
    // without a press on the login button.
    if (social.IsLoggedIn()) {
        log::Info("Already logged in");
        OnLoginComplete();
    }
}

void LobbyMgr::OnLoginComplete() {
    log::Info("OnLoginComplete");
    // OnLoginClick calls this after a failed login too, so the login state is tested here and not
    // assumed.
    if (!Platform::Instance().Social().IsLoggedIn()) {
        return;
    }
    const ObjectHandle self = Object().Handle();
    // Two requests run in a chain, first the profile and then its picture. The lobby may go away
    // during either, so each callback resolves the handle again before touching it.
    Platform::Instance().Social().FetchProfile([self](const SocialResult& result, const SocialProfile& profile) {
        LobbyMgr* const lobby = LobbyOf(self);
        if (lobby == nullptr || !result.IsSuccess()) {
            return;
        }
        // The name is copied because the picture's reply comes later, when the profile reference
        // passed to this callback may no longer be valid.
        const std::string name = profile.m_name;
        Platform::Instance().Http().Get(profile.m_pictureAddress, [self, name](const HttpResult& reply) {
            LobbyMgr* const owner = LobbyOf(self);
            if (owner == nullptr || !reply.IsSuccess()) {
                return;
            }
            // The reply keeps the picture's raw bytes in a string. The span only points into that
            // string, so it has to be decoded while the reply exists.
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.m_text.data());
            owner->SetSocialProfile(name, DecodeSprite("social-profile", std::span(bytes, reply.m_text.size())));
            owner->RedrawUI();
        });
    });
}

// ---- handlers ----------------------------------------------------------------------------

void LobbyMgr::Click() { JSAudioManager::PlaySoundEffect("ButtonClick"); }

void LobbyMgr::ClickedVideoPoker(GameObject& obj) {
    Click();
    // The poker variant is found from the name of the pressed object. A name that matches no
    // variant leaves the current mode unchanged.
    if (const auto mode = PokerModeForButton(obj.Name())) {
        PokerHandsManager::SetCurrentMode(*mode);
    }
    m_nCheckNetwork_Num = GAME_VIDEO_POKER;
    // The overlay goes up at once and the network check follows after the delay, so the press has
    // a visible effect during the wait.
    ShowLoading();
    Invoke("CheckNetWork_Delay", POKER_ENTRY_DELAY_SECONDS);
}

// Redraws the switch and the variant buttons for the given setting without storing it. With 0 the
// left half is bright, the right half dark and the buttons red; other values give the reverse with
// blue buttons.
void LobbyMgr::DrawHandSwitch(int multiHand) {
    const bool multi = multiHand != 0;
    m_btnHandSingle->SetSprite(multi ? m_sprHandButtonBlueDarkLeft : m_sprHandButtonBlueLeft);
    m_btnHandMulti->SetSprite(multi ? m_sprHandButtonBlueRight : m_sprHandButtonBlueDarkRight);
    for (Image* face : m_imgPokerButton) {
        face->SetSprite(multi ? m_sprHandBlue : m_sprHandRed);
    }
}

void LobbyMgr::ClickedHandSingle() {
    Click();
    // The setting is stored as well as drawn, because EnterGameRoomSuccess reads it later to
    // choose the poker scene.
    Store().SetVideoPokerMultiHand(0);
    DrawHandSwitch(0);
}

void LobbyMgr::ClickedHandMulti() {
    Click();
    Store().SetVideoPokerMultiHand(1);
    DrawHandSwitch(1);
}

void LobbyMgr::ClickedBlackjack() {
    Click();
    CheckNetwork(GAME_BLACKJACK);
}
void LobbyMgr::ClickedRoulette() {
    Click();
    CheckNetwork(GAME_ROULETTE);
}
void LobbyMgr::ClickedSlidePuzzle() {
    Click();
    CheckNetwork(GAME_SLIDE_PUZZLE);
}
void LobbyMgr::ClickedJokerGame() {
    Click();
    CheckNetwork(GAME_MEMORY_TILES);
}
void LobbyMgr::ClickedDuckGame() {
    Click();
    CheckNetwork(GAME_SHOOTING_GALLERY);
}
void LobbyMgr::ClickedJumpRunner() {
    Click();
    CheckNetwork(GAME_JUMP_RUNNER);
}
void LobbyMgr::ClickedRate() {
    Click();
    CheckNetwork(SERVICE_RATE);
}
void LobbyMgr::ClickedMore() {
    Click();
    CheckNetwork(SERVICE_MORE_GAMES);
}
void LobbyMgr::ClickedRank() {
    Click();
    CheckNetwork(SERVICE_RANK);
}
void LobbyMgr::ClickedRich() {
    // No list of high rollers exists on this platform; the press says so.
    Click();
    Popup(NOT_OFFERED_TEXT, kNoticeTitle);
}
void LobbyMgr::ClickedChangeName() {
    Click();
    CheckNetwork(SERVICE_CHANGE_NAME);
}
void LobbyMgr::ClickedInsertCash() {
    Click();
    CheckNetwork(SERVICE_INSERT_CASH);
}

void LobbyMgr::ClickedBank() {
    LogAnalytics("Bank Open", Store().USER_NAME, "Lobby");
    Click();
    CheckNetwork(SERVICE_BANK);
}

void LobbyMgr::ClickedFreeSpin() {
    LogAnalytics("Free SPin", Store().USER_NAME, "Click_Open");
    Click();
    CheckNetwork(SERVICE_FREE_BONUS);
}

void LobbyMgr::ClickedZoo() {
    LogAnalytics("Zoo Open", Store().USER_NAME, "Lobby");
    // The zoo has nothing behind it on this platform; the press says so.
    Click();
    Popup(NOT_OFFERED_TEXT, kNoticeTitle);
}

void LobbyMgr::ClickedKenoComing() {
    Click();
    Popup(COMING_SOON_TEXT, COMING_SOON_TITLE);
}

void LobbyMgr::ClickedSlotComingSoon() {
    Click();
    Popup(COMING_SOON_TEXT, COMING_SOON_TITLE);
}

void LobbyMgr::ShowMusicState() {
    // Music and sound count as on only at exactly 1, while the three settings below count as on at
    // any value other than 0. Their handlers make the same distinction when they switch.
    SetShown(m_ImageMusic, Store().MenuMusic() == 1);
    SetShown(m_ImageSound, Store().MenuSound() == 1);
    SetShown(m_ImageHints, Store().VideoPokerHints() != 0);
    SetShown(m_ImageMistakeWarning, Store().VideoPokerMistakeWarning() != 0);
    SetShown(m_ImageFourColourDeck, Store().FourColourDeck() != 0);
}

void LobbyMgr::MenuHintsButton() {
    Click();
    // Any non-zero value switches to 0, and 0 switches to 1. The marks are then redrawn from the
    // store, so they show what was actually kept.
    Store().SetVideoPokerHints(Store().VideoPokerHints() != 0 ? 0 : 1);
    ShowMusicState();
}

void LobbyMgr::MenuMistakeWarningButton() {
    Click();
    Store().SetVideoPokerMistakeWarning(Store().VideoPokerMistakeWarning() != 0 ? 0 : 1);
    ShowMusicState();
}

void LobbyMgr::MenuFourColourDeckButton() {
    Click();
    Store().SetFourColourDeck(Store().FourColourDeck() != 0 ? 0 : 1);
    ShowMusicState();
}

void LobbyMgr::ClickedMenu() {
    Click();
    // The bottom particles are hidden while the settings panel is open, and MenuExitButton brings
    // them back. A change to one of the two methods needs its counterpart in the other.
    SetShown(m_ObjParticleBottom, false);
    if (SeasonLookOf(Store().SKIN_1).m_halloweenDecorations) {
        SetShown(m_ObjParticleBat, false);
    }
    ShowMusicState();
    SetShown(m_SettingPanel, true);
}

void LobbyMgr::MenuExitButton() {
    Click();
    SetShown(m_ObjParticleBottom, true);
    // The season is tested so that closing the settings does not bring bats into a lobby that has
    // no Halloween decorations.
    if (SeasonLookOf(Store().SKIN_1).m_halloweenDecorations) {
        SetShown(m_ObjParticleBat, true);
    }
    SetShown(m_SettingPanel, false);
    // Leaving the panel saves the store. The handlers for hints, the mistake warning, the deck,
    // music and sound make no SaveAllDatas call of their own.
    Store().SaveAllDatas();
}

void LobbyMgr::StartBackgroundMusic() {
    // A draw of 1 picks the second track and any other result the first, so the music may change
    // each time it is started.
    JSAudioManager::PlayBGM(Random::Instance().Range(0, 2) == 1 ? "BackgroundMusic2" : "BackgroundMusic1");
}

void LobbyMgr::MenuMusicButton() {
    CommonMgr& store = Store();
    store.SetMenuMusic(store.MenuMusic() == 1 ? 0 : 1);
    // The audio manager's switch is set before the track starts or stops, so that PlayBGM runs
    // with music already turned on.
    JSAudioManager::SetBGM(AudioSwitchFrom(store.MenuMusic() == 1));
    Click();
    if (store.MenuMusic() == 1) {
        SetShown(m_ImageMusic, true);
        StartBackgroundMusic();
    } else {
        SetShown(m_ImageMusic, false);
        JSAudioManager::StopBGM();
    }
}

void LobbyMgr::MenuEffectButton() {
    CommonMgr& store = Store();
    store.SetMenuSound(store.MenuSound() == 1 ? 0 : 1);
    // The switch is set before the click is played, so the click falls under the new sound setting
    // and not the old one.
    JSAudioManager::SetSoundEffect(AudioSwitchFrom(store.MenuSound() == 1));
    Click();
    SetShown(m_ImageSound, store.MenuSound() == 1);
}

void LobbyMgr::ShowSpeedMarks() {
    const int speed = Store().VideoPokerSpeed();
    // A stored speed outside 0 to 2 leaves the marks as they are. The valid values 0, 1 and 2
    // light the first, second and third mark.
    if (speed < 0 || speed > 2) {
        return;
    }
    SetShown(m_ImageSpeed1, speed == 0);
    SetShown(m_ImageSpeed2, speed == 1);
    SetShown(m_ImageSpeed3, speed == 2);
}

void LobbyMgr::MenuSpeedButton1() {
    Click();
    Store().SetVideoPokerSpeed(0);
    ShowSpeedMarks();
    // The speed is saved at once, without waiting for the panel to close.
    Store().SaveAllDatas();
}
void LobbyMgr::MenuSpeedButton2() {
    Click();
    Store().SetVideoPokerSpeed(1);
    ShowSpeedMarks();
    Store().SaveAllDatas();
}
void LobbyMgr::MenuSpeedButton3() {
    Click();
    Store().SetVideoPokerSpeed(2);
    ShowSpeedMarks();
    Store().SaveAllDatas();
}

void LobbyMgr::MenuMoreGamesButton() {
    OpenPage(Platform::Instance().Settings().m_moreGamesPage, "more games");
}

void LobbyMgr::MenuContactusButton() {
    Click();
    const CommonMgr& store = Store();
    // Subject and body become parts of a mail link, so brackets, spaces and line breaks have to be
    // escaped before they are joined to it.
    const std::string subject = MyEscapeURL("[Video_Poker]");
    const std::string body = MyEscapeURL("NAME : " + store.USER_NAME + "\nID : " + store.DEVICE_UUID + "\n");
    OpenPage("mailto:" + Platform::Instance().Settings().m_supportMail + "?subject=" + subject + "&body=" + body,
             "mail");
}

void LobbyMgr::MenuPrivacyPolicyButton() {
    // The comparison is strict: a device exactly at LAST_LEVEL_WITHOUT_WEB_VIEW still gets the
    // popup instead of the page.
    if (Store().m_nSDKLevel > MyWebView::LAST_LEVEL_WITHOUT_WEB_VIEW) {
        SetShown(m_WebViewPanel, true);
        m_MyWebView->LoadUrl(Platform::Instance().Settings().m_privacyPage);
        m_MyWebView->ShowWebView(true);
    } else {
        Popup("Your device does not support Rank System.", kNoticeTitle);
    }
    Invoke("CloseLoadingPanel", CLOSE_AFTER_SECONDS);
}

void LobbyMgr::WebViewExitButton() {
    Click();
    SetShown(m_WebViewPanel, false);
    m_MyWebView->ShowWebView(false);
}

void LobbyMgr::ReviewButtonGo() {
    CommonMgr& store = Store();
    // Zeroed because DecideNotice reads this value when it decides whether to offer a review.
    store.APP_REVIEW_DB = 0;
    SetShown(m_ReviewPanel, false);
    StartRequest(&DataMgr::Save_QV_ReviewType, "review");
    // The order matters here: the reward goes into the balance first, then the change is booked,
    // and the label is written from the new balance. The rating page comes last, through the usual
    // gate.
    store.SetCash(store.Cash() + REVIEW_REWARD_CENTS);
    BookCashChange();
    m_LobbyCash->SetText(ConvertCashToCent(store.Cash()));
    CheckNetwork(SERVICE_RATE);
}

void LobbyMgr::ReviewButtonExit() { SetShown(m_ReviewPanel, false); }

void LobbyMgr::CommitNickname(const std::string& text) {
    const NicknameVerdict verdict = CheckNickname(text);
    if (verdict != NicknameVerdict::Accepted) {
        // A refused name returns before anything is changed, so the typed text stays in the entry
        // and can be corrected.
        Popup(NicknameRefusalText(verdict), kNoticeTitle);
        return;
    }
    m_TextName->SetText(text);
    m_InputFieldName->SetValue("");
    // The time is kept for NicknameJustCommitted, which stops the NAME press that caused this
    // commit from focusing the emptied entry again.
    m_nicknameCommitTime = GetEngine().Time();
    Store().USER_NAME = text;
    StartRequest(&DataMgr::Save_QV_Name, "name");
}

bool LobbyMgr::NicknameJustCommitted() const {
    // Before the first commit the optional is empty and the answer is false. Afterwards it stays
    // true only while less than the grace period has passed.
    return m_nicknameCommitTime && GetEngine().Time() - *m_nicknameCommitTime < NICKNAME_COMMIT_GRACE_SECONDS;
}

void LobbyMgr::OnLoginClick() {
    const ObjectHandle self = Object().Handle();
    Platform::Instance().Social().Login([self](const SocialResult& result) {
        if (!result.IsSuccess()) {
            log::Info("lobby: social login: {}", result.m_error);
        }
        if (LobbyMgr* lobby = LobbyOf(self)) {
            // Called after success and failure alike; OnLoginComplete returns at once when nobody
            // is logged in.
            lobby->OnLoginComplete();
        }
    });
}

void LobbyMgr::ClickedFriends() {
    const PlatformSettings& settings = Platform::Instance().Settings();
    Platform::Instance().Social().AppInvite(settings.m_socialAppLink, settings.m_socialPreviewPicture,
                                            [](const SocialResult& result) {
                                                log::Info("lobby: app invite: {}",
                                                          result.IsSuccess() ? "sent" : result.m_error);
                                                // Only a failed invitation is shown to the player.
                                                // The callback uses nothing of the lobby, so it
                                                // needs no handle.
                                                if (!result.IsSuccess()) {
                                                    Popup(INVITE_UNAVAILABLE_TEXT, kNoticeTitle);
                                                }
                                            });
}

void LobbyMgr::ClickedLeaderBoardInviteFriends() {
    const PlatformSettings& settings = Platform::Instance().Settings();
    Platform::Instance().Social().AppInvite(settings.m_socialLeaderboardAppLink, settings.m_socialPreviewPicture,
                                            [](const SocialResult&) {});
}

void LobbyMgr::ClickedLeaderBoardAllSelect() {
    Platform::Instance().Social().AppRequest("Here is a free gift!", "app_users", [](const SocialResult& result) {
        log::Info("lobby: app request: {}", result.IsSuccess() ? "sent" : result.m_error);
    });
}

void LobbyMgr::ClickedLeaderBoardClose() {
    Click();
    if (m_friends) {
        SetShown(m_friends->FB_FriendsPanel, false);
    }
    SetShown(m_ObjParticleBottom, true);
    for (const ObjectHandle entry : LBgameObjList) {
        // An entry may already have been destroyed elsewhere; its handle then gives null and is
        // skipped. Clearing the list afterwards drops the old handles before the panel is filled
        // again.
        if (GameObject* object = entry.Get()) {
            object->Destroy();
        }
    }
    LBgameObjList.clear();
}

void LobbyMgr::ClickedSpinClose() {
    if (m_wheelPanel) {
        // The request goes to the game, which decides whether it can be left now; the panel is not
        // hidden from here.
        m_wheelPanel->m_game->Close();
    }
}

void LobbyMgr::ClickedMatchGame() {
    Click();
    if (!m_matchPanel) {
        Popup(COMING_SOON_TEXT, COMING_SOON_TITLE);
        return;
    }
    // The card match opens inside the lobby, so it skips CheckNetwork with its overlay and guard
    // and makes the reachability test itself.
    if (!IsNetworkReachable()) {
        Store().internet_connect = false;
        EnterGameRoomFail();
        return;
    }
    m_matchPanel->m_game->Open();
}

void LobbyMgr::ClickedPreviousPage() {
    if (m_GamePages->CurrentPage() > 0) {
        m_GamePages->PreviousPage();
    }
}

void LobbyMgr::ClickedNextPage() {
    // Pages count from zero, so with three pages index 2 is the last: 2 + 1 < 3 is false and the
    // press does nothing.
    if (m_GamePages->CurrentPage() + 1 < m_GamePages->PageCount()) {
        m_GamePages->NextPage();
    }
}

// ---- per frame ---------------------------------------------------------------------------

void LobbyMgr::Update(float deltaSeconds) {
    // Server answers and other events reach the lobby as flags in the shared store. Each flag is
    // cleared before it is acted on, so one event is handled once, and a flag raised again during
    // the handling is kept for the next frame.
    CommonMgr& store = Store();
    // A first visit whose registration or player record failed has nothing left in flight
    // and will never hear back; it says so now instead of at the time limit.
    if (m_firstVisitWaiting && !store.internet_connect && DataMgr::InFlightCount() == 0) {
        // The idle frames must follow one another. A single frame with a request in flight resets
        // the count, so a short gap between two requests of the sync is not taken for a failure.
        if (++m_syncIdleFrames >= SYNC_IDLE_FRAMES) {
            log::Warn("lobby: the start-up sync failed before the player record arrived");
            InternetConnectFail();
        }
    } else {
        m_syncIdleFrames = 0;
    }
    if (m_backKeyDown) {
        m_backKeyDown = false;
        Popup("Do you want to quit?", "POKER");
        JSAudioManager::PlaySoundEffect("Notice_Show");
    }
    if (store.reflash_cash) {
        // One flag refreshes everything that depends on the player's record: the balance, the
        // login widgets, the music and the speed marks. Start sets it on a return from a game.
        store.reflash_cash = false;
        UpdateCash();
        RefreshLoginWidget();
        if (store.MenuMusic() == 1) {
            SetShown(m_ImageMusic, true);
            StartBackgroundMusic();
        } else {
            SetShown(m_ImageMusic, false);
            JSAudioManager::StopBGM();
        }
        ShowSpeedMarks();
        // The mark is set before the request starts, so later refreshes do not ask for the system
        // information again.
        if (!store.SystemInfo_Finish) {
            store.SystemInfo_Finish = true;
            StartRequest(&DataMgr::Get_QV_SystemInfo, "system information");
        }
        if (store.m_bFlurryLogTest) {
            const std::string value = "(" + store.USER_NAME + ")" + ConvertCashToCent(store.Cash());
            LogAnalytics("Lobby Cash", store.DEVICE_UUID, value);
            Platform::Instance().Social().LogAppEvent("Lobby Cash", {{store.DEVICE_UUID, value}});
        }
    }
    if (store.ReflashByBonusCash) {
        store.ReflashByBonusCash = false;
        UpdateCash();
        Popup("You're received bonus.\nThank you.", kNoticeTitle);
        // This takes down the overlay that WebNoticeGOButton raises when the player claims the
        // bonus.
        HideLoading();
        if (store.m_bFlurryLogTest) {
            LogAnalytics("Lobby_GetBonus", store.DEVICE_UUID, ConvertCashToCent(store.Cash()));
        }
    }
    if (store.check_version) {
        store.check_version = false;
        ApplyServerSettings();
    }
    if (store.ShowSpinPannel) {
        store.ShowSpinPannel = false;
        OpenBonusPanel();
    }
    if (store.ShowBankPannel) {
        store.ShowBankPannel = false;
        // The overlay is removed before the bank window is shown, so that it does not stay over
        // it.
        HideLoading();
        store.ShowKenoBankCoroutine(store.BankCash, store.BankStep);
    }
    // A request the busy overlay waits on has failed: said at once, not at the guard's limit.
    for (bool* failed : {&store.bank_request_failed, &store.rank_request_failed, &store.jump_time_request_failed,
                         &store.bonus_time_request_failed, &store.slide_count_request_failed,
                         &store.duck_time_request_failed}) {
        // The requests share one reaction, so the list holds pointers and clears each flag in the
        // store itself. A new request that waits behind the overlay needs its failure flag added
        // here.
        if (*failed) {
            *failed = false;
            HideLoading();
            Popup(kConnectionFailed, kNoticeTitle);
        }
    }
    switch (BonusPanelOfSkin(store.SKIN_1)) {
    case BonusPanel::ShootOut:
        UpdateBonusTimer(m_socCountdown, m_socPanel, deltaSeconds);
        break;
    case BonusPanel::GiftBox:
        UpdateBonusTimer(m_xmasCountdown, m_xmasPanel, deltaSeconds);
        break;
    case BonusPanel::FortuneWheel:
        UpdateBonusTimer(m_wheelCountdown, m_wheelPanel, deltaSeconds);
        break;
    }
    if (store.reflash_rankdb) {
        store.reflash_rankdb = false;
        // The overlay stays up while the ranking window is being prepared; it is
        // reflash_rankdb_end, handled next, that hides it.
        store.ShowKenoRankCoroutine();
    }
    if (store.reflash_rankdb_end) {
        store.reflash_rankdb_end = false;
        HideLoading();
    }
    if (store.reflash_GetSPGameCnt) {
        store.reflash_GetSPGameCnt = false;
        HideLoading();
        // The slide puzzle opens on top of the lobby through OpenOverlay, while the gallery and
        // the two jump-time games below go through LoadGameScene.
        OpenOverlay(SLIDE_PUZZLE_SCENE);
    }
    if (store.reflash_GetDuckGameTime) {
        store.reflash_GetDuckGameTime = false;
        HideLoading();
        LoadGameScene(GALLERY_SCENE);
    }
    if (store.reflash_GetJumpGameTime) {
        store.reflash_GetJumpGameTime = false;
        HideLoading();
        // The flag does not say which game asked, so the scene noted by EnterGameRoomSuccess
        // decides.
        LoadGameScene(m_jumpTimeScene);
    }
    Common2Mgr& pages = Common2Mgr::Instance();
    if (pages.SlideSound) {
        pages.SlideSound = false;
        JSAudioManager::PlaySoundEffect("PageSlide");
    }
}

void LobbyMgr::OpenBonusPanel() {
    // The season's skin picks the panel. The result is an optional and may be empty, so it is
    // tested before its game is used.
    const std::optional<BonusPanelViews>& panel = BonusPanelOf(BonusPanelOfSkin(Store().SKIN_1));
    if (!panel) {
        // The season's bonus panel is not part of this build yet.
        HideLoading();
        Popup(COMING_SOON_TEXT, COMING_SOON_TITLE);
        return;
    }
    // The panel covers the lobby at once; the gate's overlay would only hide it.
    HideLoading();
    panel->m_game->Open();
}

namespace {

void ShowCountdown(Text& shown, const std::string& text) {
    // The countdown is written on every frame, so the label is touched only when its text has
    // really changed.
    if (shown.String() != text) {
        shown.SetText(text);
    }
}

void ShowCountdown(const std::optional<LobbyMgr::BonusPanelViews>& panel, const std::string& text) {
    if (panel) {
        ShowCountdown(*panel->m_countdown, text);
    }
}

} // namespace

// The three countdowns share the stored seconds, and the card match shares them too:
// exactly one of the three steps runs per frame, and its text goes to every place that
// shows the free bonus (the season's panel and button, the card match's panel and tile).
void LobbyMgr::UpdateBonusTimer(FreePlayCountdown& countdown, const std::optional<BonusPanelViews>& panel,
                                float deltaSeconds) {
    const std::string text = StepFreePlayCountdown(countdown, Store().BONUS_TIME_LEFT_SEC, deltaSeconds);
    ShowCountdown(panel, text);
    ShowCountdown(BonusCountdownText(), text);
    ShowCountdown(m_matchPanel, text);
    // The label on the lobby's own tile is written whether or not the card match panel is bound,
    // so it has to exist in the lobby scene.
    ShowCountdown(*Match_TextLeftTimeLobby, text);
}

void LobbyMgr::RestartBonusCountdowns() {
    // Resets the countdowns' own progress only; the seconds stored in BONUS_TIME_LEFT_SEC are not
    // changed here.
    for (FreePlayCountdown* countdown : {&m_wheelCountdown, &m_xmasCountdown, &m_socCountdown}) {
        *countdown = FreePlayCountdown{};
    }
}

const std::optional<LobbyMgr::BonusPanelViews>& LobbyMgr::BonusPanelOf(BonusPanel panel) const {
    switch (panel) {
    case BonusPanel::ShootOut:
        return m_socPanel;
    case BonusPanel::GiftBox:
        return m_xmasPanel;
    case BonusPanel::FortuneWheel:
        break;
    }
    // The wheel is the default, also for a value outside the enumeration. The reference may be to
    // an empty optional, so callers have to test it.
    return m_wheelPanel;
}

// Connects the members to scene objects by name. The table is built once, on the first call. The
// variant buttons count from one, so index 0 is "Button (1)" and index 15 "Button (16)". A bonus
// panel's name can appear twice, once for the object and once for the game on it.
const BoundFields<LobbyMgr>& LobbyMgr::Fields() {
    using Views = BonusPanelViews;
    static const BoundFields<LobbyMgr> fields{
        {"m_LobbyCash", &LobbyMgr::m_LobbyCash},
        {"m_LobbyCredit", &LobbyMgr::m_LobbyCredit},
        {"m_TextName", &LobbyMgr::m_TextName},
        {"m_InputFieldName", &LobbyMgr::m_InputFieldName},
        {"m_ChangeNameButton", &LobbyMgr::m_ChangeNameButton},
        {"m_LoadingPanel", &LobbyMgr::m_LoadingPanel},
        {"m_SettingPanel", &LobbyMgr::m_SettingPanel},
        {"m_ImageMusic", &LobbyMgr::m_ImageMusic},
        {"m_ImageSound", &LobbyMgr::m_ImageSound},
        {"m_ImageHints", &LobbyMgr::m_ImageHints},
        {"m_ImageMistakeWarning", &LobbyMgr::m_ImageMistakeWarning},
        {"m_ImageFourColourDeck", &LobbyMgr::m_ImageFourColourDeck},
        {"m_ImageSpeed1", &LobbyMgr::m_ImageSpeed1},
        {"m_ImageSpeed2", &LobbyMgr::m_ImageSpeed2},
        {"m_ImageSpeed3", &LobbyMgr::m_ImageSpeed3},
        {"m_WebViewPanel", &LobbyMgr::m_WebViewPanel},
        {"MyWebView", &LobbyMgr::m_MyWebView},
        {"m_ReviewPanel", &LobbyMgr::m_ReviewPanel},
        {"m_btnHandSingle", &LobbyMgr::m_btnHandSingle},
        {"m_btnHandMulti", &LobbyMgr::m_btnHandMulti},
        // The sixteen variant buttons keep the names the game gives them.
        {&LobbyMgr::m_imgPokerButton, [](std::size_t index) { return "Button (" + std::to_string(index + 1) + ")"; }},
        {"m_RankButton", &LobbyMgr::m_RankButton},
        {"m_ObjParticleBottom", &LobbyMgr::m_ObjParticleBottom},
        {"m_ObjParticleBat", &LobbyMgr::m_ObjParticleBat},
        {"m_ImgHalloween1", &LobbyMgr::m_ImgHalloween1},
        {"m_ImgHalloween2", &LobbyMgr::m_ImgHalloween2},
        {"m_ObjTopXmasTitle", &LobbyMgr::m_ObjTopXmasTitle},
        {"m_ObjXmasBackground", &LobbyMgr::m_ObjXmasBackground},
        {"m_TopSpinButton", &LobbyMgr::m_TopSpinButton},
        {"m_SocMiniGameButton", &LobbyMgr::m_SocMiniGameButton},
        {"fb_ProfilePic", &LobbyMgr::fb_ProfilePic},
        {"fb_ProfilePicBack", &LobbyMgr::fb_ProfilePicBack},
        {"fb_LoginButton", &LobbyMgr::fb_LoginButton},
        {"LoadingText", &LobbyMgr::LoadingText},
        {"m_Sale1_Tooltip", &LobbyMgr::m_Sale1_Tooltip},
        {"m_WebNoticePanel", &LobbyMgr::m_WebNoticePanel},
        {"m_ImageWebNotice", &LobbyMgr::m_ImageWebNotice},
        {"m_TextWebNoticeGo", &LobbyMgr::m_TextWebNoticeGo},
        {"m_GamePages", &LobbyMgr::m_GamePages},
        {"m_TextBonusTime", &LobbyMgr::m_TextBonusTime},
        {"Soc_TextLeftTimeLobby", &LobbyMgr::Soc_TextLeftTimeLobby},
        // The bonus panels come with their own builders; each is bound when it is there.
        {&LobbyMgr::m_wheelPanel,
         {{"m_SpinPanel", &Views::m_panel}, {"NextFreeTurnTimerText", &Views::m_countdown}, {"SpinMgr", &Views::m_game}}},
        {&LobbyMgr::m_xmasPanel,
         {{"m_ObjXmasMiniGame", &Views::m_panel}, {"TextLeftTime", &Views::m_countdown},
          {"m_ObjXmasMiniGame", &Views::m_game}}},
        {&LobbyMgr::m_socPanel,
         {{"m_ObjSocMiniGame", &Views::m_panel}, {"Soc_TextLeftTime", &Views::m_countdown},
          {"m_ObjSocMiniGame", &Views::m_game}}},
        {&LobbyMgr::m_matchPanel,
         {{"m_MatchMiniGame", &Views::m_panel}, {"Match_TextLeftTime", &Views::m_countdown},
          {"m_MatchMiniGame", &Views::m_game}}},
        {"Match_TextLeftTimeLobby", &LobbyMgr::Match_TextLeftTimeLobby},
        {&LobbyMgr::m_friends, {{"FB_FriendsPanel", &FriendsViews::FB_FriendsPanel}}},
    };
    return fields;
}

// ---- server settings ---------------------------------------------------------------------

void LobbyMgr::ApplyStoredSettings() {
    ApplySeason();
    // The button is shown when RANKBTN_HIDE is not zero and hidden when it is zero.
    SetShown(m_RankButton, Store().RANKBTN_HIDE != 0);
}

void LobbyMgr::ApplySeason() {
    const SeasonLook& look = SeasonLookOf(Store().SKIN_1);
    for (GameObject* decoration : {m_ObjParticleBat, m_ImgHalloween1, m_ImgHalloween2}) {
        // Each decoration is set to shown or hidden, not merely switched on, so that a change of
        // season also removes what the previous one displayed.
        SetShown(decoration, look.m_halloweenDecorations);
    }
    for (GameObject* decoration : {m_ObjTopXmasTitle, m_ObjXmasBackground}) {
        SetShown(decoration, look.m_christmasDecorations);
    }
    // Both buttons are compared with the same value, so at most one of them is visible at a time.
    SetShown(m_TopSpinButton, look.m_bonusButton == BonusButton::FreeBonus);
    SetShown(m_SocMiniGameButton, look.m_bonusButton == BonusButton::ShootOut);
}

Text& LobbyMgr::BonusCountdownText() const {
    // The countdown goes to the label that belongs to the visible bonus button. Every choice other
    // than the shoot-out uses the free bonus label.
    return SeasonLookOf(Store().SKIN_1).m_bonusButton == BonusButton::ShootOut ? *Soc_TextLeftTimeLobby
                                                                               : *m_TextBonusTime;
}

void LobbyMgr::ApplyServerSettings() {
    CommonMgr& store = Store();
    // The arrival of the settings ends the first-visit wait. The flag and the timer go first, so
    // the time limit cannot report a failure after a successful sync.
    m_firstVisitWaiting = false;
    CancelInvoke("FirstVisitOverTime");

    RefreshLoginWidget();
    if (store.DOLLAR_HIDE == 0) {
        UpdateCash();
    }
    if (m_wheelPanel) {
        // The panel holds its game as a general bonus game. The cast finds out whether it is the
        // wheel, the type whose cash display is refreshed here.
        if (auto* wheel = dynamic_cast<FortuneWheelManager*>(m_wheelPanel->m_game)) {
            wheel->UpdateCashOnSpinShow();
        }
    }
    ApplyStoredSettings();
    if (store.local_data_damaged) {
        store.local_data_damaged = false;
        Popup(kDataRestored, kNoticeTitle);
    }

    const NoticeDecision decision = DecideNotice({store.APP_VERSION_DB, store.APP_VERSION_CLIENT, store.APP_NOICE_DB,
                                                  store.APP_BONUS_DB, store.APP_MOREAPP_DB, store.APP_REVIEW_DB});
    // With a notice to show, the overlay stays up until WebNoticeSequence has its picture. Without
    // one it closes here, and only then can the review offer appear, so the two do not compete.
    if (decision.m_notice) {
        StartWebUpdateOrNotice(static_cast<int>(*decision.m_notice));
    } else {
        HideLoading();
        if (decision.m_review == ReviewOffer::Shown) {
            SetShown(m_ReviewPanel, true);
        }
    }

    // Settings can arrive again while the sale tooltip is still blinking. The old repetition is
    // cancelled first so that two timers do not advance the same counter.
    CancelInvoke("ShowSale1ShopText");
    if (store.SALE1_TIME_LEFT_SEC < 1) {
        SetShown(m_Sale1_Tooltip, false);
    } else {
        m_nSale1ShopTextIndex = 0;
        SetShown(m_Sale1_Tooltip, true);
        InvokeRepeating("ShowSale1ShopText", 0.0F, SALE_BLINK_PERIOD_SECONDS);
    }
    SetShown(m_ObjParticleBottom, true);
    // The opening sound is limited by LOGOSOUND, which is set even when the Christmas season
    // leaves the sound out. The Christmas intro below has no such limit and plays whenever
    // settings are applied in that season.
    if (store.LOGOSOUND == 0) {
        store.LOGOSOUND = 1;
        if (SeasonOfSkin(store.SKIN_1) != Season::Christmas) {
            JSAudioManager::PlaySoundEffect("8bit_sample04");
        }
    }
    if (SeasonOfSkin(store.SKIN_1) == Season::Christmas) {
        JSAudioManager::PlaySoundEffect("p2_ChristmasIntro");
    }
}

void LobbyMgr::ShowSale1ShopText() {
    ++m_nSale1ShopTextIndex;
    // Odd counts show the tooltip and even counts hide it. The run goes 1 shown, 2 hidden and so
    // on to 9 shown, where the timer stops, so the blinking ends with the tooltip visible.
    if (m_nSale1ShopTextIndex >= 9) {
        m_nSale1ShopTextIndex = 9;
        CancelInvoke("ShowSale1ShopText");
    }
    SetShown(m_Sale1_Tooltip, m_nSale1ShopTextIndex % 2 == 1);
}

// ---- web notices -------------------------------------------------------------------------

void LobbyMgr::StartWebUpdateOrNotice(int nType) {
    // A type without a caption leaves the text that the label already has.
    if (const auto caption = NoticeCaption(nType); caption) {
        m_TextWebNoticeGo->SetText(*caption);
    }
    DataMgr* const link = DataMgr::instance();
    if (link == nullptr) {
        // Without the link there is no picture address, so the overlay that ApplyServerSettings
        // left up has to be closed here.
        HideLoading();
        return;
    }
    const std::array<const std::string*, 4> pictures{&link->urlWebPopup1, &link->urlWebPopup2, &link->urlWebPopup3,
                                                      &link->urlWebPopup4};
    // Picture numbers start at one: number 3 gives index 2 and so urlWebPopup3. A number outside 1
    // to 4 makes at() throw. The address is passed by value, so the coroutine keeps its own copy
    // while it waits.
    StartTask(WebNoticeSequence(nType, *pictures.at(static_cast<std::size_t>(NoticePictureNumber(nType) - 1))));
}

Task LobbyMgr::WebNoticeSequence(int nType, std::string url) {
    const HttpResult reply = co_await AwaitGet(Platform::Instance().Http(), url);
    Sprite picture;
    if (reply.IsSuccess()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.m_text.data());
        picture = DecodeSprite("web-notice-" + std::to_string(nType), std::span(bytes, reply.m_text.size()));
    } else {
        log::Warn("lobby: the notice picture {} could not be fetched: {}", url, reply.m_error);
    }
    // Without its picture the notice would be an empty frame; nothing is shown instead.
    HideLoading();
    // The picture is null after a failed download and also when the bytes could not be decoded, so
    // one test covers both.
    if (picture == nullptr) {
        co_return;
    }
    m_ImageWebNotice->SetSprite(std::move(picture));
    SetShown(m_WebNoticePanel, true);
}

// The button serves every kind of notice and works out the kind again from the store. A newer
// version comes before a plain notice, then the bonus, then the other games, so only the first
// match is carried out.
void LobbyMgr::WebNoticeGOButton() {
    Click();
    CommonMgr& store = Store();
    if (CompareVersions(store.APP_VERSION_DB, store.APP_VERSION_CLIENT) == VersionOrder::ServerNewer) {
        // The store page opens without closing the notice, so the notice is still there when the
        // player returns.
        OpenPage(Platform::Instance().Settings().m_storePage, "store");
        return;
    }
    if (store.APP_NOICE_DB != 0) {
        SetShown(m_WebNoticePanel, false);
        return;
    }
    if (store.APP_BONUS_DB != 0) {
        // The offer is zeroed before the request goes out, so a further press does not claim the
        // bonus again.
        store.APP_BONUS_DB = 0;
        StartRequest(&DataMgr::Get_QV_BonusCash, "bonus");
        SetShown(m_WebNoticePanel, false);
        ShowLoading();
    } else if (store.APP_MOREAPP_DB == 1) {
        StartRequest(&DataMgr::Save_QV_MoreGameType, "more games");
        SetShown(m_WebNoticePanel, false);
        // Value 1 reports the press and opens the page, while value 2 below only reports it and
        // closes the notice.
        OpenPage(store.APP_MOREURL_DB, "more games");
    } else if (store.APP_MOREAPP_DB == 2) {
        StartRequest(&DataMgr::Save_QV_MoreGameType, "more games");
        SetShown(m_WebNoticePanel, false);
    }
}

} // namespace casino
