/*
 * Checks how a shown amount of money climbs to its target: first the single step as a pure
 * function, then the counter that repeats it. A step adds the gap divided by a number looked up by
 * the size of the gap, so a count starts fast and slows down near the end. Two tables of divisors
 * are tried, one for the table and one for the store.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "minigame/counting.h"

namespace casino {
namespace {

struct TickCase {
    const char* what;
    DivisorTable divisors;
    std::int64_t shown;
    std::int64_t target;
    // The amount expected after one tick. The division drops the remainder: a gap of 225 over 10
    // adds 22, and from 1000 to 1099 the gap of 99 over 5 adds 19, giving 1019.
    std::int64_t next;
};

TEST(CountingDisplay, OneTickClosesTheGapByTheDivisorOfItsRow) {
    constexpr std::int64_t kHuge = 10'000'000'000'000'000;
    const TickCase cases[] = {
        {"a tenth of a gap of 100 cents or more", TABLE_DIVISORS, 0, 225, 22},
        {"a tenth at exactly 100", TABLE_DIVISORS, 0, 100, 10},
        {"a fifth below 100", TABLE_DIVISORS, 1000, 1099, 1019},
        {"a fifth of 10", TABLE_DIVISORS, 0, 10, 2},
        {"9 cents or less jump to the target", TABLE_DIVISORS, 0, 9, 9},
        {"a hundredth of a huge gap", TABLE_DIVISORS, 0, kHuge, kHuge / 100},
        {"a lower balance is shown at once", TABLE_DIVISORS, 500, 100, 100},
        {"nothing to count", TABLE_DIVISORS, 42, 42, 42},
        {"the store: a hundredth above 99,999", STORE_DIVISORS, 0, 100'000, 1'000},
        {"the store: a tenth up to 99,999", STORE_DIVISORS, 0, 99'999, 9'999},
        {"the store: a thousandth above 999,999,999", STORE_DIVISORS, 0, 1'000'000'000, 1'000'000},
        {"the store: a ten-thousandth of a huge gap", STORE_DIVISORS, 0, kHuge, kHuge / 10'000},
        {"the store: a fifth below 100", STORE_DIVISORS, 0, 50, 10},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountTowards(c.shown, c.target, c.divisors), c.next);
    }
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    // The gap here is 2^64 - 1, about twice what a signed 64-bit number holds, so a plain signed
    // subtraction would overflow.
    const std::int64_t wide = CountTowards(kLowest, kHighest, TABLE_DIVISORS);
    EXPECT_GT(wide, kLowest) << "a gap beyond 64 bits neither overflows nor stalls";
    EXPECT_LT(wide, kHighest);
}

TEST(CountingDisplay, ACountRisesEveryTickAndEndsExactlyOnTheTarget) {
    for (const DivisorTable divisors : {DivisorTable(TABLE_DIVISORS), DivisorTable(STORE_DIVISORS)}) {
        CountingDisplay counter(divisors);
        // The gap of 123,456 falls in different rows of the tables as it shrinks. With the store's
        // divisors the first tick adds a hundredth, 1,234, and shows 2,234.
        counter.Start(1'000, 1'000 + 123'456);
        std::int64_t previous = counter.Shown();
        int ticks = 0;
        // Tick returns false on the step that reaches the target, so the loop body sees only
        // amounts strictly below it and the final value is checked after the loop.
        while (counter.Tick()) {
            ASSERT_GT(counter.Shown(), previous);
            ASSERT_LT(counter.Shown(), counter.Target());
            previous = counter.Shown();
            ASSERT_LT(++ticks, 200) << "a tenth per tick closes any gap within a few seconds";
        }
        EXPECT_EQ(counter.Shown(), 124'456);
        EXPECT_FALSE(counter.IsCounting());
    }
    CountingDisplay counter(TABLE_DIVISORS);
    counter.Start(0, 5'000);
    // One tick leaves the count short of 5,000, so Finish has a gap to close.
    counter.Tick();
    counter.Finish();
    EXPECT_EQ(counter.Shown(), 5'000) << "a new round shows the whole amount at once";
}

} // namespace
} // namespace casino
