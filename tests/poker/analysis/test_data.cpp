/*
 * Turns short test inputs into the values the analysis tests work on: a JSON pay table becomes a
 * graded game, and five card texts become a hand. A bad input is recorded as a non-fatal gtest
 * failure and a usable value is still returned, so the calling test runs on.
 */
#include "test_data.h"

#include <fstream>
#include <sstream>
#include <variant>

#include <gtest/gtest.h>

#include "poker/analysis/pay_table_file.h"
#include "poker/analysis/variant_games.h"
#include "poker/rules/card_text.h"

namespace casino::analysis::testing {

GameDefinition VariantWithTestTable(const PokerMode mode, const std::string& fileName) {
    std::ifstream in(std::string(CASINO_ANALYSIS_TEST_DATA) + "/" + fileName);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParsePayTableJson(text.str());
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        ADD_FAILURE() << fileName << ": " << *message;
        // The variant with its own table fills in, since a game has to be returned even after the
        // failure.
        return VariantGame(mode);
    }
    auto& file = std::get<PayTableFile>(parsed);
    std::vector<std::string> unmatched;
    GameDefinition game = VariantGameWithTable(mode, file.name, file.rows, &unmatched);
    EXPECT_TRUE(unmatched.empty()) << fileName << " has rows the variant never grades";
    return game;
}

FiveCards Cards(const char* first, const char* second, const char* third, const char* fourth, const char* fifth) {
    FiveCards cards{};
    const char* texts[] = {first, second, third, fourth, fifth};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::optional<CardInfoData> card = ParseCard(texts[i]);
        EXPECT_TRUE(card.has_value()) << texts[i];
        // Card 0 is a real card, so results computed after a failed parse mean nothing.
        cards[i] = card ? CardOf(*card).value_or(0) : 0;
    }
    return cards;
}

} // namespace casino::analysis::testing
