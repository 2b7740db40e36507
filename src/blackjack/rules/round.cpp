/*
 * Plays one round as a chain of phases: Betting, Insurance when the dealer shows an ace,
 * PlayerTurn, ReadyToSettle and Settled. A move made in the wrong phase returns NotAllowed and
 * changes nothing. Stakes leave the purse when they are placed and come back only through ClearBet
 * or Settle. Cards leave the shoe through DealTo, which also appends an event, so m_events tells
 * the deals, the split and the hole card's turn in the order they happened.
 */
#include "blackjack/rules/round.h"

namespace casino::blackjack {

void BlackjackRound::NewRound(Random& random, int deckCount) {
    m_deck.Shuffle(deckCount, random);
    ResetTable();
}

// Bets are zeroed here without going back to the purse, so a bet still on the table has to be
// cleared or settled first.
void BlackjackRound::ResetTable() {
    m_phase = Phase::Betting;
    m_hands = {};
    m_current = Seat::Standard;
    m_splitGame = false;
    m_dealer.clear();
    m_holeDown = false;
    m_insuredBet = 0;
    m_evenMoney = false;
    m_settlement = {};
    m_events.clear();
}

// --- Betting ------------------------------------------------------------------------------

Refusal BlackjackRound::AddBet(std::int64_t chip) {
    if (m_phase != Phase::Betting || chip <= 0) {
        return Refusal::NotAllowed;
    }
    if (m_purse.Cash() < chip) {
        return Refusal::NotEnoughCredits;
    }
    m_purse.Take(chip);
    // The bet before the deal always sits on the standard hand; the split hand gets its own only
    // in Split.
    m_hands[0].bet += chip;
    return Refusal::None;
}

void BlackjackRound::ClearBet() {
    if (m_phase != Phase::Betting || m_hands[0].bet == 0) {
        return;
    }
    m_purse.Give(m_hands[0].bet);
    m_hands[0].bet = 0;
}

// --- The deal and the questions ------------------------------------------------------------

void BlackjackRound::DealTo(Seat seat, bool faceDown) {
    const CardData card = m_deck.GetCard();
    if (seat == Seat::Dealer) {
        m_dealer.push_back(card);
    } else {
        m_hands[static_cast<std::size_t>(seat)].cards.push_back(card);
    }
    m_events.push_back({DealEvent::Kind::Card, seat, card, faceDown});
}

Refusal BlackjackRound::Deal() {
    if (m_phase != Phase::Betting || m_hands[0].bet <= 0) {
        return Refusal::NotAllowed;
    }
    // This order puts the up card at m_dealer[0] and the hole card at m_dealer[1], the indices the
    // insurance test and the reveals rely on.
    DealTo(Seat::Standard);
    DealTo(Seat::Dealer);
    DealTo(Seat::Standard);
    DealTo(Seat::Dealer, true);
    m_holeDown = true;
    if (m_dealer[0].IsAce()) {
        m_phase = Phase::Insurance;
        return Refusal::None;
    }
    AfterInitialQuestion();
    return Refusal::None;
}

// Once the phase fits, the round moves on whatever the answer. With too little cash the caller
// gets NotEnoughCredits, but the question is closed and the hand plays on uninsured.
Refusal BlackjackRound::AnswerInsurance(bool yes) {
    if (m_phase != Phase::Insurance) {
        return Refusal::NotAllowed;
    }
    Refusal refusal = Refusal::None;
    if (yes && PlayerHasNatural()) {
        // Even money takes nothing more from the purse and leaves m_insuredBet at 0.
        m_evenMoney = true;
    } else if (yes) {
        // Whole-number division rounds down: a bet of 25 is insured for 12.
        const std::int64_t insurance = m_hands[0].bet / 2;
        if (insurance > m_purse.Cash()) {
            refusal = Refusal::NotEnoughCredits;
        } else {
            m_purse.Take(insurance);
            m_insuredBet = insurance;
        }
    }
    AfterInitialQuestion();
    return refusal;
}

// The dealer's check for a natural, then the player's turn or straight on to the dealer.
void BlackjackRound::AfterInitialQuestion() {
    if (IsNatural(m_dealer)) {
        m_holeDown = false;
        m_events.push_back({DealEvent::Kind::RevealHole, Seat::Dealer, m_dealer[1], false});
        m_phase = Phase::ReadyToSettle;
        return;
    }
    if (m_evenMoney) {
        // Even money is paid whatever the dealer holds; nothing is left to play, and the
        // hole card is shown for the record.
        m_holeDown = false;
        m_events.push_back({DealEvent::Kind::RevealHole, Seat::Dealer, m_dealer[1], false});
        m_phase = Phase::ReadyToSettle;
        return;
    }
    m_phase = Phase::PlayerTurn;
    // A hand the deal has already ended gets no turn. Stand refuses an ended hand, so waiting in
    // PlayerTurn would leave FinishForLeaving looping.
    if (m_hands[0].IsEnded()) {
        PlayDealer();
    }
}

// --- The player's moves ------------------------------------------------------------------

Refusal BlackjackRound::Hit() {
    if (m_phase != Phase::PlayerTurn || !CurrentHand().CanHit()) {
        return Refusal::NotAllowed;
    }
    DealTo(m_current);
    AdvanceAfterMove();
    return Refusal::None;
}

Refusal BlackjackRound::Stand() {
    if (m_phase != Phase::PlayerTurn || CurrentHand().IsEnded()) {
        return Refusal::NotAllowed;
    }
    Current().stand = true;
    AdvanceAfterMove();
    return Refusal::None;
}

bool BlackjackRound::CanDoubleDown() const {
    // The namespace is spelled out because the bare name would find this member function instead
    // of the rule in hand_value.
    return m_phase == Phase::PlayerTurn && !CurrentHand().IsEnded() && blackjack::CanDoubleDown(CurrentHand().cards);
}

bool BlackjackRound::CanSplit() const {
    // m_splitGame allows one split a round; until then the standard hand is the one being played,
    // so it is the one tested.
    return m_phase == Phase::PlayerTurn && !m_splitGame && blackjack::CanSplit(m_hands[0].cards);
}

Refusal BlackjackRound::DoubleDown() {
    if (!CanDoubleDown()) {
        return Refusal::NotAllowed;
    }
    PlayerHand& hand = Current();
    if (m_purse.Cash() < hand.bet) {
        return Refusal::NotEnoughCredits;
    }
    // The second stake is taken before the bet doubles: a bet of 100 takes 100 more and becomes
    // 200. In the other order 200 would be taken.
    m_purse.Take(hand.bet);
    hand.bet *= 2;
    hand.doubleDown = true;
    // Standing is set before the card is dealt, so AdvanceAfterMove closes the hand after this
    // single card.
    hand.stand = true;
    DealTo(m_current);
    AdvanceAfterMove();
    return Refusal::None;
}

Refusal BlackjackRound::Split() {
    if (!CanSplit()) {
        return Refusal::NotAllowed;
    }
    PlayerHand& standard = m_hands[0];
    PlayerHand& split = m_hands[1];
    if (m_purse.Cash() < standard.bet) {
        return Refusal::NotEnoughCredits;
    }
    m_purse.Take(standard.bet);
    m_splitGame = true;
    split.bet = standard.bet;
    // The standard hand keeps one card while the split hand is played; AdvanceAfterMove deals its
    // second card when its turn comes.
    split.cards.push_back(standard.cards.back());
    standard.cards.pop_back();
    m_events.push_back({DealEvent::Kind::MoveToSplit, Seat::Split, split.cards.back(), false});
    // The split hand is played to its end first, then the standard hand.
    m_current = Seat::Split;
    DealTo(Seat::Split);
    AdvanceAfterMove();
    return Refusal::None;
}

// Called after each move. While the current hand can go on it does nothing; otherwise play passes
// from the split hand to the standard hand, and from there to the dealer.
void BlackjackRound::AdvanceAfterMove() {
    if (!CurrentHand().IsEnded()) {
        return;
    }
    if (m_current == Seat::Split) {
        m_current = Seat::Standard;
        DealTo(Seat::Standard);
        // The card just dealt may itself end the standard hand, in which case the dealer follows
        // at once.
        if (!CurrentHand().IsEnded()) {
            return;
        }
    }
    PlayDealer();
}

// The dealer turns the hole card and draws to 17 or more, soft 17 included.
void BlackjackRound::PlayDealer() {
    if (m_holeDown) {
        m_holeDown = false;
        m_events.push_back({DealEvent::Kind::RevealHole, Seat::Dealer, m_dealer[1], false});
    }
    // Ten and six make 16 and draw again; ace and six make a soft 17 and stop. The player's hands
    // are not looked at, so the dealer draws out even against a bust.
    while (!DealerIsEnded(Evaluate(m_dealer))) {
        DealTo(Seat::Dealer);
    }
    m_phase = Phase::ReadyToSettle;
}

// --- Settlement ---------------------------------------------------------------------------

const Settlement& BlackjackRound::Settle() {
    // Guards the payout: a second call finds the phase Settled and returns the stored result
    // without paying again.
    if (m_phase != Phase::ReadyToSettle) {
        return m_settlement;
    }
    SettlementInput input;
    for (std::size_t index = 0; index < m_hands.size(); ++index) {
        const PlayerHand& hand = m_hands[index];
        // Without a split the second hand is still passed on, marked as not in play.
        const bool inPlay = index == 0 || m_splitGame;
        // Against a dealer natural a hand is judged as it was dealt, ended or not.
        const bool ended = hand.IsEnded() || IsNatural(m_dealer);
        input.hands[index] = {inPlay, hand.Value().total, IsNatural(hand.cards), ended, hand.bet};
    }
    input.dealerTotal = Evaluate(m_dealer).total;
    input.dealerNatural = IsNatural(m_dealer);
    input.insuredBet = m_insuredBet;
    input.evenMoney = m_evenMoney;
    m_settlement = blackjack::Settle(input);
    m_purse.Give(m_settlement.totalWinnings);
    m_phase = Phase::Settled;
    return m_settlement;
}

// Brings the round to a close from whichever phase it is in. An undealt bet is refunded, while a
// dealt one is played out by declining insurance and standing, and then settled.
void BlackjackRound::FinishForLeaving() {
    if (m_phase == Phase::Betting) {
        ClearBet();
        return;
    }
    if (m_phase == Phase::Insurance) {
        AnswerInsurance(false);
    }
    // Runs at most twice: standing on the split hand can hand the turn to the standard hand, and
    // standing on that one starts the dealer.
    while (m_phase == Phase::PlayerTurn) {
        Stand();
    }
    Settle();
}

// --- What the table shows ----------------------------------------------------------------

HandValue BlackjackRound::DealerVisibleValue() const {
    // While the hole card is down only the up card counts, so the shown total does not give it
    // away.
    if (m_holeDown && m_dealer.size() >= 2) {
        return Evaluate(std::span<const CardData>(m_dealer).first(1));
    }
    return Evaluate(m_dealer);
}

bool BlackjackRound::PlayerHasNatural() const {
    // After a split, 21 on two cards is not reported as a natural here.
    return !m_splitGame && IsNatural(m_hands[0].cards);
}

std::int64_t BlackjackRound::StakeInPlay() const {
    if (m_phase == Phase::Settled) {
        return 0;
    }
    // A split bet of 100 with one hand doubled gives 200 + 100 = 300. After settlement the bets
    // are still stored, hence the zero above.
    return m_hands[0].bet + m_hands[1].bet + m_insuredBet;
}

std::vector<CardData> BlackjackRound::UnseenCards() const {
    // Dealt cards stay at the front of the deck's list, so the last Size() entries are those still
    // to come. With 104 cards and four dealt that is 100, and the face-down hole card makes 101.
    std::vector<CardData> unseen(m_deck.Cards().end() - m_deck.Size(), m_deck.Cards().end());
    if (m_holeDown && m_dealer.size() >= 2) {
        unseen.push_back(m_dealer[1]);
    }
    return unseen;
}

} // namespace casino::blackjack
