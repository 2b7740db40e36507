/*
 * Turns the finished hands and the dealer's result into payouts, then into the words shown for
 * them. Settle passes each hand through JudgeHand, converts the outcome into money, lets even
 * money overwrite that, and only then sums the total. Nothing is stored between calls.
 */
#include "blackjack/rules/settlement.h"

#include "blackjack/rules/hand_value.h"

namespace casino::blackjack {

HandOutcome JudgeHand(const SettledHand& hand, int dealerTotal, bool dealerNatural) {
    if (!hand.inPlay || !hand.ended) {
        return HandOutcome::None;
    }
    // Tested before the dealer's total, so a busted hand loses even when the dealer busts too.
    if (hand.total > BLACKJACK) {
        return HandOutcome::Bust;
    }
    if (hand.natural && !dealerNatural) {
        return HandOutcome::Blackjack;
    }
    // Totals alone would call a three-card 21 against a dealer natural a push. Two naturals pass
    // both checks and tie at 21 below.
    if (dealerNatural && !hand.natural) {
        return HandOutcome::Lose;
    }
    if (dealerTotal > BLACKJACK || hand.total > dealerTotal) {
        return HandOutcome::Win;
    }
    if (hand.total == dealerTotal) {
        return HandOutcome::Push;
    }
    return HandOutcome::Lose;
}

Settlement Settle(const SettlementInput& input) {
    Settlement result;
    if (input.insuredBet > 0 && input.dealerNatural) {
        result.insurancePaid = true;
        // The stake comes back with twice its amount: 50 insured returns 150.
        result.insurancePayout = 3 * input.insuredBet;
    }
    bool anyWin = false;
    bool anyPush = false;
    for (std::size_t index = 0; index < input.hands.size(); ++index) {
        const SettledHand& hand = input.hands[index];
        const HandOutcome outcome = JudgeHand(hand, input.dealerTotal, input.dealerNatural);
        result.outcomes[index] = outcome;
        switch (outcome) {
        case HandOutcome::Blackjack:
            // Integer division drops the odd half: a bet of 25 returns 50 + 12 = 62.
            result.handPayouts[index] = 2 * hand.bet + hand.bet / 2;
            anyWin = true;
            break;
        case HandOutcome::Win:
            result.handPayouts[index] = 2 * hand.bet;
            anyWin = true;
            break;
        case HandOutcome::Push:
            result.handPayouts[index] = hand.bet;
            anyPush = true;
            break;
        default:
            break;
        }
    }
    if (input.evenMoney) {
        // Even money is taken instead of playing the natural out: the hand is paid 1 to 1
        // and nothing else counts.
        result.handPayouts = {2 * input.hands[0].bet, 0};
        // Cleared before the total is summed, or a dealer natural would add insurance on top.
        result.insurancePayout = 0;
        result.insurancePaid = false;
        anyWin = true;
    }
    // One win outranks a push on the other split hand.
    result.winType = anyWin ? WinType::Win : (anyPush ? WinType::Push : WinType::Neither);
    result.totalWinnings = result.handPayouts[0] + result.handPayouts[1] + result.insurancePayout;
    return result;
}

const char* OutcomeLabel(HandOutcome outcome) {
    switch (outcome) {
    case HandOutcome::Blackjack:
        return "Blackjack";
    case HandOutcome::Bust:
        return "Bust";
    case HandOutcome::Lose:
        return "You Lose!";
    case HandOutcome::Push:
        return "Push";
    default:
        return "";
    }
}

const char* WinningsTitle(WinType winType, bool insurancePaid) {
    switch (winType) {
    case WinType::Win:
        return insurancePaid ? "WIN + INSURANCE" : "WIN";
    case WinType::Push:
        return insurancePaid ? "PUSH + INSURANCE" : "PUSH";
    // Insurance can pay while no hand wins or pushes, so it then makes the title alone.
    case WinType::Neither:
        break;
    }
    return insurancePaid ? "INSURANCE" : "WIN";
}

} // namespace casino::blackjack
