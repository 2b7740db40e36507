#include "poker/analysis/draw_weights.h"

#include <gtest/gtest.h>

#include "poker/analysis/combinations.h"

namespace casino::analysis {
namespace {

// The chance of every ordered fill, summed by the unordered set it makes, exactly as the
// dealing draws: each slot takes an allowed card with chance proportional to its weight.
// Returns the chance of one particular set without the joker and one with it.
void EnumerateFills(const int ordinaryCards, const int drawn, long double* without, long double* with) {
    std::vector<bool> taken(static_cast<std::size_t>(ordinaryCards), false);
    long double jokerless = 0;
    long double joker = 0;
    // The sets {0 .. drawn-1} and {joker, 0 .. drawn-2} stand for all sets of their kind.
    auto fill = [&](auto&& self, const int slot, const bool jokerPlaced, const long double chance) -> void {
        if (slot == drawn) {
            for (int card = 0; card < ordinaryCards; ++card) {
                const bool inSet = card < drawn - (jokerPlaced ? 1 : 0);
                if (taken[static_cast<std::size_t>(card)] != inSet) {
                    return;
                }
            }
            (jokerPlaced ? joker : jokerless) += chance;
            return;
        }
        int free = 0;
        for (int card = 0; card < ordinaryCards; ++card) {
            free += taken[static_cast<std::size_t>(card)] ? 0 : 1;
        }
        const long double weight = free + (jokerPlaced ? 0 : kJokerWeight);
        for (int card = 0; card < ordinaryCards; ++card) {
            if (!taken[static_cast<std::size_t>(card)]) {
                taken[static_cast<std::size_t>(card)] = true;
                self(self, slot + 1, jokerPlaced, chance / weight);
                taken[static_cast<std::size_t>(card)] = false;
            }
        }
        if (!jokerPlaced) {
            self(self, slot + 1, true, chance * kJokerWeight / weight);
        }
    };
    fill(fill, 0, false, 1.0L);
    *without = jokerless;
    *with = joker;
}

TEST(DrawWeightsTest, ClosedFormsMatchEveryOrderOfTheFill) {
    for (const int ordinaryCards : {5, 7}) {
        for (int drawn = 1; drawn <= 4; ++drawn) {
            long double without = 0;
            long double with = 0;
            EnumerateFills(ordinaryCards, drawn, &without, &with);
            EXPECT_NEAR(static_cast<double>(ChanceWithoutJoker(ordinaryCards, drawn)), static_cast<double>(without), 1e-15)
                << ordinaryCards << " cards, " << drawn << " drawn";
            EXPECT_NEAR(static_cast<double>(ChanceWithJoker(ordinaryCards, drawn)), static_cast<double>(with), 1e-15)
                << ordinaryCards << " cards, " << drawn << " drawn";
        }
    }
}

TEST(DrawWeightsTest, EveryDealAndDrawIsADistribution) {
    for (const int ordinaryCards : {47, 48, 52}) {
        for (int drawn = 0; drawn <= 5; ++drawn) {
            const long double total =
                static_cast<long double>(Binomial(ordinaryCards, drawn)) * ChanceWithoutJoker(ordinaryCards, drawn) +
                (drawn > 0 ? static_cast<long double>(Binomial(ordinaryCards, drawn - 1)) * ChanceWithJoker(ordinaryCards, drawn)
                           : 0.0L);
            EXPECT_NEAR(static_cast<double>(total), 1.0, 1e-15) << ordinaryCards << " cards, " << drawn << " drawn";
        }
    }
    // A deal misses the joker only when each of its five fills does: 52 in 56, then 51 in 55...
    const long double jokerDeal = static_cast<long double>(Binomial(52, 4)) * ChanceWithJoker(52, 5);
    const long double noJoker = 52.0L / 56 * 51.0L / 55 * 50.0L / 54 * 49.0L / 53 * 48.0L / 52;
    EXPECT_NEAR(static_cast<double>(jokerDeal), static_cast<double>(1 - noJoker), 1e-15);
    EXPECT_GT(jokerDeal, 0.3);
}

} // namespace
} // namespace casino::analysis
