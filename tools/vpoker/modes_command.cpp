/*
 * Lists the modes by counting through their numbers, as one JSON array or as one text line for
 * each. The arguments are checked first, so an unknown option or a stray argument ends in a usage
 * error before anything is listed.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "options.h"
#include "poker/rules/poker_mode.h"

namespace casino::vpoker {

namespace {

constexpr OptionSpec OPTIONS[] = {{"--json", OptionKind::Flag}};

int RunModes(const Arguments arguments) {
    std::string error;
    const std::optional<Options> options = Options::Parse(arguments, OPTIONS, error);
    if (!options) {
        return UsageError("modes", error);
    }
    if (!options->Positionals().empty()) {
        return UsageError("modes", fmt::format("unexpected argument \"{}\"", options->Positionals().front()));
    }
    if (options->Has("--json")) {
        nlohmann::ordered_json modes = nlohmann::ordered_json::array();
        // The cast needs the mode values to run from 0 to POKER_MODE_COUNT - 1 without gaps; a gap
        // would list a number that has no mode.
        for (int mode = 0; mode < POKER_MODE_COUNT; ++mode) {
            modes.push_back({{"mode", mode}, {"name", GetModeName(static_cast<PokerMode>(mode))}});
        }
        fmt::print("{}\n", modes.dump());
        return EXIT_OK;
    }
    for (int mode = 0; mode < POKER_MODE_COUNT; ++mode) {
        const auto value = static_cast<PokerMode>(mode);
        // The remark on NONE_MODE belongs to the text output only; the JSON list carries the plain
        // name.
        fmt::print("{:>2}  {}{}\n", mode, GetModeName(value),
                   value == PokerMode::NONE_MODE ? "  (no variant chosen; plays as Jacks or Better)" : "");
    }
    return EXIT_OK;
}

} // namespace

const Command MODES_COMMAND{
    "modes",
    "list the video poker modes with their numbers and names",
    "vpoker modes [--json]\n"
    "  --json   print one JSON array of {\"mode\", \"name\"}",
    RunModes,
};

} // namespace casino::vpoker
