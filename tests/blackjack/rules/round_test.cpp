/*
 * Plays whole blackjack rounds from shoes written out card by card and checks the phases, the
 * outcomes and above all the money. Start deals a hand from the written shoe, a test then makes
 * its moves, and SettleRound pays out once the round is ready. Stakes leave the purse when they
 * are placed and come back with any winnings at settlement, so balances are checked both before
 * and after it. Refused moves are checked for leaving the bets or the balance as they were.
 */
#include <string>

#include <gtest/gtest.h>

#include "blackjack/rules/round.h"
#include "card_text.h"

namespace casino::blackjack {
namespace {

// An in-memory balance. Taking more than it holds fails the test and returns before the
// subtraction, so the balance does not go below zero that way.
class CountingPurse : public Purse {
public:
    explicit CountingPurse(std::int64_t cash) : m_cash(cash) {}
    [[nodiscard]] std::int64_t Cash() const override { return m_cash; }
    void Take(std::int64_t amount) override {
        ASSERT_LE(amount, m_cash) << "the round took more than the balance";
        m_cash -= amount;
        ++changes;
    }
    void Give(std::int64_t amount) override {
        m_cash += amount;
        ++changes;
    }
    int changes = 0;

private:
    std::int64_t m_cash;
};

// A round dealt from a stacked shoe: the cards go player, dealer up, player, dealer hole,
// then to whoever draws next.
class RoundTest : public ::testing::Test {
protected:
    // May be called several times in one test. The purse is assigned in place, so the round, which
    // was built on that same object, sees the new balance. The deck is arranged after the table is
    // reset and before the deal, which draws from its front.
    void Start(const std::string& shoe, std::int64_t bet = 100, std::int64_t cash = 1000) {
        purse = CountingPurse(cash);
        round.ResetTable();
        auto cards = ParseCards(shoe);
        // Filler so that a dealer draw past the written cards is a low, harmless card.
        cards.insert(cards.end(), 20, CardData{Suit::Clubs, Rank::Two});
        round.Deck().Arrange(cards);
        ASSERT_EQ(round.AddBet(bet), Refusal::None);
        ASSERT_EQ(round.Deal(), Refusal::None);
    }
    // Every hand has to be finished before this is called; afterwards no stake may be left on the
    // table.
    void SettleRound() {
        ASSERT_EQ(round.CurrentPhase(), Phase::ReadyToSettle);
        round.Settle();
        EXPECT_EQ(round.StakeInPlay(), 0);
    }

    // Declared before the round because members are built in this order and the round is given the
    // purse.
    CountingPurse purse{1000};
    BlackjackRound round{purse};
};

// The round is ready to settle straight after the deal, with no turn for the player. The 100 bet
// comes back with 150 on top: 900 + 250 = 1150.
TEST_F(RoundTest, NaturalPaysThreeToTwo) {
    Start("Ah 9d Kc 7s");
    SettleRound();
    EXPECT_EQ(purse.Cash(), 1000 + 150);
    EXPECT_EQ(round.LastSettlement().outcomes[0], HandOutcome::Blackjack);
}

TEST_F(RoundTest, EqualTotalsPush) {
    Start("Th Td Kc Ks");
    ASSERT_EQ(round.CurrentPhase(), Phase::PlayerTurn);
    ASSERT_EQ(round.Stand(), Refusal::None);
    SettleRound();
    EXPECT_EQ(purse.Cash(), 1000);
}

// The player busts on 25. The dealer's 16 still has to draw, and takes a filler two for 18.
TEST_F(RoundTest, BustLosesAndTheDealerStillPlays) {
    Start("Th 6d 6c Ts 9h");
    ASSERT_EQ(round.Hit(), Refusal::None);
    SettleRound();
    EXPECT_EQ(purse.Cash(), 900);
    EXPECT_EQ(round.LastSettlement().outcomes[0], HandOutcome::Bust);
    EXPECT_GE(Evaluate(round.DealerCards()).total, 17);
}

// The second 100 leaves the purse at once, and the single card ends the hand without a stand. 11
// and 9 make 20 against the dealer's 16 and a filler two, so 800 + 400 = 1200.
TEST_F(RoundTest, DoubleTakesOneCardAndPaysTheDoubledBet) {
    Start("6h 9d 5c 7s 9h");
    ASSERT_TRUE(round.CanDoubleDown());
    ASSERT_EQ(round.DoubleDown(), Refusal::None);
    EXPECT_EQ(purse.Cash(), 800);
    EXPECT_EQ(round.CurrentBet(), 200);
    EXPECT_EQ(round.CurrentHand().cards.size(), 3U);
    SettleRound();
    EXPECT_EQ(purse.Cash(), 1200);
}

TEST_F(RoundTest, SplitPlaysTheSplitHandFirstAndPaysEachHand) {
    // 8-8 against the dealer's 10-8: the split hand draws a 10 and the standard hand a 9.
    Start("8h Td 8c 8s Th 9c");
    ASSERT_TRUE(round.CanSplit());
    ASSERT_EQ(round.Split(), Refusal::None);
    EXPECT_EQ(purse.Cash(), 800);
    EXPECT_EQ(round.CurrentSeat(), Seat::Split);
    EXPECT_EQ(round.Hand(Seat::Split).cards.size(), 2U);
    // The standard hand waits with one card and gets its second only when its turn comes.
    EXPECT_EQ(round.Hand(Seat::Standard).cards.size(), 1U);
    EXPECT_FALSE(round.CanSplit());
    ASSERT_EQ(round.Stand(), Refusal::None);
    EXPECT_EQ(round.CurrentSeat(), Seat::Standard);
    EXPECT_EQ(round.Hand(Seat::Standard).Value().total, 17);
    ASSERT_EQ(round.Stand(), Refusal::None);
    // The push returns 100 and the losing hand nothing, so 800 becomes 900.
    SettleRound();
    // Split hand 18 pushes the dealer's 18, standard 17 loses.
    EXPECT_EQ(purse.Cash(), 900);
    EXPECT_EQ(round.LastSettlement().outcomes[1], HandOutcome::Push);
    EXPECT_EQ(round.LastSettlement().outcomes[0], HandOutcome::Lose);
}

// Both stakes leave 800; the winning hand returns 200 and the other nothing, which brings the
// balance back to its start.
TEST_F(RoundTest, SplitWithOneWinAndOneLossReturnsBothStakes) {
    // Dealer 10-7 stands on 17; the split hand makes 18 and wins, the standard hand 16 loses.
    Start("8h Td 8c 7s Th 8d");
    ASSERT_EQ(round.Split(), Refusal::None);
    ASSERT_EQ(round.Stand(), Refusal::None);
    ASSERT_EQ(round.Stand(), Refusal::None);
    SettleRound();
    EXPECT_EQ(purse.Cash(), 1000);
}

// Only the split hand's bet grows: 100 for the deal, 100 for the split and 100 for the double
// leave 700. The double also ends that hand, so play moves to the standard one.
TEST_F(RoundTest, DoubleAfterSplitCostsTheSplitHandsBet) {
    Start("5h Td 5c 7s 6h 9d 8c");
    ASSERT_EQ(round.Split(), Refusal::None);
    ASSERT_TRUE(round.CanDoubleDown()); // 5-6 on the split hand
    ASSERT_EQ(round.DoubleDown(), Refusal::None);
    EXPECT_EQ(round.SplitBet(), 200);
    EXPECT_EQ(round.CurrentBet(), 100);
    EXPECT_EQ(purse.Cash(), 700);
    EXPECT_EQ(round.CurrentSeat(), Seat::Standard);
}

// Insurance costs half the bet and is kept apart from it: 1000 - 100 - 50 = 850. The hand's 19
// loses to the natural, while the insurance returns 150, its stake and two to one.
TEST_F(RoundTest, InsuranceAgainstADealerNaturalIsPaidAndSettlesAtOnce) {
    Start("Th Ad 9c Ks");
    ASSERT_EQ(round.CurrentPhase(), Phase::Insurance);
    ASSERT_EQ(round.AnswerInsurance(true), Refusal::None);
    EXPECT_EQ(round.InsuredBet(), 50);
    EXPECT_EQ(round.CurrentBet(), 100);
    EXPECT_EQ(purse.Cash(), 850);
    SettleRound();
    EXPECT_EQ(purse.Cash(), 1000);
    EXPECT_TRUE(round.LastSettlement().insurancePaid);
}

TEST_F(RoundTest, InsuranceIsLostWithoutADealerNaturalAndTheHandPlaysOn) {
    Start("Th Ad 9c 7s");
    ASSERT_EQ(round.AnswerInsurance(true), Refusal::None);
    ASSERT_EQ(round.CurrentPhase(), Phase::PlayerTurn);
    // A double costs the hand's bet alone, not the insurance with it.
    EXPECT_FALSE(round.CanDoubleDown());
    ASSERT_EQ(round.Stand(), Refusal::None);
    SettleRound();
    // 19 beats the dealer's soft 18; the 50 of insurance is gone.
    EXPECT_EQ(purse.Cash(), 1000 - 50 + 100);
}

// Insurance would cost 50 and only 40 is left. The refused answer still closes the question and
// moves on to the player's turn, as a decline would.
TEST_F(RoundTest, InsuranceTheBalanceCannotCoverIsRefusedAndTheRoundGoesOn) {
    Start("Th Ad 9c 7s", 100, 140);
    ASSERT_EQ(purse.Cash(), 40);
    EXPECT_EQ(round.AnswerInsurance(true), Refusal::NotEnoughCredits);
    EXPECT_EQ(round.InsuredBet(), 0);
    EXPECT_EQ(round.CurrentPhase(), Phase::PlayerTurn);
}

// With a natural, accepting takes no further stake, so an empty purse is enough. The round then
// settles at one to one, 100 back and 100 won, instead of three to two.
TEST_F(RoundTest, EvenMoneyIsOfferedWhateverTheBalanceAndPaysOneToOne) {
    Start("Ah Ad Kc 7s", 100, 100);
    ASSERT_EQ(purse.Cash(), 0);
    ASSERT_EQ(round.CurrentPhase(), Phase::Insurance);
    ASSERT_TRUE(round.PlayerHasNatural());
    ASSERT_EQ(round.AnswerInsurance(true), Refusal::None);
    EXPECT_FALSE(round.HoleCardDown());
    SettleRound();
    EXPECT_EQ(purse.Cash(), 200);
}

// Declining leaves the natural to be compared with the dealer's own, which only returns the bet.
TEST_F(RoundTest, NaturalAgainstADealerNaturalWithEvenMoneyDeclinedPushes) {
    Start("Ah Ad Kc Ks");
    ASSERT_EQ(round.AnswerInsurance(false), Refusal::None);
    SettleRound();
    EXPECT_EQ(purse.Cash(), 1000);
    EXPECT_EQ(round.LastSettlement().outcomes[0], HandOutcome::Push);
}

TEST_F(RoundTest, ADealerNaturalEndsTheRoundBeforeAnyMove) {
    // Ace up with insurance declined, and ten up with no question at all: the dealer
    // checks at once and nothing can be doubled or split into the lost round.
    for (const char* shoe : {"5h Ad 5c Ks", "8h Kd 8c As"}) {
        Start(shoe);
        // Only the shoe with the ace up stops at the question; with the king up the round is
        // already over. The hands are a 10 and a pair of eights, which could otherwise be doubled
        // and split, so the refusals come from the phase and not from the cards.
        if (round.CurrentPhase() == Phase::Insurance) {
            ASSERT_EQ(round.AnswerInsurance(false), Refusal::None);
        }
        EXPECT_EQ(round.CurrentPhase(), Phase::ReadyToSettle) << shoe;
        EXPECT_FALSE(round.CanDoubleDown()) << shoe;
        EXPECT_FALSE(round.CanSplit()) << shoe;
        EXPECT_EQ(round.DoubleDown(), Refusal::NotAllowed) << shoe;
        SettleRound();
        EXPECT_EQ(purse.Cash(), 900) << shoe;
        EXPECT_EQ(round.LastSettlement().outcomes[0], HandOutcome::Lose) << shoe;
    }
}

// A bet of 100 out of 150 leaves 50, too little to match it. A refusal must leave the bets and the
// balance untouched.
TEST_F(RoundTest, StakesTheBalanceCannotCoverAreRefused) {
    Start("8h 9d 8c 7s", 100, 150);
    EXPECT_EQ(round.Split(), Refusal::NotEnoughCredits);
    EXPECT_EQ(round.SplitBet(), 0);
    Start("6h 9d 5c 7s", 100, 150);
    EXPECT_EQ(round.DoubleDown(), Refusal::NotEnoughCredits);
    EXPECT_EQ(round.CurrentBet(), 100);
    EXPECT_EQ(purse.Cash(), 50);

    CountingPurse small(400);
    BlackjackRound betting(small);
    // The whole bet is refused rather than cut down to the 400 available.
    EXPECT_EQ(betting.AddBet(500), Refusal::NotEnoughCredits);
    EXPECT_EQ(betting.CurrentBet(), 0);
    EXPECT_EQ(small.Cash(), 400);
}

TEST_F(RoundTest, MovesOutOfTurnAreRefused) {
    CountingPurse cash(1000);
    BlackjackRound idle(cash);
    EXPECT_EQ(idle.Deal(), Refusal::NotAllowed); // no bet
    EXPECT_EQ(idle.Hit(), Refusal::NotAllowed);
    EXPECT_EQ(idle.AnswerInsurance(true), Refusal::NotAllowed);
    Start("Th 9d Kc 7s");
    EXPECT_EQ(round.AddBet(10), Refusal::NotAllowed); // chips stay put once cards are out
    EXPECT_EQ(round.AnswerInsurance(true), Refusal::NotAllowed);
    EXPECT_FALSE(round.CanDoubleDown()); // 20
    // The only hand is finished, so the player's moves are closed even though the round has not
    // been settled yet.
    ASSERT_EQ(round.Stand(), Refusal::None);
    EXPECT_EQ(round.Hit(), Refusal::NotAllowed);
    EXPECT_EQ(round.Stand(), Refusal::NotAllowed);
}

TEST_F(RoundTest, LeavingRefundsABetWithNoCardsAndPlaysOutARoundInProgress) {
    CountingPurse cash(1000);
    BlackjackRound betting(cash);
    ASSERT_EQ(betting.AddBet(500), Refusal::None);
    betting.FinishForLeaving();
    EXPECT_EQ(cash.Cash(), 1000);

    // Cards out: the hand stands on 20 and beats the dealer's 17.
    Start("Th 9d Kc 8s");
    // Settles by itself, without a call to Settle: 900 plus the returned 200 makes 1100.
    round.FinishForLeaving();
    EXPECT_EQ(round.CurrentPhase(), Phase::Settled);
    EXPECT_EQ(purse.Cash(), 1100);
    // Leaving again after settlement pays nothing more.
    round.FinishForLeaving();
    EXPECT_EQ(purse.Cash(), 1100);

    // At the insurance question: declined, stood and settled.
    Start("Th Ad 8c 6s");
    // The dealer's ace and six make a soft 17 and stand, so the player's 18 wins 100.
    round.FinishForLeaving();
    EXPECT_EQ(round.CurrentPhase(), Phase::Settled);
    EXPECT_EQ(purse.Cash(), 1100); // 18 against soft 17
}

TEST_F(RoundTest, EventsRecordTheDealInOrderWithTheHoleCardDown) {
    Start("Th 9d Kc 7s 5h");
    // A reference to the round's own list, so the events added by the stand below can be read
    // through it too.
    const auto& events = round.Events();
    ASSERT_EQ(events.size(), 4U);
    EXPECT_EQ(events[0].seat, Seat::Standard);
    EXPECT_EQ(events[1].seat, Seat::Dealer);
    EXPECT_FALSE(events[1].faceDown);
    EXPECT_EQ(events[3].seat, Seat::Dealer);
    EXPECT_TRUE(events[3].faceDown);
    EXPECT_EQ(round.DealerVisibleValue().total, 9);
    // Three cards are open, the player's two and the dealer's nine; the hole card still counts as
    // unseen although it has been dealt.
    EXPECT_EQ(round.UnseenCards().size(), round.Deck().Cards().size() - 3);
    ASSERT_EQ(round.Stand(), Refusal::None);
    EXPECT_EQ(events[4].kind, DealEvent::Kind::RevealHole);
    // The dealer turned 9-7 and drew the 5 on 16.
    EXPECT_EQ(round.DealerVisibleValue().total, 21);
    EXPECT_EQ(events.back().card, ParseCard("5h"));
}

} // namespace
} // namespace casino::blackjack
