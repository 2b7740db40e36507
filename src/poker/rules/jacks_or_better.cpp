/*
 * Grades natural five-card hands in two ways that share one category order: FindHands reads a
 * prepared table, while FindHandsByRules works a hand out test by test. The suit, sequence and
 * group hooks hand over to the natural-card versions, as no rank is wild here. The two derived
 * evaluators inherit all the grading and replace only their instance and pay table.
 */
#include "poker/rules/jacks_or_better.h"

#include "poker/rules/evaluator_instance.h"
#include "poker/rules/pay_tables.h"

namespace casino {

JacksOrBetter& JacksOrBetter::Instance() { return EvaluatorInstance<JacksOrBetter>::Get(); }
void JacksOrBetter::DestroyInstance() { EvaluatorInstance<JacksOrBetter>::Destroy(); }

int JacksOrBetter::FindHands(const CardHand& cardData) { return FindHandsByLookup<rules_detail::WildCards::None>(cardData); }

void JacksOrBetter::PrepareLookup() { PrepareLookupFor(rules_detail::WildCards::None); }

// The counting call returns nothing, so its result stays in the evaluator, and both preparing
// calls must run before the tests. The first match wins: a royal flush is also a straight flush, a
// flush and a straight, so the rarer category has to be tried first.
int JacksOrBetter::FindHandsByRules(const CardHand& cardData) {
    BeginFindHands(cardData);
    GetSameNumberMaxCount(cardData);
    if (IsRoyalStraightFlush(cardData)) {
        return ROYAL_STRAIGHT_FLUSH;
    }
    if (IsStraightFlush(cardData)) {
        return STRAIGHT_FLUSH;
    }
    if (IsFourKind(cardData)) {
        return FOUR_OF_A_KIND;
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

// The derived evaluators inherit this lookup in the Jacks or Better table. It fits them because
// their tables list the same nine codes in the same order; HIGH_CARD has no row and gives -1.
int JacksOrBetter::GetHandCategoryIndex(const int code) const { return JACKS_OR_BETTER_PAY_TABLE.RowOf(code); }

PayTable JacksOrBetter::GetPayTable() const { return JACKS_OR_BETTER_PAY_TABLE; }

bool JacksOrBetter::IsAllSameSuit(const CardHand& cardData) { return NaturalSameSuit(cardData); }
bool JacksOrBetter::IsNumericalSequence(const CardHand& cardData) { return NaturalSequence(cardData); }
void JacksOrBetter::GetSameNumberMaxCount(const CardHand& cardData) { NaturalGroupCount(cardData); }

// The inherited Instance() would return the plain JacksOrBetter evaluator, hence the separate
// name.
AllAmerican& AllAmerican::InstanceAll() { return EvaluatorInstance<AllAmerican>::Get(); }
void AllAmerican::DestroyInstance() { EvaluatorInstance<AllAmerican>::Destroy(); }
PayTable AllAmerican::GetPayTable() const { return ALL_AMERICAN_PAY_TABLE; }

BonusPokerDeluxe& BonusPokerDeluxe::InstanceBonus() { return EvaluatorInstance<BonusPokerDeluxe>::Get(); }
void BonusPokerDeluxe::DestroyInstance() { EvaluatorInstance<BonusPokerDeluxe>::Destroy(); }
PayTable BonusPokerDeluxe::GetPayTable() const { return BONUS_POKER_DELUXE_PAY_TABLE; }

} // namespace casino
