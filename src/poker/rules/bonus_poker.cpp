/*
 * Grades five-card hands for several poker variants played without wild cards and ties each
 * variant to its pay table. FindHands tries the table lookup first, which falls back to
 * FindHandsByRules. The rule methods run their tests from the best hand down, and the first match
 * returns its code and marks the winning cards. Working state sits in the evaluator instance, so
 * the next grading on that instance overwrites the winning flags.
 */
#include "poker/rules/bonus_poker.h"

#include "poker/rules/evaluator_instance.h"
#include "poker/rules/pay_tables.h"

namespace casino {

BonusPoker& BonusPoker::Instance() { return EvaluatorInstance<BonusPoker>::Get(); }
void BonusPoker::DestroyInstance() { EvaluatorInstance<BonusPoker>::Destroy(); }

// The wild mode must agree with the one in PrepareLookup, because keys and table slots are
// computed for that mode.
int BonusPoker::FindHands(const CardHand& cardData) { return FindHandsByLookup<rules_detail::WildCards::None>(cardData); }

void BonusPoker::PrepareLookup() { PrepareLookupFor(rules_detail::WildCards::None); }

// The two opening calls must keep their order. BeginFindHands clears the flags and memos and
// counts the ranks; GetSameNumberMaxCount then fills the group lists from those counts. Without it
// the pair and kind tests would read an earlier hand's groups. Pass the same cardData object
// throughout, since the memos are matched by address.
int BonusPoker::FindHandsByRules(const CardHand& cardData) {
    BeginFindHands(cardData);
    GetSameNumberMaxCount(cardData);
    if (IsRoyalStraightFlush(cardData)) {
        return ROYAL_STRAIGHT_FLUSH;
    }
    // A royal flush would pass this test too, through its ace-high copy, so the royal test has to
    // come first.
    if (IsStraightFlush(cardData)) {
        return STRAIGHT_FLUSH;
    }
    // The three tests for four of a kind split the ranks into 1, 2 to 4, and 5 upwards. Aces are
    // counted as rank 1, so four aces cannot reach the open-ended last range.
    if (IsFourAces(cardData)) {
        return FOUR_ACES;
    }
    if (IsFour2s3s4s(cardData)) {
        return FOUR_2S_3S_4S;
    }
    if (IsFour5sThruKings(cardData)) {
        return FOUR_5S_THRU_KINGS;
    }
    if (IsFullHouse(cardData)) {
        return FULL_HOUSE;
    }
    if (IsFlush(cardData)) {
        return FLUSH;
    }
    // For mixed suits the straight flush test stopped at the suits, so the sequence is first
    // worked out here.
    if (IsStraight(cardData)) {
        return STRAIGHT;
    }
    if (IsThreeKind(cardData)) {
        return THREE_OF_A_KIND;
    }
    if (IsTwoPair(cardData)) {
        return TWO_PAIR;
    }
    if (IsJacksOrBetter(cardData)) {
        return JACKS_OR_BETTER;
    }
    // A pair of tens ends here: its rank is neither 1 nor above 10. The winning flags stay
    // cleared.
    return HIGH_CARD;
}

// The row index is valid only for the table GetPayTable returns, so change both together.
int BonusPoker::GetHandCategoryIndex(const int code) const { return BONUS_POKER_PAY_TABLE.RowOf(code); }
PayTable BonusPoker::GetPayTable() const { return BONUS_POKER_PAY_TABLE; }

bool BonusPoker::IsAllSameSuit(const CardHand& cardData) { return NaturalSameSuit(cardData); }
// Called again with aces as 14 if the first try fails: 1, 10, 11, 12, 13 is no run, but 10 to 14
// is.
bool BonusPoker::IsNumericalSequence(const CardHand& cardData) { return NaturalSequence(cardData); }
// Group sizes are sorted apart from their ranks: 4 4 4 K K gives ranks 4, 13 but sizes 2, 3.
void BonusPoker::GetSameNumberMaxCount(const CardHand& cardData) { NaturalGroupCount(cardData); }

WhiteHotAces& WhiteHotAces::InstanceWhite() { return EvaluatorInstance<WhiteHotAces>::Get(); }
void WhiteHotAces::DestroyInstance() { EvaluatorInstance<WhiteHotAces>::Destroy(); }
int WhiteHotAces::GetHandCategoryIndex(const int code) const { return WHITE_HOT_ACES_PAY_TABLE.RowOf(code); }
PayTable WhiteHotAces::GetPayTable() const { return WHITE_HOT_ACES_PAY_TABLE; }

DoubleBonusPoker& DoubleBonusPoker::InstanceDouble() { return EvaluatorInstance<DoubleBonusPoker>::Get(); }
void DoubleBonusPoker::DestroyInstance() { EvaluatorInstance<DoubleBonusPoker>::Destroy(); }
int DoubleBonusPoker::GetHandCategoryIndex(const int code) const { return DOUBLE_BONUS_POKER_PAY_TABLE.RowOf(code); }
PayTable DoubleBonusPoker::GetPayTable() const { return DOUBLE_BONUS_POKER_PAY_TABLE; }

AcesAndFaces& AcesAndFaces::InstanceAces() { return EvaluatorInstance<AcesAndFaces>::Get(); }
void AcesAndFaces::DestroyInstance() { EvaluatorInstance<AcesAndFaces>::Destroy(); }

int AcesAndFaces::FindHandsByRules(const CardHand& cardData) {
    BeginFindHands(cardData);
    GetSameNumberMaxCount(cardData);
    if (IsRoyalStraightFlush(cardData)) {
        return ROYAL_STRAIGHT_FLUSH;
    }
    if (IsStraightFlush(cardData)) {
        return STRAIGHT_FLUSH;
    }
    if (IsFourAces(cardData)) {
        return FOUR_ACES;
    }
    // Here the split is 1, 11 and up, then 2 to 10, so four tens fall to the next test.
    if (IsFourJsQsKs(cardData)) {
        return FOUR_JS_QS_KS;
    }
    if (IsFour2sThru10s(cardData)) {
        return FOUR_2S_THRU_10S;
    }
    if (IsFullHouse(cardData)) {
        return FULL_HOUSE;
    }
    if (IsFlush(cardData)) {
        return FLUSH;
    }
    if (IsStraight(cardData)) {
        return STRAIGHT;
    }
    if (IsThreeKind(cardData)) {
        return THREE_OF_A_KIND;
    }
    if (IsTwoPair(cardData)) {
        return TWO_PAIR;
    }
    if (IsJacksOrBetter(cardData)) {
        return JACKS_OR_BETTER;
    }
    return HIGH_CARD;
}

int AcesAndFaces::GetHandCategoryIndex(const int code) const { return ACES_AND_FACES_PAY_TABLE.RowOf(code); }
PayTable AcesAndFaces::GetPayTable() const { return ACES_AND_FACES_PAY_TABLE; }

DoubleDoubleBonusPoker& DoubleDoubleBonusPoker::InstanceDouble() {
    return EvaluatorInstance<DoubleDoubleBonusPoker>::Get();
}
void DoubleDoubleBonusPoker::DestroyInstance() { EvaluatorInstance<DoubleDoubleBonusPoker>::Destroy(); }

int DoubleDoubleBonusPoker::FindHandsByRules(const CardHand& cardData) { return FindHandsWithKickers(cardData); }

int BonusPoker::FindHandsWithKickers(const CardHand& cardData) {
    BeginFindHands(cardData);
    GetSameNumberMaxCount(cardData);
    if (IsRoyalStraightFlush(cardData)) {
        return ROYAL_STRAIGHT_FLUSH;
    }
    if (IsStraightFlush(cardData)) {
        return STRAIGHT_FLUSH;
    }
    // Kicker tests must precede the plain ones, which accept the same four cards. A A A A 3
    // matches here with all five cards marked; A A A A 9 falls through to IsFourAces, which marks
    // only the aces.
    if (IsFourAcesWith234(cardData)) {
        return FOUR_ACES_WITH_2_3_4;
    }
    // The kicker must differ from the group's rank: 3 3 3 3 A qualifies, 3 3 3 3 9 does not.
    if (IsFour2s3s4sWithAce234(cardData)) {
        return FOUR_2S_3S_4S_WITH_ACE_2_3_4;
    }
    if (IsFourAces(cardData)) {
        return FOUR_ACES;
    }
    if (IsFour2s3s4s(cardData)) {
        return FOUR_2S_3S_4S;
    }
    if (IsFour5sThruKings(cardData)) {
        return FOUR_5S_THRU_KINGS;
    }
    if (IsFullHouse(cardData)) {
        return FULL_HOUSE;
    }
    if (IsFlush(cardData)) {
        return FLUSH;
    }
    if (IsStraight(cardData)) {
        return STRAIGHT;
    }
    if (IsThreeKind(cardData)) {
        return THREE_OF_A_KIND;
    }
    if (IsTwoPair(cardData)) {
        return TWO_PAIR;
    }
    if (IsJacksOrBetter(cardData)) {
        return JACKS_OR_BETTER;
    }
    return HIGH_CARD;
}

int DoubleDoubleBonusPoker::GetHandCategoryIndex(const int code) const {
    return DOUBLE_DOUBLE_BONUS_POKER_PAY_TABLE.RowOf(code);
}
PayTable DoubleDoubleBonusPoker::GetPayTable() const { return DOUBLE_DOUBLE_BONUS_POKER_PAY_TABLE; }

TripleDoubleBonus& TripleDoubleBonus::InstanceTriple() { return EvaluatorInstance<TripleDoubleBonus>::Get(); }
void TripleDoubleBonus::DestroyInstance() { EvaluatorInstance<TripleDoubleBonus>::Destroy(); }
// Returns the same codes as DoubleDoubleBonusPoker, so a change to the shared method affects both
// variants.
int TripleDoubleBonus::FindHandsByRules(const CardHand& cardData) { return FindHandsWithKickers(cardData); }
int TripleDoubleBonus::GetHandCategoryIndex(const int code) const { return TRIPLE_DOUBLE_BONUS_PAY_TABLE.RowOf(code); }
PayTable TripleDoubleBonus::GetPayTable() const { return TRIPLE_DOUBLE_BONUS_PAY_TABLE; }

} // namespace casino
