/*
 * Grades written-out and enumerated poker hands through the evaluator that PokerHandsManager hands
 * out for a mode, and compares the results with fixed tables. A hand travels as text through
 * HandOf into FindHands, which returns the hand code and leaves the winning-card marks and group
 * lists in the evaluator, so a test must grade first and read those afterwards. The chosen hands
 * pin the edge cases, the table shapes pin row order and pays, and a walk over whole decks counts
 * how often each code comes up. Evaluators are shared through the manager, so both fixtures reset
 * it after a test.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hand_text.h"
#include "poker/rules/base_poker_hands.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino {
namespace {

using testing::HandOf;
using testing::MarksText;
using H = BasePokerHands;
using M = PokerMode;

// Fixture for the tests on chosen hands and pay tables; the deck enumeration has a fixture of its
// own because it takes parameters.
class EvaluatorTest : public ::testing::Test {
protected:
    // Evaluators keep their last result, and they switch from the rules to a lookup table once
    // they have graded enough hands. Resetting here keeps one test's grading from deciding how the
    // next one starts.
    void TearDown() override { PokerHandsManager::ResetState(); }

    static int Grade(const M mode, const char* hand) {
        return PokerHandsManager::EvaluatorFor(mode).FindHands(HandOf(hand));
    }
};

// One graded hand with its expected result. The marks follow the order in which the cards are
// written, so "Jh 3c Jd 5s 9h" with a pair of jacks expects "10100". A wild card is not marked in
// every winning hand: "Ks Kh 5d 8c 2s" expects "11000" for three kings, while the full house "Ks
// Kh 9d 9c 2s" expects "11111".
struct GradeCase {
    M mode;
    // Card text as HandOf reads it, with JK for the joker. Reordering the cards of a case means
    // reordering its marks too.
    const char* hand;
    // The code FindHands must return. The same cards can need another code in another mode: four
    // kings with a 3 are FOUR_5S_THRU_KINGS in Bonus Poker but FOUR_JS_QS_KS in Aces and Faces.
    int code;
    const char* marks;  // nullptr when the case is not about the marks
};

// The edge cases of every variant, graded through the evaluator that serves the mode.
const GradeCase GRADE_CASES[] = {
    // Jacks or Better.
    {M::JACKS_OR_BETTER_MODE, "As Ts Js Qs Ks", H::ROYAL_STRAIGHT_FLUSH, "11111"},
    {M::JACKS_OR_BETTER_MODE, "As Th Jd Qc Ks", H::STRAIGHT, "11111"},
    {M::JACKS_OR_BETTER_MODE, "Ah 2h 3h 4h 5h", H::STRAIGHT_FLUSH, "11111"},
    {M::JACKS_OR_BETTER_MODE, "5c 6c 7c 8c 9c", H::STRAIGHT_FLUSH, "11111"},
    {M::JACKS_OR_BETTER_MODE, "9c Tc Jc Qc Kc", H::STRAIGHT_FLUSH, nullptr},
    {M::JACKS_OR_BETTER_MODE, "Kd Ac 2h 3s 4d", H::HIGH_CARD, "00000"},
    {M::JACKS_OR_BETTER_MODE, "Qd Kc Ah 2s 3d", H::HIGH_CARD, nullptr},
    {M::JACKS_OR_BETTER_MODE, "Jh 3c Jd 5s 9h", H::JACKS_OR_BETTER, "10100"},
    {M::JACKS_OR_BETTER_MODE, "Th Td 3c 5s 9h", H::HIGH_CARD, "00000"},
    {M::JACKS_OR_BETTER_MODE, "Ah 3c 5s 9h Ad", H::JACKS_OR_BETTER, "10001"},
    {M::JACKS_OR_BETTER_MODE, "Kh 5s Kd Kc 5h", H::FULL_HOUSE, "11111"},
    {M::JACKS_OR_BETTER_MODE, "Kh 9h Kd 5c 5s", H::TWO_PAIR, "10111"},
    {M::JACKS_OR_BETTER_MODE, "2s 7h 9d 7c 7d", H::THREE_OF_A_KIND, "01011"},
    {M::JACKS_OR_BETTER_MODE, "7s 7h Kd 7c 7d", H::FOUR_OF_A_KIND, "11011"},
    {M::JACKS_OR_BETTER_MODE, "2s 5s 9s Js Ks", H::FLUSH, "11111"},
    // Natural variants.
    {M::BONUS_POKER_MODE, "As Ah 7s Ad Ac", H::FOUR_ACES, "11011"},
    {M::BONUS_POKER_MODE, "7s 7h 7d 7c Ks", H::FOUR_5S_THRU_KINGS, "11110"},
    {M::BONUS_POKER_MODE, "3s 3h 3d 3c Ks", H::FOUR_2S_3S_4S, "11110"},
    {M::BONUS_POKER_MODE, "Ks Kh Kd Kc 3s", H::FOUR_5S_THRU_KINGS, nullptr},
    {M::ACES_AND_FACES_MODE, "Ks Kh Kd Kc 3s", H::FOUR_JS_QS_KS, "11110"},
    {M::ACES_AND_FACES_MODE, "Ts Th Td Tc 3s", H::FOUR_2S_THRU_10S, nullptr},
    {M::ACES_AND_FACES_MODE, "As Ah Ad Ac 3s", H::FOUR_ACES, nullptr},
    {M::ACES_AND_FACES_MODE, "2s 2h 2d 2c 3s", H::FOUR_2S_THRU_10S, nullptr},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "As Ah Ad Ac 3s", H::FOUR_ACES_WITH_2_3_4, "11111"},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "As Ah Ad Ac Ks", H::FOUR_ACES, "11110"},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "2s 2h 2d 2c As", H::FOUR_2S_3S_4S_WITH_ACE_2_3_4, "11111"},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "2s 2h 2d 2c 9s", H::FOUR_2S_3S_4S, nullptr},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "3s 3h 3d 3c 4s", H::FOUR_2S_3S_4S_WITH_ACE_2_3_4, nullptr},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "3s 3h 3d 3c 2s", H::FOUR_2S_3S_4S_WITH_ACE_2_3_4, nullptr},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "3s 3h 3d 3c 5s", H::FOUR_2S_3S_4S, nullptr},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "4s 4h 4d 4c As", H::FOUR_2S_3S_4S_WITH_ACE_2_3_4, nullptr},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "As Ah Ad Ac 5s", H::FOUR_ACES, nullptr},
    {M::TRIPLE_DOUBLE_BONUS_MODE, "As Ah Ad Ac 4s", H::FOUR_ACES_WITH_2_3_4, nullptr},
    {M::BONUS_POKER_DELUXE_MODE, "7s 7h 7d 7c Ks", H::FOUR_OF_A_KIND, nullptr},
    {M::BONUS_POKER_DELUXE_MODE, "As Ah Ad Ac 3s", H::FOUR_OF_A_KIND, nullptr},
    {M::ALL_AMERICAN_MODE, "2s 2h 2d 2c Ks", H::FOUR_OF_A_KIND, nullptr},
    // Deuces Wild family.
    {M::DEUCES_WILD_MODE, "Ah Kh Qh Jh Th", H::ROYAL_FLUSH_NO_DEUCES, "11111"},
    {M::DEUCES_WILD_MODE, "Ah Kh Qh 2c Th", H::ROYAL_FLUSH_WITH_DEUCES, "11111"},
    {M::DEUCES_WILD_MODE, "2s 2h 2d 2c 9s", H::FOUR_DEUCES, "00001"},
    {M::DEUCES_WILD_MODE, "2s 2h 9s 2d 2c", H::FOUR_DEUCES, "00100"},
    {M::DEUCES_WILD_MODE, "2s 2h 2d 2c As", H::FOUR_DEUCES, "00001"},
    {M::DEUCES_WILD_MODE, "2s 2h 2d 7c 7s", H::FIVE_OF_KIND, "11111"},
    {M::DEUCES_WILD_MODE, "9s 9h 9d 9c 2s", H::FIVE_OF_KIND, nullptr},
    {M::DEUCES_WILD_MODE, "3s 4h 6d 7c 2s", H::STRAIGHT, "11111"},
    {M::DEUCES_WILD_MODE, "3s 4h 6d 8c 2s", H::HIGH_CARD, nullptr},
    // A-K with three deuces passes the sequence test through the ace-high copy, but the same
    // cards make four aces, which is tried first and pays more.
    {M::DEUCES_WILD_MODE, "As Kh 2d 2c 2s", H::FOUR_OF_A_KIND, "10000"},
    {M::DEUCES_WILD_MODE, "As Kh Qd 2c 2s", H::STRAIGHT, "11111"},
    {M::DEUCES_WILD_MODE, "Ks Ah 2d 2c 2s", H::FOUR_OF_A_KIND, "01000"},
    {M::DEUCES_WILD_MODE, "As Ks 2d 2c 2h", H::ROYAL_FLUSH_WITH_DEUCES, nullptr},
    {M::DEUCES_WILD_MODE, "5s 9s 2d 2c 2h", H::STRAIGHT_FLUSH, nullptr},
    {M::DEUCES_WILD_MODE, "5s 9h 2d 2c 2h", H::FOUR_OF_A_KIND, "01000"},
    {M::DEUCES_WILD_MODE, "As 3s 4s 5s 2h", H::STRAIGHT_FLUSH, nullptr},
    {M::DEUCES_WILD_MODE, "Ks Kh 5d 8c 9s", H::HIGH_CARD, "00000"},
    {M::DEUCES_WILD_MODE, "Ks Kh 5d 8c 2s", H::THREE_OF_A_KIND, "11000"},
    {M::DEUCES_WILD_MODE, "Ks Kh Kd 2c 9s", H::FOUR_OF_A_KIND, "11100"},
    {M::DEUCES_WILD_MODE, "Ks Kh 9d 9c 2s", H::FULL_HOUSE, "11111"},
    {M::DEUCES_WILD_MODE, "Ks Kh 9d 9c 4s", H::HIGH_CARD, nullptr},
    {M::DEUCES_WILD_MODE, "3h 7h 9h Jh 2s", H::FLUSH, "11111"},
    {M::DOUBLE_DEUCES_WILD_MODE, "2s 2h 2d 2c As", H::FOUR_DEUCES, nullptr},
    {M::TRIPLE_DEUCES_WILD_MODE, "2s 2h 2d 2c As", H::FOUR_DEUCES, nullptr},
    {M::BONUS_DEUCES_WILD_MODE, "2s 2h 2d 7c 7s", H::FIVE_6_THRU_KING, nullptr},
    {M::BONUS_DEUCES_WILD_MODE, "2s 2h 2d 2c As", H::FOUR_DEUCES_WITH_ACE, "00001"},
    {M::BONUS_DEUCES_WILD_MODE, "2s Ah Ad Ac As", H::FIVE_ACES, "01111"},
    {M::BONUS_DEUCES_WILD_MODE, "2s 2h 4d 4c 4s", H::FIVE_3_4_5, "00111"},
    {M::BONUS_DEUCES_WILD_MODE, "2s 2h 2d 2c 9s", H::FOUR_DEUCES, nullptr},
    {M::DOUBLE_BONUS_DEUCES_WILD_MODE, "2s 2h 2d 2c As", H::FOUR_DEUCES_WITH_ACE, nullptr},
    {M::SUPER_BONUS_DEUCES_WILD_MODE, "2s 2h 2d 7c 7s", H::FIVE_OF_KIND, nullptr},
    {M::SUPER_BONUS_DEUCES_WILD_MODE, "9s 9h 9d 9c 2s", H::FIVE_OF_KIND_WITH_1DEUCE, "11111"},
    {M::SUPER_BONUS_DEUCES_WILD_MODE, "2s 2h 2d 2c As", H::FOUR_DEUCES_WITH_ACE, nullptr},
    // Jokers Wild.
    {M::JOKERS_WILD_MODE, "Ks 9h 6d 3c JK", H::KINGS_OR_BETTER, "10000"},
    {M::JOKERS_WILD_MODE, "Qs 9h 6d 3c JK", H::HIGH_CARD, nullptr},
    {M::JOKERS_WILD_MODE, "9h As 6d 3c JK", H::KINGS_OR_BETTER, "01000"},
    {M::JOKERS_WILD_MODE, "As Ah Ad Ac JK", H::FIVE_OF_KIND, "11111"},
    {M::JOKERS_WILD_MODE, "Ts Js Qs Ks JK", H::WILD_ROYAL_STRAIGHT_FLUSH, "11111"},
    {M::JOKERS_WILD_MODE, "As Ks Qs Js Ts", H::ROYAL_STRAIGHT_FLUSH, "11111"},
    {M::JOKERS_WILD_MODE, "Ah Kd Qc JK Ts", H::STRAIGHT, nullptr},
    {M::JOKERS_WILD_MODE, "Kh Kd 9c JK 9s", H::FULL_HOUSE, nullptr},
    {M::JOKERS_WILD_MODE, "Kh Kd 9c 4c 9s", H::TWO_PAIR, "11101"},
    {M::JOKERS_WILD_MODE, "Qh Qd 9c 4c 3s", H::HIGH_CARD, nullptr},
    {M::JOKERS_WILD_MODE, "Qh Qd 9c 4c JK", H::THREE_OF_A_KIND, "11000"},
};

// Runs the whole table in one test. The checks are EXPECTs, so one wrong case does not hide the
// rest, and the mode and hand in the message tell which case failed.
TEST_F(EvaluatorTest, GradesTheEdgeCasesOfEveryVariant) {
    for (const GradeCase& test : GRADE_CASES) {
        // Held by non-const reference because FindHands stores the marks in this object, and the
        // marks are read back from it below.
        BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(test.mode);
        const CardHand hand = HandOf(test.hand);
        EXPECT_EQ(evaluator.FindHands(hand), test.code) << GetModeName(test.mode) << ": " << test.hand;
        // The null check must come first: comparing the marks string with a null char pointer
        // would be undefined behaviour, not a failed check.
        if (test.marks != nullptr) {
            EXPECT_EQ(MarksText(evaluator.GetWinningCardIndexes()), test.marks)
                << GetModeName(test.mode) << ": " << test.hand;
        }
    }
}

// Callers go on using their hand after grading, so reordering the cards, or turning an ace into a
// high ace, must happen on the evaluator's own copy. The table of edge cases is reused because it
// covers straights, wild cards and aces in every slot order listed there.
TEST_F(EvaluatorTest, GradingLeavesTheCallersCardsAlone) {
    for (const GradeCase& test : GRADE_CASES) {
        const CardHand hand = HandOf(test.hand);
        // The hand passed in is a non-const copy, so that a change made through a non-const
        // parameter would show up against the untouched original.
        CardHand graded = hand;
        PokerHandsManager::EvaluatorFor(test.mode).FindHands(graded);
        EXPECT_EQ(graded, hand) << test.hand;
    }
}

// The order of the two hands matters. The full house sets all five marks, then a hand with nothing
// in it must clear them again; an evaluator that only ever set marks would still report "11111"
// for the second hand.
TEST_F(EvaluatorTest, MarksAreOverwrittenByTheNextHand) {
    BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(M::JACKS_OR_BETTER_MODE);
    evaluator.FindHands(HandOf("Kh 5s Kd Kc 5h"));
    EXPECT_EQ(MarksText(evaluator.GetWinningCardIndexes()), "11111");
    evaluator.FindHands(HandOf("Kh 4s 8d 3c 5h"));
    EXPECT_EQ(MarksText(evaluator.GetWinningCardIndexes()), "00000");
}

// Checks the two lists that describe groups of equal ranks. They run in parallel: entry i of the
// counts belongs to entry i of the ranks, so {2, 3} with {5, 13} means two 5s and three kings.
// Cards without a partner are left out, and the order is not the dealt one, since the kings come
// first in that hand.
TEST_F(EvaluatorTest, GroupListsFollowTheCountingRules) {
    struct Case {
        M mode;
        const char* hand;
        std::vector<int> counts;
        std::vector<int> ranks;
    };
    // The wild cases fix where a wild card is counted. With kings, nines and a deuce it joins the
    // kings, giving {2, 3}; with no pair it joins the highest card, and an ace, listed as rank 1,
    // beats a king. The lists are not the grade: four deuces and a 9 count as five 9s but grade as
    // FOUR_DEUCES, and a queen with the joker counts as a pair in Jokers Wild but grades as
    // HIGH_CARD.
    const Case cases[] = {
        {M::JACKS_OR_BETTER_MODE, "Kh 5s Kd Kc 5h", {2, 3}, {5, 13}},
        {M::JACKS_OR_BETTER_MODE, "Ah 5s Ad 5c 9h", {2, 2}, {1, 5}},
        {M::JACKS_OR_BETTER_MODE, "Ah 4s 6d 5c 9h", {}, {}},
        {M::DEUCES_WILD_MODE, "Ks Kh 9d 9c 2s", {2, 3}, {9, 13}},
        {M::DEUCES_WILD_MODE, "Ks 5h 9d 8c 2s", {2}, {13}},
        {M::DEUCES_WILD_MODE, "Ks Ah 9d 8c 2s", {2}, {1}},
        {M::DEUCES_WILD_MODE, "Ks 5h 9d 2c 2s", {3}, {13}},
        {M::DEUCES_WILD_MODE, "2h 2s 2d 2c 9d", {5}, {9}},
        {M::JOKERS_WILD_MODE, "7s 7h 7d 7c JK", {5}, {7}},
        {M::JOKERS_WILD_MODE, "Qs 9h 6d 3c JK", {2}, {12}},
    };
    for (const Case& test : cases) {
        BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(test.mode);
        evaluator.FindHands(HandOf(test.hand));
        // Both lists are copied into vectors, so a list that is too long or too short fails the
        // comparison as well, and the failure prints the full contents.
        std::vector<int> counts;
        std::vector<int> ranks;
        for (int index = 0; index < evaluator.GetSameNumberCountList().Size(); ++index) {
            counts.push_back(evaluator.GetSameNumberCountList()[index]);
        }
        for (int index = 0; index < evaluator.GetSameNumberList().Size(); ++index) {
            ranks.push_back(evaluator.GetSameNumberList()[index]);
        }
        EXPECT_EQ(counts, test.counts) << test.hand;
        EXPECT_EQ(ranks, test.ranks) << test.hand;
    }
}

// One example hand per hand code; a code may need a different hand in another family.
const std::multimap<int, const char*> EXAMPLES = {
    {H::ROYAL_STRAIGHT_FLUSH, "As Ks Qs Js Ts"},
    {H::WILD_ROYAL_STRAIGHT_FLUSH, "JK Ks Qs Js Ts"},
    {H::ROYAL_FLUSH_NO_DEUCES, "As Ks Qs Js Ts"},
    {H::ROYAL_FLUSH_WITH_DEUCES, "2s Ks Qs Js Ts"},
    {H::FIVE_OF_KIND, "2s 2h 7d 7c 7s"},
    {H::FIVE_OF_KIND, "As Ah Ad Ac JK"},
    {H::FIVE_ACES, "2s 2h Ad Ac As"},
    {H::FIVE_3_4_5, "2s 2h 4d 4c 4s"},
    {H::FIVE_6_THRU_KING, "2s 2h 9d 9c 9s"},
    {H::FIVE_OF_KIND_WITH_1DEUCE, "2s 9h 9d 9c 9s"},
    {H::FOUR_OF_A_KIND, "7s 7h 7d 7c Ks"},
    {H::FOUR_OF_A_KIND, "2s 7h 7d 7c Ks"},
    {H::FOUR_OF_A_KIND, "JK 7h 7d 7c Ks"},
    {H::FOUR_DEUCES, "2s 2h 2d 2c 9s"},
    {H::FOUR_DEUCES_WITH_ACE, "2s 2h 2d 2c As"},
    {H::FOUR_ACES, "As Ah Ad Ac Ks"},
    {H::FOUR_2S_3S_4S, "3s 3h 3d 3c Ks"},
    {H::FOUR_5S_THRU_KINGS, "7s 7h 7d 7c Ks"},
    {H::FOUR_JS_QS_KS, "Ks Kh Kd Kc 3s"},
    {H::FOUR_2S_THRU_10S, "9s 9h 9d 9c Ks"},
    {H::FOUR_ACES_WITH_2_3_4, "As Ah Ad Ac 3s"},
    {H::FOUR_2S_3S_4S_WITH_ACE_2_3_4, "3s 3h 3d 3c As"},
    {H::STRAIGHT_FLUSH, "5h 6h 7h 8h 9h"},
    {H::FULL_HOUSE, "Ks Kh Kd 9c 9s"},
    {H::FLUSH, "3h 7h 9h Jh Kh"},
    {H::STRAIGHT, "5h 6d 7h 8c 9s"},
    {H::THREE_OF_A_KIND, "7s 7h 7d Kc 9s"},
    {H::TWO_PAIR, "Ks Kh 9d 9c 4s"},
    {H::JACKS_OR_BETTER, "Js Jh 3d 5c 9s"},
    {H::KINGS_OR_BETTER, "Ks Kh 3d 5c 9s"},
};

// Expected pay table of one mode. The two vectors run in parallel, one entry per row: the hand
// code and what that row pays for a bet of five credits.
struct TableShape {
    M mode;
    std::vector<int> codes;
    std::vector<std::int64_t> betFive;
};

// Rows stand in the order in which hands are tried, which is not the order of their pays. In Aces
// and Faces, code 150 pays 250 and stands above code 123, which pays 400. Sorting a table by pay
// would break this test.
const TableShape TABLE_SHAPES[] = {
    {M::JACKS_OR_BETTER_MODE, {101, 150, 120, 151, 152, 153, 154, 155, 191}, {1250, 250, 100, 45, 30, 20, 15, 10, 5}},
    {M::DEUCES_WILD_MODE, {103, 121, 104, 110, 150, 120, 151, 152, 153, 154}, {4000, 1000, 125, 75, 45, 25, 15, 10, 10, 5}},
    {M::JOKERS_WILD_MODE, {101, 110, 102, 150, 120, 151, 152, 153, 154, 155, 192},
     {4000, 750, 400, 250, 75, 35, 25, 15, 10, 5, 5}},
    {M::ALL_AMERICAN_MODE, {101, 150, 120, 151, 152, 153, 154, 155, 191}, {4000, 1000, 150, 40, 40, 40, 15, 5, 5}},
    {M::WHITE_HOT_ACES_MODE, {101, 150, 123, 124, 125, 151, 152, 153, 154, 155, 191},
     {4000, 500, 1200, 600, 250, 45, 25, 20, 15, 5, 5}},
    {M::ACES_AND_FACES_MODE, {101, 150, 123, 126, 127, 151, 152, 153, 154, 155, 191},
     {4000, 250, 400, 200, 125, 40, 25, 20, 15, 10, 5}},
    {M::DOUBLE_DEUCES_WILD_MODE, {103, 121, 104, 110, 150, 120, 151, 152, 153, 154}, {4000, 2000, 125, 80, 55, 20, 15, 10, 10, 5}},
    {M::TRIPLE_DEUCES_WILD_MODE, {103, 121, 104, 110, 150, 120, 151, 152, 153, 154}, {4000, 3000, 100, 50, 40, 20, 15, 10, 10, 5}},
    {M::BONUS_DEUCES_WILD_MODE, {103, 122, 121, 104, 111, 112, 113, 150, 120, 151, 152, 153, 154},
     {4000, 2000, 1000, 125, 400, 200, 100, 45, 20, 20, 15, 5, 5}},
    {M::DOUBLE_BONUS_DEUCES_WILD_MODE, {103, 122, 121, 104, 111, 112, 113, 150, 120, 151, 152, 153, 154},
     {4000, 2000, 1000, 125, 800, 250, 100, 60, 20, 15, 10, 5, 5}},
    {M::SUPER_BONUS_DEUCES_WILD_MODE, {103, 122, 121, 114, 104, 110, 150, 120, 151, 152, 153, 154},
     {4000, 2000, 1000, 800, 125, 75, 45, 20, 15, 10, 10, 5}},
    {M::BONUS_POKER_DELUXE_MODE, {101, 150, 120, 151, 152, 153, 154, 155, 191}, {4000, 250, 400, 45, 30, 20, 15, 5, 5}},
    {M::BONUS_POKER_MODE, {101, 150, 123, 124, 125, 151, 152, 153, 154, 155, 191},
     {4000, 250, 400, 200, 125, 40, 25, 20, 15, 10, 5}},
    {M::DOUBLE_BONUS_POKER_MODE, {101, 150, 123, 124, 125, 151, 152, 153, 154, 155, 191},
     {4000, 250, 800, 400, 250, 45, 30, 25, 15, 5, 5}},
    {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, {101, 150, 128, 129, 123, 124, 125, 151, 152, 153, 154, 155, 191},
     {4000, 250, 2000, 800, 800, 400, 250, 45, 25, 20, 15, 5, 5}},
    {M::TRIPLE_DOUBLE_BONUS_MODE, {101, 150, 128, 129, 123, 124, 125, 151, 152, 153, 154, 155, 191},
     {4000, 250, 4000, 2000, 800, 400, 250, 45, 30, 20, 10, 5, 5}},
};

TEST_F(EvaluatorTest, PayTablesHaveTheirRowsInGradingOrder) {
    // Stops at once if an entry is dropped from the list, since a missing mode would otherwise
    // just go unchecked. The 16 are nine modes without wild cards, six with deuces and one with
    // the joker.
    ASSERT_EQ(std::size(TABLE_SHAPES), 16U);
    for (const TableShape& shape : TABLE_SHAPES) {
        const BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(shape.mode);
        const PayTable table = evaluator.GetPayTable();
        // Must be an ASSERT: the loop below indexes the table's rows by the length of the expected
        // list and would run past the end of a shorter table.
        ASSERT_EQ(table.rows.size(), shape.codes.size()) << GetModeName(shape.mode);
        for (std::size_t row = 0; row < shape.codes.size(); ++row) {
            EXPECT_EQ(table.rows[row].code, shape.codes[row]) << GetModeName(shape.mode) << " row " << row;
            // Pays are indexed by bet minus one, so index 4 is the five-credit pay.
            EXPECT_EQ(table.rows[row].pays[4], shape.betFive[row]) << GetModeName(shape.mode) << " row " << row;
            // The index lookup must be the inverse of the row order. In Jacks or Better, code 191
            // is the ninth entry, so its index must be 8.
            EXPECT_EQ(evaluator.GetHandCategoryIndex(shape.codes[row]), static_cast<int>(row));
            // The pays of a row are its one-credit pay times the bet, except where a jackpot
            // jumps at five credits.
            for (std::size_t bet = 1; bet < 4; ++bet) {
                // Covers bets two to four, the five-credit pay having been compared above. A row
                // paying 800 for one credit must pay 1600, 2400 and 3200 here.
                EXPECT_EQ(table.rows[row].pays[bet], table.rows[row].pays[0] * static_cast<std::int64_t>(bet + 1));
            }
        }
        // A hand without a paying row has no index, and -1 says so. HIGH_CARD is a real grading
        // result, while 999 stands in no table; both must give the same answer.
        EXPECT_EQ(evaluator.GetHandCategoryIndex(H::HIGH_CARD), -1);
        EXPECT_EQ(evaluator.GetHandCategoryIndex(999), -1);
    }
}

// Guards against a row that is shadowed by a broader one tried earlier. Were FOUR_ACES tried
// before FOUR_ACES_WITH_2_3_4, the second row would still be printed in the table but no hand
// could be paid by it.
TEST_F(EvaluatorTest, EveryRowOfEveryPayTableIsReachable) {
    for (const TableShape& shape : TABLE_SHAPES) {
        BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(shape.mode);
        for (const int code : shape.codes) {
            bool reached = false;
            // A code with no example gives an empty range, so the loop does not run and the row is
            // reported as unreachable.
            const auto [first, last] = EXAMPLES.equal_range(code);
            // One matching example is enough, and an example that grades otherwise is no error. In
            // Jokers Wild, "2s 2h 7d 7c 7s" is just a full house, so FIVE_OF_KIND is reached there
            // by the four aces with the joker.
            for (auto example = first; example != last && !reached; ++example) {
                reached = evaluator.FindHands(HandOf(example->second)) == code;
            }
            EXPECT_TRUE(reached) << GetModeName(shape.mode) << " never grades " << code;
        }
    }
}

// These modes split four of a kind by rank. FOUR_OF_A_KIND must have no index in them, so that the
// plain code cannot be used to look up a row there.
TEST_F(EvaluatorTest, BonusVariantsHaveNoPlainFourOfAKindRow) {
    for (const M mode : {M::BONUS_POKER_MODE, M::WHITE_HOT_ACES_MODE, M::DOUBLE_BONUS_POKER_MODE,
                         M::DOUBLE_DOUBLE_BONUS_POKER_MODE, M::TRIPLE_DOUBLE_BONUS_MODE, M::ACES_AND_FACES_MODE}) {
        EXPECT_EQ(PokerHandsManager::EvaluatorFor(mode).GetHandCategoryIndex(H::FOUR_OF_A_KIND), -1)
            << GetModeName(mode);
    }
}

// Follows a hand from its cards to the credits paid, which ties the hand codes to the pay tables;
// the tests above check the two separately.
TEST_F(EvaluatorTest, PaysOfTheNamedCases) {
    struct Case {
        M mode;
        const char* hand;
        int bet;
        std::int64_t pay;
    };
    // The fifth card alone moves four aces from 800 to 2000 credits in Double Double Bonus. The
    // Jokers Wild royal is played with four credits, so it pays 4 times 800, or 3200. The pair of
    // tens has no row in Jacks or Better, and its pay must be 0.
    const Case cases[] = {
        {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "As Ah Ad Ac 3s", 5, 2000},
        {M::DOUBLE_DOUBLE_BONUS_POKER_MODE, "As Ah Ad Ac Ks", 5, 800},
        {M::TRIPLE_DOUBLE_BONUS_MODE, "As Ah Ad Ac 4s", 5, 4000},
        {M::TRIPLE_DOUBLE_BONUS_MODE, "As Ks Qs Js Ts", 5, 4000},
        {M::TRIPLE_DOUBLE_BONUS_MODE, "7s 7h 7d Kc 9s", 5, 10},
        {M::BONUS_POKER_DELUXE_MODE, "7s 7h 7d 7c Ks", 5, 400},
        {M::ALL_AMERICAN_MODE, "7s 7h 7d 7c Ks", 5, 150},
        {M::ALL_AMERICAN_MODE, "3h 7h 9h Jh Kh", 5, 40},
        {M::ALL_AMERICAN_MODE, "5h 6d 7h 8c 9s", 5, 40},
        {M::ALL_AMERICAN_MODE, "Ks Kh Kd 9c 9s", 5, 40},
        {M::JOKERS_WILD_MODE, "As Ks Qs Js Ts", 4, 3200},
        {M::JACKS_OR_BETTER_MODE, "Th Td 3c 5s 9h", 5, 0},
    };
    for (const Case& test : cases) {
        BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(test.mode);
        const int code = evaluator.FindHands(HandOf(test.hand));
        // Pay takes the bet as a number of credits starting at one, unlike the pays array, whose
        // first index is zero.
        EXPECT_EQ(evaluator.GetPayTable().Pay(code, test.bet), test.pay) << GetModeName(test.mode) << ": " << test.hand;
    }
}

// The category list is the pay table as text, one map per row. A caller may edit the list it gets,
// so this test also checks that an edit does not reach the evaluator.
TEST_F(EvaluatorTest, CategoryListsAreFreshCopiesOfThePayTable) {
    for (const TableShape& shape : TABLE_SHAPES) {
        const BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(shape.mode);
        // Not const, because the map's operator[] needs a mutable map and because the title is
        // overwritten at the end.
        HandCategories first = evaluator.GetHandCategories();
        const HandCategories second = evaluator.GetHandCategories();
        ASSERT_EQ(first, second);
        const PayTable table = evaluator.GetPayTable();
        ASSERT_EQ(first.size(), table.rows.size());
        for (std::size_t row = 0; row < first.size(); ++row) {
            // The keys are collected before operator[] is used on the row, since looking up a
            // missing key that way would insert it and hide the gap.
            const std::set<std::string> keys = [&] {
                std::set<std::string> names;
                for (const auto& [key, value] : first[row]) {
                    names.insert(key);
                }
                return names;
            }();
            // Compares the whole set, so an extra key fails just as a missing one does. The extra
            // parentheses keep the macro from splitting the braced list at its commas.
            EXPECT_EQ(keys, (std::set<std::string>{"title", "bet1", "bet2", "bet3", "bet4", "bet5"}));
            EXPECT_EQ(first[row]["title"], BasePokerHands::GetHandCategoryName(table.rows[row].code));
            for (int bet = 1; bet <= 5; ++bet) {
                // The pays are stored as strings. Text that is no number makes stoll throw, which
                // the test framework reports as a failure of this test.
                EXPECT_EQ(std::stoll(first[row]["bet" + std::to_string(bet)]),
                          table.rows[row].pays[static_cast<std::size_t>(bet - 1)]);
            }
        }
        // Changes the first list and asks for a new one; if both shared storage, the new title
        // would read "changed".
        first[0]["title"] = "changed";
        EXPECT_NE(evaluator.GetHandCategories()[0]["title"], "changed");
    }
}

// A number that is no hand code must still give a printable name, and that name is "HIGH CARD".
// The base number that shares the enum with the codes is treated the same way.
TEST_F(EvaluatorTest, CategoryNames) {
    EXPECT_EQ(BasePokerHands::GetHandCategoryName(H::HIGH_CARD), "HIGH CARD");
    EXPECT_EQ(BasePokerHands::GetHandCategoryName(999), "HIGH CARD");
    EXPECT_EQ(BasePokerHands::GetHandCategoryName(H::POKER_HAND_BASE_NUMBER), "HIGH CARD");
    EXPECT_EQ(BasePokerHands::GetHandCategoryName(H::FOUR_2S_3S_4S_WITH_ACE_2_3_4), "4 2s, 3s, 4s, W/ ACE,2,3,4");
    EXPECT_EQ(BasePokerHands::GetHandCategoryName(H::FIVE_OF_KIND_WITH_1DEUCE), "5 OF A KIND + 1DS");
    EXPECT_EQ(BasePokerHands::GetHandCategoryName(H::ONE_PAIR), "ONE PAIR");
}

// Every hand of the deck, graded, must fall into the well-known category counts. This checks
// the whole grading order, not just the chosen cases above. Each variant is its own test so
// that they run side by side.
struct EnumerationCase {
    // Selects the evaluator and also supplies the name of the generated test.
    M mode;
    // Adds a 53rd card to the deck, which raises the number of hands from 2,598,960 to 2,869,685.
    bool withJoker;
    // Number of hands per code, HIGH_CARD included. A code that no hand reaches must be left out
    // and not listed with 0, because the counting map below holds only codes that came up.
    std::map<int, long> counts;
};

// Found by the test framework through the parameter's namespace. Without it, the parameter would
// be printed as raw bytes.
void PrintTo(const EnumerationCase& test, std::ostream* stream) { *stream << GetModeName(test.mode); }

// Each parameter becomes a test with its own setup and teardown, so a mode is counted by an
// evaluator that starts fresh.
class EnumerationTest : public ::testing::TestWithParam<EnumerationCase> {
protected:
    void TearDown() override { PokerHandsManager::ResetState(); }
};

// The evaluator starts with the rules and turns to its lookup table after some thousands of hands,
// so nearly all of this count goes through the table and the first part through the rules.
TEST_P(EnumerationTest, EveryHandOfTheDeckFallsIntoTheKnownCounts) {
    const EnumerationCase& test = GetParam();
    std::vector<CardInfoData> deck;
    // Suits run from 1 to 4 and ranks from 1 to 13, with the ace as 1. The high ace is not a card
    // of the deck and must not be added here.
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            deck.emplace_back(suit, rank);
        }
    }
    if (test.withJoker) {
        // A single joker is added. It needs some suit to be built, and grading does not look at
        // the suit of a wild card.
        deck.emplace_back(CardInfoData::SPADE_TYPE, H::JOKER_NUMBER);
    }
    BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(test.mode);
    std::map<int, long> counts;
    const std::size_t size = deck.size();
    CardHand hand;
    // Each inner index starts one past the outer one, so a set of five cards is visited once, in
    // one order, and no card repeats. Starting an inner loop at zero would count the same hand
    // many times and grade hands with doubled cards.
    for (std::size_t a = 0; a < size; ++a) {
        hand[0] = deck[a];
        for (std::size_t b = a + 1; b < size; ++b) {
            hand[1] = deck[b];
            for (std::size_t c = b + 1; c < size; ++c) {
                hand[2] = deck[c];
                for (std::size_t d = c + 1; d < size; ++d) {
                    hand[3] = deck[d];
                    for (std::size_t e = d + 1; e < size; ++e) {
                        hand[4] = deck[e];
                        // A code seen for the first time starts at zero in the map, so unexpected
                        // codes are counted too and show up in the comparison.
                        ++counts[evaluator.FindHands(hand)];
                    }
                }
            }
        }
    }
    EXPECT_EQ(counts, test.counts) << GetModeName(test.mode);
}

// The counts of a case add up to the number of hands in its deck, which is a quick check after an
// edit. Single entries can be worked out by hand: in Jacks or Better, four of a kind comes to 13
// ranks times 48 fifth cards, or 624. In Jokers Wild, three of a rank with the joker add 13 times
// 4 times 48, or 2496, which makes 3120.
const EnumerationCase ENUMERATION_CASES[] = {
    {M::JACKS_OR_BETTER_MODE, false,
     {{101, 4}, {150, 36}, {120, 624}, {151, 3744}, {152, 5108}, {153, 10200}, {154, 54912}, {155, 123552},
      {191, 337920}, {200, 2062860}}},
    {M::DEUCES_WILD_MODE, false,
     {{103, 4}, {121, 48}, {104, 480}, {110, 624}, {150, 2068}, {120, 31552}, {151, 12672}, {152, 14472},
      {153, 62232}, {154, 355080}, {200, 2119728}}},
    {M::JOKERS_WILD_MODE, true,
     {{101, 4}, {110, 13}, {102, 20}, {150, 180}, {120, 3120}, {151, 6552}, {152, 7804}, {153, 20532},
      {154, 137280}, {155, 123552}, {192, 262956}, {200, 2307672}}},
};

// Builds the suffix of the test name from the mode name. The framework accepts only letters,
// digits and underscores there, and the names must differ from one another. Only spaces are
// removed, so a mode name with other punctuation could not be used as it is.
std::string EnumerationName(const ::testing::TestParamInfo<EnumerationCase>& parameter) {
    std::string name;
    for (const char character : GetModeName(parameter.param.mode)) {
        if (character != ' ') {
            name += character;
        }
    }
    return name;
}

// Registers one test per entry of the table, under names that begin with Variants/EnumerationTest,
// so a single mode can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Variants, EnumerationTest, ::testing::ValuesIn(ENUMERATION_CASES), EnumerationName);

} // namespace
} // namespace casino
