#pragma once

// Every way the dealer's hand can end, for one up card. The dealer's play depends on
// nothing but the cards drawn, so each ending is a set of card values (the hole card and
// the draws) with the number of orders in which the dealer draws exactly those cards and
// stops on the last one. Drawing a given order from a shoe has a chance that does not
// depend on the order: the falling product of each value's count over the falling
// product of the shoe's size. The chance of a final total is then a sum over its
// endings, which is much quicker than walking the dealer's draws anew for each shoe the
// player's hits leave behind. The lists depend on the table's rules only and are built
// once per process.

#include <array>
#include <cstdint>
#include <vector>

namespace casino::blackjack {

// Unseen cards counted by value: index 0 the aces, 1 to 8 the twos to nines, 9 every
// ten-valued card.
inline constexpr int VALUE_COUNT = 10;
using ShoeCounts = std::array<int, VALUE_COUNT>;

// The dealer's final totals: 17 to 21, then bust.
inline constexpr int DEALER_OUTCOMES = 6;
inline constexpr int DEALER_BUST = 5;

class DealerEndings {
public:
    // The endings with `upValue` showing (1 for an ace), the dealer having checked for a
    // natural: an ending whose hole card makes a natural is not listed.
    static const DealerEndings& For(int upValue);

    // Sets `chances[outcome]` for every outcome from `first` up to `last` (not included,
    // at most DEALER_BUST) to the chance that the dealer ends on that total with the hole
    // card and every draw taken from `shoe`, which holds `shoeSize` cards. These chances
    // leave out the hole cards that would have made a natural.
    void Chances(const ShoeCounts& shoe, int shoeSize, int first, int last, double* chances) const;

    explicit DealerEndings(int upValue);

private:
    // The most cards of one value an ending holds, plus one.
    static constexpr int MAX_SAME = 12;

    // The endings of one final total, fewest cards first.
    struct Total {
        std::vector<double> orderings;         // the orders that draw each ending
        std::vector<std::uint8_t> termCounts;  // how many different values each ending holds
        std::vector<std::uint8_t> terms;       // per value held: value index * MAX_SAME + count
        std::vector<std::uint32_t> endOfCards; // [k]: one past the last ending of k cards
    };

    std::array<Total, DEALER_BUST> m_totals;
    std::array<int, VALUE_COUNT> m_maxSame{};
    int m_maxCards = 0;
};

} // namespace casino::blackjack
