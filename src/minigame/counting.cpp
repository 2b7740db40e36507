#include "minigame/counting.h"

#include <limits>

namespace casino {

std::int64_t CountTowards(std::int64_t shown, std::int64_t target, DivisorTable divisors) {
    if (shown >= target) {
        return target;
    }
    // The gap of two amounts within the money limits always fits; saturate anyway so a
    // corrupt amount cannot overflow.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const std::int64_t gap = (target > 0 && shown < target - kMax) ? kMax : target - shown;
    for (const CountingStep& step : divisors) {
        if (gap > step.gapAbove) {
            const std::int64_t next = shown + gap / step.divisor;
            return next >= target ? target : next;
        }
    }
    return target;
}

} // namespace casino
