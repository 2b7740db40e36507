#include "poker/analysis/analyzer.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "poker/analysis/combinations.h"
#include "poker/analysis/draw_tables.h"
#include "poker/analysis/variant_games.h"
#include "reference_games.h"
#include "test_data.h"

namespace casino::analysis {
namespace {

// All cores: the sanitizer build is slow, and the threads are part of what is tested.
constexpr int kAllCores = 0;

struct PublishedReturn {
    const char* label;
    PokerMode mode;
    const char* file;
    long double expected;
};

// The returns of these two tables under optimal play are well published.
constexpr PublishedReturn kPublished[] = {
    {"9/6 Jacks or Better", PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json", 0.995439L},
    {"full-pay Deuces Wild", PokerMode::DEUCES_WILD_MODE, "deuces_wild_full_pay.json", 1.007620L},
};

class PublishedReturnTest : public ::testing::TestWithParam<PublishedReturn> {};

TEST_P(PublishedReturnTest, VariantGradingWithTheTableFileGivesThePublishedReturn) {
    const PublishedReturn& table = GetParam();
    const AnalysisResult result =
        Analyze(testing::VariantWithTestTable(table.mode, table.file), 5, DeckModel::kStandard, kAllCores);
    EXPECT_NEAR(static_cast<double>(result.returnRate), static_cast<double>(table.expected), 0.0000005)
        << table.label;
}

INSTANTIATE_TEST_SUITE_P(Tables, PublishedReturnTest, ::testing::ValuesIn(kPublished));

// The sums are made in the order of the deals, so the thread count changes no bit of any
// figure (the joker deck has classes of its own and a table of its own).
TEST(AnalyzerTest, EveryThreadCountGivesTheSameFiguresToTheLastBit) {
    const struct {
        PokerMode mode;
        DeckModel deck;
    } cases[] = {{PokerMode::JACKS_OR_BETTER_MODE, DeckModel::kStandard},
                 {PokerMode::JOKERS_WILD_MODE, DeckModel::kGame}};
    for (const auto& test : cases) {
        const GameDefinition game = VariantGame(test.mode);
        const AnalysisResult one = Analyze(game, 5, test.deck, 1);
        const AnalysisResult several = Analyze(game, 5, test.deck, 3);
        EXPECT_EQ(one.returnRate, several.returnRate) << game.name;
        EXPECT_EQ(one.losingChance, several.losingChance) << game.name;
        ASSERT_EQ(one.rows.size(), several.rows.size());
        for (std::size_t row = 0; row < one.rows.size(); ++row) {
            EXPECT_EQ(one.rows[row].chance, several.rows[row].chance) << game.name << " row " << row;
        }
        for (std::size_t size = 0; size < one.holdSizes.size(); ++size) {
            EXPECT_EQ(one.holdSizes[size].deals, several.holdSizes[size].deals) << game.name;
            EXPECT_EQ(one.holdSizes[size].chance, several.holdSizes[size].chance) << game.name;
        }
    }
}

// The table's hint and its odds panel may each run an analysis at the same moment; the
// memory kept for one analysis and the pool of threads go to one of them, and the other
// works apart, so both give exactly what each gives alone.
TEST(AnalyzerTest, TwoAnalysesAtOnceEachGiveWhatTheyGiveAlone) {
    const struct {
        PokerMode mode;
        DeckModel deck;
    } cases[] = {{PokerMode::JACKS_OR_BETTER_MODE, DeckModel::kStandard},
                 {PokerMode::JOKERS_WILD_MODE, DeckModel::kGame}};
    std::vector<AnalysisResult> alone;
    for (const auto& test : cases) {
        alone.push_back(Analyze(VariantGame(test.mode), 5, test.deck, 3));
    }
    std::vector<AnalysisResult> together(std::size(cases));
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            threads.emplace_back([&, i] { together[i] = Analyze(VariantGame(cases[i].mode), 5, cases[i].deck, 3); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(alone[i].rows.empty() ? "" : alone[i].rows.front().title);
        EXPECT_EQ(together[i].returnRate, alone[i].returnRate);
        EXPECT_EQ(together[i].losingChance, alone[i].losingChance);
        ASSERT_EQ(together[i].rows.size(), alone[i].rows.size());
        for (std::size_t row = 0; row < alone[i].rows.size(); ++row) {
            EXPECT_EQ(together[i].rows[row].chance, alone[i].rows[row].chance) << "row " << row;
        }
    }
}

// The classes loaded from a cache file answer as the graded ones did, for every member of a
// class whatever its suits are called; lists that do not fit together are refused rather
// than trusted.
TEST(HandClassesTest, ForLookupsAnswersAsTheGradedClassesAndRefusesWhatDoesNotFit) {
    const struct {
        PokerMode mode;
        int deckCards;
    } cases[] = {{PokerMode::DEUCES_WILD_MODE, 52}, {PokerMode::JOKERS_WILD_MODE, 53}};
    for (const auto& test : cases) {
        const std::shared_ptr<const HandClasses> graded = HandClasses::Grade(VariantGame(test.mode), 2);
        const std::vector<std::uint8_t> classes = graded->ClassesByHandIndex(3);
        ASSERT_EQ(classes, graded->ClassesByHandIndex(1)) << "the thread count changes nothing";
        const std::shared_ptr<const HandClasses> loaded =
            HandClasses::ForLookups(test.deckCards, classes, nullptr, graded->ClassRows());
        ASSERT_NE(loaded, nullptr);
        for (const SuitClass& entry : graded->SuitClasses()) {
            // A member with its suits renamed falls in the same class, in any order.
            FiveCards renamed = entry.cards;
            for (int& card : renamed) {
                card = card == kJokerCard ? card : card / 4 * 4 + (card % 4 + 1) % 4;
            }
            std::reverse(renamed.begin(), renamed.end());
            ASSERT_EQ(loaded->ClassOf(renamed.data()), entry.payClass) << test.deckCards;
            ASSERT_EQ(graded->ClassOf(renamed.data()), entry.payClass) << test.deckCards;
        }
        EXPECT_EQ(loaded->ClassesByHandIndex(), classes);

        std::vector<std::uint8_t> badClass = classes;
        // The hand of index 15 is in the high half of byte 7.
        badClass[7] = static_cast<std::uint8_t>((badClass[7] & 15) | graded->ClassCount() << 4);
        const std::vector<std::uint8_t> shortList(classes.begin(), classes.end() - 1);
        std::vector<int> noLosingClass = graded->ClassRows();
        noLosingClass[0] = 0;
        EXPECT_EQ(HandClasses::ForLookups(test.deckCards, badClass, nullptr, graded->ClassRows()), nullptr);
        EXPECT_EQ(HandClasses::ForLookups(test.deckCards, shortList, nullptr, graded->ClassRows()), nullptr);
        EXPECT_EQ(HandClasses::ForLookups(test.deckCards == 52 ? 53 : 52, classes, nullptr, graded->ClassRows()), nullptr);
        EXPECT_EQ(HandClasses::ForLookups(51, classes, nullptr, graded->ClassRows()), nullptr);
        EXPECT_EQ(HandClasses::ForLookups(test.deckCards, classes, nullptr, {}), nullptr);
        EXPECT_EQ(HandClasses::ForLookups(test.deckCards, classes, nullptr, noLosingClass), nullptr);
    }
}

// The list is walked in parts on several threads and joined in the walk's order.
TEST(SuitClassListTest, HoldsTheClassesInTheWalksOrder) {
    std::vector<SuitClassMember> walked;
    ForEachSuitClass(4, true, [&](const int* cards, const int count, const int members) {
        SuitClassMember member;
        std::copy(cards, cards + count, member.cards.begin());
        member.count = count;
        member.members = members;
        walked.push_back(member);
    });
    const std::vector<SuitClassMember>& listed = SuitClassList(4, true, 4);
    ASSERT_EQ(listed.size(), walked.size());
    for (std::size_t i = 0; i < walked.size(); ++i) {
        ASSERT_EQ(listed[i].cards, walked[i].cards) << i;
        ASSERT_EQ(listed[i].count, walked[i].count) << i;
        ASSERT_EQ(listed[i].members, walked[i].members) << i;
    }
}

struct Consistency {
    PokerMode mode;
    DeckModel deck;
    int bet;
};

class AnalysisConsistencyTest : public ::testing::TestWithParam<Consistency> {};

// Whatever the deck model, the row chances are a distribution, they add up to the return,
// and every deal has one best hold.
TEST_P(AnalysisConsistencyTest, ChancesAddUp) {
    const Consistency& param = GetParam();
    const AnalysisResult result = Analyze(VariantGame(param.mode), param.bet, param.deck, kAllCores);
    long double total = result.losingChance;
    long double contributions = 0;
    for (const RowResult& row : result.rows) {
        EXPECT_GE(row.chance, 0) << row.title;
        total += row.chance;
        contributions += row.contribution;
    }
    EXPECT_NEAR(static_cast<double>(total), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(contributions), static_cast<double>(result.returnRate), 1e-12);
    std::int64_t deals = 0;
    long double dealChance = 0;
    for (const HoldSizeResult& size : result.holdSizes) {
        deals += size.deals;
        dealChance += size.chance;
    }
    EXPECT_EQ(deals, result.deals);
    EXPECT_EQ(result.deals, Binomial(result.deckCards, 5));
    EXPECT_NEAR(static_cast<double>(dealChance), 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Models, AnalysisConsistencyTest,
                         ::testing::Values(Consistency{PokerMode::JOKERS_WILD_MODE, DeckModel::kStandard, 5},
                                           Consistency{PokerMode::JOKERS_WILD_MODE, DeckModel::kGame, 1}));

TEST(AnalyzerTest, WithoutAJokerTheGameDeckIsTheFairDeck) {
    // A grader written without the rules library also checks the analysis on its own.
    const GameDefinition game = testing::ReferenceJacksOrBetter();
    EXPECT_NEAR(static_cast<double>(Analyze(game, 5, DeckModel::kGame, kAllCores).returnRate), 0.995439, 0.0000005);
}

TEST(AnalyzerTest, PaysPerCreditAreTheBetColumnOverTheBet) {
    // Below five credits the 9/6 table pays its royal 250 per credit, not 800, which is worth
    // about 1.2% once the strategy adapts.
    const GameDefinition game = testing::VariantWithTestTable(PokerMode::JACKS_OR_BETTER_MODE, "jacks_or_better_9_6.json");
    const AnalysisResult one = Analyze(game, 1, DeckModel::kStandard, kAllCores);
    EXPECT_LT(one.returnRate, 0.985);
    EXPECT_GT(one.returnRate, 0.982);
    EXPECT_EQ(one.rows[0].credits, 250);
    EXPECT_EQ(one.bet, 1);
}

TEST(AnalyzerTest, TooManyPayingRowsAreRefusedWithAMessage) {
    GameDefinition game;
    game.name = "SIXTEEN ROWS";
    for (int row = 0; row < 16; ++row) {
        game.rows.push_back(PayLine{"ROW " + std::to_string(row), {1, 2, 3, 4, 5}});
    }
    // By the lowest card's rank twelve of the sixteen rows occur (five kings do not), which fits.
    game.grade = [](const FiveCards& cards) {
        return CardRank(std::min({cards[0], cards[1], cards[2], cards[3], cards[4]})) - 1;
    };
    EXPECT_EQ(HandClasses::Grade(game)->ClassCount(), 13);
    game.grade = [](const FiveCards& cards) { return (cards[0] + cards[1] + cards[2] + cards[3] + cards[4]) % 16; };
    EXPECT_THROW(HandClasses::Grade(game), std::runtime_error);
    game.grade = [](const FiveCards&) { return 16; };
    EXPECT_THROW(HandClasses::Grade(game), std::runtime_error);
}

} // namespace
} // namespace casino::analysis
