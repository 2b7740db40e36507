#pragma once

// The exact return of a pay table under optimal play: every deal, every hold, every draw.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "poker/analysis/game_definition.h"
#include "poker/analysis/parallel.h"

namespace casino::analysis {

struct RowResult {
    int row = 0;
    std::string title;
    std::int64_t credits = 0;       // paid at the analysed bet
    long double chance = 0;         // of ending a game with this row
    long double contribution = 0;   // to the return per credit bet
};

struct HoldSizeResult {
    std::int64_t deals = 0;   // distinct deals (card sets) whose best hold keeps this many cards
    long double chance = 0;   // of being dealt such a hand
};

struct AnalysisResult {
    std::string game;
    int bet = 1;
    DeckModel deck = DeckModel::kStandard;
    int deckCards = 52;
    // Average credits returned per credit bet (1.0 is an even game).
    long double returnRate = 0;
    std::vector<RowResult> rows;     // every row of the pay table, in order
    long double losingChance = 0;    // of a final hand that pays nothing
    std::array<HoldSizeResult, 6> holdSizes{};
    std::int64_t deals = 0;          // distinct deals
    std::int64_t suitClasses = 0;    // deals analysed after merging suit renamings
    double seconds = 0;
};

// bet is 1 to 5. threads 0 means one per core. Throws std::runtime_error when the game cannot
// be analysed (see DrawTables::Build).
AnalysisResult Analyze(const GameDefinition& game, int bet, DeckModel deck, int threads,
                       const ProgressCallback& progress = {});

} // namespace casino::analysis
