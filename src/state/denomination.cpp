/*
 * Converts balances in cents to whole credits, and cents values to labels, through the
 * denomination table.
 */
#include "state/denomination.h"

#include <fmt/format.h>

namespace casino {

std::int64_t ChipUnitCents(int chipUnit) {
    if (chipUnit < CHIP_UNIT_MIN || chipUnit > CHIP_UNIT_MAX) {
        return 1;
    }
    // The row is found by position, so the table must stay in chipUnit order without gaps: unit 4
    // reads row 3, 100 cents.
    return DENOMINATION_TABLE[static_cast<std::size_t>(chipUnit - CHIP_UNIT_MIN)].cents;
}

std::string_view ChipUnitLabel(std::int64_t cents) {
    for (const Denomination& row : DENOMINATION_TABLE) {
        if (row.cents == cents) {
            return row.label;
        }
    }
    return "1";
}

std::int64_t CreditCount(std::int64_t balance, int chipUnit) {
    return balance / ChipUnitCents(chipUnit);
}

std::string CreditsText(std::int64_t balance, int chipUnit) {
    return fmt::format("CREDIT {}", CreditCount(balance, chipUnit));
}

} // namespace casino
