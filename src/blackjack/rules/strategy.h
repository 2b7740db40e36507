#pragma once

// The strategy hint: the exact expected value of every move allowed now, worked out
// from the cards the player has not seen, for this table's rules (two decks reshuffled
// every round, the dealer stands on all 17s and checks for a natural before the player
// moves, doubling on two cards totalling 9 to 15 and after a split, one split, naturals
// paid 3:2). Nothing here is a stored chart: every value comes from the recursion over
// the player's hits, with the dealer's odds summed over every way the dealer's draws can
// end (see dealer_endings.h) for the shoe each hit leaves.
//
// Values are in units of the bet on the hand in play: +0.5 means the move is worth half
// a bet on average, -1 that it loses the bet for sure.

#include <array>
#include <cstdint>
#include <span>

#include "blackjack/rules/card_data.h"
#include "blackjack/rules/dealer_endings.h"
#include "blackjack/rules/flat_memo.h"
#include "blackjack/rules/hand_value.h"

namespace casino::blackjack {

ShoeCounts CountCards(std::span<const CardData> cards);
// The counts of `deckCount` full decks.
ShoeCounts FullShoe(int deckCount);
constexpr int ValueIndex(int value) { return value - 1; }

// The dealer's final totals, 17 to 21 and then the bust (DEALER_OUTCOMES).
struct DealerOdds {
    std::array<double, DEALER_OUTCOMES> final{};
    double natural = 0.0; // a two-card 21, only when naturals are not ruled out
};

enum class Naturals {
    Possible,  // before the dealer has checked the hole card
    RuledOut,  // the dealer has checked and holds no natural
};

enum class Move { Stand, Hit, Double, Split, Insurance, NoInsurance, EvenMoney, NoEvenMoney };
const char* MoveName(Move move);

struct MoveValue {
    Move move = Move::Stand;
    double value = 0.0;
};

// The moment the hint is asked about.
struct Situation {
    std::span<const CardData> hand; // the hand in play
    int dealerUpValue = 0;          // 1 for an ace
    ShoeCounts unseen{};            // the shoe plus the dealer's hole card
    bool insuranceQuestion = false; // the dealer shows an ace and asks first
    bool canDouble = false;
    bool canSplit = false;
    bool splitHand = false; // the hand came from a split (it cannot split again)
};

struct Advice {
    std::array<MoveValue, 4> moves{}; // best first
    int count = 0;

    [[nodiscard]] std::span<const MoveValue> Moves() const { return {moves.data(), static_cast<std::size_t>(count)}; }
    [[nodiscard]] const MoveValue& Best() const { return moves[0]; }
    // What `move` gives up against the best move, in bets; 0 for a move not listed.
    [[nodiscard]] double Cost(Move move) const;
};

class StrategyEngine {
public:
    StrategyEngine();

    // The dealer's final-total odds for an up card of `upValue` with the hole card and
    // every later card drawn from `shoe`.
    DealerOdds DealerFinalOdds(int upValue, const ShoeCounts& shoe, Naturals naturals);

    // Forgets every remembered value (benchmarks measure cold questions).
    void ClearMemo();

    // The moves allowed in `situation`, best first.
    Advice Evaluate(const Situation& situation);

    // The expected value of a fresh round's first move with these three cards dealt
    // from `shoe` (which still holds them), insurance declined, the dealer's natural
    // checked for. `first` picks the first move (Stand, Hit, Double or Split); later
    // hits follow the exact values.
    double RoundValue(CardData first, CardData second, int dealerUpValue, ShoeCounts shoe, Move firstMove);

private:
    using Distribution = std::array<double, DEALER_OUTCOMES>;
    // The dealer's chances of ending on 17 to 21 from one shoe, filled from `first` on
    // as the hands that stand on it need them.
    struct DealerChances {
        Distribution chance{};
        int first = DEALER_BUST;
    };

    void Prepare(int upValue);
    // The dealer's chances of ending on each total from `first` to 21 from `shoe`, with
    // the hole card allowed (no natural); remembered per shoe.
    const Distribution& DealerFrom(const ShoeCounts& shoe, int shoeSize, int first);

    double StandValue(ShoeCounts& shoe, int shoeSize, HandValue hand);
    double BestValue(ShoeCounts& shoe, int shoeSize, HandValue hand);
    // The sum over the next card of its chance times `cardValue(index)`, the card taken
    // from the shoe (and from the packed shoe) while its value is found.
    template <typename CardValue>
    double OverNextCard(ShoeCounts& shoe, int shoeSize, CardValue cardValue);
    double HitValue(ShoeCounts& shoe, int shoeSize, HandValue hand);
    // More than HitValue can come to, found without the dealer's odds.
    double HitBound(ShoeCounts& shoe, int shoeSize, HandValue hand) const;
    double DoubleValue(ShoeCounts& shoe, int shoeSize, HandValue hand);
    double SplitHandValue(ShoeCounts& shoe, int shoeSize, int pairValue);
    // The best of stand, hit and (when allowed) double for a two-card hand, weighted as
    // the values above are.
    double BestTwoCardValue(ShoeCounts& shoe, int shoeSize, HandValue hand, bool canDouble, bool natural);

    static std::uint64_t PackShoe(const ShoeCounts& shoe);

    int m_upValue = 0;
    const DealerEndings* m_endings = nullptr;
    // The packed form of the shoe being walked, kept in step with every card taken out
    // and put back, so that no memo lookup packs the shoe anew.
    std::uint64_t m_packed = 0;
    FlatMemo<DealerChances> m_dealerMemo{1 << 13};
    FlatMemo<double> m_playerMemo{1 << 12};
};

} // namespace casino::blackjack
