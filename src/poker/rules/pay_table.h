#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace casino {

inline constexpr int BET_MAX_COUNT = 5;

// One row of a variant's pay table: the hand code and the credits it pays for a bet of
// 1 to 5 credits.
struct PayRow {
    int code = 0;
    std::array<std::int64_t, BET_MAX_COUNT> pays{};
};

// A variant's pay table, best category first. Rows are in the order in which the
// variant's evaluator tries its categories, so a row's index is the category's row.
struct PayTable {
    std::span<const PayRow> rows;

    // The row of a hand code, or -1 when the table has none.
    constexpr int RowOf(const int code) const {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].code == code) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }

    // Credits paid for a hand code at a bet of 1 to 5; 0 for a code without a row or a bet
    // outside that range.
    constexpr std::int64_t Pay(const int code, const int bet) const {
        const int row = RowOf(code);
        if (row < 0 || bet < 1 || bet > BET_MAX_COUNT) {
            return 0;
        }
        return rows[static_cast<std::size_t>(row)].pays[static_cast<std::size_t>(bet - 1)];
    }
};

// The display form of a pay table row: "title" and "bet1" to "bet5" as decimal strings.
using HandCategory = std::map<std::string, std::string>;
using HandCategories = std::vector<HandCategory>;

// Builds the display form of a pay table (one fresh list per call).
HandCategories ToHandCategories(const PayTable& table);

} // namespace casino
