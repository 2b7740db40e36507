#pragma once

// Small, plainly written graders for two well-studied games, independent of the rules
// library, so that the analysis core is checked against figures known from the literature.

#include "poker/analysis/game_definition.h"

namespace casino::analysis::testing {

// 9/6 Jacks or Better with a 4000-credit royal at five credits.
GameDefinition ReferenceJacksOrBetter();
// Full-pay Deuces Wild.
GameDefinition ReferenceDeucesWild();

} // namespace casino::analysis::testing
