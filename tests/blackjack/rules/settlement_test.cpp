/*
 * Checks what a finished round pays back and how it is labelled. A SettlementInput of hands,
 * dealer total and side-bet state goes through Settle, and the returned Settlement is compared by
 * total, per-hand outcome and win type, which then also feeds the title text. Amounts are whole
 * integers and include the returned stake, so a plain win on 100 reads 200 and a push reads 100.
 * JudgeHand is also called directly, for hands that must get no outcome.
 */
#include <gtest/gtest.h>

#include "blackjack/rules/settlement.h"

namespace casino::blackjack {
namespace {

// Builds a hand that is in play and has ended, since a hand lacking either flag is judged None. A
// 21 counts as a natural only when the flag is passed: the total alone cannot tell ace-ten from a
// three-card 21, and the two settle differently against a dealer natural.
constexpr SettledHand Hand(int total, std::int64_t bet, bool natural = false) {
    return {true, total, natural, true, bet};
}

TEST(Settle, PaysEachHandAgainstTheDealer) {
    const struct {
        const char* name;
        SettlementInput input;
        // The whole amount handed back, stake included: a 15 natural gives 15 * 2.5 = 37.5,
        // expected as 37.
        std::int64_t winnings;
        HandOutcome standard;
        HandOutcome split;
        // One type for the whole round, taken from its best hand: a win beside a loss is Win, a
        // push beside a bust is Push, and a round of losing hands is Neither.
        WinType winType;
    } cases[] = {
        {"natural pays 3:2", {{Hand(21, 100, true)}, 16 + 1, false}, 250, HandOutcome::Blackjack,
         HandOutcome::None, WinType::Win},
        {"natural of an odd bet rounds the half down", {{Hand(21, 15, true)}, 20, false}, 37,
         HandOutcome::Blackjack, HandOutcome::None, WinType::Win},
        {"natural against a dealer natural pushes", {{Hand(21, 100, true)}, 21, true}, 100,
         HandOutcome::Push, HandOutcome::None, WinType::Push},
        {"three-card 21 loses to a dealer natural", {{Hand(21, 100)}, 21, true}, 0,
         HandOutcome::Lose, HandOutcome::None, WinType::Neither},
        {"three-card 21 beats a dealer three-card 20", {{Hand(21, 100)}, 20, false}, 200,
         HandOutcome::Win, HandOutcome::None, WinType::Win},
        {"equal totals push", {{Hand(20, 100)}, 20, false}, 100, HandOutcome::Push, HandOutcome::None,
         WinType::Push},
        {"dealer bust pays a standing hand", {{Hand(12, 100)}, 24, false}, 200, HandOutcome::Win,
         HandOutcome::None, WinType::Win},
        {"a bust hand loses even when the dealer busts", {{Hand(23, 100)}, 24, false}, 0,
         HandOutcome::Bust, HandOutcome::None, WinType::Neither},
        {"a doubled win pays the doubled bet", {{Hand(20, 200)}, 18, false}, 400, HandOutcome::Win,
         HandOutcome::None, WinType::Win},
        {"split: one win and one loss", {{Hand(19, 100), Hand(17, 100)}, 18, false}, 200,
         HandOutcome::Win, HandOutcome::Lose, WinType::Win},
        {"split: a push and a bust", {{Hand(18, 100), Hand(22, 100)}, 18, false}, 100,
         HandOutcome::Push, HandOutcome::Bust, WinType::Push},
        {"split hand natural pays 3:2 as the table judges it", {{Hand(20, 100), Hand(21, 100, true)}, 20, false},
         350, HandOutcome::Push, HandOutcome::Blackjack, WinType::Win},
    };
    for (const auto& c : cases) {
        const Settlement result = Settle(c.input);
        EXPECT_EQ(result.totalWinnings, c.winnings) << c.name;
        EXPECT_EQ(result.outcomes[0], c.standard) << c.name;
        EXPECT_EQ(result.outcomes[1], c.split) << c.name;
        EXPECT_EQ(result.winType, c.winType) << c.name;
        // No case stakes insurance, so none may be reported as paid, even in the two where the
        // dealer has a natural.
        EXPECT_FALSE(result.insurancePaid) << c.name;
    }
}

TEST(Settle, InsuranceIsPaidOnItsOwnAmountAndNeverOnTheHand) {
    // Bet 100, insured for 50, 10-9 against a dealer natural: the hand loses, insurance
    // returns its 50 and wins 100, so the round costs nothing.
    SettlementInput input{{Hand(19, 100)}, 21, true, 50, false};
    Settlement result = Settle(input);
    EXPECT_TRUE(result.insurancePaid);
    EXPECT_EQ(result.insurancePayout, 150);
    // The lost hand adds nothing, so the total equals the insurance payout alone: 50 back plus 50
    // * 2.
    EXPECT_EQ(result.totalWinnings, 150);
    EXPECT_EQ(result.outcomes[0], HandOutcome::Lose);
    EXPECT_STREQ(WinningsTitle(result.winType, result.insurancePaid), "INSURANCE");

    // Without a dealer natural the insurance is lost and a winning hand is paid on its
    // bet alone.
    input = {{Hand(20, 100)}, 19, false, 50, false};
    result = Settle(input);
    EXPECT_FALSE(result.insurancePaid);
    EXPECT_EQ(result.totalWinnings, 200);
    EXPECT_STREQ(WinningsTitle(result.winType, result.insurancePaid), "WIN");
}

TEST(Settle, EvenMoneyPaysTheBetOnceWhateverTheDealerHolds) {
    for (const bool dealerNatural : {false, true}) {
        // The closing true marks even money as taken. The 100 bet must return 200 both times,
        // although the same natural would otherwise push for 100 against the dealer's natural and
        // pay 250 against 18.
        const SettlementInput input{{Hand(21, 100, true)}, dealerNatural ? 21 : 18, dealerNatural, 0, true};
        const Settlement result = Settle(input);
        EXPECT_EQ(result.totalWinnings, 200) << dealerNatural;
        EXPECT_EQ(result.winType, WinType::Win);
    }
}

TEST(Settle, LabelsAndTitles) {
    EXPECT_STREQ(OutcomeLabel(HandOutcome::Blackjack), "Blackjack");
    EXPECT_STREQ(OutcomeLabel(HandOutcome::Bust), "Bust");
    EXPECT_STREQ(OutcomeLabel(HandOutcome::Lose), "You Lose!");
    EXPECT_STREQ(OutcomeLabel(HandOutcome::Push), "Push");
    EXPECT_STREQ(OutcomeLabel(HandOutcome::Win), "");
    EXPECT_STREQ(WinningsTitle(WinType::Win, true), "WIN + INSURANCE");
    EXPECT_STREQ(WinningsTitle(WinType::Push, true), "PUSH + INSURANCE");
    EXPECT_STREQ(WinningsTitle(WinType::Push, false), "PUSH");
}

TEST(Settle, AHandThatNeverEndedIsNotPaid) {
    SettledHand open = Hand(18, 100);
    open.ended = false;
    // 18 against 17 would win, so None can come only from the cleared flag.
    EXPECT_EQ(JudgeHand(open, 17, false), HandOutcome::None);
    SettledHand absent = Hand(18, 100);
    absent.inPlay = false;
    EXPECT_EQ(JudgeHand(absent, 17, false), HandOutcome::None);
}

} // namespace
} // namespace casino::blackjack
