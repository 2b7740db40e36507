#pragma once

// What a hold of the main hand is worth over a whole multi-hand round, with the lucky cards'
// double pay counted, worked out exactly.
//
// How the table plays a round of N hands: every extra hand is dealt five cards from a deck of
// its own before the player holds. The main hand's held cards are copied into every extra
// hand, which keeps its own dealt cards at the other positions; a dealt card that repeats a
// held one is replaced from the hand's deck. The main hand replaces its released cards from
// the cards it was not dealt. Two lucky cards are drawn independently of all hands: any card
// first, then a card of any suit whose rank differs from the first's, so each of the
// 52 x 48 ordered pairs is equally likely. The round pays the sum of the hands' pays, twice
// when both lucky cards are among the final cards of the hands in play.
//
// The model. Given the hold H, the extra hands are independent of each other and of the main
// hand, and an extra hand's new cards are a random set of the cards outside H: nothing in its
// dealing tells apart two ordinary cards outside H, so every set of them of one size is as
// likely as every other, and only the joker's chance needs working out (the dealing weighs it
// four times, as analysis::DeckModel::kGame describes). The main hand draws as in single-hand
// play under that same deck model. The multi-hand damping and the redraw after a loss are not
// modelled, as for the single-hand hold values.
//
// For each kind of hand (main, extra) the walk over its possible new cards R adds up, per
// ordinary card c and pair of cards {c, d}, the chance and the pay-weighted chance that R holds
// them. For a hand k of the round and lucky cards a, b, with U the union of all final hands and
// U' that of the hands other than k,
//     1{a in U} 1{b in U} = (1 - 1{a not in F_k} 1{a not in U'}) (1 - 1{b not in F_k} 1{b not in U'}),
// and since F_k is independent of U', E[pay_k 1{a, b in U}] needs only hand k's sums and the
// chances that a, b or both are missing from each other hand. Averaging over the 2,496 ordered
// pairs and adding the hands' plain values gives the round's value.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "poker/analysis/game_definition.h"

namespace casino::analysis {

inline constexpr int kMaxRoundHands = 10;

// The values of one hold in credits at the bet.
struct MultiHandHoldValue {
    // Over the positions of the cards as given: bit i keeps card i.
    unsigned mask = 0;
    // The main hand alone, as the single-hand hold value gives it.
    long double mainHand = 0;
    // One extra hand alone.
    long double extraHand = 0;
    // The whole round: every hand in play, the double pay counted.
    long double round = 0;
};

// The chance that an extra hand's new cards include the joker, when the player holds
// no joker and releases the positions of `releasedMask`, under the joker deck of
// DeckModel::kGame.
long double ExtraHandJokerChance(unsigned releasedMask);

class MultiHandValues {
public:
    // Grades through game.grade, which must only ever be called from the thread that uses this
    // object. bet is 1 to 5.
    MultiHandValues(GameDefinition game, int bet);

    // The values of the hold `mask` of the dealt cards (five distinct cards of the game's deck,
    // any order) with `hands` hands in play (1 to 10). Nothing when the cards are no such hand or
    // when `cancel` was raised during the walk.
    std::optional<MultiHandHoldValue> Value(const FiveCards& dealt, unsigned mask, int hands,
                                            const std::atomic<bool>* cancel = nullptr);
    // All 32 holds, best round value first; of holds worth the same, the one keeping more cards
    // comes first, then the smaller mask.
    std::optional<std::array<MultiHandHoldValue, 32>> RankHolds(const FiveCards& dealt, int hands,
                                                                const std::atomic<bool>* cancel = nullptr);

private:
    static constexpr int kCards = 53;
    // Sums over one kind of hand's final hands, weighted by their chances: the pay, and per
    // ordinary card and pair of them (lower card first) the chance and the pay of holding it.
    struct HandSums {
        long double pay = 0;
        std::vector<double> cardChance, cardPay, pairChance, pairPay;
        HandSums();
        void Clear();
    };
    bool Walk(const FiveCards& dealt, unsigned mask, const std::atomic<bool>* cancel);
    long double Combine(const FiveCards& dealt, unsigned mask, int hands) const;

    GameDefinition m_game;
    std::array<std::int64_t, 32> m_rowPay{};
    HandSums m_main, m_extra;
};

} // namespace casino::analysis
