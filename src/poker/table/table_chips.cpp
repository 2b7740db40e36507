#include "poker/table/table_chips.h"

#include <string>

#include <fmt/format.h>

#include "minigame/busy_overlay.h"
#include "minigame/connectivity_probe.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/services/platform.h"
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
constexpr std::string_view kProbeTimeoutOperation = "HideRoadingByOverTime";
constexpr Color kDenominationEnabled{1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kDenominationDisabled{0.4F, 0.4F, 0.4F, 0.95F};

void ShowNotice(std::string_view contents) { CommonMgr::Instance().ShowKenoPopupCoroutine(contents, "NOTICE"); }

} // namespace

const BoundFields<TableChips>& TableChips::Fields() {
    static const BoundFields<TableChips> fields{
        {"m_BetChipSelectPanel", &TableChips::m_BetChipSelectPanel},
        {&TableChips::m_btnBetOnSelectPanel,
         [](std::size_t index) { return fmt::format(BET_SELECT_BUTTON_PATTERN, index + 1); }},
        {"m_BankButton", &TableChips::m_BankButton},
        {"m_LoadingPanel", &TableChips::m_LoadingPanel},
    };
    return fields;
}

void TableChips::Awake() { Bind(std::string(kProbeTimeoutOperation), [this] { HideRoadingByOverTime(); }); }

// ---- denomination panel ------------------------------------------------------------

void TableChips::EnableBetMinButton(Button* button, ButtonState isEnable) const {
    const bool enabled = isEnable == ButtonState::Enabled;
    ButtonColors colors = button->Colors();
    colors.normal = enabled ? kDenominationEnabled : kDenominationDisabled;
    colors.disabled = kDenominationDisabled;
    button->SetColors(colors);
    button->SetInteractable(enabled);
    button->SetCaptionColor(enabled ? Color::Rgb255(255, 0, 0, 255) : Color::Rgb255(128, 0, 0, 128));
}

void TableChips::ChipsButtonClicked() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    m_BetChipSelectPanel->SetActive(true);
    for (Button* button : m_btnBetOnSelectPanel) {
        EnableBetMinButton(button, ButtonState::Enabled);
    }
    const std::int64_t balance = m_table->Balance();
    for (std::size_t k = 1; k <= m_btnBetOnSelectPanel.size(); ++k) {
        const bool affordable = balance >= ChipUnitCents(static_cast<int>(k));
        EnableBetMinButton(m_btnBetOnSelectPanel[k - 1], ButtonStateFrom(affordable));
        SetShown(m_btnBetOnSelectPanel[k - 1]->Object().FindChild(DENOMINATION_IN_USE_MARK),
                 static_cast<int>(k) == m_table->DenominationIndex());
    }
}

int TableChips::GetBetSelectedButtonIndex(std::string_view name) {
    for (int k = 1; k <= BET_SELECT_BUTTON_COUNT; ++k) {
        if (name == fmt::format(BET_SELECT_BUTTON_PATTERN, k)) {
            return k;
        }
    }
    return 0;
}

void TableChips::ClickBetAmountSelectButton(GameObject& obj) {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    m_BetChipSelectPanel->SetActive(false);
    if (m_table->IsPlaying()) {
        ShowNotice(CANNOT_BET_WHILE_PLAYING);
        return;
    }
    const int index = GetBetSelectedButtonIndex(obj.Name());
    if (index == 0) {
        return;
    }
    m_table->ChooseDenomination(index);
}

void TableChips::ClickBetSelectPannelCloseButton() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    m_BetChipSelectPanel->SetActive(false);
    CommonMgr::Instance().SaveAllDatas();
}

bool TableChips::TakeBackKey() {
    if (!m_BetChipSelectPanel->IsActiveSelf()) {
        return false;
    }
    ClickBetSelectPannelCloseButton();
    return true;
}

// ---- bank button -------------------------------------------------------------------

void TableChips::EnableBank(ButtonState state) { m_table->EnableGameButton(m_BankButton, state); }

void TableChips::ClickedBank() {
    Platform::Instance().Analytics().LogEvent("Bank Open", {{CommonMgr::Instance().USER_NAME, "VideoPoker"}});
    JSAudioManager::PlaySoundEffect("ButtonClick");
    // The overlay closes after its two seconds whatever the probe finds.
    m_LoadingPanel->Show(kLoadingSeconds);
    StartTask(checkInternetConnection(1));
}

Task TableChips::checkInternetConnection(int Type) {
    Invoke(kProbeTimeoutOperation, kProbeTimeoutSeconds);
    const bool online = co_await ConnectivityProbe();
    CancelInvoke(kProbeTimeoutOperation);
    // The check belongs to the bank's overlay. Once that has closed the player is back at
    // the table and may be in a round (its bet taken, its hand not yet judged): neither
    // a late failure nor a late success may take the table away from it.
    const bool stillAsked = m_LoadingPanel->IsShown();
    if (!stillAsked || m_table->IsPlaying() || m_table->IsDoubleUpOpen()) {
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
        m_table->PlayByOnInternet();
    }
}

void TableChips::HideRoadingByOverTime() {
    // The probe can outlive the Idle state it started in when the player deals while it
    // runs. Turning the controls back to Idle then would offer a second Deal in the
    // middle of the round, so the controls are left to the round.
    if (!m_table->IsPlaying()) {
        m_table->ReturnToIdle();
    }
    ShowNotice(CONNECTION_REQUIRED);
}

void TableChips::ShowBankPannelByOnInternet() { RequestBankState(*this); }

void TableChips::CloseLoadingPanel() { m_LoadingPanel->Hide(); }

} // namespace casino
