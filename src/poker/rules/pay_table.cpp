/*
 * Turns a pay table into text rows for display, keeping the row order, so an index from RowOf also
 * fits the list.
 */
#include "poker/rules/pay_table.h"

#include "poker/rules/base_poker_hands.h"

namespace casino {

HandCategories ToHandCategories(const PayTable& table) {
    // Needs one key per bet column: a missing entry would be a null pointer, from which no map key
    // can be built.
    static constexpr const char* BET_KEYS[BET_MAX_COUNT] = {"bet1", "bet2", "bet3", "bet4", "bet5"};
    HandCategories categories;
    categories.reserve(table.rows.size());
    for (const PayRow& row : table.rows) {
        HandCategory category;
        category["title"] = std::string(BasePokerHands::GetHandCategoryName(row.code));
        for (std::size_t bet = 0; bet < BET_MAX_COUNT; ++bet) {
            category[BET_KEYS[bet]] = std::to_string(row.pays[bet]);
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

} // namespace casino
