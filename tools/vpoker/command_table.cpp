/*
 * Gathers the command constants into one static array, built on the first call, so the returned
 * span stays valid.
 */
#include "command.h"

#include "commands.h"

namespace casino::vpoker {

std::span<const Command> Commands() {
    static const Command COMMANDS[] = {
        MODES_COMMAND,
        PAYTABLE_COMMAND,
        GRADE_COMMAND,
        DEAL_COMMAND,
        ANALYZE_COMMAND,
        ADVISE_COMMAND,
        SIMULATE_COMMAND,
    };
    return COMMANDS;
}

} // namespace casino::vpoker
