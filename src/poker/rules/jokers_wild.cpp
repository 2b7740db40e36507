/*
 * Grades hands in which the joker is wild, by table in FindHands and test by test in
 * FindHandsByRules. Both depend on the same joker: the table through the Joker card family, the
 * rules through hooks that pass JOKER_NUMBER to the shared wild-card helpers.
 */
#include "poker/rules/jokers_wild.h"

#include "poker/rules/evaluator_instance.h"
#include "poker/rules/pay_tables.h"

namespace casino {

JokersWild& JokersWild::Instance() { return EvaluatorInstance<JokersWild>::Get(); }
void JokersWild::DestroyInstance() { EvaluatorInstance<JokersWild>::Destroy(); }

int JokersWild::FindHands(const CardHand& cardData) {
    return FindHandsByLookup<rules_detail::WildCards::Joker>(cardData);
}

// Must name the same family as FindHands, or the table prepared would not be the one read.
void JokersWild::PrepareLookup() { PrepareLookupFor(rules_detail::WildCards::Joker); }

// Tests run in the row order of JOKERS_WILD_ROWS, and the first match wins. The wild royal must
// precede the straight flush, which it also is: at one credit it pays 80, not 50.
int JokersWild::FindHandsByRules(const CardHand& cardData) {
    BeginFindHands(cardData);
    GetSameNumberMaxCount(cardData);
    if (IsRoyalStraightFlush(cardData)) {
        return ROYAL_STRAIGHT_FLUSH;
    }
    if (IsFiveKind(cardData)) {
        return FIVE_OF_KIND;
    }
    if (IsWildRoyalStraightFlush(cardData)) {
        return WILD_ROYAL_STRAIGHT_FLUSH;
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
    if (IsKingsOrBetter(cardData)) {
        return KINGS_OR_BETTER;
    }
    return HIGH_CARD;
}

int JokersWild::GetHandCategoryIndex(const int code) const { return JOKERS_WILD_PAY_TABLE.RowOf(code); }
PayTable JokersWild::GetPayTable() const { return JOKERS_WILD_PAY_TABLE; }

// Dealing gives a joker rank 14 while it fills a hand and changes it to JOKER_NUMBER before
// grading, so these hooks need to look for that one rank only.
bool JokersWild::IsAllSameSuit(const CardHand& cardData) { return WildSameSuit(cardData, JOKER_NUMBER); }
bool JokersWild::IsNumericalSequence(const CardHand& cardData) { return WildSequence(cardData, JOKER_NUMBER); }
void JokersWild::GetSameNumberMaxCount(const CardHand& cardData) { WildGroupCount(cardData, JOKER_NUMBER); }
bool JokersWild::HasWildCard(const CardHand& cardData) { return HasCardWithNumber(cardData, JOKER_NUMBER); }

} // namespace casino
