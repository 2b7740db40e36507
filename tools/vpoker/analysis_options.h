#pragma once

// Options shared by the analysis commands: the game (mode, optional pay table file), the bet,
// the deck model and the thread count.

#include <optional>
#include <string>

#include "options.h"
#include "poker/analysis/game_definition.h"
#include "poker/rules/poker_mode.h"

namespace casino::vpoker {

struct AnalysisGame {
    PokerMode mode = PokerMode::JACKS_OR_BETTER_MODE;
    analysis::GameDefinition game;
    int bet = 5;
    analysis::DeckModel deck = analysis::DeckModel::kStandard;
    int threads = 0;
    bool ownPayTable = true;
};

// Reads --mode, --bet (default 5), --deck, --paytable and --threads, whichever of them the
// command accepts. Prints warnings about pay-table rows that can never pay to stderr.
std::optional<AnalysisGame> ReadAnalysisGame(const Options& options, std::string& error);

// "standard" or "game".
const char* DeckName(analysis::DeckModel deck);

} // namespace casino::vpoker
