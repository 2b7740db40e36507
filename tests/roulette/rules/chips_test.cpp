/*
 * Checks how chip indexes map to values and how an amount is split into chips for drawing,
 * including bad indexes, empty piles and the cap.
 */
#include <gtest/gtest.h>

#include "roulette/rules/chips.h"

namespace casino::roulette {
namespace {

TEST(Chips, SelectedValueAndStoredIndex) {
    EXPECT_EQ(ChipValue(0), 1);
    EXPECT_EQ(ChipValue(3), 100);
    EXPECT_EQ(ChipValue(7), 1000000);
    // Indexes run from 0 to 7; anything outside falls back to chip 0.
    EXPECT_EQ(ChipValue(8), 1);
    EXPECT_EQ(ChipValue(-1), 1);
    EXPECT_EQ(ValidChipIndex(5), 5);
    EXPECT_EQ(ValidChipIndex(8), 0);
    EXPECT_EQ(ValidChipIndex(-3), 0);
}

TEST(Chips, APileIsDrawnWithTheLargestChipsUpToTheCap) {
    // 1000 + 100 + 50 + 10 + 1, one chip of each value.
    const PileChips exact = ChipsOfPile(1161);
    ASSERT_EQ(exact.count, 5);
    EXPECT_FALSE(exact.capped);
    EXPECT_EQ(exact.indices[0], 4);
    EXPECT_EQ(exact.indices[1], 3);
    EXPECT_EQ(exact.indices[2], 2);
    EXPECT_EQ(exact.indices[3], 1);
    EXPECT_EQ(exact.indices[4], 0);

    // 99 one-cent chips would be 99 objects; the pile stops at the cap and says so.
    const PileChips many = ChipsOfPile(99);
    EXPECT_EQ(many.count, MAX_DRAWN_CHIPS);
    EXPECT_TRUE(many.capped);
    // The largest chip that fits, the 50, still comes first.
    EXPECT_EQ(many.indices[0], 2);

    EXPECT_EQ(ChipsOfPile(0).count, 0);
    EXPECT_EQ(ChipsOfPile(-5).count, 0);
}

} // namespace
} // namespace casino::roulette
