#pragma once

// The settlement of a round as pure functions: what each hand is paid, what insurance
// pays, and which label and title the table shows. The insurance stake is kept apart
// from the hand bets, so a won hand is never paid on it and doubling or splitting never
// costs it.

#include <array>
#include <cstdint>

namespace casino::blackjack {

// One player hand as it stands when the round settles.
struct SettledHand {
    bool inPlay = false; // false for the split hand of a round without a split
    int total = 0;
    bool natural = false;
    bool ended = false; // stood, doubled, or reached 21 or more
    std::int64_t bet = 0;
};

// How a hand fared. `Win` is a win that is not a natural.
enum class HandOutcome { None, Blackjack, Win, Push, Lose, Bust };

// The round's result kind, which picks the title of the winnings display.
enum class WinType { Win = 0, Push = 1, Neither = 2 };

struct SettlementInput {
    std::array<SettledHand, 2> hands{}; // the standard hand, then the split hand
    int dealerTotal = 0;
    bool dealerNatural = false;
    std::int64_t insuredBet = 0;
    bool evenMoney = false;
};

struct Settlement {
    std::array<HandOutcome, 2> outcomes{};
    std::array<std::int64_t, 2> handPayouts{}; // stake returned plus winnings, per hand
    std::int64_t insurancePayout = 0;          // the insurance stake plus 2:1, or 0
    std::int64_t totalWinnings = 0;            // everything paid back to the balance
    WinType winType = WinType::Neither;
    bool insurancePaid = false;
};

// A natural pays 3 to 2 (the half rounded down), any other win 1 to 1 and a push returns
// the stake. Insurance returns its stake plus 2:1 when the dealer has a natural. Even
// money pays the standard hand's bet 1 to 1 whatever the dealer holds, in place of
// everything else.
Settlement Settle(const SettlementInput& input);

// The outcome of one hand, as its label shows it.
HandOutcome JudgeHand(const SettledHand& hand, int dealerTotal, bool dealerNatural);

// The label under a hand, or an empty text for a plain win (the winnings display
// announces it) and for a hand that did not play.
const char* OutcomeLabel(HandOutcome outcome);

// The title of the winnings display.
const char* WinningsTitle(WinType winType, bool insurancePaid);

} // namespace casino::blackjack
