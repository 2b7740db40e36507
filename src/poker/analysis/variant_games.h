#pragma once

// The sixteen variants as the analysis sees them: the rules library's evaluator grades, and
// either the variant's own pay table or another one pays.

#include <optional>
#include <string>
#include <vector>

#include "poker/analysis/game_definition.h"
#include "poker/analysis/hold_evaluator.h"
#include "poker/rules/card_info_data.h"
#include "poker/rules/poker_mode.h"

namespace casino::analysis {

// The analysis card of a card value, or nothing for an empty slot or a value that is no card.
std::optional<int> CardOf(const CardInfoData& card);
// The card value of an analysis card; the joker gets suit 1, which no rule reads.
CardInfoData CardInfoOf(int card);

// The 32 holds of a hand of card values, best first, with masks over its slots; nothing when
// the hand is not five distinct cards of the evaluator's deck.
std::optional<std::array<HoldValue, 32>> RankHandHolds(const HoldEvaluator& evaluator, const CardHand& hand);

// The variant with its own pay table, graded by its evaluator.
GameDefinition VariantGame(PokerMode mode);

// The variant's grading with another pay table. A row pays the hands whose code has the row's
// title as its name; rows whose title names no hand of the variant are listed in
// unmatchedRows (they can never pay), and hands without a row pay nothing.
GameDefinition VariantGameWithTable(PokerMode mode, std::string tableName, std::vector<PayLine> rows,
                                    std::vector<std::string>* unmatchedRows = nullptr);

} // namespace casino::analysis
