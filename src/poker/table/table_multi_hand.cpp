// Sections: bound views; the hand count and the pay table; deal and hold copying; the
// draw's repeat guard; reveal.

#include "poker/table/table_multi_hand.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/text.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/card_object.h"
#include "poker/table/hands_object.h"
#include "poker/table/multi_hand_deal.h"
#include "poker/table/tablet_fit.h"
#include "state/js_audio_manager.h"

namespace casino {

namespace {

// Takes the place of the usual delay after the ninth extra hand, which ends the reveal.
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
    // Multiplying first matters in integer arithmetic, as 16 / length alone would be 0 here. A
    // title of 21 characters gives 26 * 16 / 21 = 19. The early return above also rules out a
    // length of zero.
    return static_cast<int>(static_cast<std::size_t>(kFullSize) * kFullLength / length);
}

// The bet-count amount text of a single pay-table row view (bet 1 to 5).
const Text* BetLabel(const HandsObject& row, int bet) {
    // The result may be null, so callers test it before reading the text. A bet outside 1 to 4
    // gets the fifth label.
    switch (bet) {
    case 1: return row.m_bet1Label;
    case 2: return row.m_bet2Label;
    case 3: return row.m_bet3Label;
    case 4: return row.m_bet4Label;
    default: return row.m_bet5Label;
    }
}

} // namespace

// ---- bound views ------------------------------------------------------------------------

const BoundFields<TableMultiHand>& TableMultiHand::Fields() {
    static const BoundFields<TableMultiHand> fields{
        {&TableMultiHand::m_hasViews,
         {
             {"m_Hand1", &TableMultiHand::m_Hand1},
             {"m_Hand2", &TableMultiHand::m_Hand2},
             {"m_Hand3", &TableMultiHand::m_Hand3},
             {"m_Hand4", &TableMultiHand::m_Hand4},
             {"m_Hand5", &TableMultiHand::m_Hand5},
             {"m_Hand6", &TableMultiHand::m_Hand6},
             {"m_Hand7", &TableMultiHand::m_Hand7},
             {"m_Hand8", &TableMultiHand::m_Hand8},
             {"m_Hand9", &TableMultiHand::m_Hand9},
             {"m_ImgHandMultiWin", &TableMultiHand::m_ImgHandMultiWin},
             {"m_TextHandMultiWin", &TableMultiHand::m_TextHandMultiWin},
             {"m_objDeadHandCover", &TableMultiHand::m_objDeadHandCover},
             {"m_ImgHandMultiWinBig", &TableMultiHand::m_ImgHandMultiWinBig},
             {"m_TextHandMultiWinBig", &TableMultiHand::m_TextHandMultiWinBig},
             {"m_handMultiCategoriesPanel", &TableMultiHand::m_handMultiCategoriesPanel},
             {"m_objPayRect", &TableMultiHand::m_objPayRect},
             {"m_txtPayTitle", &TableMultiHand::m_txtPayTitle},
             {"m_txtPayNum", &TableMultiHand::m_txtPayNum},
             {"m_objPayCircle", &TableMultiHand::m_objPayCircle},
             {"m_txtPayNumCircle", &TableMultiHand::m_txtPayNumCircle},
         }},
    };
    return fields;
}

TableMultiHand::CardViews& TableMultiHand::ExtraHandViews(int k) {
    // Valid numbers are 1 to 9; anything else falls through to the ninth hand instead of failing.
    // The reference lets callers work on the bound views themselves.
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

// ---- the hand count and the pay table ---------------------------------------------------

void TableMultiHand::CoverHandsOutOfPlay(int handsInPlay) {
    for (GameObject* cover : m_objDeadHandCover) {
        SetShown(cover, false);
    }
    // The hand count includes the main hand and must be at least 1, or the index would turn
    // negative. With 3 in play, extra hands 1 and 2 stay open and entries 2 to 8 are covered; with
    // 10 the loop does not run.
    for (int k = handsInPlay - 1; k < EXTRA_HAND_COUNT; ++k) {
        SetShown(m_objDeadHandCover[static_cast<std::size_t>(k)], true);
    }
}

void TableMultiHand::InitHandMultiCategories() {
    // Narrowing multiplies the panel's present scale, so this method is meant to run once for a
    // panel.
    if (IsTabletModel()) {
        NarrowForTablet(*m_handMultiCategoriesPanel, kTabletPayTableShift);
    }
    SetShown(m_ImgHandMultiWinBig, false);
    m_TextHandMultiWinBig->SetText("");
    for (std::size_t row = 0; row < CATEGORY_ROW_MAX; ++row) {
        SetShown(m_objPayCircle[row], false);
        m_WinHandCountSum[row] = 0;
    }
    // Two passes are needed: all rows share one font size, so the longest title has to be known
    // before the first row is set. The single pay table must already hold its texts, since they
    // are copied and not worked out here.
    const int rowsInUse = m_table->PayTableRowCount();
    std::size_t longest = 0;
    for (int row = 0; row < rowsInUse && row < CATEGORY_ROW_MAX; ++row) {
        longest = std::max(longest, m_table->PayTableRow(row).m_titleLabel->String().size());
    }
    const int tableSize = FittingTableSize(longest);
    for (int row = 0; row < rowsInUse && row < CATEGORY_ROW_MAX; ++row) {
        const auto index = static_cast<std::size_t>(row);
        const HandsObject& single = m_table->PayTableRow(row);
        const std::string& title = single.m_titleLabel->String();
        m_txtPayTitle[index]->SetText(title);
        m_txtPayTitle[index]->SetFontSize(tableSize);
        m_txtPayNum[index]->SetFontSize(tableSize);
        if (const Text* amount = BetLabel(single, 1)) {
            m_txtPayNum[index]->SetText(amount->String());
        }
    }
    for (int row = rowsInUse; row < CATEGORY_ROW_MAX; ++row) {
        SetShown(m_objPayRect[static_cast<std::size_t>(row)], false);
    }
}

void TableMultiHand::RefreshMultiPayAmounts() {
    for (int row = 0; row < m_table->PayTableRowCount() && row < CATEGORY_ROW_MAX; ++row) {
        const auto index = static_cast<std::size_t>(row);
        // The amount is copied from the single table's label for the bet, for example m_bet3Label
        // at bet 3, so that table has to be up to date first. A row without such a label keeps its
        // present text.
        if (const Text* amount = BetLabel(m_table->PayTableRow(row), m_table->BetCount())) {
            m_txtPayNum[index]->SetText(amount->String());
        }
    }
}

void TableMultiHand::AddHandOnPayRect(int HandCode) {
    // Despite its name the argument is a pay-table row, not a code from FindHands. A negative row,
    // which stands for a hand that wins nothing, is dropped here, as is a row past the table's
    // end.
    if (HandCode < 0 || HandCode >= CATEGORY_ROW_MAX) {
        return;
    }
    const auto row = static_cast<std::size_t>(HandCode);
    ++m_WinHandCountSum[row];
    SetShown(m_objPayCircle[row], true);
    m_txtPayNumCircle[row]->SetText(std::to_string(m_WinHandCountSum[row]));
}

// ---- deal and hold copying ------------------------------------------------------------

void TableMultiHand::ResetMultiHandRound() {
    // The counts go back to 0 together with their badges; otherwise AddHandOnPayRect would carry
    // on from the last round's totals. There is no m_hasViews test here, so call it only on a
    // table that has the views.
    SetShown(m_ImgHandMultiWinBig, false);
    m_TextHandMultiWinBig->SetText("");
    for (std::size_t row = 0; row < CATEGORY_ROW_MAX; ++row) {
        SetShown(m_objPayCircle[row], false);
        m_WinHandCountSum[row] = 0;
        m_txtPayNumCircle[row]->SetText("");
    }
}

void TableMultiHand::ClearMultiWinMarks() {
    // Without bound views the text pointers are null, and the loop below would dereference them.
    if (!m_hasViews) {
        return;
    }
    for (std::size_t i = 0; i < m_ImgHandMultiWin.size(); ++i) {
        SetShown(m_ImgHandMultiWin[i], false);
        m_TextHandMultiWin[i]->SetText("");
    }
}

void TableMultiHand::ResetExtraHands() {
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        m_HandInfoDatas[static_cast<std::size_t>(k - 1)] = CardHand{};
        m_HandtempInfoDatas[static_cast<std::size_t>(k - 1)] = CardHand{};
        // The cards are cleared even on a table without views, so this skips only the view work
        // and goes on to the next hand.
        if (!m_hasViews) {
            continue;
        }
        for (CardObject* card : ExtraHandViews(k)) {
            card->ShowBack();
            card->SetHoldActive(false, HoldAnimation::Off);
        }
    }
}

// Only the faces change here. The last round's cards and hold marks stay in place until
// ShuffleExtraHands replaces them.
void TableMultiHand::TurnExtraHandsDown() {
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        for (CardObject* card : ExtraHandViews(k)) {
            card->ShowBack();
        }
    }
}

void TableMultiHand::ShuffleExtraHands() {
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
            // This copy of the deal is what ClickedCaraObject gives back when a hold is released,
            // so it must be taken before any hold overwrites the hand.
            dealt[i] = hand[i];
        }
    }
}

void TableMultiHand::ClickedCaraObject(int position) {
    // The extra hands take the main hand's holds only in multi-hand play, from the end
    // of the deal until Draw.
    if (!m_table->IsMultiHand() || !m_table->IsPlaying() || !m_bHoldableSmallCard) {
        return;
    }
    if (position < 0 || position >= casino::CARD_COUNT) {
        return;
    }
    const auto p = static_cast<std::size_t>(position);
    // The hold is read from the main card's view, so the view must already have changed when this
    // is called.
    const bool held = m_table->MainCardView(position).IsHoldActive();
    const CardHand& main = m_table->HandCards(0);
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        const auto hand = static_cast<std::size_t>(k - 1);
        // If the main hand holds a king at position 2, every extra hand gets that king at position
        // 2. Releasing it returns each hand's own dealt card from m_HandtempInfoDatas, face down
        // again.
        const CardInfoData& source = held ? main[p] : m_HandtempInfoDatas[hand][p];
        m_HandInfoDatas[hand][p] = CardInfoData(source.type, source.number);
        CardObject* const view = ExtraHandViews(k)[p];
        view->SetCardInfoData(m_HandInfoDatas[hand][p]);
        if (!held) {
            view->ShowBack();
        } else if (k < m_table->HandsInPlay()) {
            view->ShowFrontSmallCardFast();
        }
    }
}

void TableMultiHand::SyncExtraHandHolds() {
    // A card can be held as soon as its face shows, before the copying starts; bringing
    // every position in line here keeps each extra hand holding what the main hand holds.
    for (int position = 0; position < casino::CARD_COUNT; ++position) {
        ClickedCaraObject(position);
    }
}

// ---- the draw's repeat guard ------------------------------------------------------------

void TableMultiHand::ReplaceExtraHandRepeats(const CardMarks& held) {
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        const auto hand = static_cast<std::size_t>(k - 1);
        // A result of 0 means that the hand was left as it was, so its views need no update. This
        // has to come before the reveal, so that the faces turning up are the cards that are
        // judged.
        if (ReplaceCardsRepeatingHeld(m_HandInfoDatas[hand], held, m_HandtempInfoDatas[hand]) == 0) {
            continue;
        }
        CardViews& views = ExtraHandViews(k);
        for (std::size_t i = 0; i < views.size(); ++i) {
            // Held positions keep the card copied from the main hand, so only the others can have
            // changed.
            if (!held[i]) {
                views[i]->SetCardInfoData(m_HandInfoDatas[hand][i]);
            }
        }
    }
}

void TableMultiHand::ReplaceExtraHandRepeatsUnseen(const CardMarks& held) {
    // The index here is the storage entry, so entry 0 is extra hand 1. No view is touched, which
    // lets this run on a table that has none.
    for (std::size_t hand = 0; hand < m_HandInfoDatas.size(); ++hand) {
        ReplaceCardsRepeatingHeld(m_HandInfoDatas[hand], held, m_HandtempInfoDatas[hand]);
    }
}

// ---- reveal -------------------------------------------------------------------------------

void TableMultiHand::FindAllHands(std::array<int, PokerRound::HAND_COUNT_MAX>& codes,
                                  std::array<int, PokerRound::HAND_COUNT_MAX>& rows) const {
    // Entry 0 of both arrays is left untouched for the main hand. Extra hand k is stored at k - 1
    // but reported at k, and all nine are worked out, whatever the number in play.
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        const int code = PokerHandsManager::FindHands(m_HandInfoDatas[static_cast<std::size_t>(k - 1)]);
        codes[static_cast<std::size_t>(k)] = code;
        rows[static_cast<std::size_t>(k)] = PokerHandsManager::GetHandCategoryIndex(code);
    }
}

// Needs the round's codes and rows to be set already. The skip flag is read again before every
// wait, so a skip asked for midway drops the remaining waits while all cards and markers still
// appear.
Task TableMultiHand::RevealExtraHands(float delay) {
    if (m_table->HandRow(0) >= 0) {
        SetShown(m_ImgHandMultiWinBig, true);
        m_TextHandMultiWinBig->SetText(PokerHandsManager::GetHandCategoryName(m_table->HandCode(0)));
    }
    if (!m_table->IsSkippingReveal()) {
        co_await Wait(delay);
    }
    for (int k = 1; k <= EXTRA_HAND_COUNT; ++k) {
        if (k < m_table->HandsInPlay()) {
            for (CardObject* card : ExtraHandViews(k)) {
                // A card whose view is marked held is passed over, with neither a turn nor a wait.
                if (!card->IsHoldActive()) {
                    card->ShowFrontSmallCard();
                    if (!m_table->IsSkippingReveal()) {
                        co_await Wait(delay);
                    }
                }
            }
            const auto hand = static_cast<std::size_t>(k);
            if (m_table->HandRow(k) >= 0) {
                SetShown(m_ImgHandMultiWin[hand - 1], true);
                m_TextHandMultiWin[hand - 1]->SetText(PokerHandsManager::GetHandCategoryName(m_table->HandCode(k)));
                JSAudioManager::PlaySoundEffect("vp_hand_win");
            }
        }
        // Hands out of play take this pause too. With 3 in play, no holds and no skip, the whole
        // reveal takes 19 delays plus 0.3: one at the start, ten for cards and eight between
        // hands.
        if (!m_table->IsSkippingReveal()) {
            co_await Wait(k < EXTRA_HAND_COUNT ? delay : kLastHandPause);
        }
    }
}

// Only the image's object is switched off; the text is emptied by ResetMultiHandRound.
void TableMultiHand::HideMainHandWin() { m_ImgHandMultiWinBig->Object().SetActive(false); }

} // namespace casino
