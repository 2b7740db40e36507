/*
 * Multiplies one reciprocal pool weight per slot, in long double, and scales by factorials for the
 * orders in which the ordinary cards can come.
 */
#include "poker/analysis/draw_weights.h"

namespace casino::analysis {

namespace {

long double Factorial(const int n) {
    long double value = 1;
    for (int i = 2; i <= n; ++i) {
        value *= i;
    }
    return value;
}

} // namespace

long double ChanceWithoutJoker(const int ordinaryCards, const int drawn) {
    long double chance = Factorial(drawn);
    for (int t = 0; t < drawn; ++t) {
        // With 47 ordinary cards and two drawn, the result is 2 / (51 * 50).
        chance /= static_cast<long double>(ordinaryCards + kJokerWeight - t);
    }
    return chance;
}

long double ChanceWithJoker(const int ordinaryCards, const int drawn) {
    if (drawn <= 0) {
        return 0;
    }
    long double sum = 0;
    for (int jokerTurn = 0; jokerTurn < drawn; ++jokerTurn) {
        long double order = 1;
        for (int t = 0; t < drawn; ++t) {
            // The joker still weighs in the pool at its own turn, hence <=. For 47 cards, two
            // drawn and jokerTurn 0, the term is 1 / (51 * 47).
            order /= static_cast<long double>(t <= jokerTurn ? ordinaryCards + kJokerWeight - t
                                                             : ordinaryCards + 1 - t);
        }
        sum += order;
    }
    return kJokerWeight * Factorial(drawn - 1) * sum;
}

} // namespace casino::analysis
