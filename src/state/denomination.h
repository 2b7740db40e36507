#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace casino {

// One row of the denomination table: the value of one credit for a `ChipUnit` index,
// and its short label on the video poker table's bet buttons.
struct Denomination {
    int chipUnit;
    std::int64_t cents;
    std::string_view label;
};

inline constexpr int CHIP_UNIT_MIN = 1;
inline constexpr int CHIP_UNIT_MAX = 16;

inline constexpr std::array<Denomination, 16> DENOMINATION_TABLE{{
    {1, 1, "0.01"},
    {2, 5, "0.05"},
    {3, 25, "0.25"},
    {4, 100, "1"},
    {5, 500, "5"},
    {6, 2500, "25"},
    {7, 10000, "100"},
    {8, 50000, "500"},
    {9, 100000, "1K"},
    {10, 500000, "5K"},
    {11, 1000000, "10K"},
    {12, 2500000, "25K"},
    {13, 5000000, "50K"},
    {14, 10000000, "100K"},
    {15, 50000000, "500K"},
    {16, 100000000, "1M"},
}};

// The cents value of one credit for a `ChipUnit` index. An index outside 1 to 16
// counts as one cent.
std::int64_t ChipUnitCents(int chipUnit);

// The bet-button label of a denomination given by its cents value; a value that is not
// in the table is labelled "1".
std::string_view ChipUnitLabel(std::int64_t cents);

// The number of whole credits that `balance` cents make at the `ChipUnit` index
// (integer division, truncating toward zero).
std::int64_t CreditCount(std::int64_t balance, int chipUnit);

// "CREDIT " followed by the credit count, with no grouping: "CREDIT 1234".
std::string CreditsText(std::int64_t balance, int chipUnit);

} // namespace casino
