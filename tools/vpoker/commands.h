#pragma once

#include "command.h"

namespace casino::vpoker {

// One constant per command file.
extern const Command MODES_COMMAND;
extern const Command PAYTABLE_COMMAND;
extern const Command GRADE_COMMAND;
extern const Command DEAL_COMMAND;
extern const Command ANALYZE_COMMAND;
extern const Command ADVISE_COMMAND;
extern const Command SIMULATE_COMMAND;

} // namespace casino::vpoker
