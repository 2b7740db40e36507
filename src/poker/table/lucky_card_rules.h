#pragma once

// The lucky cards of multi-hand play: two cards drawn at the draw, independently of the hands.
// When both turn up among the final cards of the hands in play, the round pays double. These
// are the rules alone, with no views, beside the table's other rules; the table and the
// simulation share them.

#include <span>

#include "poker/rules/card_info_data.h"

namespace casino {

class Random;

struct LuckyCards {
    CardInfoData first;
    CardInfoData second;
};

struct LuckyCardsFound {
    bool first = false;
    bool second = false;

    bool Both() const { return first && second; }
    // The factor on the round's total pay.
    int PayMultiplier() const { return Both() ? 2 : 1; }
};

// Suit 1 to 4 and rank 1 to 13 for the first card, then for the second, whose rank is drawn
// again until it differs from the first's. Neither is ever a joker.
LuckyCards DrawLuckyCards(Random& random);

// Looks for each lucky card, by suit and rank, among the five cards of every hand in play (the
// main hand first). A joker never matches; a deuce matches like any card, wild or not.
LuckyCardsFound FindLuckyCards(const LuckyCards& lucky, std::span<const CardHand> handsInPlay);

} // namespace casino
