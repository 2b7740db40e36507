/*
 * Folds cards through AddCardValue from an empty hand, so no cards give a hard 0, and answers the
 * two-card questions.
 */
#include "blackjack/rules/hand_value.h"

namespace casino::blackjack {

HandValue Evaluate(std::span<const CardData> cards) {
    HandValue hand;
    for (const CardData card : cards) {
        hand = AddCardValue(hand, card.GetValue());
    }
    return hand;
}

bool IsNatural(std::span<const CardData> cards) {
    return cards.size() == 2 && Evaluate(cards).total == BLACKJACK;
}

bool CanDoubleDown(std::span<const CardData> cards) {
    if (cards.size() != 2) {
        return false;
    }
    const int total = Evaluate(cards).total;
    // Ace and four are a soft 15 and pass; ace and five are a soft 16 and fail.
    return total >= DOUBLE_MIN_TOTAL && total <= DOUBLE_MAX_TOTAL;
}

bool CanSplit(std::span<const CardData> cards) {
    return cards.size() == 2 && cards[0].rank == cards[1].rank;
}

} // namespace casino::blackjack
