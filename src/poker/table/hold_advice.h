#pragma once

// The advice on one dealt hand: every hold ranked best first, valued in credits for the bet
// and the number of hands in play. AdviseHolds values hands that each draw alike with no
// lucky cards; the multi-hand round's values come from analysis::MultiHandValues.

#include <array>
#include <optional>

#include "poker/analysis/hold_evaluator.h"
#include "poker/rules/card_info_data.h"

namespace casino {

constexpr unsigned MaskOf(const CardMarks& held) {
    unsigned mask = 0;
    for (std::size_t slot = 0; slot < held.size(); ++slot) {
        mask |= held[slot] ? 1U << slot : 0U;
    }
    return mask;
}

constexpr CardMarks MarksOf(const unsigned mask) {
    CardMarks held{};
    for (std::size_t slot = 0; slot < held.size(); ++slot) {
        held[slot] = (mask & (1U << slot)) != 0;
    }
    return held;
}

struct HoldAdvice {
    // Best first, in credits for the whole round.
    std::array<analysis::HoldValue, 32> holds{};

    const analysis::HoldValue& Best() const { return holds[0]; }
    long double ValueOf(unsigned mask) const;
    // What keeping `mask` gives up against the best hold, in credits (0 for a best hold,
    // including one of several worth the same).
    long double CostOf(unsigned mask) const { return Best().credits - ValueOf(mask); }
};

// Nothing when the cards are not a full hand of the evaluator's deck.
std::optional<HoldAdvice> AdviseHolds(const analysis::HoldEvaluator& evaluator, const CardHand& dealt, int hands);

} // namespace casino
