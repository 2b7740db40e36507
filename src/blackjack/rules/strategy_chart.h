#pragma once

// The basic-strategy chart of the table's rules and the house edge under it, both
// derived from the exact values of the strategy engine for a fresh shoe.

#include <array>
#include <vector>

#include "blackjack/rules/strategy.h"

namespace casino::blackjack {

enum class ChartRowKind { Hard, Soft, Pair };

struct ChartRow {
    ChartRowKind kind = ChartRowKind::Hard;
    int total = 0;              // hard or soft total; for a pair, the card's value (1 an ace)
    std::array<Move, 10> moves; // against the dealer's 2 to 10, then the ace
};

struct StrategyChart {
    std::vector<ChartRow> rows;
    // The player's expected result per round bet under the chart, insurance declined;
    // the house edge is its negative.
    double expectedReturn = 0.0;
};

// Each cell is the move with the best value averaged over the two-card hands of the
// row, weighted by how often each is dealt; the round's return plays each hand's first
// move by its cell and the later hits by their exact values.
StrategyChart BuildChart(StrategyEngine& engine, int deckCount);

// The dealer's up cards in chart order: 2 to 10, then the ace.
inline constexpr std::array<int, 10> CHART_UP_VALUES{2, 3, 4, 5, 6, 7, 8, 9, 10, 1};

} // namespace casino::blackjack
