#pragma once

#include <string_view>

#include "poker/rules/base_poker_hands.h"

namespace casino {

// Jacks or Better, the reference variant: natural cards, aces low in sequences with an
// ace-high copy as the second try, and a pair of jacks or better as the lowest win.
class JacksOrBetter : public BasePokerHands {
public:
    static JacksOrBetter& Instance();
    static void DestroyInstance();

    int FindHands(const CardHand& cardData) override;
    int FindHandsByRules(const CardHand& cardData) override;
    void PrepareLookup() final;
    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;

protected:
    bool IsAllSameSuit(const CardHand& cardData) final;
    bool IsNumericalSequence(const CardHand& cardData) final;
    void GetSameNumberMaxCount(const CardHand& cardData) final;
};

// Graded as Jacks or Better, paid from its own table.
class AllAmerican final : public JacksOrBetter {
public:
    static AllAmerican& InstanceAll();
    static void DestroyInstance();

    PayTable GetPayTable() const override;
};

// Graded as Jacks or Better, paid from its own table.
class BonusPokerDeluxe final : public JacksOrBetter {
public:
    static BonusPokerDeluxe& InstanceBonus();
    static void DestroyInstance();

    PayTable GetPayTable() const override;
};

} // namespace casino
