/*
 * Checks the rules of both double-up games without a table. The guess functions take their random
 * numbers as arguments, so their limits are tested with exact values, while the functions that
 * draw for themselves run many rounds on a fixed seed and are held to odds and ranges. The rest
 * covers the five-suit history, the order in which unpicked cards turn over and the shuffle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/random.h"
#include "poker/table/double_up_rules.h"

namespace casino {
namespace {

// The numbers must stay consecutive: the suit test loops from kSpade to kClub, and the history and
// deal tests write suits as 1 to 4.
constexpr int kSpade = 1;
constexpr int kHeart = 2;
constexpr int kDiamond = 3;
constexpr int kClub = 4;

bool IsBlack(int suit) { return suit == kSpade || suit == kClub; }

TEST(ColourGuess, WinsBelowFiftyAndShowsTheGuessedColour) {
    struct Case {
        ColourGuess guess;
        int chance;
        int pick;
        int suit;
        bool won;
    };
    // A chance below 50 wins, so 49 and 50 are the edges. The pick then chooses within the colour
    // shown, lower suit number first: black guessed with 50 and pick 0 loses and shows red's first
    // suit, the heart.
    const std::array<Case, 8> cases{{
        {ColourGuess::Black, 0, 0, kSpade, true},
        {ColourGuess::Black, 49, 1, kClub, true},
        {ColourGuess::Black, 50, 0, kHeart, false},
        {ColourGuess::Black, 99, 1, kDiamond, false},
        {ColourGuess::Red, 0, 1, kDiamond, true},
        {ColourGuess::Red, 49, 0, kHeart, true},
        {ColourGuess::Red, 50, 1, kClub, false},
        {ColourGuess::Red, 99, 0, kSpade, false},
    }};
    for (const Case& c : cases) {
        const DoubleUpResult result = ColourGuessResult(c.guess, c.chance, c.pick);
        EXPECT_EQ(result.suit, c.suit) << c.chance << " " << c.pick;
        EXPECT_EQ(result.won, c.won) << c.chance << " " << c.pick;
    }
}

TEST(SuitGuess, WinsBelowTwentyFiveElseShowsOneOfTheOtherThree) {
    for (int suit = kSpade; suit <= kClub; ++suit) {
        // On a win the last argument plays no part, and the guessed suit is shown. 24 is the
        // highest winning chance and 25 the lowest losing one.
        EXPECT_EQ(SuitGuessResult(suit, 0, 2).suit, suit);
        EXPECT_TRUE(SuitGuessResult(suit, 24, 0).won);
        std::array<int, 3> others{};
        for (int other = 0; other < 3; ++other) {
            const DoubleUpResult result = SuitGuessResult(suit, 25, other);
            EXPECT_FALSE(result.won);
            EXPECT_NE(result.suit, suit);
            others[static_cast<std::size_t>(other)] = result.suit;
        }
        // The three losing suits come in ascending order.
        EXPECT_TRUE(std::is_sorted(others.begin(), others.end()));
        // Finding no equal neighbours in a sorted list means that all three differ. For a heart
        // guess, 2, the losing suits are thus 1, 3 and 4.
        EXPECT_EQ(std::adjacent_find(others.begin(), others.end()), others.end());
    }
}

TEST(DoubleUpDraws, ColourAndSuitOddsAreAboutHalfAndAQuarter) {
    Random random(7);
    int colourWins = 0;
    int suitWins = 0;
    constexpr int kRounds = 4000;
    for (int i = 0; i < kRounds; ++i) {
        const DoubleUpResult colour = DrawColourGuess(ColourGuess::Red, random);
        EXPECT_EQ(colour.won, !IsBlack(colour.suit));
        colourWins += colour.won ? 1 : 0;
        const DoubleUpResult suit = DrawSuitGuess(kHeart, random);
        EXPECT_EQ(suit.won, suit.suit == kHeart);
        suitWins += suit.won ? 1 : 0;
    }
    // The margin is 4,000 / 20 = 200 either way: 1,800 to 2,200 colour wins and 800 to 1,200 suit
    // wins. The fixed seed makes the counts the same on each run.
    EXPECT_NEAR(colourWins, kRounds / 2, kRounds / 20);
    EXPECT_NEAR(suitWins, kRounds / 4, kRounds / 20);
}

TEST(DoubleUpHistory, KeepsTheLastFiveSuitsOldestFirst) {
    DoubleUpHistory history = DEFAULT_DOUBLE_UP_HISTORY;
    PushDoubleUpHistory(history, kHeart);
    // A push drops the first entry, moves the others one place forward and writes the new suit
    // last.
    EXPECT_EQ(history, (DoubleUpHistory{2, 3, 4, 1, 2}));
    PushDoubleUpHistory(history, 0);
    EXPECT_EQ(history, (DoubleUpHistory{2, 3, 4, 1, 2})) << "no pick yet leaves the history alone";
    for (int suit : {kClub, kClub, kSpade, kDiamond, kHeart}) {
        PushDoubleUpHistory(history, suit);
    }
    // Five pushes replace the whole history, so it now reads exactly as they were made.
    EXPECT_EQ(history, (DoubleUpHistory{4, 4, 1, 3, 2}));
}

TEST(HighCardDeal, TwoCardsBeatTheDealerAndNoneTies) {
    Random random(11);
    // Fourteen slots let ranks 1 to 13 be used directly as the index; slot 0 stays empty.
    std::array<int, 14> dealerRanks{};
    for (int round = 0; round < 2000; ++round) {
        const HighCardDeal deal = DealHighCardGame(random);
        // These limits are asserted before the rank is used as an index below. They also leave
        // room on both sides: 4 has ranks 1 to 3 beneath it, and 10 has 11 to 13 above.
        ASSERT_GE(deal.dealerRank, 4);
        ASSERT_LE(deal.dealerRank, 10);
        ASSERT_GE(deal.dealerSuit, 1);
        ASSERT_LE(deal.dealerSuit, 4);
        ++dealerRanks[static_cast<std::size_t>(deal.dealerRank)];
        int higher = 0;
        for (int rank : deal.ranks) {
            ASSERT_GE(rank, 1);
            ASSERT_LE(rank, 13);
            ASSERT_NE(rank, deal.dealerRank);
            higher += rank > deal.dealerRank ? 1 : 0;
        }
        ASSERT_EQ(higher, 2);
        std::array<int, 4> suits = deal.suits;
        std::sort(suits.begin(), suits.end());
        // Sorted, the four suits must be 1 to 4, so no two of the player's cards share one.
        ASSERT_EQ(suits, (std::array<int, 4>{1, 2, 3, 4}));
    }
    // The range check alone would pass if the dealer drew the same rank each time; this shows that
    // all seven ranks come up.
    for (int rank = 4; rank <= 10; ++rank) {
        EXPECT_GT(dealerRanks[static_cast<std::size_t>(rank)], 0) << rank;
    }
}

TEST(HighCardReveal, TurnsTheThreeCardsNotPickedLeftToRight) {
    // Picks count from 0 and views from 1, so pick 0 is view 1 and leaves views 2, 3 and 4 to
    // turn.
    const std::array<std::array<int, 3>, 4> expected{{{2, 3, 4}, {1, 3, 4}, {1, 2, 4}, {1, 2, 3}}};
    for (int picked = 0; picked < 4; ++picked) {
        EXPECT_EQ(HighCardRevealViews(picked), expected[static_cast<std::size_t>(picked)]) << picked;
    }
}

TEST(ShuffleArray, KeepsTheElements) {
    Random random(3);
    std::array<int, 6> values{1, 2, 3, 4, 5, 6};
    ShuffleArray(values, random);
    // The shuffled order is not checked, only that sorting brings back the same six values with
    // none lost or doubled.
    std::array<int, 6> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
}

} // namespace
} // namespace casino
