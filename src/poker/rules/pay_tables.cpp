/*
 * Holds the pay amounts of every variant as constant row arrays and exposes each array through a
 * PayTable that views it. An evaluator returns its table, RowOf finds a hand code by searching
 * from the top, and the bet picks the column. Row order therefore does not change what a code
 * pays, but it does set the row index and the display order, and it follows the grading order
 * rather than the amounts. Columns are multiples of the one-credit pay, except for the five-credit
 * jump of some top rows. A code without a row, such as HIGH_CARD, pays 0.
 */
#include "poker/rules/pay_tables.h"

#include "poker/rules/base_poker_hands.h"

namespace casino {

namespace {

using H = BasePokerHands;

// The royal flush has no five-credit jump here: 1250 is five times 250. JacksOrBetter takes row
// indexes from this array for its derived evaluators too, so a change of order must also be made
// in ALL_AMERICAN_ROWS and BONUS_POKER_DELUXE_ROWS.
constexpr PayRow JACKS_OR_BETTER_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {250, 500, 750, 1000, 1250}},
    {H::STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
    {H::FOUR_OF_A_KIND, {20, 40, 60, 80, 100}},
    {H::FULL_HOUSE, {9, 18, 27, 36, 45}},
    {H::FLUSH, {6, 12, 18, 24, 30}},
    {H::STRAIGHT, {4, 8, 12, 16, 20}},
    {H::THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
    {H::TWO_PAIR, {2, 4, 6, 8, 10}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// Three of a kind is the lowest win; two pair and single pairs have no row and so pay nothing.
// Flush and straight pay the same but keep separate rows, because a row also names the category.
constexpr PayRow DEUCES_WILD_ROWS[] = {
    {H::ROYAL_FLUSH_NO_DEUCES, {800, 1600, 2400, 3200, 4000}},
    {H::FOUR_DEUCES, {200, 400, 600, 800, 1000}},
    {H::ROYAL_FLUSH_WITH_DEUCES, {25, 50, 75, 100, 125}},
    {H::FIVE_OF_KIND, {15, 30, 45, 60, 75}},
    {H::STRAIGHT_FLUSH, {9, 18, 27, 36, 45}},
    {H::FOUR_OF_A_KIND, {5, 10, 15, 20, 25}},
    {H::FULL_HOUSE, {3, 6, 9, 12, 15}},
    {H::FLUSH, {2, 4, 6, 8, 10}},
    {H::STRAIGHT, {2, 4, 6, 8, 10}},
    {H::THREE_OF_A_KIND, {1, 2, 3, 4, 5}},
};

// Same order as the tests in JokersWild::FindHandsByRules, with five of a kind above the royal
// flush made with the joker. Two pair and kings or better both pay 1 per credit.
constexpr PayRow JOKERS_WILD_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {800, 1600, 2400, 3200, 4000}},
    {H::FIVE_OF_KIND, {150, 300, 450, 600, 750}},
    {H::WILD_ROYAL_STRAIGHT_FLUSH, {80, 160, 240, 320, 400}},
    {H::STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
    {H::FOUR_OF_A_KIND, {15, 30, 45, 60, 75}},
    {H::FULL_HOUSE, {7, 14, 21, 28, 35}},
    {H::FLUSH, {5, 10, 15, 20, 25}},
    {H::STRAIGHT, {3, 6, 9, 12, 15}},
    {H::THREE_OF_A_KIND, {2, 4, 6, 8, 10}},
    {H::TWO_PAIR, {1, 2, 3, 4, 5}},
    {H::KINGS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// Full house, flush and straight all pay 8 per credit, while two pair pays 1. The rows must stay
// in step with JACKS_OR_BETTER_ROWS, whose indexes are used for this variant: FLUSH is row 4 in
// both.
constexpr PayRow ALL_AMERICAN_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {800, 1600, 2400, 3200, 4000}},
    {H::STRAIGHT_FLUSH, {200, 400, 600, 800, 1000}},
    {H::FOUR_OF_A_KIND, {30, 60, 90, 120, 150}},
    {H::FULL_HOUSE, {8, 16, 24, 32, 40}},
    {H::FLUSH, {8, 16, 24, 32, 40}},
    {H::STRAIGHT, {8, 16, 24, 32, 40}},
    {H::THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
    {H::TWO_PAIR, {1, 2, 3, 4, 5}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// Four of a kind is split by rank and has no general row, so a plain FOUR_OF_A_KIND code would pay
// 0 here. The royal flush jumps at five credits, from 250 to 800 per credit.
constexpr PayRow WHITE_HOT_ACES_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {250, 500, 750, 1000, 4000}},
    {H::STRAIGHT_FLUSH, {100, 200, 300, 400, 500}},
    {H::FOUR_ACES, {240, 480, 720, 960, 1200}},
    {H::FOUR_2S_3S_4S, {120, 240, 360, 480, 600}},
    {H::FOUR_5S_THRU_KINGS, {50, 100, 150, 200, 250}},
    {H::FULL_HOUSE, {9, 18, 27, 36, 45}},
    {H::FLUSH, {5, 10, 15, 20, 25}},
    {H::STRAIGHT, {4, 8, 12, 16, 20}},
    {H::THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
    {H::TWO_PAIR, {1, 2, 3, 4, 5}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// This split sets jacks, queens and kings apart from 2s through 10s. Four aces pay 80 against 50
// for the straight flush above them, so the rows are not sorted by pay.
constexpr PayRow ACES_AND_FACES_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {250, 500, 750, 1000, 4000}},
    {H::STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
    {H::FOUR_ACES, {80, 160, 240, 320, 400}},
    {H::FOUR_JS_QS_KS, {40, 80, 120, 160, 200}},
    {H::FOUR_2S_THRU_10S, {25, 50, 75, 100, 125}},
    {H::FULL_HOUSE, {8, 16, 24, 32, 40}},
    {H::FLUSH, {5, 10, 15, 20, 25}},
    {H::STRAIGHT, {4, 8, 12, 16, 20}},
    {H::THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
    {H::TWO_PAIR, {2, 4, 6, 8, 10}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// Four deuces pay more than the natural royal flush at one to four credits (1600 against 1000 at
// four), but less at five (2000 against 4000).
constexpr PayRow DOUBLE_DEUCES_WILD_ROWS[] = {
    {H::ROYAL_FLUSH_NO_DEUCES, {250, 500, 750, 1000, 4000}},
    {H::FOUR_DEUCES, {400, 800, 1200, 1600, 2000}},
    {H::ROYAL_FLUSH_WITH_DEUCES, {25, 50, 75, 100, 125}},
    {H::FIVE_OF_KIND, {16, 32, 48, 64, 80}},
    {H::STRAIGHT_FLUSH, {11, 22, 33, 44, 55}},
    {H::FOUR_OF_A_KIND, {4, 8, 12, 16, 20}},
    {H::FULL_HOUSE, {3, 6, 9, 12, 15}},
    {H::FLUSH, {2, 4, 6, 8, 10}},
    {H::STRAIGHT, {2, 4, 6, 8, 10}},
    {H::THREE_OF_A_KIND, {1, 2, 3, 4, 5}},
};

// Same codes and order as the other two plain deuces tables. Four deuces rise to 600 per credit,
// while the deuce royal, five of a kind and straight flush pay less than in
// DOUBLE_DEUCES_WILD_ROWS.
constexpr PayRow TRIPLE_DEUCES_WILD_ROWS[] = {
    {H::ROYAL_FLUSH_NO_DEUCES, {250, 500, 750, 1000, 4000}},
    {H::FOUR_DEUCES, {600, 1200, 1800, 2400, 3000}},
    {H::ROYAL_FLUSH_WITH_DEUCES, {20, 40, 60, 80, 100}},
    {H::FIVE_OF_KIND, {10, 20, 30, 40, 50}},
    {H::STRAIGHT_FLUSH, {8, 16, 24, 32, 40}},
    {H::FOUR_OF_A_KIND, {4, 8, 12, 16, 20}},
    {H::FULL_HOUSE, {3, 6, 9, 12, 15}},
    {H::FLUSH, {2, 4, 6, 8, 10}},
    {H::STRAIGHT, {2, 4, 6, 8, 10}},
    {H::THREE_OF_A_KIND, {1, 2, 3, 4, 5}},
};

// Four deuces with an ace also count as four deuces, so the ace row stands first: 400 per credit
// instead of 200. Five of a kind is split by rank and has no general row.
constexpr PayRow BONUS_DEUCES_WILD_ROWS[] = {
    {H::ROYAL_FLUSH_NO_DEUCES, {250, 500, 750, 1000, 4000}},
    {H::FOUR_DEUCES_WITH_ACE, {400, 800, 1200, 1600, 2000}},
    {H::FOUR_DEUCES, {200, 400, 600, 800, 1000}},
    {H::ROYAL_FLUSH_WITH_DEUCES, {25, 50, 75, 100, 125}},
    {H::FIVE_ACES, {80, 160, 240, 320, 400}},
    {H::FIVE_3_4_5, {40, 80, 120, 160, 200}},
    {H::FIVE_6_THRU_KING, {20, 40, 60, 80, 100}},
    {H::STRAIGHT_FLUSH, {9, 18, 27, 36, 45}},
    {H::FOUR_OF_A_KIND, {4, 8, 12, 16, 20}},
    {H::FULL_HOUSE, {4, 8, 12, 16, 20}},
    {H::FLUSH, {3, 6, 9, 12, 15}},
    {H::STRAIGHT, {1, 2, 3, 4, 5}},
    {H::THREE_OF_A_KIND, {1, 2, 3, 4, 5}},
};

// Same codes and order as BONUS_DEUCES_WILD_ROWS. Five aces pay twice as much, 160 per credit,
// while full house and flush each pay one credit less.
constexpr PayRow DOUBLE_BONUS_DEUCES_WILD_ROWS[] = {
    {H::ROYAL_FLUSH_NO_DEUCES, {250, 500, 750, 1000, 4000}},
    {H::FOUR_DEUCES_WITH_ACE, {400, 800, 1200, 1600, 2000}},
    {H::FOUR_DEUCES, {200, 400, 600, 800, 1000}},
    {H::ROYAL_FLUSH_WITH_DEUCES, {25, 50, 75, 100, 125}},
    {H::FIVE_ACES, {160, 320, 480, 640, 800}},
    {H::FIVE_3_4_5, {50, 100, 150, 200, 250}},
    {H::FIVE_6_THRU_KING, {20, 40, 60, 80, 100}},
    {H::STRAIGHT_FLUSH, {12, 24, 36, 48, 60}},
    {H::FOUR_OF_A_KIND, {4, 8, 12, 16, 20}},
    {H::FULL_HOUSE, {3, 6, 9, 12, 15}},
    {H::FLUSH, {2, 4, 6, 8, 10}},
    {H::STRAIGHT, {1, 2, 3, 4, 5}},
    {H::THREE_OF_A_KIND, {1, 2, 3, 4, 5}},
};

// Here five of a kind is split by the number of deuces, not by rank. The one-deuce row precedes
// the general one, since such a hand fits both, and it even stands above the royal flush with
// deuces.
constexpr PayRow SUPER_BONUS_DEUCES_WILD_ROWS[] = {
    {H::ROYAL_FLUSH_NO_DEUCES, {250, 500, 750, 1000, 4000}},
    {H::FOUR_DEUCES_WITH_ACE, {400, 800, 1200, 1600, 2000}},
    {H::FOUR_DEUCES, {200, 400, 600, 800, 1000}},
    {H::FIVE_OF_KIND_WITH_1DEUCE, {160, 320, 480, 640, 800}},
    {H::ROYAL_FLUSH_WITH_DEUCES, {25, 50, 75, 100, 125}},
    {H::FIVE_OF_KIND, {15, 30, 45, 60, 75}},
    {H::STRAIGHT_FLUSH, {9, 18, 27, 36, 45}},
    {H::FOUR_OF_A_KIND, {4, 8, 12, 16, 20}},
    {H::FULL_HOUSE, {3, 6, 9, 12, 15}},
    {H::FLUSH, {2, 4, 6, 8, 10}},
    {H::STRAIGHT, {2, 4, 6, 8, 10}},
    {H::THREE_OF_A_KIND, {1, 2, 3, 4, 5}},
};

// One row covers four of a kind of every rank, at 80 per credit. Keep the order of
// JACKS_OR_BETTER_ROWS, from which this variant takes its row indexes.
constexpr PayRow BONUS_POKER_DELUXE_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {250, 500, 750, 1000, 4000}},
    {H::STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
    {H::FOUR_OF_A_KIND, {80, 160, 240, 320, 400}},
    {H::FULL_HOUSE, {9, 18, 27, 36, 45}},
    {H::FLUSH, {6, 12, 18, 24, 30}},
    {H::STRAIGHT, {4, 8, 12, 16, 20}},
    {H::THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
    {H::TWO_PAIR, {1, 2, 3, 4, 5}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// Same codes and order as WHITE_HOT_ACES_ROWS, with four aces at a third of the pay there: 80 per
// credit against 240.
constexpr PayRow BONUS_POKER_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {250, 500, 750, 1000, 4000}},
    {H::STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
    {H::FOUR_ACES, {80, 160, 240, 320, 400}},
    {H::FOUR_2S_3S_4S, {40, 80, 120, 160, 200}},
    {H::FOUR_5S_THRU_KINGS, {25, 50, 75, 100, 125}},
    {H::FULL_HOUSE, {8, 16, 24, 32, 40}},
    {H::FLUSH, {5, 10, 15, 20, 25}},
    {H::STRAIGHT, {4, 8, 12, 16, 20}},
    {H::THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
    {H::TWO_PAIR, {2, 4, 6, 8, 10}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// Each four of a kind row pays double its BONUS_POKER_ROWS amount, while two pair falls from 2 to
// 1 per credit.
constexpr PayRow DOUBLE_BONUS_POKER_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {250, 500, 750, 1000, 4000}},
    {H::STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
    {H::FOUR_ACES, {160, 320, 480, 640, 800}},
    {H::FOUR_2S_3S_4S, {80, 160, 240, 320, 400}},
    {H::FOUR_5S_THRU_KINGS, {50, 100, 150, 200, 250}},
    {H::FULL_HOUSE, {9, 18, 27, 36, 45}},
    {H::FLUSH, {6, 12, 18, 24, 30}},
    {H::STRAIGHT, {5, 10, 15, 20, 25}},
    {H::THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
    {H::TWO_PAIR, {1, 2, 3, 4, 5}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// The fifth card matters here, so each row that names it precedes the plain row for the same four
// cards. Four aces with a 3 fit both FOUR_ACES_WITH_2_3_4 and FOUR_ACES, and the first pays 400
// per credit instead of 160.
constexpr PayRow DOUBLE_DOUBLE_BONUS_POKER_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {250, 500, 750, 1000, 4000}},
    {H::STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
    {H::FOUR_ACES_WITH_2_3_4, {400, 800, 1200, 1600, 2000}},
    {H::FOUR_2S_3S_4S_WITH_ACE_2_3_4, {160, 320, 480, 640, 800}},
    {H::FOUR_ACES, {160, 320, 480, 640, 800}},
    {H::FOUR_2S_3S_4S, {80, 160, 240, 320, 400}},
    {H::FOUR_5S_THRU_KINGS, {50, 100, 150, 200, 250}},
    {H::FULL_HOUSE, {9, 18, 27, 36, 45}},
    {H::FLUSH, {5, 10, 15, 20, 25}},
    {H::STRAIGHT, {4, 8, 12, 16, 20}},
    {H::THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
    {H::TWO_PAIR, {1, 2, 3, 4, 5}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

// Two rows jump at five credits: the royal flush and four aces with a 2, 3 or 4 pay 4000, where
// five times 400 would be 2000. The next row also starts at 400 but stays proportional.
constexpr PayRow TRIPLE_DOUBLE_BONUS_ROWS[] = {
    {H::ROYAL_STRAIGHT_FLUSH, {400, 800, 1200, 1600, 4000}},
    {H::STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
    {H::FOUR_ACES_WITH_2_3_4, {400, 800, 1200, 1600, 4000}},
    {H::FOUR_2S_3S_4S_WITH_ACE_2_3_4, {400, 800, 1200, 1600, 2000}},
    {H::FOUR_ACES, {160, 320, 480, 640, 800}},
    {H::FOUR_2S_3S_4S, {80, 160, 240, 320, 400}},
    {H::FOUR_5S_THRU_KINGS, {50, 100, 150, 200, 250}},
    {H::FULL_HOUSE, {9, 18, 27, 36, 45}},
    {H::FLUSH, {6, 12, 18, 24, 30}},
    {H::STRAIGHT, {4, 8, 12, 16, 20}},
    {H::THREE_OF_A_KIND, {2, 4, 6, 8, 10}},
    {H::TWO_PAIR, {1, 2, 3, 4, 5}},
    {H::JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
};

} // namespace

// Each table holds only a pointer and a length into its array. The arrays last for the whole
// program, so copies returned by GetPayTable stay valid. The tables are built at compile time, so
// other static initializers can read them.
const PayTable JACKS_OR_BETTER_PAY_TABLE{JACKS_OR_BETTER_ROWS};
const PayTable DEUCES_WILD_PAY_TABLE{DEUCES_WILD_ROWS};
const PayTable JOKERS_WILD_PAY_TABLE{JOKERS_WILD_ROWS};
const PayTable ALL_AMERICAN_PAY_TABLE{ALL_AMERICAN_ROWS};
const PayTable WHITE_HOT_ACES_PAY_TABLE{WHITE_HOT_ACES_ROWS};
const PayTable ACES_AND_FACES_PAY_TABLE{ACES_AND_FACES_ROWS};
const PayTable DOUBLE_DEUCES_WILD_PAY_TABLE{DOUBLE_DEUCES_WILD_ROWS};
const PayTable TRIPLE_DEUCES_WILD_PAY_TABLE{TRIPLE_DEUCES_WILD_ROWS};
const PayTable BONUS_DEUCES_WILD_PAY_TABLE{BONUS_DEUCES_WILD_ROWS};
const PayTable DOUBLE_BONUS_DEUCES_WILD_PAY_TABLE{DOUBLE_BONUS_DEUCES_WILD_ROWS};
const PayTable SUPER_BONUS_DEUCES_WILD_PAY_TABLE{SUPER_BONUS_DEUCES_WILD_ROWS};
// For example, FOUR_OF_A_KIND at a bet of 3 is found in row 2, and column 3 - 1 = 2 gives 240
// credits.
const PayTable BONUS_POKER_DELUXE_PAY_TABLE{BONUS_POKER_DELUXE_ROWS};
const PayTable BONUS_POKER_PAY_TABLE{BONUS_POKER_ROWS};
const PayTable DOUBLE_BONUS_POKER_PAY_TABLE{DOUBLE_BONUS_POKER_ROWS};
const PayTable DOUBLE_DOUBLE_BONUS_POKER_PAY_TABLE{DOUBLE_DOUBLE_BONUS_POKER_ROWS};
const PayTable TRIPLE_DOUBLE_BONUS_PAY_TABLE{TRIPLE_DOUBLE_BONUS_ROWS};

} // namespace casino
