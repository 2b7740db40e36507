#pragma once

// The eight chips of the roulette table and how a pile of them is drawn.

#include <array>
#include <cstdint>

namespace casino::roulette {

inline constexpr int CHIP_COUNT = 8;
inline constexpr std::array<std::int64_t, CHIP_COUNT> CHIP_VALUES{1, 10, 50, 100, 1000, 10000, 100000, 1000000};

// The value of chip `index`; an index outside 0 to 7 is the smallest chip.
std::int64_t ChipValue(int index);

// A stored chip selection, with anything outside 0 to 7 read as 0.
int ValidChipIndex(int stored);

// A pile shows at most this many chips; a label carries the exact value.
inline constexpr int MAX_DRAWN_CHIPS = 10;

// The chips that draw a pile of `value`, bottom first: the largest chips that make up the
// value, as many as fit under the cap. `capped` tells that smaller chips were left out.
struct PileChips {
    std::array<int, MAX_DRAWN_CHIPS> indices{};
    int count = 0;
    bool capped = false;
};

PileChips ChipsOfPile(std::int64_t value);

} // namespace casino::roulette
