// Every variant grades from a lookup table built from its rule order. These cases check
// that the two forms agree in hand code, winning cards and group lists: on the hands where
// a key or a table entry could go wrong, on inputs no real deck deals (which must fall back
// to the rules), and on a large random sample of dealt hands. The benchmark of the rules
// compares the two over every hand of the deck and of the joker deck.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hand_text.h"
#include "platform/random.h"
#include "poker/rules/base_poker_hands.h"
#include "poker/rules/grading_lookup.h"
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

const M DEUCES_MODES[] = {
    M::DEUCES_WILD_MODE,       M::DOUBLE_DEUCES_WILD_MODE,       M::TRIPLE_DEUCES_WILD_MODE,
    M::BONUS_DEUCES_WILD_MODE, M::DOUBLE_BONUS_DEUCES_WILD_MODE, M::SUPER_BONUS_DEUCES_WILD_MODE,
};

std::vector<M> AllModes() {
    std::vector<M> modes(std::begin(NATURAL_MODES), std::end(NATURAL_MODES));
    modes.insert(modes.end(), std::begin(DEUCES_MODES), std::end(DEUCES_MODES));
    modes.push_back(M::JOKERS_WILD_MODE);
    return modes;
}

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
    // Without this the first few thousand hands would go by the rules both ways.
    evaluator.PrepareLookup();
    const std::string fast = Graded(evaluator, evaluator.FindHands(hand));
    const std::string rules = Graded(evaluator, evaluator.FindHandsByRules(hand));
    EXPECT_EQ(fast, rules) << GetModeName(mode) << ": " << label;
}

CardHand WithCard(CardHand hand, const std::size_t slot, const CardInfoData card) {
    hand[slot] = card;
    return hand;
}

class LookupGradingTest : public ::testing::Test {
protected:
    void TearDown() override { PokerHandsManager::ResetState(); }
};

TEST_F(LookupGradingTest, EdgeHandsMatchTheRulesInEveryVariant) {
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
        // Deuces as the wild cards.
        "2h 2d 2c 2s Ah", // four deuces with an ace
        "2h 2d 2c 2s 9h", // four deuces
        "2h 2d 2c Ks Ah", // three deuces and two high cards
        "2h 2d 2c 7s 9h", // three deuces and two low cards
        "2h 2d 5c 5s 9h", // two deuces and a pair
        "2h 2d 5h 6h 9h", // two deuces in a flush
        "2h Ah Kh Qh Jh", // wild royal flush
        "2s 2h Kh Qh Jh", // wild royal flush with two deuces
        "2h 3d 3c 3s 3h", // five of a kind with one deuce
        "2h 2d Ac As Ah", // five aces
        "2h 2d 4c 4s 4h", // five 4s
        "2h 2d 9c 9s 9h", // five 9s
        "2h 3d 4c 5s 7h", // straight with a deuce in the gap
        "2h Ad 3c 4s 5h", // wheel with a deuce
        "2h Ad Kc Qs Th", // ace-high straight with a deuce
        "2h Kd 9c 5s 3h", // a deuce and nothing
        "2h 7h 8h 9h Th", // straight flush with a deuce
        "2h 2d Jc Js 9h", // two deuces and a pair of jacks
        // The joker as the wild card.
        "JK Ah Kh Qh Jh", // wild royal flush
        "JK Kh Qh Jh Th", // straight flush with the joker at the top
        "JK Ah Ad Ac As", // five aces
        "JK 7h 7d 7c 2s", // four of a kind
        "JK 7h 7d 9c 9s", // full house
        "JK 7h 7d 9c 3s", // three of a kind
        "JK Kh 9d 5c 3s", // kings
        "JK Ah 9d 5c 3s", // aces
        "JK Qh 9d 5c 3s", // queens, which pay nothing in Jokers Wild
        "JK 2h 3d 4c 5s", // wheel
        "JK 3h 4d 6c 7s", // straight with the joker in the gap
        "JK 3h 7h 9h Kh", // flush
    };
    for (const M mode : AllModes()) {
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
    for (const M mode : AllModes()) {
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
        // The same with the wild cards: a suited pair beside a deuce or the joker, five
        // deuces, and two jokers.
        const CardInfoData kingOfHearts(HEART, 13);
        const CardInfoData joker(CardInfoData::SPADE_TYPE, BasePokerHands::JOKER_NUMBER);
        ExpectLookupMatchesRules(mode, WithCard(HandOf("Kh Qh 2s 5h 7h"), 1, kingOfHearts), "a suited pair and a deuce");
        ExpectLookupMatchesRules(mode, WithCard(HandOf("Kh Qh JK 5h 7h"), 1, kingOfHearts), "a suited pair and the joker");
        const CardHand fiveDeuces = {CardInfoData(HEART, 2), CardInfoData(HEART, 2), CardInfoData(1, 2),
                                     CardInfoData(3, 2), CardInfoData(4, 2)};
        ExpectLookupMatchesRules(mode, fiveDeuces, "five deuces");
        ExpectLookupMatchesRules(mode, WithCard(HandOf("JK 7h 7d 9c 3s"), 4, joker), "two jokers");
        ExpectLookupMatchesRules(mode, WithCard(HandOf("JK Ah Kh Qh 3h"), 4, joker), "two jokers in a flush");
        // Wild cards whose suits no deck deals, which the rules do not look at.
        for (const int suit : {CardInfoData::TYPE_NONE, 5, 8, -1}) {
            CardHand hand = HandOf("2h 2d 9h 7h 5h");
            hand[0].type = suit;
            ExpectLookupMatchesRules(mode, hand, "a deuce of suit " + std::to_string(suit));
            hand = HandOf("JK Ad Kd Qd Jd");
            hand[0].type = suit;
            ExpectLookupMatchesRules(mode, hand, "the joker of suit " + std::to_string(suit));
        }
    }
}

// Five distinct cards of a deck of deckSize cards: the 52 cards, and the joker as card 52.
CardHand RandomHand(Random& random, const int deckSize) {
    CardHand hand;
    std::vector<int> taken;
    for (CardInfoData& card : hand) {
        int index = 0;
        do {
            index = random.Range(0, deckSize);
        } while (std::find(taken.begin(), taken.end(), index) != taken.end());
        taken.push_back(index);
        card = index == 52 ? CardInfoData(random.Range(1, 5), BasePokerHands::JOKER_NUMBER)
                           : CardInfoData(index / 13 + 1, index % 13 + 1);
    }
    return hand;
}

TEST_F(LookupGradingTest, RandomDealtHandsMatchTheRules) {
    Random random(2024);
    for (const M mode : AllModes()) {
        for (int round = 0; round < 20000; ++round) {
            ExpectLookupMatchesRules(mode, RandomHand(random, 52), "random hand " + std::to_string(round));
        }
    }
    // Jokers Wild deals from 53 cards; a tenth of its hands hold the joker.
    for (int round = 0; round < 20000; ++round) {
        ExpectLookupMatchesRules(M::JOKERS_WILD_MODE, RandomHand(random, 53), "random joker-deck hand " + std::to_string(round));
    }
}

// A fresh evaluator grades by the rules until it has graded enough hands to build its
// table; the hands on both sides of that point must grade as the rules grade them.
TEST_F(LookupGradingTest, GradingStaysTheSameWhenTheTableIsBuilt) {
    Random random(77);
    for (const M mode : AllModes()) {
        PokerHandsManager::ResetState();
        BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(mode);
        for (int round = 0; round < 6000; ++round) {
            const CardHand hand = RandomHand(random, mode == M::JOKERS_WILD_MODE ? 53 : 52);
            const std::string graded = Graded(evaluator, evaluator.FindHands(hand));
            EXPECT_EQ(graded, Graded(evaluator, evaluator.FindHandsByRules(hand))) << GetModeName(mode) << ": hand " << round;
        }
    }
}

// The hash must give every key of a family a slot of its own, and each key's hand must
// read back as that key: a shared slot or a wrong hand would pay one hand as another.
TEST_F(LookupGradingTest, EveryKeyOfAFamilyHasItsOwnSlot) {
    using rules_detail::WildCards;
    for (const WildCards wild : {WildCards::None, WildCards::Deuces, WildCards::Joker}) {
        const rules_detail::LookupFamily& family = rules_detail::LookupFamilyOf(wild);
        const std::size_t slots = std::size_t{1} << rules_detail::LookupSlotBits(wild);
        std::vector<std::uint64_t> owner(slots, 0);
        for (const std::uint64_t key : family.keys) {
            const std::size_t slot = family.hash.SlotOf(key);
            ASSERT_LT(slot, slots);
            EXPECT_EQ(owner[slot], 0U) << "keys " << std::hex << owner[slot] << " and " << key << " share slot " << std::dec << slot;
            owner[slot] = key;
            const rules_detail::LookupKey readBack = rules_detail::LookupKeyOf(wild, rules_detail::HandOfKey(wild, key));
            EXPECT_EQ(readBack.key, key) << std::hex << key;
            EXPECT_EQ(readBack.invalid, 0U) << std::hex << key;
        }
    }
}

} // namespace
} // namespace casino
