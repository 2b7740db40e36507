// Multi-hand play: up to ten hands a round. The main hand is the row of large cards; nine
// extra hands of small cards sit beside it. Holds in the main hand are copied into every
// extra hand, each extra hand keeps its own dealt cards elsewhere, and every hand in play
// is judged and paid on its own.
//
// Sections: hand count; the multi-hand pay table; deal and hold
// copying; the draw's repeat guard; reveal and judging.

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/text.h"
#include "platform/services/platform.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/card_object.h"
#include "poker/table/hands_object.h"
#include "poker/table/multi_hand_deal.h"
#include "poker/table/multi_hand_layout.h"
#include "poker/table/table_lucky_cards.h"
#include "poker/table/poker_mgr.h"
#include "state/common_mgr.h"

namespace casino {

namespace {

constexpr float kLastHandPause = 0.3F;
constexpr float kTabletPayTableShift = -90.0F;

// The multi-hand pay table's title column holds about 16 capitals at full size; a table
// with longer names (the bonus variants' "4 ACES WITH ANY 2,3,4") is set smaller so its
// longest name stays inside. Every title and amount of a table shares that one size.
int FittingTableSize(std::size_t length) {
    constexpr int kFullSize = 26;
    constexpr std::size_t kFullLength = 16;
    if (length <= kFullLength) {
        return kFullSize;
    }
    return static_cast<int>(static_cast<std::size_t>(kFullSize) * kFullLength / length);
}

// The bet-count amount text of a single pay-table row view (bet 1 to 5).
const Text* BetLabel(const HandsObject& row, int bet) {
    switch (bet) {
    case 1: return row.m_bet1Label;
    case 2: return row.m_bet2Label;
    case 3: return row.m_bet3Label;
    case 4: return row.m_bet4Label;
    default: return row.m_bet5Label;
    }
}

} // namespace

PokerMgr::CardViews& PokerMgr::ExtraHandViews(int k) {
    switch (k) {
    case 1: return m_Hand1;
    case 2: return m_Hand2;
    case 3: return m_Hand3;
    case 4: return m_Hand4;
    case 5: return m_Hand5;
    case 6: return m_Hand6;
    case 7: return m_Hand7;
    case 8: return m_Hand8;
    default: return m_Hand9;
    }
}

// ---- hand count -----------------------------------------------------------------------

void PokerMgr::ClickedMultiHandButton() {
    PlaySound("ButtonClick");
    if (!m_bHandMulti) {
        return;
    }
    m_bHandMultiCount = m_bHandMultiCount >= HAND_COUNT_MAX ? 1 : m_bHandMultiCount + 1;
    m_HandCountText->SetText(fmt::format("HAND {}", m_bHandMultiCount));
    UpdateBetCountLabel();
    for (GameObject* cover : m_objDeadHandCover) {
        SetShown(cover, false);
    }
    for (int k = m_bHandMultiCount - 1; k < EXTRA_HAND_COUNT; ++k) {
        SetShown(m_objDeadHandCover[static_cast<std::size_t>(k)], true);
    }
}

// ---- the multi-hand pay table ---------------------------------------------------------

void PokerMgr::InitHandMultiCategories() {
    if (IsTabletModel()) {
        NarrowForTablet(*m_handMultiCategoriesPanel, kTabletPayTableShift);
    }
    m_lucky.FitTablet();
    SetShown(m_ImgHandMultiWinBig, false);
    m_TextHandMultiWinBig->SetText("");
    for (std::size_t row = 0; row < CATEGORY_ROW_MAX; ++row) {
        SetShown(m_objPayCircle[row], false);
        m_WinHandCountSum[row] = 0;
    }
    std::size_t longest = 0;
    for (int row = 0; row < m_CurrentCategoryCount && row < CATEGORY_ROW_MAX; ++row) {
        longest = std::max(longest, m_handCategoryObjects[static_cast<std::size_t>(row)]->m_titleLabel->String().size());
    }
    const int tableSize = FittingTableSize(longest);
    for (int row = 0; row < m_CurrentCategoryCount && row < CATEGORY_ROW_MAX; ++row) {
        const auto index = static_cast<std::size_t>(row);
        const HandsObject* const single = m_handCategoryObjects[index];
        const std::string& title = single->m_titleLabel->String();
        m_txtPayTitle[index]->SetText(title);
        m_txtPayTitle[index]->SetFontSize(tableSize);
        m_txtPayNum[index]->SetFontSize(tableSize);
        if (const Text* amount = BetLabel(*single, 1)) {
            m_txtPayNum[index]->SetText(amount->String());
        }
    }
    for (int row = m_CurrentCategoryCount; row < CATEGORY_ROW_MAX; ++row) {
        SetShown(m_objPayRect[static_cast<std::size_t>(row)], false);
    }
}

void PokerMgr::RefreshMultiPayAmounts() {
    for (int row = 0; row < m_CurrentCategoryCount && row < CATEGORY_ROW_MAX; ++row) {
        const auto index = static_cast<std::size_t>(row);
        const HandsObject* const single = m_handCategoryObjects[index];
        if (const Text* amount = BetLabel(*single, m_currentBetCount)) {
            m_txtPayNum[index]->SetText(amount->String());
        }
    }
}

void PokerMgr::AddHandOnPayRect(int HandCode) {
    if (HandCode < 0 || HandCode >= CATEGORY_ROW_MAX) {
        return;
    }
    const auto row = static_cast<std::size_t>(HandCode);
    ++m_WinHandCountSum[row];
    SetShown(m_objPayCircle[row], true);
    m_txtPayNumCircle[row]->SetText(std::to_string(m_WinHandCountSum[row]));
}

// ---- deal and hold copying ------------------------------------------------------------

void PokerMgr::ResetMultiHandRound() {
    SetShown(m_ImgHandMultiWinBig, false);
    m_TextHandMultiWinBig->SetText("");
    for (std::size_t row = 0; row < CATEGORY_ROW_MAX; ++row) {
        SetShown(m_objPayCircle[row], false);
        m_WinHandCountSum[row] = 0;
        m_txtPayNumCircle[row]->SetText("");
    }
}

void PokerMgr::PrepareMultiHandDeal() {
    m_lucky.StopDoublePayBlinking();
    m_lucky.ResetFindLuckyCard();
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        for (CardObject* card : ExtraHandViews(k)) {
            card->ShowBack();
        }
    }
}

void PokerMgr::ShuffleExtraHands() {
    // Every extra hand is dealt, also those out of play, each as a full deal of its own.
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        CardHand& hand = m_HandInfoDatas[static_cast<std::size_t>(k - 1)];
        CardHand& dealt = m_HandtempInfoDatas[static_cast<std::size_t>(k - 1)];
        ResetHand(hand);
        PokerHandsManager::ShuffleCard(hand);
        CardViews& views = ExtraHandViews(k);
        for (std::size_t i = 0; i < hand.size(); ++i) {
            views[i]->SetCardInfoData(hand[i]);
            views[i]->SetHoldActive(false, HoldAnimation::Off);
            dealt[i] = hand[i];
        }
    }
}

void PokerMgr::ClickedCaraObject(int position) {
    // The extra hands take the main hand's holds only in multi-hand play, from the end
    // of the deal until Draw.
    if (!m_bHandMulti || !m_isPlayingGame || !m_bHoldableSmallCard) {
        return;
    }
    if (position < 0 || position >= casino::CARD_COUNT) {
        return;
    }
    const auto p = static_cast<std::size_t>(position);
    const bool held = m_cardObjects[p]->IsHoldActive();
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        const auto hand = static_cast<std::size_t>(k - 1);
        const CardInfoData& source = held ? m_cardInfoDatas[p] : m_HandtempInfoDatas[hand][p];
        m_HandInfoDatas[hand][p] = CardInfoData(source.type, source.number);
        CardObject* const view = ExtraHandViews(k)[p];
        view->SetCardInfoData(m_HandInfoDatas[hand][p]);
        if (!held) {
            view->ShowBack();
        } else if (k < m_bHandMultiCount) {
            view->ShowFrontSmallCardFast();
        }
    }
}

void PokerMgr::SyncExtraHandHolds() {
    // A card can be held as soon as its face shows, before the copying starts; bringing
    // every position in line here keeps each extra hand holding what the main hand holds.
    for (int position = 0; position < casino::CARD_COUNT; ++position) {
        ClickedCaraObject(position);
    }
}

// ---- the draw's repeat guard ------------------------------------------------------------

void PokerMgr::ReplaceExtraHandRepeats(const CardMarks& held) {
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        const auto hand = static_cast<std::size_t>(k - 1);
        if (ReplaceCardsRepeatingHeld(m_HandInfoDatas[hand], held, m_HandtempInfoDatas[hand]) == 0) {
            continue;
        }
        CardViews& views = ExtraHandViews(k);
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (!held[i]) {
                views[i]->SetCardInfoData(m_HandInfoDatas[hand][i]);
            }
        }
    }
}

// ---- reveal and judging -----------------------------------------------------------------

void PokerMgr::FindAllHands() {
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        const int code = PokerHandsManager::FindHands(m_HandInfoDatas[static_cast<std::size_t>(k - 1)]);
        m_handCodes[static_cast<std::size_t>(k)] = code;
        m_handRows[static_cast<std::size_t>(k)] = PokerHandsManager::GetHandCategoryIndex(code);
    }
}

Task PokerMgr::RevealExtraHands(float delay) {
    // The dealt hand's name gives way to the main hand's final marker.
    SetShown(m_winCategoryNameText, false);
    if (m_handRows[0] >= 0) {
        SetShown(m_ImgHandMultiWinBig, true);
        m_TextHandMultiWinBig->SetText(PokerHandsManager::GetHandCategoryName(m_handCodes[0]));
    }
    if (!m_skipReveal) {
        co_await Wait(delay);
    }
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        if (k < m_bHandMultiCount) {
            for (CardObject* card : ExtraHandViews(k)) {
                if (!card->IsHoldActive()) {
                    card->ShowFrontSmallCard();
                    if (!m_skipReveal) {
                        co_await Wait(delay);
                    }
                }
            }
            const auto hand = static_cast<std::size_t>(k);
            if (m_handRows[hand] >= 0) {
                SetShown(m_ImgHandMultiWin[hand - 1], true);
                m_TextHandMultiWin[hand - 1]->SetText(PokerHandsManager::GetHandCategoryName(m_handCodes[hand]));
                PlaySound("vp_hand_win");
            }
        }
        if (!m_skipReveal) {
            co_await Wait(k < EXTRA_HAND_COUNT ? delay : kLastHandPause);
        }
    }
}

void PokerMgr::JudgeGameMulti() {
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
        AddHandOnPayRect(row);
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

} // namespace casino
