/*
 * Ranks the 32 ways to hold a dealt hand and looks up the value of one of them.
 */
#include "poker/table/hold_advice.h"

#include "poker/analysis/variant_games.h"

namespace casino {

long double HoldAdvice::ValueOf(const unsigned mask) const {
    for (const analysis::HoldValue& hold : holds) {
        if (hold.mask == mask) {
            return hold.credits;
        }
    }
    // A mask that is not listed counts as worth 0, so CostOf then returns the best hold's full
    // value.
    return 0;
}

std::optional<HoldAdvice> AdviseHolds(const analysis::HoldEvaluator& evaluator, const CardHand& dealt, const int hands) {
    const std::optional<std::array<analysis::HoldValue, 32>> ranked = analysis::RankHandHolds(evaluator, dealt);
    if (!ranked) {
        return std::nullopt;
    }
    HoldAdvice advice;
    advice.holds = *ranked;
    // A positive common factor keeps the best-first order.
    for (analysis::HoldValue& hold : advice.holds) {
        hold.credits *= hands;
    }
    return advice;
}

} // namespace casino
