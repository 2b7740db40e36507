#pragma once

// Binomial coefficients and the combinatorial number system that the analysis uses to give
// every card subset of size 0 to 5 a dense index within its size.

#include <array>
#include <cstdint>

namespace casino::analysis {

// The largest deck analysed: 52 cards and one joker.
inline constexpr int kMaxDeckCards = 53;
inline constexpr int kHandSize = 5;

// kBinomial[n][k] for 0 <= n <= kMaxDeckCards + 1 and 0 <= k <= 6.
struct BinomialTable {
    std::array<std::array<std::int64_t, 7>, kMaxDeckCards + 2> value{};

    constexpr BinomialTable() {
        for (int n = 0; n < kMaxDeckCards + 2; ++n) {
            value[static_cast<std::size_t>(n)][0] = 1;
            for (int k = 1; k < 7; ++k) {
                value[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)] =
                    n == 0 ? 0
                           : value[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k - 1)] +
                                 value[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)];
            }
        }
    }
};

inline constexpr BinomialTable kBinomialTable{};

// C(n, k) for 0 <= n <= 54 and 0 <= k <= 6; zero when k > n.
constexpr std::int64_t Binomial(int n, int k) {
    return kBinomialTable.value[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

// The number of set bits of a mask of up to six bits (subsets of a hand and the joker), from a
// table: the portable builtin is a library call where the processor's instruction is not
// enabled, and the analysis counts bits millions of times.
inline constexpr std::array<std::uint8_t, 64> kBitCounts = [] {
    std::array<std::uint8_t, 64> counts{};
    for (unsigned mask = 1; mask < 64; ++mask) {
        counts[mask] = static_cast<std::uint8_t>(counts[mask >> 1] + (mask & 1u));
    }
    return counts;
}();

constexpr int BitCount(const unsigned smallMask) { return kBitCounts[smallMask & 63u]; }

// Index of a subset given by its cards in ascending order: sum of C(card_i, i + 1). Subsets of
// one size get the indices 0 .. C(deck, size) - 1 in colexicographic order.
constexpr std::int64_t SubsetIndex(const int* ascendingCards, int size) {
    std::int64_t index = 0;
    for (int i = 0; i < size; ++i) {
        index += Binomial(ascendingCards[i], i + 1);
    }
    return index;
}

// Walks the subsets of `size` cards in colexicographic order, which is the order of their
// indices: UnrankSubset gives the subset of an index, NextSubset the next.
inline void UnrankSubset(std::int64_t index, const int size, int* ascendingCards) {
    for (int i = size - 1; i >= 0; --i) {
        int value = i;
        while (Binomial(value + 1, i + 1) <= index) {
            ++value;
        }
        ascendingCards[i] = value;
        index -= Binomial(value, i + 1);
    }
}

inline void NextSubset(int* ascendingCards, const int size) {
    for (int i = 0; i < size; ++i) {
        if (i + 1 == size || ascendingCards[i] + 1 < ascendingCards[i + 1]) {
            ++ascendingCards[i];
            for (int j = 0; j < i; ++j) {
                ascendingCards[j] = j;
            }
            return;
        }
    }
}

} // namespace casino::analysis
