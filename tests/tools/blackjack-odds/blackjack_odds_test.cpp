// Runs the built blackjack-odds command and checks the chart and the edge it prints.

#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../run_command.h"

namespace {

using casino::testing::RunCommand;
using casino::testing::RunResult;

// The move in the chart for a hand ("hard 11", "8-8") against an up card ("6", "T", "A").
std::string Cell(const nlohmann::json& chart, const std::string& hand, const std::string& up) {
    const auto& columns = chart["dealerUp"];
    std::size_t column = 0;
    while (column < columns.size() && columns[column] != up) {
        ++column;
    }
    for (const auto& row : chart["chart"]) {
        if (row["hand"] == hand) {
            return row["moves"].at(column).get<std::string>();
        }
    }
    return "missing " + hand;
}

TEST(BlackjackOdds, JsonChartHoldsTheClassicDecisionsAndTheEdge) {
    const RunResult result = RunCommand(BLACKJACK_ODDS_PATH, {"--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json chart = nlohmann::json::parse(result.out);
    EXPECT_EQ(Cell(chart, "hard 11", "6"), "D");
    EXPECT_EQ(Cell(chart, "hard 16", "T"), "H");
    EXPECT_EQ(Cell(chart, "8-8", "T"), "P");
    EXPECT_EQ(Cell(chart, "soft 18", "9"), "H");
    EXPECT_EQ(Cell(chart, "hard 17", "A"), "S");
    // Doubling stops at 15, so no soft 17 or hard 16 ever doubles.
    for (const auto& row : chart["chart"]) {
        if (row["kind"] != "pair" && row["total"].get<int>() > 15) {
            for (const auto& move : row["moves"]) {
                EXPECT_NE(move, "D") << row["hand"];
            }
        }
    }
    const std::string edge = chart["houseEdgePercent"];
    EXPECT_TRUE(std::regex_match(edge, std::regex(R"(-?\d+\.\d\d)"))) << edge;
    // Generous rules (hitting split aces, a split natural paid 3:2) keep the edge within
    // a few tenths of a percent of even.
    EXPECT_LT(std::abs(chart["expectedReturn"].get<double>()), 0.005);
}

TEST(BlackjackOdds, TextAndErrors) {
    const RunResult text = RunCommand(BLACKJACK_ODDS_PATH, {});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("hard 11   D  D  D  D  D  D  D  D  D  D\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("House edge: "), std::string::npos);

    const RunResult bad = RunCommand(BLACKJACK_ODDS_PATH, {"--decks"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("unknown argument '--decks'"), std::string::npos) << bad.err;
}

} // namespace
