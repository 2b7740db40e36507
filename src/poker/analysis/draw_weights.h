#pragma once

// The chances of the cards that the game's own dealing produces with the joker.
//
// The dealing fills a slot by drawing a (suit, rank) candidate uniformly from 4 x 14 pairs and
// throwing it away while it repeats a card it must avoid. Rank 14 is the joker in any of the
// four suits, so a candidate is the joker 4 times in 56; a joker candidate is refused only
// while the hand already holds a joker. Refused candidates are simply drawn again, so each
// slot takes one of the cards still allowed with chance proportional to its weight: 1 for
// every ordinary card, 4 for the joker while it is allowed.
//
// Filling k slots in a row from n allowed ordinary cards plus an allowed joker then gives
// every particular set of k ordinary cards the chance
//     WithoutJoker(n, k) = k! / ((n + 4) (n + 3) ... (n + 5 - k)),
// and every particular set of the joker and k - 1 ordinary cards the chance
//     WithJoker(n, k) = 4 (k - 1)! * sum over the joker's turn j of
//         prod_{t <= j} 1 / (n + 4 - t) * prod_{t > j} 1 / (n + 1 - t),
// since before the joker is drawn the pool weighs n - t + 4 and after it n - t + 1.
//
// Where these apply:
//  - The deal: n = 52, k = 5.
//  - The draw with no joker dealt: the replacements avoid the five dealt cards, so n = 47 and
//    the joker may come.
//  - The draw after a dealt joker was discarded: it may come back, and n = 48 (the four dealt
//    ordinary cards are excluded).
//  - The draw with the joker held: no second joker, a fair draw from n = 48 cards.

#include <cstdint>

namespace casino::analysis {

inline constexpr int kJokerWeight = 4;

long double ChanceWithoutJoker(int ordinaryCards, int drawn);
long double ChanceWithJoker(int ordinaryCards, int drawn);

} // namespace casino::analysis
