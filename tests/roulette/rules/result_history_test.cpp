/*
 * Checks the record of past results: a short list of recent numbers, running counts, and the hot
 * and cold rankings built from them.
 */
#include <gtest/gtest.h>

#include "roulette/rules/result_history.h"

namespace casino::roulette {
namespace {

TEST(ResultHistory, KeepsTheLastTwentyNewestFirst) {
    ResultHistory history;
    for (int number = 1; number <= 25; ++number) {
        history.Push(number);
    }
    ASSERT_EQ(history.Recent().size(), 20U);
    EXPECT_EQ(history.Recent().front(), 25);
    // Of 25 results the newest 20 are kept, 25 down to 6.
    EXPECT_EQ(history.Recent().back(), 6);
    EXPECT_EQ(history.Spins(), 25);
    // Number 3 has left the recent list, but its count remains.
    EXPECT_EQ(history.Count(3), 1);
}

TEST(ResultHistory, HotAndColdNumbers) {
    ResultHistory history;
    for (const int number : {5, DOUBLE_ZERO, 5, 9, DOUBLE_ZERO, 5, 12}) {
        history.Push(number);
    }
    const auto hot = history.Hot();
    EXPECT_EQ(hot[0], 5);
    EXPECT_EQ(hot[1], DOUBLE_ZERO);
    EXPECT_EQ(hot[2], 12); // one hit each: the more recent is hotter
    EXPECT_EQ(hot[3], 9);
    const auto cold = history.Cold();
    // The coldest number has not come up at all.
    EXPECT_EQ(history.Count(cold[0]), 0);
    for (const int number : cold) {
        EXPECT_NE(number, 5);
        EXPECT_NE(number, DOUBLE_ZERO);
    }
}

} // namespace
} // namespace casino::roulette
