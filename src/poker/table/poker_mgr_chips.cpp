// The table's side controls: the denomination panel, where the player picks the value
// of one credit, and the bank button, which probes the network, asks the game server for
// the bank's state and opens the bank popup once the reply has come.

#include <string>

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "minigame/busy_overlay.h"
#include "minigame/connectivity_probe.h"
#include "platform/log.h"
#include "platform/services/platform.h"
#include "poker/table/poker_mgr.h"
#include "poker/table/table_server_link.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/denomination.h"
#include "state/js_audio_manager.h"
#include "state/scene_names.h"

namespace casino {

namespace {

constexpr float kLoadingSeconds = 2.0F;
constexpr float kProbeTimeoutSeconds = 5.0F;
constexpr Color kDenominationDisabled{0.4F, 0.4F, 0.4F, 0.95F};

} // namespace

// ---- denomination panel ------------------------------------------------------------

void PokerMgr::EnableBetMinButton(Button* button, ButtonState isEnable) const {
    const bool enabled = isEnable == ButtonState::Enabled;
    ButtonColors colors = button->Colors();
    colors.normal = enabled ? m_buttonDefaultColor : kDenominationDisabled;
    colors.disabled = kDenominationDisabled;
    button->SetColors(colors);
    button->SetInteractable(enabled);
    button->SetCaptionColor(enabled ? Color::Rgb255(255, 0, 0, 255) : Color::Rgb255(128, 0, 0, 128));
}

void PokerMgr::ChipsButtonClicked() {
    PlaySound("ButtonClick");
    m_BetChipSelectPanel->SetActive(true);
    for (Button* button : m_btnBetOnSelectPanel) {
        EnableBetMinButton(button, ButtonState::Enabled);
    }
    const std::int64_t balance = CommonMgr::Instance().Cash();
    for (std::size_t k = 1; k <= m_btnBetOnSelectPanel.size(); ++k) {
        const bool affordable = balance >= ChipUnitCents(static_cast<int>(k));
        EnableBetMinButton(m_btnBetOnSelectPanel[k - 1], ButtonStateFrom(affordable));
        SetShown(m_btnBetOnSelectPanel[k - 1]->Object().FindChild(DENOMINATION_IN_USE_MARK),
                 static_cast<int>(k) == m_BetUnitIndex);
    }
}

int PokerMgr::GetBetSelectedButtonIndex(std::string_view name) {
    for (int k = 1; k <= BET_SELECT_BUTTON_COUNT; ++k) {
        if (name == fmt::format(BET_SELECT_BUTTON_PATTERN, k)) {
            return k;
        }
    }
    return 0;
}

void PokerMgr::ClickBetAmountSelectButton(GameObject& obj) {
    PlaySound("ButtonClick");
    m_BetChipSelectPanel->SetActive(false);
    if (m_isPlayingGame) {
        ShowPopup(CANNOT_BET_WHILE_PLAYING, "NOTICE");
        return;
    }
    const int index = GetBetSelectedButtonIndex(obj.Name());
    if (index == 0) {
        return;
    }
    UpdateChipsButtonLabel(index);
    CommonMgr::Instance().SetChipUnit(m_BetUnitIndex);
    UpdateCredit();
    // The last win is counted in credits of the old denomination; left on screen it would
    // read as credits of the new one.
    SetShown(m_totalWinAmountLabel, false);
}

void PokerMgr::ClickBetSelectPannelCloseButton() {
    PlaySound("ButtonClick");
    m_BetChipSelectPanel->SetActive(false);
    CommonMgr::Instance().SaveAllDatas();
}

// ---- bank button -------------------------------------------------------------------

void PokerMgr::ClickedBank() {
    Platform::Instance().Analytics().LogEvent("Bank Open", {{CommonMgr::Instance().USER_NAME, "VideoPoker"}});
    PlaySound("ButtonClick");
    // The overlay closes after its two seconds whatever the probe finds.
    m_LoadingPanel->Show(kLoadingSeconds);
    StartTask(checkInternetConnection(1));
}

Task PokerMgr::checkInternetConnection(int Type) {
    Invoke("HideRoadingByOverTime", kProbeTimeoutSeconds);
    const bool online = co_await ConnectivityProbe();
    CancelInvoke("HideRoadingByOverTime");
    // The check belongs to the bank's overlay. Once that has closed the player is back at
    // the table and may be in a round (its bet taken, its hand not yet judged): neither
    // a late failure nor a late success may take the table away from it.
    const bool stillAsked = m_LoadingPanel->IsShown();
    if (!stillAsked || m_isPlayingGame || IsDoubleUpOpen()) {
        log::Info("the connectivity check ended after its overlay closed; nothing follows from it");
        co_return;
    }
    if (!online) {
        CloseLoadingPanel();
        CommonMgr::Instance().internet_connect = false;
        LoadGameScene(scene_names::LOBBY);
        co_return;
    }
    if (Type == 1) {
        ShowBankPannelByOnInternet();
    } else {
        PlayByOnInternet();
    }
}

void PokerMgr::HideRoadingByOverTime() {
    // The probe can outlive the Idle state it started in when the player deals while it
    // runs. Turning the controls back to Idle then would offer a second Deal in the
    // middle of the round, so the controls are left to the round.
    if (!m_isPlayingGame) {
        ReturnToIdle();
    }
    ShowPopup(CONNECTION_REQUIRED, "NOTICE");
}

void PokerMgr::ShowBankPannelByOnInternet() {
    RequestBankState(*this);
}

void PokerMgr::CloseLoadingPanel() {
    m_LoadingPanel->Hide();
}

} // namespace casino
