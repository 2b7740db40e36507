// The natural variants grade from lookup tables built from their rule order. These cases
// check that the two forms agree in hand code, winning cards and group lists: on the hands
// where a table index could go wrong, on inputs no real deck deals (which must fall back to
// the rules), and on a large random sample of dealt hands. The benchmark of the rules
// compares the two over every hand of the deck.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hand_text.h"
#include "platform/random.h"
#include "poker/rules/base_poker_hands.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino {
namespace {

using testing::HandOf;
using testing::MarksText;
using M = PokerMode;

const M NATURAL_MODES[] = {
    M::JACKS_OR_BETTER_MODE,     M::ALL_AMERICAN_MODE,         M::WHITE_HOT_ACES_MODE,
    M::ACES_AND_FACES_MODE,      M::BONUS_POKER_DELUXE_MODE,   M::BONUS_POKER_MODE,
    M::DOUBLE_BONUS_POKER_MODE,  M::DOUBLE_DOUBLE_BONUS_POKER_MODE, M::TRIPLE_DOUBLE_BONUS_MODE,
};

std::string ListText(const RankGroupList& list) {
    std::string text;
    for (int index = 0; index < list.Size(); ++index) {
        text += std::to_string(list[index]) + ' ';
    }
    return text;
}

// Everything a caller can read after grading, as one string.
std::string Graded(BasePokerHands& evaluator, const int code) {
    return std::to_string(code) + " " + MarksText(evaluator.GetWinningCardIndexes()) + " counts " +
           ListText(evaluator.GetSameNumberCountList()) + "ranks " + ListText(evaluator.GetSameNumberList());
}

void ExpectLookupMatchesRules(const M mode, const CardHand& hand, const std::string& label) {
    BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(mode);
    const std::string fast = Graded(evaluator, evaluator.FindHands(hand));
    const std::string rules = Graded(evaluator, evaluator.FindHandsByRules(hand));
    EXPECT_EQ(fast, rules) << GetModeName(mode) << ": " << label;
}

class LookupGradingTest : public ::testing::Test {
protected:
    void TearDown() override { PokerHandsManager::ResetState(); }
};

TEST_F(LookupGradingTest, EdgeHandsMatchTheRulesInEveryNaturalVariant) {
    const char* const hands[] = {
        "As Ks Qs Js Ts", // royal flush
        "Ks Qs Js Ts 9s", // king-high straight flush
        "As 2s 3s 4s 5s", // wheel straight flush
        "Ah Kd Qs Jc Ts", // ace-high straight
        "Ah 2d 3s 4c 5s", // wheel
        "Kh Ad 2s 3c 4s", // no straight around the corner
        "9h 2h 7h 5h Kh", // flush
        "Ah Ad Ac As 2h", // four aces with a 2
        "Ah Ad Ac As 4h", // four aces with a 4
        "Ah Ad Ac As 5h", // four aces with a 5
        "Ah Ad Ac As Kh", // four aces with a king
        "2h 2d 2c 2s Ah", // four 2s with an ace
        "3h 3d 3c 3s 4h", // four 3s with a 4
        "4h 4d 4c 4s 2h", // four 4s with a 2
        "4h 4d 4c 4s 5h", // four 4s with a 5
        "5h 5d 5c 5s Ah", // four 5s with an ace
        "Jh Jd Jc Js 2h", // four jacks
        "Th Td Tc Ts Kh", // four tens
        "Kh Kd Kc Ks Ah", // four kings with an ace
        "Ah Ad Ac Ks Kh", // aces full
        "2h 2d Ac As Ah", // aces full, the pair low
        "7h 7d 7c 2s 9h", // three of a kind
        "Ah Ad 9c 9s 2h", // two pair
        "Jh Jd 9c 5s 2h", // jacks
        "Th Td 9c 5s 2h", // tens, which pay nothing
        "Ah Ad 9c 5s 2h", // aces
        "Kh 9d 7c 5s 3h", // nothing
    };
    for (const M mode : NATURAL_MODES) {
        for (const char* const text : hands) {
            ExpectLookupMatchesRules(mode, HandOf(text), text);
        }
    }
}

TEST_F(LookupGradingTest, HandsNoDeckDealsFallBackToTheRules) {
    const CardHand base = HandOf("Jh Jd 9c 5s 2h");
    struct Odd {
        const char* label;
        int slot;
        CardInfoData card;
    };
    const Odd odd[] = {
        {"an empty slot", 4, CardInfoData(CardInfoData::TYPE_NONE, CardInfoData::EMPTY_NUMBER)},
        {"the joker", 4, CardInfoData(CardInfoData::SPADE_TYPE, BasePokerHands::JOKER_NUMBER)},
        {"a high ace", 4, CardInfoData(CardInfoData::SPADE_TYPE, BasePokerHands::HIGH_ACE_NUMBER)},
        {"rank 0", 4, CardInfoData(CardInfoData::SPADE_TYPE, 0)},
        {"rank 15", 4, CardInfoData(CardInfoData::SPADE_TYPE, 15)},
        {"rank 16", 4, CardInfoData(CardInfoData::SPADE_TYPE, 16)},
        {"rank 17", 4, CardInfoData(CardInfoData::SPADE_TYPE, 17)},
        {"suit 0", 2, CardInfoData(CardInfoData::TYPE_NONE, 9)},
        {"suit 5", 2, CardInfoData(5, 9)},
        {"suit 8", 2, CardInfoData(8, 9)},
        {"suit 9", 2, CardInfoData(9, 9)},
    };
    for (const M mode : NATURAL_MODES) {
        for (const Odd& test : odd) {
            CardHand hand = base;
            hand[static_cast<std::size_t>(test.slot)] = test.card;
            ExpectLookupMatchesRules(mode, hand, test.label);
        }
        // A pair in one suit and five of one rank need a repeated card.
        constexpr int HEART = CardInfoData::HEART_TYPE;
        const CardHand suitedPair = {CardInfoData(HEART, 11), CardInfoData(HEART, 11), CardInfoData(HEART, 9),
                                     CardInfoData(HEART, 5), CardInfoData(HEART, 2)};
        ExpectLookupMatchesRules(mode, suitedPair, "a suited pair");
        const CardHand fiveJacks = {CardInfoData(HEART, 11), CardInfoData(HEART, 11), CardInfoData(1, 11),
                                    CardInfoData(3, 11), CardInfoData(4, 11)};
        ExpectLookupMatchesRules(mode, fiveJacks, "five jacks");
    }
}

TEST_F(LookupGradingTest, RandomDealtHandsMatchTheRules) {
    Random random(2024);
    for (const M mode : NATURAL_MODES) {
        for (int round = 0; round < 20000; ++round) {
            // Five distinct cards of the 52-card deck.
            CardHand hand;
            std::vector<int> taken;
            for (CardInfoData& card : hand) {
                int index = 0;
                do {
                    index = random.Range(0, 52);
                } while (std::find(taken.begin(), taken.end(), index) != taken.end());
                taken.push_back(index);
                card = CardInfoData(index / 13 + 1, index % 13 + 1);
            }
            ExpectLookupMatchesRules(mode, hand, "random hand " + std::to_string(round));
        }
    }
}

} // namespace
} // namespace casino
