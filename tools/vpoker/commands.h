#pragma once

#include "command.h"

namespace casino::vpoker {

// One constant per command file.
extern const Command MODES_COMMAND;
extern const Command PAYTABLE_COMMAND;
extern const Command GRADE_COMMAND;
extern const Command DEAL_COMMAND;

} // namespace casino::vpoker
