/*
 * Empties released cards that repeat a held one, then has PokerHandsManager fill the gaps.
 */
#include "poker/table/multi_hand_deal.h"

#include "poker/rules/base_poker_hands.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino {

bool IsSameDeckCard(const CardInfoData& first, const CardInfoData& second) {
    if (first.number == BasePokerHands::JOKER_NUMBER || second.number == BasePokerHands::JOKER_NUMBER) {
        return first.number == second.number;
    }
    return first.IsEqualObject(second);
}

// With the ace of spades held in slot 0 and another released in slot 3, slot 3 is emptied and
// refilled and the result is 1. Held cards are never changed here.
int ReplaceCardsRepeatingHeld(CardHand& hand, const CardMarks& held, const CardHand& dealt) {
    int replaced = 0;
    for (std::size_t released = 0; released < hand.size(); ++released) {
        if (held[released] || hand[released].IsTypeNone()) {
            continue;
        }
        for (std::size_t kept = 0; kept < hand.size(); ++kept) {
            if (held[kept] && IsSameDeckCard(hand[kept], hand[released])) {
                // The emptied slot is what the fill below looks for, so this must come first.
                hand[released].Reset();
                ++replaced;
                // Leaving the loop counts a released card once, however many held cards it
                // matches.
                break;
            }
        }
    }
    if (replaced == 0) {
        return 0;
    }
    // The fills take only the emptied slots and avoid every card still in the hand and
    // every card it was dealt.
    if (PokerHandsManager::IsExistJoker()) {
        PokerHandsManager::ShuffleJokerCardWithoutHold(hand, dealt);
    } else {
        PokerHandsManager::ShuffleDefaultCardWithoutHold(hand, dealt);
    }
    return replaced;
}

} // namespace casino
