/*
 * Prints the pay table of one mode, as aligned text or as one JSON object. The mode is read before
 * stray arguments are looked for, so a bad mode is the error reported when both are wrong. The
 * mode selects an evaluator, and both outputs are made from the categories it returns.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "options.h"
#include "poker/rules/pay_table.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino::vpoker {

namespace {

constexpr OptionSpec OPTIONS[] = {{"--mode", OptionKind::Value}, {"--json", OptionKind::Flag}};

int RunPaytable(const Arguments arguments) {
    std::string error;
    const std::optional<Options> options = Options::Parse(arguments, OPTIONS, error);
    if (!options) {
        return UsageError("paytable", error);
    }
    const std::optional<PokerMode> mode = ReadMode(*options, error);
    if (!mode) {
        return UsageError("paytable", error);
    }
    if (!options->Positionals().empty()) {
        return UsageError("paytable", fmt::format("unexpected argument \"{}\"", options->Positionals().front()));
    }

    const HandCategories rows = PokerHandsManager::EvaluatorFor(*mode).GetHandCategories();
    if (options->Has("--json")) {
        // The rows are converted whole, so their own keys become the keys in the JSON, while the
        // text output below picks its keys by name.
        nlohmann::ordered_json table = {{"mode", ToInt(*mode)}, {"name", GetModeName(*mode)}, {"rows", rows}};
        fmt::print("{}\n", table.dump());
        return EXIT_OK;
    }
    fmt::print("{} ({})\n", GetModeName(*mode), ToInt(*mode));
    // The widths here must match those of the row format below, or the headings drift away from
    // their columns.
    fmt::print("{:>3}  {:<28}{:>7}{:>7}{:>7}{:>7}{:>7}\n", "row", "title", "bet1", "bet2", "bet3", "bet4", "bet5");
    int index = 0;
    for (const HandCategory& row : rows) {
        // Rows are numbered from 0 in the order the evaluator lists them. Each row has to carry
        // the title and bet1 to bet5, because at() throws on a missing key instead of leaving a
        // blank cell.
        fmt::print("{:>3}  {:<28}{:>7}{:>7}{:>7}{:>7}{:>7}\n", index++, row.at("title"), row.at("bet1"),
                   row.at("bet2"), row.at("bet3"), row.at("bet4"), row.at("bet5"));
    }
    return EXIT_OK;
}

} // namespace

const Command PAYTABLE_COMMAND{
    "paytable",
    "print a mode's pay table",
    "vpoker paytable --mode M [--json]\n"
    "  --mode M   the mode's number or name (\"vpoker modes\"), e.g. 1 or deuces_wild\n"
    "  --json     print one JSON object {\"mode\", \"name\", \"rows\": [{\"title\", \"bet1\"..\"bet5\"}]}",
    RunPaytable,
};

} // namespace casino::vpoker
