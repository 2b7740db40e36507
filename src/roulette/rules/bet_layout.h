#pragma once

// The bet spaces of the American layout: which numbers each covers, what it pays and
// where it lies. Positions are in layout cells: the number grid spans x 0 to 12 (one
// column per street of three) and y 0 to 3 (1 at the bottom row, 3 at the top); 0 and 00
// sit left of it, the columns right of it, the dozens and the even-money spaces below.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace casino::roulette {

enum class BetKind {
    Straight,
    Split,
    Street,
    Corner,
    FiveNumber,
    SixLine,
    Column,
    Dozen,
    RedBlack,
    OddEven,
    LowHigh,
};

// The numbers a space covers; 18 is the most any space has.
struct NumberSet {
    std::array<int, 18> values{};
    int count = 0;

    bool Contains(int number) const;
    std::span<const int> View() const { return {values.data(), static_cast<std::size_t>(count)}; }
};

struct BetSpaceDef {
    int index = 0; // its position in the layout, which repeated bets use to find it again
    BetKind kind = BetKind::Straight;
    NumberSet numbers;
    float x = 0.0F; // the middle of its hit area, in layout cells
    float y = 0.0F;
    float width = 1.0F;
    float height = 1.0F;
    std::string label; // printed on the space itself; empty for the inside bets on lines
};

// The base of the payout rule: a space pays 36 divided by the numbers it covers.
inline constexpr int PAYOUT_BASE = 36;

// The return of a winning space per unit staked, stake included (0 when it covers none).
std::int64_t Multiplier(const NumberSet& numbers);

// What a space with `stake` returns when `result` comes up: stake times the multiplier
// when it covers the result, else 0.
std::int64_t ResolveBet(std::int64_t stake, const NumberSet& numbers, int result);

// The numbers of space `space` (0 to 6) of a split group with base number `base`; spaces
// 0 to 2 are the splits across two streets, 3 and 4 the splits inside the upper street,
// 5 and 6 the corners reaching the street after it.
NumberSet SplitGroupNumbers(int base, int space);

// How many spaces the American table has: 38 straights, 57 splits, 22 corners, 15 streets
// and baskets, 11 six lines, the five-number line, 3 splits with the zeros, and the
// twelve outside bets.
inline constexpr std::size_t BET_SPACE_COUNT = 159;

// Every space of the American table, in registration order; built once.
std::span<const BetSpaceDef> AmericanLayout();

// The space covering exactly `number` on its own.
const BetSpaceDef& StraightSpace(int number);

} // namespace casino::roulette
