/*
 * Looks up chip values and breaks a pile's value into the chips that draw it, reading an index out
 * of range as the first chip.
 */
#include "roulette/rules/chips.h"

namespace casino::roulette {

std::int64_t ChipValue(const int index) {
    return index >= 0 && index < CHIP_COUNT ? CHIP_VALUES[static_cast<std::size_t>(index)] : CHIP_VALUES[0];
}

int ValidChipIndex(const int stored) {
    return stored >= 0 && stored < CHIP_COUNT ? stored : 0;
}

PileChips ChipsOfPile(const std::int64_t value) {
    PileChips pile;
    std::int64_t rest = value;
    for (int index = CHIP_COUNT - 1; index >= 0 && rest > 0; --index) {
        const std::int64_t chip = CHIP_VALUES[static_cast<std::size_t>(index)];
        while (rest >= chip) {
            // Testing before a chip is added means a value of exactly ten chips is not capped,
            // while 9999 stops after nine 1000s and one 100.
            if (pile.count == MAX_DRAWN_CHIPS) {
                pile.capped = true;
                return pile;
            }
            pile.indices[static_cast<std::size_t>(pile.count++)] = index;
            rest -= chip;
        }
    }
    return pile;
}

} // namespace casino::roulette
