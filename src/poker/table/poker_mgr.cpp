#include "poker/table/poker_mgr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include <fmt/format.h>

#include "minigame/counting.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/input.h"
#include "platform/engine/text.h"
#include "platform/services/platform.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/rules/poker_mode.h"
#include "poker/rules/variant_rules.h"
#include "poker/table/card_object.h"
#include "poker/table/poker_advisor.h"
#include "poker/table/table_chips.h"
#include "poker/table/table_double_up.h"
#include "poker/table/table_lucky_cards.h"
#include "poker/table/table_multi_hand.h"
#include "poker/table/table_server_link.h"
#include "poker/table/tablet_fit.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/denomination.h"
#include "state/js_audio_manager.h"
#include "state/money.h"
#include "state/scene_names.h"

namespace casino {

namespace {

constexpr float kNoticeSeconds = 2.0F;
constexpr float kCountingPeriod = 0.01F;
constexpr std::string_view kCountingOperation = "AddCashByAnimation";
constexpr std::string_view kLobbyScene = scene_names::LOBBY;

// Per-card delays of the two sequences, by the speed setting: the settings' SLOW (0),
// NORMAL (1) and FAST (2). A stored value outside them plays at the nearest end.
float DealCardDelay(int speed) { return speed <= 0 ? 0.1F : speed == 1 ? 0.075F : 0.05F; }
float DrawCardDelay(int speed) { return speed <= 0 ? 0.08F : speed == 1 ? 0.065F : 0.05F; }

std::int64_t ParseCredits(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

void ScaleBy(GameObject& object, float factor) {
    const Vec3 scale = object.LocalScale();
    object.SetLocalScale({scale.x * factor, scale.y * factor, scale.z});
}

} // namespace

// ---- scene start -------------------------------------------------------------------

PokerMgr::PokerMgr(TableLuckyCards& lucky, TableChips& chips, TableDoubleUp& doubleUp, TableMultiHand& multi)
    : m_hasMultiHandViews(multi.m_hasViews), m_HandInfoDatas(multi.m_HandInfoDatas),
      m_HandtempInfoDatas(multi.m_HandtempInfoDatas), m_txtPayTitle(multi.m_txtPayTitle),
      m_txtPayNum(multi.m_txtPayNum), m_WinHandCountSum(multi.m_WinHandCountSum),
      m_ImgLuckyCard1(lucky.m_ImgLuckyCard1), m_sprLuckyCardBack(lucky.m_sprLuckyCardBack),
      m_nLuckyCardType1(lucky.m_nLuckyCardType1), m_nLuckyCardNum1(lucky.m_nLuckyCardNum1),
      m_nLuckyCardType2(lucky.m_nLuckyCardType2), m_nLuckyCardNum2(lucky.m_nLuckyCardNum2),
      m_BetDU(doubleUp.m_BetDU), m_nHighWinMulti(doubleUp.m_nHighWinMulti), m_Card2DU(doubleUp.m_Card2DU),
      m_Card3DU(doubleUp.m_Card3DU), m_CardBigDU(doubleUp.m_CardBigDU),
      m_nHighCardDealerNumber(doubleUp.m_nHighCardDealerNumber),
      m_HighCardPlayerNumber(doubleUp.m_HighCardPlayerNumber), m_nSelectOpenCardIndex(doubleUp.m_nSelectOpenCardIndex),
      m_bHighCardResolving(doubleUp.m_bHighCardResolving), m_lucky(lucky), m_chips(chips), m_doubleUp(doubleUp),
      m_multi(multi) {
    lucky.SetTable(*this);
    chips.SetTable(*this);
    doubleUp.SetTable(*this);
    multi.SetTable(*this);
}

void PokerMgr::Awake() {
    Bind(std::string(kCountingOperation), [this] { AddCashByAnimation(); });
    // The rules grade through the current variant's evaluator; bind it even when no
    // lobby has chosen a variant yet, so that the table opens on its own.
    PokerHandsManager::SetCurrentMode(PokerHandsManager::CurrentMode());
    Platform::Instance().Social().LogAppEvent("ActivateApp", {});
}

void PokerMgr::Start() {
    CommonMgr& store = CommonMgr::Instance();
    // The scene's references are set after the controller is created, so the title is
    // written here rather than in Awake.
    TextTopTitle->SetText(PokerHandsManager::GetModeName());
    SetShown(m_winMarkOnHandCategoriesImage, false);
    SetShown(m_winCategoryNameText, false);
    InitHandCategories();
    InitGameCardsObjects();

    SetShown(m_totalWinAmountLabel, false);
    m_CurrentWinCash = 0;
    m_currentBetCount = 1;
    m_realBetCash = 1;
    m_BetUnitIndex = 1;

    UpdateChipsButtonLabel(store.ChipUnit());
    UpdateBetCountLabel();
    PokerHandsManager::SetCuttentBetCount(1, BET_MAX_COUNT);

    UpdateCash();
    UpdateCredit();

    SetShown(m_dealButton, true);
    SetShown(m_drawButton, false);

    m_buttonDefaultColor = Color{1.0F, 1.0F, 1.0F, 1.0F};
    m_buttonDisableColor = Color{1.0F, 1.0F, 1.0F, 0.5F};
    m_isPlayingGame = false;
    m_noticeShowTimerAfterGameEnd = 0.0F;

    m_multi.m_bHoldableSmallCard = false;
    EnableGameButton(m_DoubleUpButton, ButtonState::Disabled);

    m_SpeedText->SetText(SpeedName(store.VideoPokerSpeed()));

    // The scene decides the play: the lobby loads the table that matches the player's
    // choice, and a table can only play the hands it shows.
    if (m_hasMultiHandViews) {
        m_bHandMulti = true;
        m_bHandMultiCount = HAND_COUNT_MAX;
        PokerHandsManager::SetHandPlay(HandPlay::Multi);
        m_HandCountText->SetText(fmt::format("HAND {}", m_bHandMultiCount));
        SetShown(m_HandButton, true);
        m_multi.InitHandMultiCategories();
        m_lucky.FitTablet();
        UpdateBetCountLabel();
        HideNotice();
    } else {
        m_bHandMulti = false;
        m_bHandMultiCount = 1;
        PokerHandsManager::SetHandPlay(HandPlay::Single);
        SetShown(m_HandButton, false);
        if (IsTabletModel()) {
            ScaleBy(*m_handCategoriesPanel, 0.75F);
            ScaleBy(*m_CardsSingleBigPanel, 0.86F);
        }
        ShowNotice();
    }
    // Before the first bet change the column highlights are the scene's own: the bet-1
    // column is lit, matching the bet of 1 the table starts with.
}

void PokerMgr::InitGameCardsObjects() {
    CARD_COUNT = static_cast<int>(m_cardObjects.size());
    m_cardInfoDatas = CardHand{};
    m_tempCardInfoDatas = CardHand{};
    for (CardObject* card : m_cardObjects) {
        card->ShowBack();
        card->SetHoldActive(false, HoldAnimation::Off);
    }
    m_multi.ResetExtraHands();
    m_multi.ClearMultiWinMarks();
}

// ---- control looks -----------------------------------------------------------------

void PokerMgr::EnableGameButton(Button* button, ButtonState isEnable) const {
    const Color look = isEnable == ButtonState::Enabled ? m_buttonDefaultColor : m_buttonDisableColor;
    ButtonColors colors = button->Colors();
    colors.normal = look;
    colors.highlighted = look;
    colors.disabled = m_buttonDisableColor;
    button->SetColors(colors);
    button->SetInteractable(isEnable == ButtonState::Enabled);
    // A button with a label beside its caption (speed, denomination) dims both.
    const float alpha = isEnable == ButtonState::Enabled ? 1.0F : 0.5F;
    for (GameObject* child : button->Object().Children()) {
        if (Text* text = child->GetComponent<Text>()) {
            text->SetAlpha(alpha);
        }
    }
}

void PokerMgr::EnableDealButton(Button* button, ButtonState isEnable) const {
    EnableGameButton(button, isEnable);
    button->SetCaptionColor(Color::Rgb255(255, 255, 255, isEnable == ButtonState::Enabled ? 255 : 128));
}

void PokerMgr::EnableDrawButton(Button* button, ButtonState isEnable) const { EnableDealButton(button, isEnable); }

void PokerMgr::EnableIdleControls(ButtonState state) {
    EnableGameButton(m_ExitButton, state);
    EnableGameButton(m_SpeedButton, state);
    EnableGameButton(m_HandButton, state);
    EnableGameButton(m_betButton, state);
    EnableGameButton(m_betMaxButton, state);
    EnableGameButton(m_chipsButton, state);
    // The bank's probe may send the player to the lobby, which must not happen with a
    // charged hand on the table, so the bank is offered only between rounds.
    m_chips.EnableBank(state);
}

void PokerMgr::ReturnToIdle() {
    SetShown(m_dealButton, true);
    SetShown(m_drawButton, false);
    EnableIdleControls(ButtonState::Enabled);
    EnableDealButton(m_dealButton, ButtonState::Enabled);
    EnableDrawButton(m_drawButton, ButtonState::Disabled);
}

// ---- balance and labels ------------------------------------------------------------

void PokerMgr::WriteBalanceTexts(std::int64_t balance) {
    m_CreditsText->SetText(FormatMoney(balance, MoneyStyle::DollarsWithSign));
    m_RoomCredit->SetText(CreditsText(balance, CommonMgr::Instance().ChipUnit()));
}

void PokerMgr::UpdateCash() {
    m_CreditsText->SetText(FormatMoney(CommonMgr::Instance().Cash(), MoneyStyle::DollarsWithSign));
    UpdateCredit();
}

void PokerMgr::UpdateCredit() {
    m_RoomCredit->SetText(fmt::format("CREDIT {}", GetCurrentCredits()));
}

std::int64_t PokerMgr::GetCurrentCredits() const {
    const CommonMgr& store = CommonMgr::Instance();
    return CreditCount(store.Cash(), store.ChipUnit());
}

void PokerMgr::UpdateTotalWinAmountLabel(std::string_view amount) {
    m_totalWinAmountLabel->SetText(fmt::format("WIN {}", amount));
    m_totalWinAmountLabel->Object().SetActive(true);
}

void PokerMgr::SetPlayingGame(bool playing) {
    m_isPlayingGame = playing;
    m_noticeShowTimerAfterGameEnd = 0.0F;
}

// ---- bet count, hand count and denomination ---------------------------------------

void PokerMgr::BetButtonClicked() {
    PlaySound("ButtonClick");
    m_currentBetCount = m_currentBetCount + 1 > BET_MAX_COUNT ? 1 : m_currentBetCount + 1;
    UpdateSelectedBet();
    PokerHandsManager::SetCuttentBetCount(m_currentBetCount, BET_MAX_COUNT);
    if (m_bHandMulti) {
        m_multi.RefreshMultiPayAmounts();
    }
}

void PokerMgr::BetMaxButtonClicked() {
    PlaySound("ButtonClick");
    m_currentBetCount = BET_MAX_COUNT;
    UpdateSelectedBet();
    PokerHandsManager::SetCuttentBetCount(m_currentBetCount, BET_MAX_COUNT);
    // Unlike the single pay table, the multi-hand one shows one bet's column only, so it
    // follows Bet Max as it follows Bet One.
    if (m_bHandMulti) {
        m_multi.RefreshMultiPayAmounts();
    }
}

void PokerMgr::UpdateSelectedBet() {
    UpdateBetCountLabel();
    for (Image* highlight : m_betSelectionImage) {
        SetShown(highlight, false);
    }
    if (m_currentBetCount >= 1 && m_currentBetCount <= BET_MAX_COUNT) {
        SetShown(m_betSelectionImage[static_cast<std::size_t>(m_currentBetCount - 1)], true);
    }
}

void PokerMgr::UpdateBetCountLabel() {
    // With more than one hand in play the stake of the round is the bet times the hands,
    // which the player should not have to work out.
    if (m_bHandMulti && m_bHandMultiCount > 1) {
        m_betCountByBET->SetText(
            fmt::format("BET {}  TOTAL {}", m_currentBetCount, m_currentBetCount * m_bHandMultiCount));
    } else {
        m_betCountByBET->SetText(fmt::format("BET {}", m_currentBetCount));
    }
    m_betCountLabel->SetText(ChipUnitLabel(m_realBetCash));
}

void PokerMgr::ChooseDenomination(int index) {
    UpdateChipsButtonLabel(index);
    CommonMgr::Instance().SetChipUnit(m_BetUnitIndex);
    UpdateCredit();
    // The last win is counted in credits of the old denomination; left on screen it would
    // read as credits of the new one.
    SetShown(m_totalWinAmountLabel, false);
}

void PokerMgr::ChipsButtonClicked() { m_chips.ChipsButtonClicked(); }

void PokerMgr::UpdateChipsButtonLabel(int ChipIndex) {
    const std::int64_t balance = CommonMgr::Instance().Cash();
    m_BetUnitIndex = ChipIndex;
    m_realBetCash = ChipUnitCents(ChipIndex);
    if (balance == 0) {
        m_realBetCash = 0;
    } else if (balance < m_realBetCash) {
        m_BetUnitIndex = CHIP_UNIT_MIN;
        m_realBetCash = ChipUnitCents(CHIP_UNIT_MIN);
    }
    UpdateBetCountLabel();
}

void PokerMgr::ClickedMultiHandButton() {
    PlaySound("ButtonClick");
    if (!m_bHandMulti) {
        return;
    }
    m_bHandMultiCount = m_bHandMultiCount >= HAND_COUNT_MAX ? 1 : m_bHandMultiCount + 1;
    m_HandCountText->SetText(fmt::format("HAND {}", m_bHandMultiCount));
    UpdateBetCountLabel();
    m_multi.CoverHandsOutOfPlay(m_bHandMultiCount);
}

// ---- deal --------------------------------------------------------------------------

void PokerMgr::DealButtonClicked() {
    if (m_revealing) {
        SkipReveal();
        return;
    }
    m_multi.ClearMultiWinMarks();
    if (m_bHandMulti) {
        m_multi.ResetMultiHandRound();
    }
    m_doubleUp.BeforeDeal();

    EnableDealButton(m_dealButton, ButtonState::Disabled);
    EnableDrawButton(m_drawButton, ButtonState::Disabled);
    EnableIdleControls(ButtonState::Disabled);
    EnableGameButton(m_DoubleUpButton, ButtonState::Disabled);
    PlaySound("ButtonClick");

    const std::int64_t balance = CommonMgr::Instance().Cash();
    const bool covered = balance >= m_realBetCash * m_currentBetCount && GetCurrentCredits() != 0;
    if (!covered) {
        RefuseForFunds();
        return;
    }
    for (CardObject* card : m_cardObjects) {
        card->ShowBack();
        card->SetWinningMarkActive(false);
    }
    if (m_bHandMulti) {
        PrepareMultiHandDeal();
    }
    PlayByOnInternet();
}

void PokerMgr::PrepareMultiHandDeal() {
    m_lucky.StopDoublePayBlinking();
    m_lucky.ResetFindLuckyCard();
    m_multi.TurnExtraHandsDown();
}

void PokerMgr::RefuseForFunds() {
    ReturnToIdle();
    ShowPopup(NOT_ENOUGH_CASH, "NOTICE");
    PlaySound("Notice_Show");
}

void PokerMgr::PlayByOnInternet() {
    CommonMgr& store = CommonMgr::Instance();
    StopCashCount();
    SetShown(m_winMarkOnHandCategoriesImage, false);
    SetShown(m_winCategoryNameText, false);
    HideNotice();
    SetShown(m_totalWinAmountLabel, false);

    std::int64_t cost = m_realBetCash * m_currentBetCount;
    if (m_bHandMulti) {
        cost *= m_bHandMultiCount;
    }
    if (store.Cash() < cost) {
        RefuseForFunds();
        return;
    }
    store.SetCash(std::max<std::int64_t>(0, store.Cash() - cost));
    m_openRoundStake = cost;
    m_openRoundDealt = false;
    m_openRoundDrawn = false;
    UpdateCash();
    SaveBalanceOnServer();
    StartTask(DealSequence());
}

// ---- deal sequence and the dealt hand ----------------------------------------------

Task PokerMgr::DealSequence() {
    SetPlayingGame(true);
    const float delay = DealCardDelay(CommonMgr::Instance().VideoPokerSpeed());
    ShuffleCard();
    m_openRoundDealt = true;
    BeginReveal(m_dealButton);
    co_await Wait(0.2F);
    for (CardObject* card : m_cardObjects) {
        card->ShowFront();
        if (!m_skipReveal) {
            co_await Wait(delay);
        }
    }
    m_revealing = false;
    EnableDealButton(m_dealButton, ButtonState::Disabled);
    EnableDrawButton(m_drawButton, ButtonState::Enabled);
    SetShown(m_dealButton, false);
    SetShown(m_drawButton, true);
    if (m_bHandMulti) {
        m_multi.m_bHoldableSmallCard = true;
    }
    JudgeDealGame();
    if (m_bHandMulti) {
        m_multi.SyncExtraHandHolds();
    }
}

void PokerMgr::ShuffleCard() {
    ResetHand(m_cardInfoDatas);
    PokerHandsManager::ShuffleCard(m_cardInfoDatas);
    if (m_bHandMulti) {
        m_multi.ShuffleExtraHands();
    }
    for (std::size_t i = 0; i < m_cardObjects.size(); ++i) {
        CardObject* const card = m_cardObjects[i];
        card->SetCardInfoData(m_cardInfoDatas[i]);
        card->SetHoldActive(false, HoldAnimation::Off);
        card->EnableHold(true);
    }
}

void PokerMgr::JudgeDealGame() {
    const int code = PokerHandsManager::FindHands(m_cardInfoDatas);
    if (code == BasePokerHands::HIGH_CARD) {
        return;
    }
    const CardMarks marks = PokerHandsManager::GetWinningCardIndexes();
    PlaySound("vp_final_win");
    UpdateWinMark(PokerHandsManager::GetHandCategoryIndex(code));
    m_winCategoryNameText->SetText(PokerHandsManager::GetHandCategoryName(code));
    m_winCategoryNameText->Object().SetActive(true);
    for (std::size_t i = 0; i < m_cardObjects.size(); ++i) {
        m_cardObjects[i]->SetWinningMarkActive(marks[i]);
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i]) {
            ClickedCaraObject(static_cast<int>(i));
        }
    }
}

// ---- draw sequence and judging -----------------------------------------------------

void PokerMgr::DrawButtonClicked() {
    if (m_revealing) {
        SkipReveal();
        return;
    }
    if (m_advisor != nullptr && m_advisor->WarnBeforeDraw()) {
        return;
    }
    PlaySound("ButtonClick");
    EnableDrawButton(m_drawButton, ButtonState::Disabled);
    DrawGame();
}

void PokerMgr::DrawGame() {
    if (m_bHandMulti) {
        m_lucky.SetFindLuckyCard();
    }
    m_multi.m_bHoldableSmallCard = false;
    StartTask(DrawSequence());
}

void PokerMgr::ShuffleCardWithoutHold() {
    for (std::size_t i = 0; i < m_cardInfoDatas.size(); ++i) {
        m_tempCardInfoDatas[i].SetObject(m_cardInfoDatas[i]);
    }
    for (std::size_t i = 0; i < m_cardInfoDatas.size(); ++i) {
        const CardObject* const card = m_cardObjects[i];
        if (!card->IsHoldActive()) {
            m_cardInfoDatas[i].Reset();
        }
    }
    PokerHandsManager::ShuffleCardWithoutHold(m_cardInfoDatas, m_tempCardInfoDatas);
    for (std::size_t i = 0; i < m_cardObjects.size(); ++i) {
        if (CardObject* const card = m_cardObjects[i]) {
            card->SetCardInfoData(m_cardInfoDatas[i]);
            card->EnableHold(false);
        }
    }
}

Task PokerMgr::DrawSequence() {
    // The held flags are read before anything turns over, since turning a card face down
    // clears its hold.
    CardMarks held{};
    for (std::size_t i = 0; i < m_cardObjects.size(); ++i) {
        held[i] = m_cardObjects[i]->IsHoldActive();
    }
    for (std::size_t i = 0; i < m_cardObjects.size(); ++i) {
        if (!held[i]) {
            m_cardObjects[i]->ShowBack();
        }
    }
    ShuffleCardWithoutHold();
    if (m_bHandMulti) {
        m_multi.ReplaceExtraHandRepeats(held);
    }
    m_openRoundDrawn = true;
    BeginReveal(m_drawButton);
    co_await Wait(0.2F);

    m_handCodes.fill(BasePokerHands::HIGH_CARD);
    m_handRows.fill(-1);
    m_handCodes[0] = PokerHandsManager::FindHands(m_cardInfoDatas);
    m_handRows[0] = PokerHandsManager::GetHandCategoryIndex(m_handCodes[0]);
    m_mainHandWinningCards = PokerHandsManager::GetWinningCardIndexes();
    if (m_bHandMulti) {
        FindAllHands();
    }
    const float delay = DrawCardDelay(CommonMgr::Instance().VideoPokerSpeed());

    for (std::size_t i = 0; i < m_cardObjects.size(); ++i) {
        if (held[i]) {
            continue;
        }
        m_cardObjects[i]->ShowFront();
        if (!m_skipReveal) {
            co_await Wait(delay);
        }
    }
    if (!m_skipReveal) {
        co_await Wait(delay);
    }
    if (m_bHandMulti) {
        // The dealt hand's name gives way to the main hand's final marker.
        SetShown(m_winCategoryNameText, false);
        co_await m_multi.RevealExtraHands(delay);
        m_revealing = false;
        m_openRoundStake = 0;
        JudgeGameMulti();
    } else {
        if (!m_skipReveal) {
            co_await Wait(0.3F);
        }
        m_revealing = false;
        m_openRoundStake = 0;
        JudgeGame();
    }

    ReturnToIdle();
    SetPlayingGame(false);
    m_multi.m_bHoldableSmallCard = false;
    UpdateChipsButtonLabel(CommonMgr::Instance().ChipUnit());
    UpdateCredit();
}

void PokerMgr::JudgeGame() {
    // The last win is this round's from here on: a losing round leaves none, so that
    // neither the session's count nor DOUBLE UP sees the win of a round before.
    m_CurrentWinCash = 0;
    ++m_roundsJudged;
    const int code = PokerHandsManager::FindHands(m_cardInfoDatas);
    if (code == BasePokerHands::HIGH_CARD) {
        MarkWinningCards(CardMarks{});
        m_winCategoryNameText->SetText("GAME OVER");
        m_winCategoryNameText->Object().SetActive(true);
        PokerHandsManager::SaveGameResult(code);
        return;
    }
    const int row = PokerHandsManager::GetHandCategoryIndex(code);
    UpdateWinMark(row);
    MarkWinningCards(PokerHandsManager::GetWinningCardIndexes());
    m_winCategoryNameText->SetText(PokerHandsManager::GetHandCategoryName(code));
    m_winCategoryNameText->Object().SetActive(true);
    std::string amountText = "0";
    const HandCategories rows = PokerHandsManager::GetHandCategories();
    if (row >= 0 && static_cast<std::size_t>(row) < rows.size()) {
        const auto found = rows[static_cast<std::size_t>(row)].find(fmt::format("bet{}", m_currentBetCount));
        if (found != rows[static_cast<std::size_t>(row)].end()) {
            amountText = found->second;
        }
    }
    UpdateTotalWinAmountLabel(amountText);
    const std::int64_t amount = ParseCredits(amountText);
    if (amount > 0) {
        UpdateCashByAnimation(amount * m_realBetCash);
        SaveBalanceOnServer();
        m_CurrentWinCash = amount * m_realBetCash;
        EnableGameButton(m_DoubleUpButton, ButtonState::Enabled);
        PlaySound("card_half_win");
    }
    PokerHandsManager::SaveGameResult(code);
}

void PokerMgr::JudgeGameMulti() {
    // As in JudgeGame: a losing round leaves no last win.
    m_CurrentWinCash = 0;
    ++m_roundsJudged;
    MarkWinningCards(m_mainHandWinningCards);
    std::int64_t multiplier = 1;
    if (m_lucky.IsFindResultLuckyCard()) {
        m_lucky.StartDoublePayBlinking();
        multiplier = 2;
    }
    bool anyPaying = false;
    for (int hand = 0; hand < m_bHandMultiCount; ++hand) {
        anyPaying = anyPaying || m_handCodes[static_cast<std::size_t>(hand)] != BasePokerHands::HIGH_CARD;
    }
    if (!anyPaying) {
        return;
    }
    const HandCategories rows = PokerHandsManager::GetHandCategories();
    std::int64_t total = 0;
    for (int hand = 0; hand < m_bHandMultiCount; ++hand) {
        const int row = m_handRows[static_cast<std::size_t>(hand)];
        if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
            continue;
        }
        total += RowPayCredits(rows, row);
        m_multi.AddHandOnPayRect(row);
    }
    total *= multiplier;
    UpdateTotalWinAmountLabel(std::to_string(total));
    UpdateCashByAnimation(total * m_realBetCash);
    if (total > 0) {
        m_CurrentWinCash = total * m_realBetCash;
        EnableGameButton(m_DoubleUpButton, ButtonState::Enabled);
        PlaySound(multiplier == 1 ? "card_half_win" : "card_half_win_high");
    }
    SaveBalanceOnServer();
}

// ---- a round open on the way out ----------------------------------------------------

void PokerMgr::OnApplicationQuit() {
    SettleOpenRound();
    m_doubleUp.SettleOpenDoubleUp();
}

void PokerMgr::OnDestroy() {
    SettleOpenRound();
    m_doubleUp.SettleOpenDoubleUp();
}

void PokerMgr::SettleOpenRound() {
    if (m_openRoundStake <= 0) {
        return;
    }
    std::int64_t paid = m_openRoundStake;
    if (m_openRoundDealt) {
        if (!m_openRoundDrawn) {
            DrawOpenRoundAsHeld();
        }
        paid = OpenRoundWinCredits() * m_realBetCash;
    }
    m_openRoundStake = 0;
    // Booked like every other change, as an open double-up is.
    SettleIntoBalance(paid);
}

// The draw of DrawSequence on the data alone: the cards are not shown any more.
void PokerMgr::DrawOpenRoundAsHeld() {
    CardMarks held{};
    for (std::size_t i = 0; i < m_cardObjects.size(); ++i) {
        held[i] = m_cardObjects[i]->IsHoldActive();
        m_tempCardInfoDatas[i].SetObject(m_cardInfoDatas[i]);
        if (!held[i]) {
            m_cardInfoDatas[i].Reset();
        }
    }
    // In the order of a pressed DRAW, the lucky cards first, so that a seed plays out the
    // same either way.
    if (m_bHandMulti) {
        m_lucky.DrawLuckyCards();
    }
    PokerHandsManager::ShuffleCardWithoutHold(m_cardInfoDatas, m_tempCardInfoDatas);
    if (m_bHandMulti) {
        m_multi.ReplaceExtraHandRepeatsUnseen(held);
    }
    m_openRoundDrawn = true;
}

std::int64_t PokerMgr::OpenRoundWinCredits() {
    const HandCategories rows = PokerHandsManager::GetHandCategories();
    const auto pays = [&](const CardHand& hand) {
        return RowPayCredits(rows, PokerHandsManager::GetHandCategoryIndex(PokerHandsManager::FindHands(hand)));
    };
    std::int64_t total = pays(m_cardInfoDatas);
    if (!m_bHandMulti) {
        return total;
    }
    for (int hand = 1; hand < m_bHandMultiCount; ++hand) {
        total += pays(m_HandInfoDatas[static_cast<std::size_t>(hand - 1)]);
    }
    return IsFindResultLuckyCard() ? total * 2 : total;
}

std::int64_t PokerMgr::RowPayCredits(const HandCategories& rows, int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
        return 0;
    }
    const HandCategory& category = rows[static_cast<std::size_t>(row)];
    const auto found = category.find(fmt::format("bet{}", m_currentBetCount));
    return found != category.end() ? ParseCredits(found->second) : 0;
}

// ---- counting display --------------------------------------------------------------

void PokerMgr::StopCashCount() {
    if (m_currentCash != m_lastCash) {
        m_currentCash = m_lastCash;
        CancelInvoke(kCountingOperation);
        UpdateCash();
    }
}

void PokerMgr::UpdateCashByAnimation(std::int64_t plus) {
    CommonMgr& store = CommonMgr::Instance();
    m_currentCash = store.Cash();
    m_lastCash = store.Cash() + plus;
    store.SetCash(m_lastCash);
    CancelInvoke(kCountingOperation);
    InvokeRepeating(kCountingOperation, 0.0F, kCountingPeriod);
}

void PokerMgr::AddCashByAnimation() {
    m_currentCash = CountTowards(m_currentCash, m_lastCash, TABLE_DIVISORS);
    if (m_currentCash == m_lastCash) {
        CancelInvoke(kCountingOperation);
    }
    WriteBalanceTexts(m_currentCash);
}

// ---- notice ticker -----------------------------------------------------------------

void PokerMgr::ShowNotice() {
    SetShown(m_noticeContainerImage, true);
    m_noticeToggle = false;
    m_noticeChangeTimer = 0.0F;
    m_noticeLabel->SetText("GOOD LUCK!");
}

void PokerMgr::HideNotice() { SetShown(m_noticeContainerImage, false); }

void PokerMgr::OnUpdateNotice(float deltaSeconds) {
    const bool shown = m_noticeContainerImage->Object().IsActiveSelf();
    if (!m_isPlayingGame && !shown) {
        m_noticeShowTimerAfterGameEnd += deltaSeconds;
        if (m_noticeShowTimerAfterGameEnd >= kNoticeSeconds) {
            ShowNotice();
            return;
        }
    }
    if (!shown) {
        return;
    }
    m_noticeChangeTimer += deltaSeconds;
    if (m_noticeChangeTimer >= kNoticeSeconds) {
        m_noticeChangeTimer = 0.0F;
        m_noticeLabel->SetText(m_noticeToggle ? "BET 5 CREDITS" : "GOOD LUCK!");
        m_noticeToggle = !m_noticeToggle;
    }
}

// ---- speed, exit and the per-frame handler -----------------------------------------

void PokerMgr::ClickedSpeedButton() {
    PlaySound("ButtonClick");
    CommonMgr& store = CommonMgr::Instance();
    store.SetVideoPokerSpeed(NextSpeed(store.VideoPokerSpeed()));
    m_SpeedText->SetText(SpeedName(store.VideoPokerSpeed()));
    store.SaveAllDatas();
}

void PokerMgr::ClickedHelpButton() {
    PlaySound("ButtonClick");
    const PokerMode mode = PokerHandsManager::CurrentMode();
    const HandCategories rows = PokerHandsManager::EvaluatorFor(mode).GetHandCategories();
    m_HelpTitleText->SetText(fmt::format("HOW TO PLAY {}", GetModeName(mode)));
    m_HelpRulesText->SetText(VariantRulesText(mode, rows));
    for (std::size_t i = 0; i < m_HelpPayTitle.size(); ++i) {
        const bool used = i < rows.size();
        m_HelpPayTitle[i]->SetText(used ? rows[i].at("title") : "");
        m_HelpPayBet1[i]->SetText(used ? rows[i].at("bet1") : "");
        m_HelpPayBet5[i]->SetText(used ? rows[i].at("bet5") : "");
    }
    SetShown(m_HelpPanel, true);
}

void PokerMgr::ClickedCloseHelp() {
    PlaySound("ButtonClick");
    SetShown(m_HelpPanel, false);
}

void PokerMgr::ClickedExitButton() {
    PlaySound("ButtonClick");
    LoadGameScene(kLobbyScene);
}

void PokerMgr::Update(float deltaSeconds) {
    // Enter and Space press DEAL or DRAW through the table's keys (table_keys.h), which
    // during a reveal turns up the rest of the cards.
    if (!m_bHandMulti) {
        OnUpdateNotice(deltaSeconds);
    }
    CommonMgr& store = CommonMgr::Instance();
    if (store.ShowBankPannel) {
        store.ShowBankPannel = false;
        store.ShowKenoBankCoroutine(store.BankCash, store.BankStep);
    }
    if (store.bank_request_failed) {
        store.bank_request_failed = false;
        m_chips.CloseLoadingPanel();
        ShowPopup(CONNECTION_REQUIRED, "NOTICE");
    }
    if (store.reflash_cash) {
        store.reflash_cash = false;
        UpdateCash();
        // The balance moved outside a round (a bank break, a bonus): the bet follows it,
        // or a balance that was 0 when the table opened would leave every round free.
        if (!m_isPlayingGame && !IsDoubleUpOpen()) {
            UpdateChipsButtonLabel(store.ChipUnit());
        }
    }
}

void PokerMgr::OnBackKey() {
    // Popups and the bank above the table hear the key first. An open panel closes as
    // its own button would (the double-up's EXIT collects the stake); the high-card game
    // has no way out but a pick, so the key waits for it. Only a bare table asks to quit.
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    if (m_advisor != nullptr && m_advisor->TakeBackKey()) {
        return;
    }
    if (m_HelpPanel->IsActiveSelf()) {
        ClickedCloseHelp();
        return;
    }
    if (m_chips.TakeBackKey()) {
        return;
    }
    if (m_doubleUp.TakeBackKey()) {
        return;
    }
    ShowPopup(QUIT_QUESTION, "POKER");
    PlaySound("Notice_Show");
}

// ---- the round as the table's parts see it -------------------------------------------

std::int64_t PokerMgr::Balance() const { return CommonMgr::Instance().Cash(); }

void PokerMgr::TakeFromBalance(std::int64_t cents) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(std::max<std::int64_t>(0, store.Cash() - cents));
    store.reflash_cash = true;
    SaveBalanceOnServer();
}

void PokerMgr::PayIntoBalance(std::int64_t cents) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(store.Cash() + cents);
    SaveBalanceOnServer();
    store.reflash_cash = true;
}

void PokerMgr::SettleIntoBalance(std::int64_t cents) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(store.Cash() + cents);
    // Booked on the device at once and on its way to the server from the link's own
    // object, which outlives the table. When the whole game is quitting the save may not
    // finish, and the next start sends the unsent balance.
    SaveBalanceOnServer();
    store.SaveAllDatas();
}

const CardHand& PokerMgr::HandCards(int hand) const {
    if (hand <= 0) {
        return m_cardInfoDatas;
    }
    return m_HandInfoDatas[static_cast<std::size_t>(std::min(hand, EXTRA_HAND_COUNT) - 1)];
}

int PokerMgr::HandCode(int hand) const {
    return hand >= 0 && hand < HAND_COUNT_MAX ? m_handCodes[static_cast<std::size_t>(hand)] : BasePokerHands::HIGH_CARD;
}

int PokerMgr::HandRow(int hand) const {
    return hand >= 0 && hand < HAND_COUNT_MAX ? m_handRows[static_cast<std::size_t>(hand)] : -1;
}

CardObject& PokerMgr::MainCardView(int position) const { return *m_cardObjects[static_cast<std::size_t>(position)]; }

const HandsObject& PokerMgr::PayTableRow(int row) const {
    return *m_handCategoryObjects[static_cast<std::size_t>(row)];
}

void PokerMgr::EnableDoubleUpButton(ButtonState state) { EnableGameButton(m_DoubleUpButton, state); }

void PokerMgr::SetTitle(std::string_view title) { TextTopTitle->SetText(title); }

void PokerMgr::HideMainHandWin() { m_multi.HideMainHandWin(); }

bool PokerMgr::IsFindResultLuckyCard() { return m_lucky.IsFindResultLuckyCard(); }

bool PokerMgr::IsDoubleUpOpen() const { return m_doubleUp.IsDoubleUpOpen(); }

void PokerMgr::DoubleUpButtonClicked() { m_doubleUp.DoubleUpButtonClicked(); }

void PokerMgr::DUCardUpdate() { m_doubleUp.DUCardUpdate(); }

Sprite PokerMgr::AceSprite(int suit) const { return m_doubleUp.AceSprite(suit); }

// The panel and the overlay take every press while a game runs; the table's controls
// are dimmed with them so that they do not look available.
void PokerMgr::HoldTableControls() {
    EnableDealButton(m_dealButton, ButtonState::Disabled);
    EnableIdleControls(ButtonState::Disabled);
    EnableGameButton(m_DoubleUpButton, ButtonState::Disabled);
}

bool PokerMgr::IsInvoking(std::string_view name) const {
    return Component::IsInvoking(name) || m_lucky.IsInvoking(name) || m_chips.IsInvoking(name) ||
           m_doubleUp.IsInvoking(name) || m_multi.IsInvoking(name);
}

// ---- helpers -----------------------------------------------------------------------

void PokerMgr::SaveBalanceOnServer() { casino::SaveBalanceOnServer(); }

void PokerMgr::ShowPopup(std::string_view contents, std::string_view title) {
    CommonMgr::Instance().ShowKenoPopupCoroutine(contents, title);
}

void PokerMgr::PlaySound(std::string_view clip) { JSAudioManager::PlaySoundEffect(clip); }

void PokerMgr::BeginReveal(Button* button) {
    // The round's button stays live while the cards turn up: a press shows the rest at
    // once. The round is settled exactly as it would be at the end of the full reveal.
    m_revealing = true;
    m_skipReveal = false;
    SetShown(button, true);
    EnableDealButton(button, ButtonState::Enabled);
}

void PokerMgr::SkipReveal() {
    if (m_revealing && !m_skipReveal) {
        m_skipReveal = true;
        PlaySound("ButtonClick");
    }
}

void PokerMgr::MarkWinningCards(const CardMarks& marks) {
    // A held card that is no part of the win loses its sign, so only the winning cards
    // stay marked once the round is judged.
    for (std::size_t i = 0; i < m_cardObjects.size(); ++i) {
        m_cardObjects[i]->SetWinningMarkActive(marks[i]);
    }
}

std::string_view SpeedName(int speed) {
    static constexpr std::array<std::string_view, 3> kNames{"SLOW", "NORMAL", "FAST"};
    return kNames[static_cast<std::size_t>(std::clamp(speed, 0, 2))];
}

int NextSpeed(int speed) { return speed >= 2 || speed < 0 ? 0 : speed + 1; }

Sprite PokerMgr::CardSprite(const CardInfoData& card) const {
    if (card.number == 20) {
        return m_joker;
    }
    if (card.type < CardInfoData::SPADE_TYPE || card.type > CardInfoData::CLOVER_TYPE) {
        return {};
    }
    if (card.number == 2 && IsDeucesWildFamily(PokerHandsManager::CurrentMode())) {
        switch (card.type) {
        case CardInfoData::SPADE_TYPE: return m_Card_s_wild;
        case CardInfoData::HEART_TYPE: return m_Card_h_wild;
        case CardInfoData::DIAMOND_TYPE: return m_Card_d_wild;
        default: return m_Card_c_wild;
        }
    }
    if (card.number < 1 || card.number > 13) {
        return {};
    }
    const auto index = static_cast<std::size_t>(card.number - 1);
    switch (card.type) {
    case CardInfoData::SPADE_TYPE: return m_Card_s[index];
    case CardInfoData::HEART_TYPE: return m_Card_h[index];
    case CardInfoData::DIAMOND_TYPE: return m_Card_d[index];
    default: return m_Card_c[index];
    }
}

} // namespace casino
