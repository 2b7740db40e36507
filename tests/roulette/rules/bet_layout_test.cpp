/*
 * Checks the betting layout and the arithmetic behind it. A table of bets sends each set of
 * numbers through SpaceCovering to find its space, then through ResolveBet with one winning and
 * one losing result. Further tests cover the multiplier, the split groups, the layout as a whole
 * and the order of the pockets on the wheel. The layout is walked in full, so a duplicated or
 * misnumbered space is caught even when no row of the table names it.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout_lookup.h"
#include "roulette/rules/bet_layout.h"
#include "roulette/rules/roulette_numbers.h"

namespace casino::roulette {
namespace {

// One row of the table below. The covered list must match a space of the layout exactly, though in
// any order. An initializer_list only refers to its array, which lives long enough here because
// the table has static storage.
struct BetCase {
    const char* name;
    std::initializer_list<int> covered;
    BetKind kind;
    int winningResult;
    int losingResult;
    std::int64_t multiplier;
};

// Every kind of bet against one result it covers and one it does not; the multiplier
// includes the stake.
const BetCase kBetCases[] = {
    {"straight 17", {17}, BetKind::Straight, 17, 18, 36},
    {"straight 00", {DOUBLE_ZERO}, BetKind::Straight, DOUBLE_ZERO, 0, 36},
    {"straight 0", {0}, BetKind::Straight, 0, DOUBLE_ZERO, 36},
    {"split across streets", {8, 11}, BetKind::Split, 11, 14, 18},
    {"split inside a street", {1, 2}, BetKind::Split, 2, 3, 18},
    {"split 0 and 00", {0, DOUBLE_ZERO}, BetKind::Split, DOUBLE_ZERO, 1, 18},
    {"street", {13, 14, 15}, BetKind::Street, 15, 16, 12},
    {"corner", {26, 27, 29, 30}, BetKind::Corner, 29, 28, 9},
    {"five numbers with 0 and 00", {0, DOUBLE_ZERO, 1, 2, 3}, BetKind::FiveNumber, DOUBLE_ZERO, 4, 7},
    {"six line", {31, 32, 33, 34, 35, 36}, BetKind::SixLine, 34, 30, 6},
    {"first column", {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34}, BetKind::Column, 34, 35, 3},
    {"third dozen", {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, BetKind::Dozen, 25, 24, 3},
    {"red", {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36}, BetKind::RedBlack, 19, 20, 2},
    {"black", {2, 4, 6, 8, 10, 11, 13, 15, 17, 20, 22, 24, 26, 28, 29, 31, 33, 35}, BetKind::RedBlack, 11, 0, 2},
    {"odd", {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35}, BetKind::OddEven, 35, DOUBLE_ZERO, 2},
    {"even", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36}, BetKind::OddEven, 36, 0, 2},
    {"low", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, BetKind::LowHigh, 18, 19, 2},
    {"high", {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, BetKind::LowHigh, 19, 0, 2},
};

// The black, even and high rows lose on 0 and the odd row on 00. Zero is even in arithmetic, but
// it must not win the even bet.
TEST(BetLayout, EveryKindPaysItsNumbersAndLosesTheRest) {
    constexpr std::int64_t stake = 10;
    for (const BetCase& bet : kBetCases) {
        SCOPED_TRACE(bet.name);
        // When no space matches, the lookup records a failure and returns the first space of the
        // layout, so the loop goes on to the remaining rows.
        const BetSpaceDef& space = SpaceCovering(bet.covered);
        EXPECT_EQ(space.kind, bet.kind);
        // The return is the whole payout, not the profit: 10 on a split gives 180.
        EXPECT_EQ(ResolveBet(stake, space.numbers, bet.winningResult), stake * bet.multiplier);
        EXPECT_EQ(ResolveBet(stake, space.numbers, bet.losingResult), 0);
    }
}

TEST(BetLayout, MultiplierIsThirtySixOverTheNumbersCovered) {
    // The division drops the remainder, so five numbers pay 36 / 5 = 7. An empty set gives 0
    // instead of dividing by zero.
    const std::pair<int, std::int64_t> cases[] = {{0, 0}, {1, 36}, {2, 18}, {3, 12}, {4, 9},
                                                  {5, 7}, {6, 6},  {12, 3}, {18, 2}};
    for (const auto& [count, multiplier] : cases) {
        NumberSet numbers;
        numbers.count = count;
        for (int i = 0; i < count; ++i) {
            numbers.values[static_cast<std::size_t>(i)] = i + 1;
        }
        EXPECT_EQ(Multiplier(numbers), multiplier) << count << " numbers";
    }
}

TEST(BetLayout, SplitGroupFillsItsSevenSpacesFromTheBaseNumber) {
    // With base 4 the first three spaces pair a number with the one three higher, such as 6 and 9.
    // The next two are splits inside the street 7 to 9, and the last two are corners. The order
    // inside each list counts, because nothing is sorted before the comparison.
    const std::vector<std::vector<int>> expected = {{6, 9}, {5, 8}, {4, 7}, {9, 8}, {8, 7}, {8, 9, 11, 12}, {7, 8, 10, 11}};
    for (int space = 0; space < 7; ++space) {
        const NumberSet numbers = SplitGroupNumbers(4, space);
        EXPECT_EQ(std::vector<int>(numbers.View().begin(), numbers.View().end()), expected[static_cast<std::size_t>(space)])
            << "space " << space;
    }
}

// Every split and corner of the grid exists exactly once, and every space's numbers are
// real numbers, distinct, with its index equal to its position.
TEST(BetLayout, TheTableHasEveryInsideBetOnceAndNoBrokenSpace) {
    std::set<std::vector<int>> seen;
    int splits = 0;
    int corners = 0;
    int position = 0;
    for (const BetSpaceDef& def : AmericanLayout()) {
        EXPECT_EQ(def.index, position++);
        std::vector<int> covered(def.numbers.View().begin(), def.numbers.View().end());
        // Sorting makes the key independent of the order in which a space lists its numbers, so
        // {8, 11} and {11, 8} would clash in the set.
        std::sort(covered.begin(), covered.end());
        EXPECT_TRUE(seen.insert(covered).second) << "a second space covers the numbers of space " << def.index;
        // A set drops repeats, so a smaller size means that a space names the same number twice.
        EXPECT_EQ(std::set<int>(covered.begin(), covered.end()).size(), covered.size());
        for (const int number : covered) {
            EXPECT_TRUE(IsValidNumber(number)) << number << " on space " << def.index;
        }
        // After sorting the lowest number is in front, so a split with 0 in it is left out and
        // only the splits of the 1 to 36 grid are counted.
        if (def.kind == BetKind::Split && covered.front() > 0) {
            ++splits;
        }
        corners += def.kind == BetKind::Corner ? 1 : 0;
    }
    // 33 splits across the 12 streets, 24 inside them; 22 corners.
    EXPECT_EQ(splits, 57);
    // Each of the 11 pairs of neighbouring streets has two corners.
    EXPECT_EQ(corners, 22);
    // The loop needs DOUBLE_ZERO to be lower than the other numbers; if it were above 36, nothing
    // would be checked.
    for (int number = DOUBLE_ZERO; number <= 36; ++number) {
        EXPECT_EQ(StraightSpace(number).numbers.count, 1);
        EXPECT_TRUE(StraightSpace(number).numbers.Contains(number));
    }
}

TEST(RouletteNumbers, TextsColoursAndHighlightNames) {
    EXPECT_EQ(NumberText(DOUBLE_ZERO), "00");
    // The table's tests find the light of a result by this name, so it has to match the object in
    // the scene.
    EXPECT_EQ(HighlightName(DOUBLE_ZERO), "high00");
    EXPECT_EQ(HighlightName(17), "high17");
    EXPECT_EQ(ColourOf(0), NumberColour::Green);
    EXPECT_EQ(ColourOf(DOUBLE_ZERO), NumberColour::Green);
    EXPECT_EQ(ColourOf(3), NumberColour::Red);
    EXPECT_EQ(ColourOf(10), NumberColour::Black);
}

TEST(RouletteNumbers, TheWheelCarriesEveryNumberOnceAndAnglesFindTheirPocket) {
    std::set<int> numbers(WHEEL_NUMBERS.begin(), WHEEL_NUMBERS.end());
    EXPECT_EQ(numbers.size(), 38U);
    EXPECT_EQ(WHEEL_NUMBERS[21], DOUBLE_ZERO);
    for (int pocket = 0; pocket < POCKET_COUNT; ++pocket) {
        // A pocket is 360 / 38, about 9.47 degrees wide, so 4 degrees either side of its middle
        // stays inside it. Whole turns added or taken away must not change the answer.
        const double middle = PocketAngleDegrees(pocket);
        EXPECT_EQ(PocketAtAngle(middle), pocket);
        EXPECT_EQ(PocketAtAngle(middle + 4.0), pocket);
        EXPECT_EQ(PocketAtAngle(middle - 4.0), pocket);
        EXPECT_EQ(PocketAtAngle(middle + 720.0), pocket);
        EXPECT_EQ(PocketAtAngle(middle - 360.0), pocket);
    }
    // One pocket width onward gives the next index, which fixes the direction in which pockets are
    // numbered.
    EXPECT_EQ(PocketAtAngle(PocketAngleDegrees(0) + 360.0 / 38.0), 1);
}

} // namespace
} // namespace casino::roulette
