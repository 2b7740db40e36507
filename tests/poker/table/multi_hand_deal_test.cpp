#include <gtest/gtest.h>

#include <array>

#include "platform/random.h"
#include "poker/rules/base_poker_hands.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/multi_hand_deal.h"

namespace casino {
namespace {

bool HasRepeat(const CardHand& hand) {
    for (std::size_t a = 0; a < hand.size(); ++a) {
        for (std::size_t b = a + 1; b < hand.size(); ++b) {
            if (IsSameDeckCard(hand[a], hand[b])) {
                return true;
            }
        }
    }
    return false;
}

class MultiHandDeal : public testing::TestWithParam<PokerMode> {
protected:
    void SetUp() override {
        PokerHandsManager::SetCurrentMode(GetParam());
        PokerHandsManager::SetHandPlay(HandPlay::Multi);
        PokerHandsManager::SetRandom(m_random);
    }
    void TearDown() override { PokerHandsManager::ResetState(); }

    Random m_random{5};
};

// The table's way: the main hand and an extra hand dealt apart, the main hand's held
// cards copied in; afterwards no hand holds a card twice, the held cards stay, and the
// released cards that did not repeat stay as dealt.
TEST_P(MultiHandDeal, NoExtraHandKeepsACardTwice) {
    int replacedTotal = 0;
    for (int round = 0; round < 3000; ++round) {
        CardHand main{};
        ResetHand(main);
        PokerHandsManager::ShuffleCard(main);
        CardHand extra{};
        ResetHand(extra);
        PokerHandsManager::ShuffleCard(extra);
        const CardHand dealt = extra;
        CardMarks held{};
        for (std::size_t i = 0; i < held.size(); ++i) {
            held[i] = m_random.Range(0, 2) == 1;
            if (held[i]) {
                extra[i] = main[i];
            }
        }
        const CardHand before = extra;
        replacedTotal += ReplaceCardsRepeatingHeld(extra, held, dealt);
        ASSERT_FALSE(HasRepeat(extra)) << "round " << round;
        for (std::size_t i = 0; i < extra.size(); ++i) {
            ASSERT_FALSE(extra[i].IsTypeNone());
            if (held[i]) {
                ASSERT_EQ(extra[i], main[i]);
            } else if (!IsSameDeckCard(before[i], extra[i])) {
                // A replacement: it repeated a held card and the new card was never dealt to the hand.
                bool repeated = false;
                for (std::size_t k = 0; k < extra.size(); ++k) {
                    repeated = repeated || (held[k] && IsSameDeckCard(before[k], before[i]));
                }
                ASSERT_TRUE(repeated);
                // The joker deck lets a discarded joker come back, as in every draw.
                if (extra[i].number != BasePokerHands::JOKER_NUMBER) {
                    for (const CardInfoData& card : dealt) {
                        ASSERT_FALSE(IsSameDeckCard(card, extra[i]));
                    }
                }
            }
        }
    }
    EXPECT_GT(replacedTotal, 0) << "the rounds should have met some repeats";
}

INSTANTIATE_TEST_SUITE_P(Decks, MultiHandDeal,
                         testing::Values(PokerMode::JACKS_OR_BETTER_MODE, PokerMode::DEUCES_WILD_MODE,
                                         PokerMode::JOKERS_WILD_MODE));

TEST(MultiHandDealRepeat, ReplacesExactlyTheRepeatedCard) {
    PokerHandsManager::SetCurrentMode(PokerMode::JACKS_OR_BETTER_MODE);
    Random random(9);
    PokerHandsManager::SetRandom(random);
    const CardHand dealt{CardInfoData(1, 5), CardInfoData(2, 9), CardInfoData(3, 12), CardInfoData(4, 1),
                         CardInfoData(2, 3)};
    // The main hand held the queen of diamonds at slot 0, the card this hand was dealt at slot 2.
    CardHand hand = dealt;
    hand[0] = CardInfoData(3, 12);
    const CardMarks held{true, false, false, false, false};
    EXPECT_EQ(ReplaceCardsRepeatingHeld(hand, held, dealt), 1);
    EXPECT_EQ(hand[0], CardInfoData(3, 12));
    EXPECT_EQ(hand[1], dealt[1]);
    EXPECT_EQ(hand[3], dealt[3]);
    EXPECT_EQ(hand[4], dealt[4]);
    EXPECT_FALSE(hand[2].IsTypeNone());
    EXPECT_FALSE(HasRepeat(hand));

    CardHand untouched = dealt;
    EXPECT_EQ(ReplaceCardsRepeatingHeld(untouched, held, dealt), 0);
    EXPECT_EQ(untouched, dealt);
    PokerHandsManager::ResetState();
}

TEST(MultiHandDealRepeat, JokersAreOneCardWhateverTheirSuit) {
    EXPECT_TRUE(IsSameDeckCard(CardInfoData(1, BasePokerHands::JOKER_NUMBER), CardInfoData(3, BasePokerHands::JOKER_NUMBER)));
    EXPECT_FALSE(IsSameDeckCard(CardInfoData(1, 13), CardInfoData(2, 13)));
    EXPECT_TRUE(IsSameDeckCard(CardInfoData(4, 2), CardInfoData(4, 2)));
}

} // namespace
} // namespace casino
