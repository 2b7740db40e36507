/*
 * Shows the balance once on entry and steps the free-play countdown on every update, which decides
 * whether a click may start a game. An accepted click asks the server link to restart its clock,
 * refills the shared countdown in CommonMgr and loads the game scene. The seconds left live in
 * CommonMgr rather than here, so they outlast this scene.
 */
#include "gallery/sgt_menu_controller.h"

#include <string>

#include "gallery/gallery_rules.h"
#include "minigame/connectivity_probe.h"
#include "net/data_mgr.h"
#include "platform/engine/ui.h"
#include "platform/log.h"
#include "services/keno_popup_mgr.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

const BoundFields<SGTMenuController>& SGTMenuController::Fields() {
    using M = SGTMenuController;
    static const BoundFields<M> fields{
        {"m_textCash", &M::m_textCash},
        {"NextFreeTurnTimerText", &M::NextFreeTurnTimerText},
    };
    return fields;
}

void SGTMenuController::Start() {
    m_textCash->SetText(FormatMoney(CommonMgr::Instance().Cash(), MoneyStyle::WholeNumber));
}

void SGTMenuController::Update(float deltaSeconds) {
    // The step works on the shared seconds and m_timer together and leaves its answer in
    // m_timer.m_available, so the flag is read after the call.
    const std::string text =
        StepFreePlayCountdown(m_timer, CommonMgr::Instance().DUCKGAME_TIME_LEFT_SEC, deltaSeconds);
    m_isFreeTurnAvailable = m_timer.m_available;
    NextFreeTurnTimerText->SetText(m_isFreeTurnAvailable ? std::string_view(READY_TEXT) : std::string_view(text));
}

void SGTMenuController::OnBackKey() {
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    CommonMgr::Instance().ShowKenoPopupCoroutine(QUIT_QUESTION, KenoPopupMgr::QUIT_TITLE);
    JSAudioManager::PlaySoundEffect("Notice_Show");
}

void SGTMenuController::Duck_FreeGameButtonClick() {
    CommonMgr& store = CommonMgr::Instance();
    JSAudioManager::PlaySoundEffect("ButtonClick");
    // The connection is tested before the countdown, so an offline player hears about the
    // connection even when the free game is not ready either.
    if (!IsNetworkReachable()) {
        store.internet_connect = false;
        store.ShowKenoPopupCoroutine(CONNECTION_REQUIRED, "NOTICE");
        return;
    }
    if (!m_isFreeTurnAvailable) {
        JSAudioManager::PlaySoundEffect("Notice_Show");
        store.ShowKenoPopupCoroutine(NOT_READY_TEXT, "NOTICE");
        return;
    }
    // The restart of the server's clock runs on the link's own object, so it is sent
    // although this scene is replaced at once.
    if (DataMgr* link = DataMgr::instance()) {
        link->StartTask(link->Set_QV_DuckGameTime());
    } else {
        log::Error("shooting gallery: there is no server link, so the free play is not recorded on the server");
    }
    // These three resets belong together: the lowered flag refuses another click until Update has
    // stepped the fresh countdown.
    store.DUCKGAME_TIME_LEFT_SEC = gallery::FREE_PLAY_SECONDS;
    m_isFreeTurnAvailable = false;
    m_timer = FreePlayCountdown{};
    JSAudioManager::PlaySoundEffect("sgt_load");
    LoadGameScene(scene_names::GALLERY_GAME);
}

void SGTMenuController::Exit() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    LoadGameScene(scene_names::LOBBY);
}

} // namespace casino
