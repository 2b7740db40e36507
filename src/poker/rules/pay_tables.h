/*
 * Gives the evaluators shared read-only access to their pay tables; each constant is a view, so
 * returning one by value copies no rows.
 */
#pragma once

#include "poker/rules/pay_table.h"

namespace casino {

// The pay tables of the sixteen variants, in credits for a bet of 1 to 5.
extern const PayTable JACKS_OR_BETTER_PAY_TABLE;
// Without extern, a namespace-scope const would be private to its source file. The defining file
// includes this header so that its definitions are visible to the others.
extern const PayTable DEUCES_WILD_PAY_TABLE;
extern const PayTable JOKERS_WILD_PAY_TABLE;
extern const PayTable ALL_AMERICAN_PAY_TABLE;
extern const PayTable WHITE_HOT_ACES_PAY_TABLE;
extern const PayTable ACES_AND_FACES_PAY_TABLE;
extern const PayTable DOUBLE_DEUCES_WILD_PAY_TABLE;
extern const PayTable TRIPLE_DEUCES_WILD_PAY_TABLE;
extern const PayTable BONUS_DEUCES_WILD_PAY_TABLE;
extern const PayTable DOUBLE_BONUS_DEUCES_WILD_PAY_TABLE;
extern const PayTable SUPER_BONUS_DEUCES_WILD_PAY_TABLE;
extern const PayTable BONUS_POKER_DELUXE_PAY_TABLE;
extern const PayTable BONUS_POKER_PAY_TABLE;
extern const PayTable DOUBLE_BONUS_POKER_PAY_TABLE;
extern const PayTable DOUBLE_DOUBLE_BONUS_POKER_PAY_TABLE;
extern const PayTable TRIPLE_DOUBLE_BONUS_PAY_TABLE;

} // namespace casino
