#pragma once

// One round of blackjack without any views: bets, the deal, insurance or even money, the
// player's moves on one or two hands, the dealer's turn and the settlement. Every card
// dealt or turned is also written to an event list, which the table plays back as
// animations at its own pace; the round itself never waits.
//
// The dealer checks the hole card for a natural as soon as the insurance question is
// answered, or at once when no ace shows, and a dealer natural settles the round on the
// spot: no hand is doubled or split into a round that is already lost.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "blackjack/rules/card_deck.h"
#include "blackjack/rules/hand_value.h"
#include "blackjack/rules/settlement.h"

namespace casino::blackjack {

// Where the round's money comes from and goes to. The table's purse is the shared
// balance, saved to the server after every change.
class Purse {
public:
    virtual ~Purse() = default;
    [[nodiscard]] virtual std::int64_t Cash() const = 0;
    virtual void Take(std::int64_t amount) = 0;
    virtual void Give(std::int64_t amount) = 0;
};

enum class Phase {
    Betting,      // chips may be placed; no cards out
    Insurance,    // the dealer shows an ace and the question waits for an answer
    PlayerTurn,   // the hand in play takes moves
    ReadyToSettle, // the dealer is done (or has a natural); Settle() pays
    Settled,      // paid; the table shows the result until it is reset
};

enum class Refusal { None, NotEnoughCredits, NotAllowed };

enum class Seat { Standard = 0, Split = 1, Dealer = 2 };

struct DealEvent {
    enum class Kind {
        Card,        // `card` dealt to `seat`, face down when `faceDown`
        RevealHole,  // the dealer's hole card turns face up
        MoveToSplit, // the standard hand's second card moves to the split hand
    };
    Kind kind = Kind::Card;
    Seat seat = Seat::Standard;
    CardData card;
    bool faceDown = false;
};

struct PlayerHand {
    std::vector<CardData> cards;
    std::int64_t bet = 0;
    bool stand = false;
    bool doubleDown = false;

    [[nodiscard]] HandValue Value() const { return Evaluate(cards); }
    // Stood, doubled, or at 21 or more.
    [[nodiscard]] bool IsEnded() const { return stand || Value().total >= BLACKJACK; }
    [[nodiscard]] bool CanHit() const { return !IsEnded() && !cards.empty(); }
};

class BlackjackRound {
public:
    explicit BlackjackRound(Purse& purse) : m_purse(purse) {}

    // Clears the table and builds a freshly shuffled shoe. Bets still on the table are
    // the caller's to settle or refund first (see StakeInPlay).
    void NewRound(Random& random, int deckCount = TABLE_DECK_COUNT);
    // Clears the table keeping the shoe as it is; tests stack the shoe with Arrange.
    void ResetTable();
    CardDeck& Deck() { return m_deck; }

    // --- Betting ------------------------------------------------------------------------
    Refusal AddBet(std::int64_t chip);
    // Returns the bet to the purse.
    void ClearBet();

    // --- The deal and the questions --------------------------------------------------------
    // Player, dealer face up, player, dealer face down.
    Refusal Deal();
    // Insurance costs half the bet and pays 2:1 on its own amount against a dealer
    // natural. With a natural in hand the question is even money, which costs nothing,
    // so it is offered whatever the balance. A refused insurance (the balance cannot
    // cover it) leaves the round going on without it.
    Refusal AnswerInsurance(bool yes);

    // --- The player's moves on the hand in play -----------------------------------------------
    Refusal Hit();
    Refusal Stand();
    Refusal DoubleDown();
    Refusal Split();

    // --- Settlement ----------------------------------------------------------------------
    // Pays the round into the purse once the phase is ReadyToSettle.
    const Settlement& Settle();
    // Ends the round for a player who leaves: a bet with no cards out is refunded, and
    // cards out are played to the end by standing (insurance declined) and settled, so
    // leaving never eats a stake nor wins a free surrender.
    void FinishForLeaving();

    // --- What the table shows ---------------------------------------------------------
    [[nodiscard]] Phase CurrentPhase() const { return m_phase; }
    [[nodiscard]] const PlayerHand& Hand(Seat seat) const { return m_hands[static_cast<std::size_t>(seat)]; }
    [[nodiscard]] Seat CurrentSeat() const { return m_current; }
    [[nodiscard]] const PlayerHand& CurrentHand() const { return Hand(m_current); }
    [[nodiscard]] bool SplitGame() const { return m_splitGame; }
    [[nodiscard]] std::span<const CardData> DealerCards() const { return m_dealer; }
    [[nodiscard]] bool HoleCardDown() const { return m_holeDown; }
    // The dealer's total counting only the cards face up.
    [[nodiscard]] HandValue DealerVisibleValue() const;
    [[nodiscard]] std::int64_t CurrentBet() const { return m_hands[0].bet; }
    [[nodiscard]] std::int64_t SplitBet() const { return m_hands[1].bet; }
    [[nodiscard]] std::int64_t InsuredBet() const { return m_insuredBet; }
    [[nodiscard]] bool EvenMoney() const { return m_evenMoney; }
    [[nodiscard]] bool PlayerHasNatural() const;
    // The money on the table that no settlement has paid out yet.
    [[nodiscard]] std::int64_t StakeInPlay() const;
    [[nodiscard]] const Settlement& LastSettlement() const { return m_settlement; }
    [[nodiscard]] const std::vector<DealEvent>& Events() const { return m_events; }

    [[nodiscard]] bool CanDoubleDown() const;
    [[nodiscard]] bool CanSplit() const;
    // The cards the player has not seen: the rest of the shoe and the hole card while it
    // lies face down. The strategy hint works from these.
    [[nodiscard]] std::vector<CardData> UnseenCards() const;

private:
    void DealTo(Seat seat, bool faceDown = false);
    void AfterInitialQuestion();
    void AdvanceAfterMove();
    void PlayDealer();
    PlayerHand& Current() { return m_hands[static_cast<std::size_t>(m_current)]; }

    Purse& m_purse;
    CardDeck m_deck;
    Phase m_phase = Phase::Betting;
    std::array<PlayerHand, 2> m_hands{};
    Seat m_current = Seat::Standard;
    bool m_splitGame = false;
    std::vector<CardData> m_dealer;
    bool m_holeDown = false;
    std::int64_t m_insuredBet = 0;
    bool m_evenMoney = false;
    Settlement m_settlement;
    std::vector<DealEvent> m_events;
};

} // namespace casino::blackjack
