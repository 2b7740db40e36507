/*
 * Checks how a poker variant becomes a game for analysis: cards convert between an index and a
 * suit with a rank, pay rows are matched by title, and grading yields a row index or -1. The last
 * test takes a game through the whole chain, from hand classes to draw tables to the evaluator
 * that ranks holds.
 */
#include "poker/analysis/variant_games.h"

#include <gtest/gtest.h>

#include "poker/analysis/draw_tables.h"
#include "poker/rules/card_text.h"
#include "poker/rules/poker_hands_manager.h"
#include "test_data.h"

namespace casino::analysis {
namespace {

using testing::Cards;

TEST(VariantGamesTest, CardsConvertBothWays) {
    for (int card = 0; card <= kJokerCard; ++card) {
        EXPECT_EQ(CardOf(CardInfoOf(card)), card);
    }
    EXPECT_EQ(CardOf(CardInfoData{}), std::nullopt);
    CardInfoData empty;
    empty.Reset();
    EXPECT_EQ(CardOf(empty), std::nullopt);
    EXPECT_EQ(CardOf(CardInfoData(2, 14)), std::nullopt);
    EXPECT_EQ(CardOf(CardInfoData(3, 20)), kJokerCard);  // a joker's suit is no part of it
}

TEST(VariantGamesTest, AnotherTablePaysByTitle) {
    std::vector<std::string> unmatched;
    const GameDefinition game = VariantGameWithTable(
        PokerMode::JACKS_OR_BETTER_MODE, "FLUSHES ONLY",
        {PayLine{"FLUSH", {1, 2, 3, 4, 5}}, PayLine{"FIVE ACES", {9, 9, 9, 9, 9}}}, &unmatched);
    EXPECT_EQ(unmatched, std::vector<std::string>{"FIVE ACES"});
    // The grade is an index into the given rows, so the heart flush gets 0, the place of FLUSH.
    EXPECT_EQ(game.grade(Cards("2h", "5h", "9h", "Jh", "Kh")), 0);
    EXPECT_EQ(game.grade(Cards("2h", "2d", "9h", "9c", "Kh")), -1);  // two pair has no row here
    EXPECT_EQ(game.DeckCards(), 52);
    EXPECT_EQ(VariantGame(PokerMode::JOKERS_WILD_MODE).DeckCards(), 53);
}

TEST(VariantGamesTest, GradingSurvivesARegistryReset) {
    const GameDefinition game = VariantGame(PokerMode::DEUCES_WILD_MODE);
    PokerHandsManager::ResetState();  // destroys the evaluator singletons
    // The game was built before the reset, so its grader must not depend on the destroyed
    // singletons.
    EXPECT_EQ(game.grade(Cards("2c", "2d", "2h", "2s", "5c")), 1);  // FOUR DEUCES
    PokerHandsManager::ResetState();
}

TEST(VariantGamesTest, RankHandHoldsRefusesHandsThatAreNotHands) {
    const GameDefinition game = VariantGame(PokerMode::JACKS_OR_BETTER_MODE);
    const DrawTables tables = DrawTables::Build(HandClasses::Grade(game), ResolveThreadCount(0));
    const HoldEvaluator evaluator = HoldEvaluator::Build(tables, game.rows, 5, DeckModel::kStandard);
    auto hand = [](std::initializer_list<const char*> texts) {
        CardHand cards{};
        std::size_t slot = 0;
        for (const char* text : texts) {
            // A text that does not parse leaves an empty slot.
            cards[slot++] = ParseCard(text).value_or(CardInfoData{});
        }
        return cards;
    };
    const auto best = RankHandHolds(evaluator, hand({"Jh", "Jd", "5c", "7s", "9h"}));
    ASSERT_TRUE(best.has_value());
    // Bit i of the mask stands for slot i, so 0b00011 holds slots 0 and 1, the two jacks.
    EXPECT_EQ((*best)[0].mask, 0b00011u);
    EXPECT_FALSE(RankHandHolds(evaluator, hand({"Jh", "Jh", "5c", "7s", "9h"})).has_value());
    // The evaluator was built for the standard deck, which has no joker.
    EXPECT_FALSE(RankHandHolds(evaluator, hand({"JK", "Jd", "5c", "7s", "9h"})).has_value());
    EXPECT_FALSE(RankHandHolds(evaluator, CardHand{}).has_value());
}

} // namespace
} // namespace casino::analysis
