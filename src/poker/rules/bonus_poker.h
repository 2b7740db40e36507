#pragma once

#include "poker/rules/base_poker_hands.h"

namespace casino {

// Bonus Poker: natural cards, with four of a kind split into aces, 2s to 4s and 5s to kings.
class BonusPoker : public BasePokerHands {
public:
    static BonusPoker& Instance();
    static void DestroyInstance();

    int FindHands(const CardHand& cardData) final;
    int FindHandsByRules(const CardHand& cardData) override;
    void PrepareLookup() final;
    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;

protected:
    bool IsAllSameSuit(const CardHand& cardData) final;
    bool IsNumericalSequence(const CardHand& cardData) final;
    void GetSameNumberMaxCount(const CardHand& cardData) final;

    // The grading of the two kicker variants: Bonus Poker's order with the kicker
    // categories tried before the plain quads.
    int FindHandsWithKickers(const CardHand& cardData);
};

// Graded as Bonus Poker, paid from its own table.
class WhiteHotAces final : public BonusPoker {
public:
    static WhiteHotAces& InstanceWhite();
    static void DestroyInstance();

    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;
};

// Graded as Bonus Poker, paid from its own table.
class DoubleBonusPoker final : public BonusPoker {
public:
    static DoubleBonusPoker& InstanceDouble();
    static void DestroyInstance();

    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;
};

// Four of a kind split into aces, jacks to kings and 2s to 10s.
class AcesAndFaces final : public BonusPoker {
public:
    static AcesAndFaces& InstanceAces();
    static void DestroyInstance();

    int FindHandsByRules(const CardHand& cardData) override;
    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;
};

// Bonus Poker's quads, with two kicker categories tried first: four aces with a 2, 3 or 4,
// and four 2s, 3s or 4s with an ace, 2, 3 or 4.
class DoubleDoubleBonusPoker final : public BonusPoker {
public:
    static DoubleDoubleBonusPoker& InstanceDouble();
    static void DestroyInstance();

    int FindHandsByRules(const CardHand& cardData) override;
    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;
};

// Graded as Double Double Bonus Poker, paid from its own table.
class TripleDoubleBonus final : public BonusPoker {
public:
    static TripleDoubleBonus& InstanceTriple();
    static void DestroyInstance();

    int FindHandsByRules(const CardHand& cardData) override;
    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;
};

} // namespace casino
