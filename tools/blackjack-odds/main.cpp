// blackjack-odds: prints the basic-strategy chart of the table's rules, worked out from
// exact values for a fresh two-deck shoe, and the house edge under it.
//
//   blackjack-odds          the chart and the edge as text
//   blackjack-odds --json   the same as one JSON object

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "blackjack/rules/card_deck.h"
#include "blackjack/rules/strategy_chart.h"

namespace {

using namespace casino::blackjack;

constexpr const char* USAGE =
    "usage: blackjack-odds [--json]\n"
    "Prints the basic-strategy chart of the blackjack table and the house edge under it.\n";

// Text for the reader only: the engine is not given it, so a change of the rules must be repeated
// here by hand. PrintText adds the final full stop.
constexpr const char* RULES =
    "two decks reshuffled every round; the dealer stands on all 17s and checks for a natural;\n"
    "double on two cards totalling 9 to 15, also after a split; one split; a natural pays 3:2";

// Stand has no case of its own and falls to the default with any other move.
const char* Letter(Move move) {
    switch (move) {
    case Move::Hit:
        return "H";
    case Move::Double:
        return "D";
    case Move::Split:
        return "P";
    default:
        return "S";
    }
}

const char* KindName(ChartRowKind kind) {
    switch (kind) {
    case ChartRowKind::Hard:
        return "hard";
    case ChartRowKind::Soft:
        return "soft";
    case ChartRowKind::Pair:
        return "pair";
    }
    return "";
}

// A pair row's total is the value of one of its cards, with 1 for the ace: 8 gives "8-8" and 10
// gives "T-T". Other rows show kind and total, as in "soft 18".
std::string RowLabel(const ChartRow& row) {
    if (row.kind == ChartRowKind::Pair) {
        const std::string card = row.total == 1 ? "A" : (row.total == 10 ? "T" : std::to_string(row.total));
        return card + "-" + card;
    }
    return std::string(KindName(row.kind)) + " " + std::to_string(row.total);
}

std::string UpLabel(int up) {
    return up == 1 ? "A" : (up == 10 ? "T" : std::to_string(up));
}

// Turns the player's return into the house's share by changing the sign: -0.0046 becomes "0.46".
std::string EdgePercent(double expectedReturn) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", -100.0 * expectedReturn);
    return text;
}

void PrintText(const StrategyChart& chart) {
    std::printf("Rules: %s.\n", RULES);
    // The empty 8-wide field stands above the row labels, so the dealer's cards line up with the
    // moves below.
    std::printf("H hit, S stand, D double down, P split.\n\n%-8s", "");
    for (const int up : CHART_UP_VALUES) {
        std::printf(" %2s", UpLabel(up).c_str());
    }
    std::printf("\n");
    // Starting at Hard avoids a blank line before a leading hard row. A blank line marks each
    // change of kind, so the rows have to come grouped by kind.
    ChartRowKind kind = ChartRowKind::Hard;
    for (const ChartRow& row : chart.rows) {
        if (row.kind != kind) {
            std::printf("\n");
            kind = row.kind;
        }
        std::printf("%-8s", RowLabel(row).c_str());
        for (const Move move : row.moves) {
            std::printf(" %2s", Letter(move));
        }
        std::printf("\n");
    }
    // The return is counted on top of the bet: -0.0046 shows as 99.5400%.
    std::printf("\nHouse edge: %s%% of the initial bet (player's return %.4f%%).\n",
                EdgePercent(chart.expectedReturn).c_str(), 100.0 * (1.0 + chart.expectedReturn));
}

void PrintJson(const StrategyChart& chart) {
    // The ordered type keeps the keys in the order they are set here.
    nlohmann::ordered_json out;
    out["rules"] = RULES;
    // Starting from an explicit array makes an empty list print as [] and not as null.
    nlohmann::ordered_json columns = nlohmann::json::array();
    for (const int up : CHART_UP_VALUES) {
        columns.push_back(UpLabel(up));
    }
    out["dealerUp"] = columns;
    nlohmann::ordered_json rows = nlohmann::json::array();
    for (const ChartRow& row : chart.rows) {
        nlohmann::ordered_json moves = nlohmann::json::array();
        for (const Move move : row.moves) {
            moves.push_back(Letter(move));
        }
        // A list of pairs that each begin with a string becomes a JSON object.
        rows.push_back({{"kind", KindName(row.kind)}, {"hand", RowLabel(row)}, {"total", row.total}, {"moves", moves}});
    }
    out["chart"] = rows;
    out["expectedReturn"] = chart.expectedReturn;
    // This is a string rounded to two decimals, while expectedReturn stays an unrounded number.
    out["houseEdgePercent"] = EdgePercent(chart.expectedReturn);
    std::printf("%s\n", out.dump(2).c_str());
}

} // namespace

int main(int argc, char** argv) {
    bool json = false;
    // Arguments are handled in order before any chart is worked out. The first help flag or
    // unknown argument ends the program, so "--json --help" prints the usage and returns 0.
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--json") {
            json = true;
        } else if (argument == "--help" || argument == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "blackjack-odds: unknown argument '%s'\n%s", argv[index], USAGE);
            return 2;
        }
    }
    StrategyEngine engine;
    const StrategyChart chart = BuildChart(engine, TABLE_DECK_COUNT);
    if (json) {
        PrintJson(chart);
    } else {
        PrintText(chart);
    }
    return 0;
}
