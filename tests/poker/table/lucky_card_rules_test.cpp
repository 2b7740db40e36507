/*
 * Checks the lucky card rules on plain hands, with no table open. Each case lays its own hands
 * over ten filler hands and searches only the first few, so a lucky card lying beyond the count in
 * play must go unfound. The pay multiplier is 2 only when both cards are found. A separate seeded
 * run draws many pairs and checks their range, their differing ranks and their spread.
 */
#include "poker/table/lucky_card_rules.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "poker/rules/card_text.h"

namespace casino {
namespace {

CardInfoData Card(const char* text) { return ParseCard(text).value_or(CardInfoData{}); }

// Slots without a text keep their default card. The loop does not check the count, so pass no more
// texts than a hand has slots.
CardHand Hand(std::initializer_list<const char*> texts) {
    CardHand hand{};
    std::size_t slot = 0;
    for (const char* text : texts) {
        hand[slot++] = Card(text);
    }
    return hand;
}

struct LuckyCase {
    const char* label;
    const char* first;
    const char* second;
    // Card texts placed into the hands: hand index -> five cards.
    std::vector<std::pair<int, CardHand>> placed;
    // Counts from hand 0, the main hand: with 5, hands 0 to 4 are searched and hand 7 is ignored.
    int handsInPlay;
    bool firstFound;
    bool secondFound;
};

class LuckyCardsTest : public ::testing::TestWithParam<LuckyCase> {};

TEST_P(LuckyCardsTest, FoundAmongTheHandsInPlayOnly) {
    const LuckyCase& c = GetParam();
    // The filler holds none of the lucky cards named in the cases, so only a placed hand can give
    // a match.
    std::vector<CardHand> hands(10, Hand({"3c", "4c", "6d", "8h", "9s"}));
    for (const auto& [index, hand] : c.placed) {
        hands[static_cast<std::size_t>(index)] = hand;
    }
    const LuckyCardsFound found = FindLuckyCards(LuckyCards{Card(c.first), Card(c.second)},
                                                 std::span<const CardHand>(hands.data(), static_cast<std::size_t>(c.handsInPlay)));
    EXPECT_EQ(found.first, c.firstFound) << c.label;
    EXPECT_EQ(found.second, c.secondFound) << c.label;
    EXPECT_EQ(found.PayMultiplier(), c.firstFound && c.secondFound ? 2 : 1) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LuckyCardsTest,
    ::testing::Values(
        LuckyCase{"ace in extra hand 4, king in the main hand", "As", "Kh",
                  {{4, Hand({"As", "2c", "5d", "7h", "Jd"})}, {0, Hand({"Kh", "2d", "5c", "7s", "Jc"})}}, 5, true, true},
        LuckyCase{"ace only in extra hand 7, five hands in play", "As", "Kh",
                  {{7, Hand({"As", "2c", "5d", "7h", "Jd"})}, {0, Hand({"Kh", "2d", "5c", "7s", "Jc"})}}, 5, false, true},
        LuckyCase{"both in one hand", "Td", "2s", {{2, Hand({"Td", "2s", "5c", "7s", "Jc"})}}, 3, true, true},
        LuckyCase{"suit must match too", "Td", "2s", {{0, Hand({"Th", "2c", "5c", "7s", "Jc"})}}, 10, false, false},
        LuckyCase{"a joker matches nothing", "As", "Kh", {{0, Hand({"JK", "Kh", "5c", "7s", "Jc"})}}, 1, false, true}));

TEST(LuckyCardsDrawTest, TwoRealCardsOfDifferentRanks) {
    Random random(7);
    std::array<int, 14> ranks{};
    for (int draw = 0; draw < 2000; ++draw) {
        const LuckyCards lucky = DrawLuckyCards(random);
        for (const CardInfoData& card : {lucky.first, lucky.second}) {
            ASSERT_GE(card.type, 1);
            ASSERT_LE(card.type, 4);
            ASSERT_GE(card.number, 1);
            ASSERT_LE(card.number, 13);
        }
        ASSERT_NE(lucky.first.number, lucky.second.number);
        ++ranks[static_cast<std::size_t>(lucky.second.number)];
    }
    for (int rank = 1; rank <= 13; ++rank) {
        // 2000 draws over 13 ranks; the bound is about half the mean, loose enough for chance but
        // not for a rank that is rarely drawn.
        EXPECT_GT(ranks[static_cast<std::size_t>(rank)], 80) << rank;  // about 154 each
    }
}

} // namespace
} // namespace casino
