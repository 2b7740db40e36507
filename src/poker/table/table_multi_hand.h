#pragma once

// Multi-hand play: up to ten hands a round. The main hand is the row of large cards (the
// round's own); nine extra hands of small cards sit beside it. Holds in the main hand are
// copied into every extra hand, each extra hand keeps its own dealt cards elsewhere, and
// the round judges and pays every hand in play on its own. This part keeps the extra
// hands, their views and the multi-hand pay table with its counts, and reads the round
// (the main hand, the bet, the hands in play) through PokerRound.

#include <array>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/task.h"
#include "poker/rules/card_info_data.h"
#include "poker/table/poker_round.h"

namespace casino {

class CardObject;
class GameObject;
class Image;
class Text;

class TableMultiHand : public Component {
public:
    static constexpr int EXTRA_HAND_COUNT = PokerRound::EXTRA_HAND_COUNT;
    static constexpr int CATEGORY_ROW_MAX = PokerRound::CATEGORY_ROW_MAX;

    // The views, which only the multi-hand table has (m_hasViews).
    static const BoundFields<TableMultiHand>& Fields();
    bool m_hasViews = false;

    // The small card views of extra hands 1 to 9, and their cards: the cards as they stand
    // and the cards each hand was dealt (entry k - 1 belongs to extra hand k).
    using CardViews = std::array<CardObject*, casino::CARD_COUNT>;
    CardViews m_Hand1{}, m_Hand2{}, m_Hand3{}, m_Hand4{}, m_Hand5{}, m_Hand6{}, m_Hand7{}, m_Hand8{}, m_Hand9{};
    std::array<CardHand, EXTRA_HAND_COUNT> m_HandInfoDatas{};
    std::array<CardHand, EXTRA_HAND_COUNT> m_HandtempInfoDatas{};
    std::array<GameObject*, EXTRA_HAND_COUNT> m_objDeadHandCover{};
    // One win marker per extra hand: the table shows nine of the fourteen marks the game
    // counts, and only shown ones are bound.
    std::array<Image*, EXTRA_HAND_COUNT> m_ImgHandMultiWin{};
    std::array<Text*, EXTRA_HAND_COUNT> m_TextHandMultiWin{};
    Image* m_ImgHandMultiWinBig = nullptr;
    Text* m_TextHandMultiWinBig = nullptr;
    GameObject* m_handMultiCategoriesPanel = nullptr;
    std::array<GameObject*, CATEGORY_ROW_MAX> m_objPayRect{};
    std::array<Text*, CATEGORY_ROW_MAX> m_txtPayTitle{};
    std::array<Text*, CATEGORY_ROW_MAX> m_txtPayNum{};
    std::array<GameObject*, CATEGORY_ROW_MAX> m_objPayCircle{};
    std::array<Text*, CATEGORY_ROW_MAX> m_txtPayNumCircle{};
    std::array<int, CATEGORY_ROW_MAX> m_WinHandCountSum{};
    // True from the end of the deal until Draw: the extra hands take the main hand's holds.
    bool m_bHoldableSmallCard = false;

    void SetTable(PokerRound& table) { m_table = &table; }

    // The views of extra hand k (1 to 9).
    CardViews& ExtraHandViews(int k);

    // --- The hand count and the pay table ---------------------------------------------------
    // Covers the extra hands out of play.
    void CoverHandsOutOfPlay(int handsInPlay);
    // Copies the single pay table's rows (their titles and bet-1 amounts) into the
    // multi-hand one, at a size that fits the longest title.
    void InitHandMultiCategories();
    // The amounts follow the bet: the multi-hand pay table shows one bet's column only.
    void RefreshMultiPayAmounts();
    // Counts one more hand on pay-table row `HandCode` and shows the count's badge.
    void AddHandOnPayRect(int HandCode);

    // --- The round's hook points ------------------------------------------------------------
    // At the scene's start: no cards, every view face down and unheld, no marker shown.
    void ResetExtraHands();
    // At DEAL: clears the last round's results (markers, badges, the main hand's marker).
    void ClearMultiWinMarks();
    void ResetMultiHandRound();
    // At DEAL, once the funds check passed: the extra hands turn face down.
    void TurnExtraHandsDown();
    // At the deal: every extra hand is dealt, also those out of play.
    void ShuffleExtraHands();
    // Copies the hold of main card `position` (0 to 4) into the extra hands, from the end
    // of the deal until Draw; nothing in single-hand play.
    void ClickedCaraObject(int position);
    // At the end of the deal: every extra hand takes the main hand's holds as they stand,
    // including holds set while the cards were still turning up.
    void SyncExtraHandHolds();
    // Before the extra hands are judged: no hand keeps a card twice (see multi_hand_deal.h).
    void ReplaceExtraHandRepeats(const CardMarks& held);
    // The same on the cards alone, for a round played out on the way out.
    void ReplaceExtraHandRepeatsUnseen(const CardMarks& held);
    // The hand codes and pay-table rows of extra hands 1 to 9, into entries 1 to 9.
    void FindAllHands(std::array<int, PokerRound::HAND_COUNT_MAX>& codes,
                      std::array<int, PokerRound::HAND_COUNT_MAX>& rows) const;
    // After the main hand's cards have turned up: the main hand's marker, then each extra
    // hand in play turning up with its own marker.
    Task RevealExtraHands(float delay);
    void HideMainHandWin();

private:
    PokerRound* m_table = nullptr;
};

} // namespace casino
