#pragma once

// The table's HELP page for a variant: how a round goes, which cards are wild and what the
// short forms of the pay table's hand names mean.

#include <string>

#include "poker/rules/pay_table.h"
#include "poker/rules/poker_mode.h"

namespace casino {

// Which cards are wild in `mode`, as one sentence.
std::string_view WildCardRule(PokerMode mode);

// The whole rules text of `mode` whose pay table reads `rows`: the round, the wild cards
// and, for each short form that one of the rows' titles uses, what it means.
std::string VariantRulesText(PokerMode mode, const HandCategories& rows);

} // namespace casino
