#pragma once

// Blackjack totals. Every ace counts 11 while that keeps the total at 21 or below, and
// 1 otherwise; a total with an ace still counted 11 is soft.

#include <span>

#include "blackjack/rules/card_data.h"

namespace casino::blackjack {

inline constexpr int BLACKJACK = 21;
// The dealer stands on every total above this, soft 17 included.
inline constexpr int DEALER_DRAWS_TO = 16;
// A two-card hand may double down when its total lies in this range.
inline constexpr int DOUBLE_MIN_TOTAL = 9;
inline constexpr int DOUBLE_MAX_TOTAL = 15;

struct HandValue {
    int total = 0;
    bool soft = false;
};

// Adds one card of `value` (1 for an ace) to a running total. A hand that holds an ace
// but is not soft already counts more than 11 without it, so only a soft hand or a new
// ace can have an ace counted 11 afterwards. The strategy engine walks hands this way.
constexpr HandValue AddCardValue(HandValue hand, int value) {
    const int hard = hand.total - (hand.soft ? 10 : 0) + value;
    if ((hand.soft || value == 1) && hard + 10 <= BLACKJACK) {
        return {hard + 10, true};
    }
    return {hard, false};
}

// The total of the given cards, every card counted.
HandValue Evaluate(std::span<const CardData> cards);

[[nodiscard]] constexpr bool IsBust(HandValue hand) { return hand.total > BLACKJACK; }
[[nodiscard]] constexpr bool DealerIsEnded(HandValue hand) { return hand.total > DEALER_DRAWS_TO; }

// Exactly two cards, an ace and a ten-valued card.
bool IsNatural(std::span<const CardData> cards);
// Exactly two cards totalling 9 to 15, soft totals included.
bool CanDoubleDown(std::span<const CardData> cards);
// Exactly two cards of the same rank: a king and a queen are no pair.
bool CanSplit(std::span<const CardData> cards);

} // namespace casino::blackjack
