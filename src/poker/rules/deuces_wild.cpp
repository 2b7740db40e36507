/*
 * Grades five-card hands in which deuces are wild. Each FindHandsByRules begins the grading,
 * counts equal ranks, then runs its tests in a fixed order and returns the first category that
 * holds, so the order decides between categories that overlap. FindHands takes the lookup path
 * instead, which PrepareLookup readies for the same wild family. GetHandCategoryIndex turns a
 * category code into a pay table row, and GetPayTable supplies the table itself.
 */
#include "poker/rules/deuces_wild.h"

#include "poker/rules/evaluator_instance.h"
#include "poker/rules/pay_tables.h"

namespace casino {

DeucesWild& DeucesWild::Instance() { return EvaluatorInstance<DeucesWild>::Get(); }
// Drops only the calling thread's evaluator. References obtained from Instance on this thread
// dangle afterwards, and the next Instance call builds a new one.
void DeucesWild::DestroyInstance() { EvaluatorInstance<DeucesWild>::Destroy(); }

int DeucesWild::FindHands(const CardHand& cardData) {
    return FindHandsByLookup<rules_detail::WildCards::Deuces>(cardData);
}

void DeucesWild::PrepareLookup() { PrepareLookupFor(rules_detail::WildCards::Deuces); }

int DeucesWild::FindHandsByRules(const CardHand& cardData) {
    BeginFindHands(cardData);
    // Returns nothing, so its count can reach the tests below only through the evaluator's own
    // state; keep it ahead of them.
    GetSameNumberMaxCount(cardData);
    if (IsRoyalStraightFlush(cardData)) {
        return ROYAL_FLUSH_NO_DEUCES;
    }
    // Four deuces also complete lesser categories with their fifth card: 2 2 2 2 K reads as five
    // kings and as a wild royal. This test must therefore precede both.
    if (IsFourDeuces(cardData)) {
        return FOUR_DEUCES;
    }
    if (IsWildRoyalStraightFlush(cardData)) {
        return ROYAL_FLUSH_WITH_DEUCES;
    }
    if (IsFiveKind(cardData)) {
        return FIVE_OF_KIND;
    }
    // Three deuces make four of a kind with whatever else is held, so the straight flush must be
    // tried first: 2 2 2 with 9 and T of clubs is both.
    if (IsStraightFlush(cardData)) {
        return STRAIGHT_FLUSH;
    }
    if (IsFourKind(cardData)) {
        return FOUR_OF_A_KIND;
    }
    // With two deuces, a natural pair is already four of a kind, so a wild full house reaching
    // this test has one deuce and two pairs, such as 2 9 9 K K.
    if (IsFullHouse(cardData)) {
        return FULL_HOUSE;
    }
    if (IsFlush(cardData)) {
        return FLUSH;
    }
    // Two deuces turn any other card into three of a kind, so the straight goes first: 2 2 5 6 7
    // is both.
    if (IsStraight(cardData)) {
        return STRAIGHT;
    }
    if (IsThreeKind(cardData)) {
        return THREE_OF_A_KIND;
    }
    return HIGH_CARD;
}

int DeucesWild::GetHandCategoryIndex(const int code) const { return DEUCES_WILD_PAY_TABLE.RowOf(code); }
PayTable DeucesWild::GetPayTable() const { return DEUCES_WILD_PAY_TABLE; }

bool DeucesWild::IsAllSameSuit(const CardHand& cardData) { return WildSameSuit(cardData, WILD_CARD_NUMBER); }

bool DeucesWild::IsNumericalSequence(const CardHand& cardData) { return WildSequence(cardData, WILD_CARD_NUMBER); }

void DeucesWild::GetSameNumberMaxCount(const CardHand& cardData) { WildGroupCount(cardData, WILD_CARD_NUMBER); }

bool DeucesWild::HasWildCard(const CardHand& cardData) { return HasCardWithNumber(cardData, WILD_CARD_NUMBER); }

// Rewrites the caller's hand, so the deuces can no longer be told from jokers afterwards. Suits
// stay as they were.
void DeucesWild::ConvertWildToJoker(CardHand& cardData) {
    for (CardInfoData& card : cardData) {
        if (card.number == WILD_CARD_NUMBER) {
            card.number = JOKER_NUMBER;
        }
    }
}

// Writes both fields of every slot, so convertCardData needs no reset beforehand, and cardData
// keeps its deuces.
void DeucesWild::ConvertWildToJoker(const CardHand& cardData, CardHand& convertCardData) {
    for (std::size_t slot = 0; slot < cardData.size(); ++slot) {
        convertCardData[slot].type = cardData[slot].type;
        convertCardData[slot].number =
            cardData[slot].number == WILD_CARD_NUMBER ? JOKER_NUMBER : cardData[slot].number;
    }
}

// The inherited Instance still returns the plain Deuces Wild evaluator, even when called through
// this class, hence the separate name.
DoubleDeucesWild& DoubleDeucesWild::InstanceDouble() { return EvaluatorInstance<DoubleDeucesWild>::Get(); }
void DoubleDeucesWild::DestroyInstance() { EvaluatorInstance<DoubleDeucesWild>::Destroy(); }
// Rows are still looked up by the inherited GetHandCategoryIndex in DEUCES_WILD_PAY_TABLE, so this
// table has to keep the same row order.
PayTable DoubleDeucesWild::GetPayTable() const { return DOUBLE_DEUCES_WILD_PAY_TABLE; }

TripleDeucesWild& TripleDeucesWild::InstanceTriple() { return EvaluatorInstance<TripleDeucesWild>::Get(); }
void TripleDeucesWild::DestroyInstance() { EvaluatorInstance<TripleDeucesWild>::Destroy(); }
PayTable TripleDeucesWild::GetPayTable() const { return TRIPLE_DEUCES_WILD_PAY_TABLE; }

BonusDeucesWild& BonusDeucesWild::InstanceBonus() { return EvaluatorInstance<BonusDeucesWild>::Get(); }
void BonusDeucesWild::DestroyInstance() { EvaluatorInstance<BonusDeucesWild>::Destroy(); }

int BonusDeucesWild::FindHandsByRules(const CardHand& cardData) {
    BeginFindHands(cardData);
    GetSameNumberMaxCount(cardData);
    if (IsRoyalStraightFlush(cardData)) {
        return ROYAL_FLUSH_NO_DEUCES;
    }
    // The narrower test goes first, since 2 2 2 2 A also passes as plain four deuces.
    if (IsFourDeucesWithAce(cardData)) {
        return FOUR_DEUCES_WITH_ACE;
    }
    if (IsFourDeuces(cardData)) {
        return FOUR_DEUCES;
    }
    if (IsWildRoyalStraightFlush(cardData)) {
        return ROYAL_FLUSH_WITH_DEUCES;
    }
    // The three five of a kind tests cover aces, 3 to 5 and 6 to king. Rank 2 needs none, because
    // a hand with four deuces has already returned.
    if (IsFiveAces(cardData)) {
        return FIVE_ACES;
    }
    if (IsFive3Thru5(cardData)) {
        return FIVE_3_4_5;
    }
    if (IsFive6ThruKing(cardData)) {
        return FIVE_6_THRU_KING;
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
    return HIGH_CARD;
}

int BonusDeucesWild::GetHandCategoryIndex(const int code) const { return BONUS_DEUCES_WILD_PAY_TABLE.RowOf(code); }
PayTable BonusDeucesWild::GetPayTable() const { return BONUS_DEUCES_WILD_PAY_TABLE; }

DoubleBonusDeucesWild& DoubleBonusDeucesWild::InstanceDouble() {
    return EvaluatorInstance<DoubleBonusDeucesWild>::Get();
}
void DoubleBonusDeucesWild::DestroyInstance() { EvaluatorInstance<DoubleBonusDeucesWild>::Destroy(); }
// As with the other derived tables, the row comes from the base class, here from
// BONUS_DEUCES_WILD_PAY_TABLE, so the two must agree in row order.
PayTable DoubleBonusDeucesWild::GetPayTable() const { return DOUBLE_BONUS_DEUCES_WILD_PAY_TABLE; }

SuperBonusDeucesWild& SuperBonusDeucesWild::InstanceSuper() { return EvaluatorInstance<SuperBonusDeucesWild>::Get(); }
void SuperBonusDeucesWild::DestroyInstance() { EvaluatorInstance<SuperBonusDeucesWild>::Destroy(); }

int SuperBonusDeucesWild::FindHandsByRules(const CardHand& cardData) {
    BeginFindHands(cardData);
    GetSameNumberMaxCount(cardData);
    if (IsRoyalStraightFlush(cardData)) {
        return ROYAL_FLUSH_NO_DEUCES;
    }
    if (IsFourDeucesWithAce(cardData)) {
        return FOUR_DEUCES_WITH_ACE;
    }
    if (IsFourDeuces(cardData)) {
        return FOUR_DEUCES;
    }
    // Four natural cards and one deuce, such as 9 9 9 9 2. It must precede the general five of a
    // kind test, which would otherwise claim the hand.
    if (IsFiveKindWith1Deuce(cardData)) {
        return FIVE_OF_KIND_WITH_1DEUCE;
    }
    if (IsWildRoyalStraightFlush(cardData)) {
        return ROYAL_FLUSH_WITH_DEUCES;
    }
    // Only hands with two or three deuces are left for this category, such as 2 2 9 9 9, since one
    // and four deuces were settled above.
    if (IsFiveKind(cardData)) {
        return FIVE_OF_KIND;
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
    return HIGH_CARD;
}

int SuperBonusDeucesWild::GetHandCategoryIndex(const int code) const {
    return SUPER_BONUS_DEUCES_WILD_PAY_TABLE.RowOf(code);
}
PayTable SuperBonusDeucesWild::GetPayTable() const { return SUPER_BONUS_DEUCES_WILD_PAY_TABLE; }

} // namespace casino
