#pragma once

// Reads a pay table in the JSON form that "vpoker paytable --json" prints:
//   {"mode": 0, "name": "JACKS OR BETTER", "rows": [{"title": "ROYAL FLUSH", "bet1": "250", ...}]}
// The pays may be strings of digits or plain integers; a bare array of rows is accepted too.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "poker/analysis/game_definition.h"

namespace casino::analysis {

inline constexpr std::size_t kMaxPayTableRows = 32;
inline constexpr std::int64_t kMaxPayCredits = 1'000'000'000;

struct PayTableFile {
    std::string name;  // empty when the file has none
    std::vector<PayLine> rows;
};

// The table, or a message saying what is wrong with the text.
std::variant<PayTableFile, std::string> ParsePayTableJson(std::string_view text);

} // namespace casino::analysis
