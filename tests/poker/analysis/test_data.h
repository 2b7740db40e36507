#pragma once

#include <string>

#include "poker/analysis/game_definition.h"
#include "poker/rules/poker_mode.h"

namespace casino::analysis::testing {

// A pay table file of the test data folder, graded by a variant; the test fails on a bad file.
GameDefinition VariantWithTestTable(PokerMode mode, const std::string& fileName);

// Cards from their text ("As", "JK").
FiveCards Cards(const char* first, const char* second, const char* third, const char* fourth, const char* fifth);

} // namespace casino::analysis::testing
