#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "roulette/rules/bet_layout.h"

namespace casino::roulette {

// The layout space covering exactly these numbers, in any order; fails the test when the
// layout has none.
inline const BetSpaceDef& SpaceCovering(std::initializer_list<int> numbers) {
    std::vector<int> wanted(numbers);
    std::sort(wanted.begin(), wanted.end());
    for (const BetSpaceDef& def : AmericanLayout()) {
        std::vector<int> covered(def.numbers.View().begin(), def.numbers.View().end());
        std::sort(covered.begin(), covered.end());
        if (covered == wanted) {
            return def;
        }
    }
    ADD_FAILURE() << "no space covers the " << wanted.size() << " numbers asked for";
    return AmericanLayout().front();
}

} // namespace casino::roulette
