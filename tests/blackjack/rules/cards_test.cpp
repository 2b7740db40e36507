/*
 * Checks the blackjack card, deck and hand-value rules without a round or a purse. Hands are
 * written as text and parsed into cards, then compared with tables of expected results. The deck
 * tests use seeded random generators, so each run sees the same shuffles. The hand tests cover
 * both ways of reaching a total, from a whole hand and card by card, and require them to agree.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "blackjack/rules/card_deck.h"
#include "blackjack/rules/hand_value.h"
#include "card_text.h"
#include "platform/random.h"

namespace casino::blackjack {
namespace {

// An ace is worth 1 on its own; counting it as 11 is left to the hand total. The last check turns
// the card back into text, so a mix-up of letters in the parser would show.
TEST(CardData, ValuesAndPictureNames) {
    const struct {
        const char* card;
        int value;
        const char* asset;
    } cases[] = {
        {"Ah", 1, "acehearts"},  {"2d", 2, "twodiamonds"}, {"9c", 9, "nineclubs"},
        {"Ts", 10, "tenspades"}, {"Jh", 10, "jackhearts"}, {"Kc", 10, "kingclubs"},
    };
    for (const auto& c : cases) {
        const CardData card = ParseCard(c.card);
        EXPECT_EQ(card.GetValue(), c.value) << c.card;
        EXPECT_EQ(card.GetAssetName(), c.asset) << c.card;
        EXPECT_EQ(CardText(card), c.card);
    }
}

TEST(CardDeck, TwoDecksHoldEveryCardTwiceAndDealFromTheFront) {
    Random random(11);
    CardDeck deck;
    deck.Shuffle(TABLE_DECK_COUNT, random);
    ASSERT_EQ(deck.Size(), 104);
    // 104 cards alone would not prove two full decks, so each card is counted: 52 different ones,
    // two of each.
    std::map<std::string, int> counts;
    for (const CardData card : deck.Cards()) {
        ++counts[CardText(card)];
    }
    EXPECT_EQ(counts.size(), 52U);
    for (const auto& [card, count] : counts) {
        EXPECT_EQ(count, 2) << card;
    }
    // Copied out before dealing, because GetCard changes the deck.
    const CardData first = deck.Cards()[0];
    const CardData second = deck.Cards()[1];
    EXPECT_EQ(deck.GetCard(), first);
    EXPECT_EQ(deck.Size(), 103);
    EXPECT_EQ(deck.GetCard(), second);
}

TEST(CardDeck, TheSeedReplaysTheShuffleAndZeroDecksStillMakeOne) {
    Random first(3);
    Random again(3);
    Random other(4);
    CardDeck a;
    CardDeck b;
    CardDeck c;
    a.Shuffle(2, first);
    b.Shuffle(2, again);
    c.Shuffle(2, other);
    EXPECT_EQ(a.Cards(), b.Cards());
    EXPECT_NE(a.Cards(), c.Cards());
    // The deck held 104 cards before this call, so a size of 52 also shows that a shuffle starts
    // afresh instead of adding to what is there.
    a.Shuffle(0, first);
    EXPECT_EQ(a.Size(), 52);
}

TEST(CardDeck, EveryCardReachesEveryPlaceAboutEqually) {
    // A shuffle that favoured its start (the classic swap-with-any mistake) would leave
    // the first card of the fresh order at the top far more often than 1 in 52.
    Random random(21);
    CardDeck deck;
    constexpr int SHUFFLES = 20'000;
    int aceOfHeartsOnTop = 0;
    for (int shuffle = 0; shuffle < SHUFFLES; ++shuffle) {
        deck.Shuffle(1, random);
        aceOfHeartsOnTop += deck.Cards()[0] == CardData{Suit::Hearts, Rank::Ace} ? 1 : 0;
    }
    // About 385 of the 20,000 shuffles should put the ace on top. The tolerance of 0.006 allows
    // 120 either way, roughly six standard errors, and the fixed seed makes the result repeat.
    EXPECT_NEAR(aceOfHeartsOnTop / static_cast<double>(SHUFFLES), 1.0 / 52.0, 0.006);
}

// Aces count 1 first, and 10 is added once if the total stays within 21: "Ah Ad 9c" is 11, then a
// soft 21. "Ah 6d Tc" is already 17 and stays hard, since 27 would bust. Busts keep their real
// total, and an empty hand is a hard 0.
TEST(HandValue, TotalsCountOneAceAsElevenWhenItFits) {
    const struct {
        const char* cards;
        int total;
        bool soft;
    } cases[] = {
        {"Ah Kd", 21, true},     {"Ah Ad", 12, true},       {"Ah Ad 9c", 21, true},
        {"Th 6d Ac", 17, false}, {"Ah Ad Ac 8s", 21, true}, {"Ah 9d Ac", 21, true},
        {"Ah 6d", 17, true},     {"Ah 6d Tc", 17, false},   {"Th 6d 9c", 25, false},
        {"", 0, false},
    };
    for (const auto& c : cases) {
        const HandValue value = Evaluate(ParseCards(c.cards));
        EXPECT_EQ(value.total, c.total) << c.cards;
        EXPECT_EQ(value.soft, c.soft) << c.cards;
    }
}

// A soft 17 ends the dealer's draw just as a hard one does, while a soft 16 goes on.
TEST(HandValue, DealerStandsOnEverySeventeen) {
    EXPECT_TRUE(DealerIsEnded(Evaluate(ParseCards("Ah 6d"))));
    EXPECT_TRUE(DealerIsEnded(Evaluate(ParseCards("Th 7d"))));
    EXPECT_FALSE(DealerIsEnded(Evaluate(ParseCards("Th 6d"))));
    EXPECT_FALSE(DealerIsEnded(Evaluate(ParseCards("Ah 5d"))));
    // An ace up with the hole card unseen counts 11 and keeps drawing.
    EXPECT_FALSE(DealerIsEnded(Evaluate(ParseCards("Ah"))));
}

// Doubling takes exactly two cards totalling 9 to 15: 9 and 15 pass, 8 and 16 do not, and 5-4-2
// fails on its third card. Splitting goes by rank, not value, so ten and jack cannot be split.
TEST(HandValue, NaturalsDoublesAndPairs) {
    const struct {
        const char* cards;
        bool natural;
        bool canDouble;
        bool canSplit;
    } cases[] = {
        {"Ah Kd", true, false, false},  {"Th Ad", true, false, false},
        {"Ah 5d 5c", false, false, false}, {"5h 4d", false, true, false},
        {"Th 5d", false, true, false},  {"Th 6d", false, false, false},
        {"Ah 8d", false, false, false}, {"Ah 4d", false, true, false},
        {"8h 8d", false, false, true},  {"Th Jd", false, false, false},
        {"Kh Kd", false, false, true},  {"4h 4d", false, false, true},
        {"5h 3d", false, false, false}, {"5h 4d 2c", false, false, false},
    };
    for (const auto& c : cases) {
        const auto cards = ParseCards(c.cards);
        EXPECT_EQ(IsNatural(cards), c.natural) << c.cards;
        EXPECT_EQ(CanDoubleDown(cards), c.canDouble) << c.cards;
        EXPECT_EQ(CanSplit(cards), c.canSplit) << c.cards;
    }
}

// Compares after every card, not just at the end, because an ace can stop counting as 11 midway:
// "Ah 6d Tc 4h" runs soft 11, soft 17, hard 17, hard 21.
TEST(HandValue, RunningTotalsMatchWholeHands) {
    const std::string hands[] = {"Ah Ad Ac 8s", "5h Ad 6c Ts", "Ah 6d Tc 4h", "9h 2d Ac"};
    for (const auto& text : hands) {
        HandValue running;
        const auto cards = ParseCards(text);
        for (std::size_t count = 1; count <= cards.size(); ++count) {
            running = AddCardValue(running, cards[count - 1].GetValue());
            const HandValue whole = Evaluate(std::span(cards).first(count));
            EXPECT_EQ(running.total, whole.total) << text << " " << count;
            EXPECT_EQ(running.soft, whole.soft) << text << " " << count;
        }
    }
}

} // namespace
} // namespace casino::blackjack
