#pragma once

#include "poker/rules/base_poker_hands.h"

namespace casino {

// Jokers Wild: one joker (rank JOKER_NUMBER) is wild, and kings or better is the lowest win.
class JokersWild final : public BasePokerHands {
public:
    static JokersWild& Instance();
    static void DestroyInstance();

    int FindHands(const CardHand& cardData) override;
    int FindHandsByRules(const CardHand& cardData) override;
    void PrepareLookup() final;
    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;

protected:
    bool IsAllSameSuit(const CardHand& cardData) override;
    bool IsNumericalSequence(const CardHand& cardData) override;
    void GetSameNumberMaxCount(const CardHand& cardData) override;
    bool HasWildCard(const CardHand& cardData) override;
};

} // namespace casino
