/*
 * Prices every two-card starting hand against every dealer up card with the engine, then turns
 * those values into a chart and into the return of playing by it. The first pass stores one deal
 * per hand and up card with its chance and the value of each allowed move. The second adds the
 * deals up by row and picks each cell's move. The last goes over the same deals again, which must
 * wait until all the cells are chosen.
 */
#include "blackjack/rules/strategy_chart.h"

#include <algorithm>
#include <map>
#include <utility>

namespace casino::blackjack {
namespace {

constexpr std::array<Move, 4> CHART_MOVES{Move::Stand, Move::Hit, Move::Double, Move::Split};

// The cast numbers ranks from 0 at the ace, so a value of 10 becomes the rank numbered 9 and
// stands for all ten-valued cards. The suit is arbitrary, as hands are told apart here by value
// alone.
CardData CardOfValue(int value) {
    return {Suit::Spades, static_cast<Rank>(value - 1)};
}

struct Deal {
    int first = 0;
    int second = 0;
    int up = 0;
    double chance = 0.0;
    std::array<double, CHART_MOVES.size()> values{};
    std::array<bool, CHART_MOVES.size()> allowed{};
};

// Equal cards are tested first, so 8-8 goes to the pair row 8 and not to hard 16. Other hands go
// by total: ace and 6 give soft 17.
std::pair<ChartRowKind, int> RowOf(int first, int second) {
    if (first == second) {
        return {ChartRowKind::Pair, first};
    }
    const HandValue hand = AddCardValue(AddCardValue({}, first), second);
    return {hand.soft ? ChartRowKind::Soft : ChartRowKind::Hard, hand.total};
}

} // namespace

StrategyChart BuildChart(StrategyEngine& engine, int deckCount) {
    const ShoeCounts full = FullShoe(deckCount);
    int size = 0;
    for (const int count : full) {
        size += count;
    }
    // Reads the chance before taking the card out, so successive draws multiply into the chance of
    // the whole deal. With two decks an ace comes first at 8/104 and a second one straight after
    // at 7/103.
    const auto draw = [](ShoeCounts& shoe, int& remaining, int value) {
        const double chance = static_cast<double>(shoe[static_cast<std::size_t>(ValueIndex(value))]) / remaining;
        --shoe[static_cast<std::size_t>(ValueIndex(value))];
        --remaining;
        return chance;
    };

    std::vector<Deal> deals;
    StrategyChart chart;
    // The engine keeps its memo while the up card stays the same, so deals go by up card.
    for (const int up : CHART_UP_VALUES) {
        for (int first = 1; first <= 10; ++first) {
            for (int second = first; second <= 10; ++second) {
                ShoeCounts shoe = full;
                int remaining = size;
                // The player's first card, the dealer's up card, the player's second.
                double chance = draw(shoe, remaining, first);
                chance *= draw(shoe, remaining, up);
                chance *= draw(shoe, remaining, second);
                // The loops visit 5-9 but never 9-5, so the deal counts for both orders, which are
                // equally likely. A pair has only one order. This makes the chances of all deals
                // add up to 1.
                if (first != second) {
                    chance *= 2.0;
                }
                Deal deal{first, second, up, chance};
                const HandValue hand = AddCardValue(AddCardValue({}, first), second);
                for (std::size_t index = 0; index < CHART_MOVES.size(); ++index) {
                    const Move move = CHART_MOVES[index];
                    const bool allowed = move == Move::Stand || move == Move::Hit ||
                                         (move == Move::Double && hand.total >= DOUBLE_MIN_TOTAL &&
                                          hand.total <= DOUBLE_MAX_TOTAL) ||
                                         (move == Move::Split && first == second);
                    deal.allowed[index] = allowed;
                    if (allowed) {
                        // The full shoe is passed, not the one drawn from above, because
                        // RoundValue expects a shoe that still holds the three cards.
                        deal.values[index] =
                            engine.RoundValue(CardOfValue(first), CardOfValue(second), up, full, move);
                    }
                }
                deals.push_back(deal);
            }
        }
    }

    // Averaged values per row and up card, then the best move of each cell.
    std::map<std::pair<ChartRowKind, int>, std::map<int, std::array<double, CHART_MOVES.size()>>> sums;
    std::map<std::pair<ChartRowKind, int>, std::map<int, std::array<bool, CHART_MOVES.size()>>> allowed;
    for (const Deal& deal : deals) {
        const HandValue hand = AddCardValue(AddCardValue({}, deal.first), deal.second);
        // Ace and ten get no row, as there is no move to choose; their value joins the return in
        // the last loop.
        if (hand.total == BLACKJACK) {
            continue;
        }
        const auto row = RowOf(deal.first, deal.second);
        auto& cell = sums[row][deal.up];
        auto& cellAllowed = allowed[row][deal.up];
        for (std::size_t index = 0; index < CHART_MOVES.size(); ++index) {
            // The sums are not divided by the total chance: all moves of a cell carry the same
            // weights, so their order is unaffected.
            cell[index] += deal.chance * deal.values[index];
            // Overwriting is harmless, since hands of one row share their total and whether they
            // are a pair, and so their allowed moves.
            cellAllowed[index] = deal.allowed[index];
        }
    }
    std::map<std::pair<ChartRowKind, int>, std::map<int, std::size_t>> choice;
    for (const auto& [row, cells] : sums) {
        ChartRow chartRow{row.first, row.second, {}};
        for (std::size_t column = 0; column < CHART_UP_VALUES.size(); ++column) {
            const int up = CHART_UP_VALUES[column];
            const auto& values = cells.at(up);
            const auto& cellAllowed = allowed[row][up];
            std::size_t best = 0;
            for (std::size_t index = 1; index < CHART_MOVES.size(); ++index) {
                // A move that is not allowed keeps a sum of 0, which would beat the negative
                // values of a losing hand without the flag. Stand, at index 0, is always allowed,
                // and a tie keeps the earlier move.
                if (cellAllowed[index] && values[index] > values[best]) {
                    best = index;
                }
            }
            choice[row][up] = best;
            chartRow.moves[column] = CHART_MOVES[best];
        }
        chart.rows.push_back(chartRow);
    }
    // Hard rows first (low to high), then soft, then pairs from twos to aces.
    std::stable_sort(chart.rows.begin(), chart.rows.end(), [](const ChartRow& left, const ChartRow& right) {
        if (left.kind != right.kind) {
            return left.kind < right.kind;
        }
        // A pair of aces is stored as 1 but sorts as 11, after the tens.
        const auto order = [](const ChartRow& row) { return row.kind == ChartRowKind::Pair && row.total == 1 ? 11 : row.total; };
        return order(left) < order(right);
    });

    for (const Deal& deal : deals) {
        const HandValue hand = AddCardValue(AddCardValue({}, deal.first), deal.second);
        if (hand.total == BLACKJACK) {
            chart.expectedReturn += deal.chance * deal.values[0]; // every move values a natural alike
            continue;
        }
        chart.expectedReturn += deal.chance * deal.values[choice[RowOf(deal.first, deal.second)][deal.up]];
    }
    return chart;
}

} // namespace casino::blackjack
