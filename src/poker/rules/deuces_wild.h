#pragma once

#include "poker/rules/base_poker_hands.h"

namespace casino {

// Deuces Wild: every 2 is wild. The hand keeps its 2s; the wild-aware tests read it as a
// converted copy in which every 2 is JOKER_NUMBER.
class DeucesWild : public BasePokerHands {
public:
    static DeucesWild& Instance();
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
    bool HasWildCard(const CardHand& cardData) final;
    void ConvertWildToJoker(CardHand& cardData) final;

public:
    // Copies the hand into convertCardData with every 2 written as JOKER_NUMBER.
    static void ConvertWildToJoker(const CardHand& cardData, CardHand& convertCardData);
};

// Graded as Deuces Wild, paid from its own table.
class DoubleDeucesWild final : public DeucesWild {
public:
    static DoubleDeucesWild& InstanceDouble();
    static void DestroyInstance();

    PayTable GetPayTable() const override;
};

// Graded as Deuces Wild, paid from its own table.
class TripleDeucesWild final : public DeucesWild {
public:
    static TripleDeucesWild& InstanceTriple();
    static void DestroyInstance();

    PayTable GetPayTable() const override;
};

// Four deuces with an ace pay more, and five of a kind is split by rank.
class BonusDeucesWild : public DeucesWild {
public:
    static BonusDeucesWild& InstanceBonus();
    static void DestroyInstance();

    int FindHandsByRules(const CardHand& cardData) override;
    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;
};

// Graded as Bonus Deuces Wild, paid from its own table.
class DoubleBonusDeucesWild final : public BonusDeucesWild {
public:
    static DoubleBonusDeucesWild& InstanceDouble();
    static void DestroyInstance();

    PayTable GetPayTable() const override;
};

// Four deuces with an ace pay more, and a five of a kind made with exactly one deuce
// is a category of its own.
class SuperBonusDeucesWild final : public DeucesWild {
public:
    static SuperBonusDeucesWild& InstanceSuper();
    static void DestroyInstance();

    int FindHandsByRules(const CardHand& cardData) override;
    int GetHandCategoryIndex(int code) const override;
    PayTable GetPayTable() const override;
};

} // namespace casino
