/*
 * Pins down the card value type and its text form. The first tests cover empty slots, copying and
 * random cards; the others send text through ParseCard and ParseHand and back through CardText and
 * HandText, including input that has to be refused. Suits run from 1 to 4, ranks from 1 to 13, and
 * a parsed joker has rank 20.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "hand_text.h"
#include "platform/random.h"
#include "poker/rules/card_info_data.h"
#include "poker/rules/card_text.h"

namespace casino {
namespace {

TEST(CardInfoData, ResetMakesAnEmptySlotThatEqualsAnotherEmptySlot) {
    CardInfoData first{CardInfoData::HEART_TYPE, 7};
    CardInfoData second{CardInfoData::CLOVER_TYPE, 12};
    // The two cards start with different suits and ranks, so they can only end up equal if nothing
    // of the old values counts after the reset.
    first.Reset();
    second.Reset();
    EXPECT_TRUE(first.IsTypeNone());
    EXPECT_EQ(first.number, -1);
    EXPECT_TRUE(first.IsEqualObject(second));
    EXPECT_TRUE(CardInfoData{}.IsTypeNone());
}

TEST(CardInfoData, IsTypeNoneOnlyOutsideTheFourSuits) {
    // Runs past both ends of the valid suits 1 to 4, so -2 to 0 and 5 to 6 must all read as no
    // suit.
    for (int suit = -2; suit <= 6; ++suit) {
        const CardInfoData card{suit, 5};
        EXPECT_EQ(card.IsTypeNone(), suit <= 0 || suit > 4) << suit;
    }
}

TEST(CardInfoData, SetObjectCopiesTheValueNotTheIdentity) {
    CardInfoData source{CardInfoData::SPADE_TYPE, 1};
    CardInfoData copy;
    copy.SetObject(source);
    source.number = 9;
    EXPECT_EQ(copy.type, CardInfoData::SPADE_TYPE);
    EXPECT_EQ(copy.number, 1);
    EXPECT_FALSE(copy.IsEqualObject(source));
}

TEST(CardInfoData, ShuffleDrawsSuitsAndRanksInRange) {
    Random random(5);
    // Ranks index the array directly, so entry 0 stays unused and 14 is the last one.
    std::array<int, 15> rankCounts{};
    // Each rank is expected about 1,000 times; the tolerance of 0.01 below allows 140 draws either
    // way, over four standard deviations.
    constexpr int DRAWS = 14'000;
    for (int draw = 0; draw < DRAWS; ++draw) {
        CardInfoData card;
        card.Shuffle(13, random);
        ASSERT_GE(card.type, 1);
        ASSERT_LE(card.type, 4);
        ASSERT_GE(card.number, 1);
        ASSERT_LE(card.number, 13);
        // Overwrites the 13-rank card, so only draws with the joker rank reach the counts.
        card.Shuffle(14, random);
        ASSERT_GE(card.number, 1);
        ASSERT_LE(card.number, 14);
        ++rankCounts[static_cast<std::size_t>(card.number)];
    }
    // Rank 14, the joker of the joker deck, comes up 1 time in 14.
    EXPECT_NEAR(rankCounts[14] / static_cast<double>(DRAWS), 1.0 / 14.0, 0.01);
}

struct CardTextCase {
    const char* text;
    int suit;
    int rank;
    const char* canonical;
};

TEST(CardText, ReadsAndWritesEveryForm) {
    const CardTextCase cases[] = {
        {"As", CardInfoData::SPADE_TYPE, 1, "As"},    {"Td", CardInfoData::DIAMOND_TYPE, 10, "Td"},
        {"10d", CardInfoData::DIAMOND_TYPE, 10, "Td"}, {"kh", CardInfoData::HEART_TYPE, 13, "Kh"},
        {"2C", CardInfoData::CLOVER_TYPE, 2, "2c"},   {"JK", CardInfoData::SPADE_TYPE, 20, "JK"},
        {"jk", CardInfoData::SPADE_TYPE, 20, "JK"},   {"Qs", CardInfoData::SPADE_TYPE, 12, "Qs"},
    };
    for (const CardTextCase& test : cases) {
        const std::optional<CardInfoData> card = ParseCard(test.text);
        ASSERT_TRUE(card.has_value()) << test.text;
        // A joker's suit carries no meaning, so only its rank and text are compared.
        if (test.rank != 20) {
            EXPECT_EQ(card->type, test.suit) << test.text;
        }
        EXPECT_EQ(card->number, test.rank) << test.text;
        // Writing settles on one spelling: both "Td" and "10d" read as the ten of diamonds and
        // come back as "Td".
        EXPECT_EQ(CardText(*card), test.canonical) << test.text;
    }
}

TEST(CardText, RefusesWhatIsNotACard) {
    for (const char* text : {"", "A", "Ax", "1s", "11s", "Zs", "Ass", "J", "JKs", "0s", "100s"}) {
        EXPECT_FALSE(ParseCard(text).has_value()) << text;
    }
}

TEST(CardText, WritesEmptyAndBrokenSlotsVisibly) {
    CardInfoData empty;
    empty.Reset();
    EXPECT_EQ(CardText(empty), "--");
    // Suit 9 counts as no suit just as an empty slot does, yet the text must differ, so a broken
    // card cannot pass for an empty place.
    EXPECT_EQ(CardText(CardInfoData{9, 3}), "??");
    EXPECT_EQ(HandText(testing::HandOf("As Kd 2c Th JK")), "As Kd 2c Th JK");
}

TEST(CardText, ParseHandNamesTheProblem) {
    struct Case {
        std::array<std::string_view, 5> words;
        DeckKind deck;
        const char* expected;  // a part of the error, or nullptr for a good hand
    };
    // The hand ending in JK appears with both decks, so the deck kind alone decides whether it is
    // accepted.
    const Case cases[] = {
        {{"As", "Kd", "2c", "Th", "9s"}, DeckKind::Standard, nullptr},
        {{"As", "Kd", "2c", "Th", "JK"}, DeckKind::WithJoker, nullptr},
        {{"As", "Kd", "2c", "Th", "JK"}, DeckKind::Standard, "joker"},
        {{"As", "Kd", "As", "Th", "9s"}, DeckKind::Standard, "As appears twice"},
        {{"JK", "Kd", "JK", "Th", "9s"}, DeckKind::WithJoker, "one joker"},
        {{"As", "Kd", "Xc", "Th", "9s"}, DeckKind::Standard, "\"Xc\""},
    };
    for (const Case& test : cases) {
        std::string error;
        const std::optional<CardHand> hand = ParseHand(test.words, test.deck, &error);
        if (test.expected == nullptr) {
            EXPECT_TRUE(hand.has_value()) << error;
        } else {
            EXPECT_FALSE(hand.has_value());
            EXPECT_NE(error.find(test.expected), std::string::npos) << error;
        }
    }
    // Each of the four cards is good, so only the count can cause the error.
    const std::array<std::string_view, 4> four = {"As", "Kd", "2c", "Th"};
    std::string error;
    EXPECT_FALSE(ParseHand(four, DeckKind::Standard, &error).has_value());
    EXPECT_NE(error.find("5 cards"), std::string::npos) << error;
}

} // namespace
} // namespace casino
