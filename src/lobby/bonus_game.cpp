/*
 * Handles the steps around a bonus play that the games share: testing and restarting the one
 * free-bonus countdown, paying prizes into the shared balance, and closing the panel.
 */
#include "lobby/bonus_game.h"

#include <string>
#include <utility>

#include "lobby/lobby_mgr.h"
#include "net/data_mgr.h"
#include "net/server_replies.h"
#include "platform/engine/game_object.h"
#include "platform/services/platform.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"

namespace casino {

CommonMgr& BonusGame::Store() { return CommonMgr::Instance(); }

bool BonusGame::FreeBonusReady() { return Store().BONUS_TIME_LEFT_SEC <= 0; }

// The countdown in the store is set before the lobby's countdowns restart. With no DataMgr
// instance the server task is skipped and just the local countdown starts again.
void BonusGame::RestartFreeBonus() {
    CommonMgr& store = Store();
    store.BONUS_TIME_LEFT_SEC = server_replies::FreeBonusPeriod(store.SKIN_1);
    m_lobby->RestartBonusCountdowns();
    if (DataMgr* link = DataMgr::instance()) {
        StartTask(link->Set_QV_BonusTime());
    }
}

// The store's balance is raised first, so the booking that follows finds the new amount.
void BonusGame::PayPrize(std::int64_t cents) {
    CommonMgr& store = Store();
    store.SetCash(store.Cash() + cents);
    BookCashChange();
}

void BonusGame::Popup(std::string_view text, std::string_view title) { Store().ShowKenoPopupCoroutine(text, title); }

void BonusGame::LogPrize(std::string_view eventName, std::string key, std::string value) {
    Platform::Instance().Analytics().LogEvent(eventName, {{std::move(key), std::move(value)}});
}

void BonusGame::HidePanel() {
    LogPrize("SPin Close", Store().USER_NAME, "Click_Close");
    JSAudioManager::PlaySoundEffect("ButtonClick");
    m_lobby->UpdateCash();
    SetShown(&Panel(), false);
}

} // namespace casino
