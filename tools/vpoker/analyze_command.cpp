/*
 * Computes the return of a pay table under optimal play and prints it with the chance of each row
 * and the sizes of the best holds. RunAnalyze settles all options first, so that a typing error is
 * reported before the long calculation starts. Analyze then does the work, calling back into a
 * progress bar, and its result supplies both the JSON object and the text tables. Probabilities
 * stay in long double until they are printed, where Number narrows them.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "analysis_options.h"
#include "commands.h"
#include "options.h"
#include "poker/analysis/analyzer.h"
#include "progress_bar.h"

namespace casino::vpoker {

namespace {

constexpr OptionSpec OPTIONS[] = {{"--mode", OptionKind::Value},     {"--bet", OptionKind::Value},
                                  {"--deck", OptionKind::Value},     {"--paytable", OptionKind::Value},
                                  {"--threads", OptionKind::Value},  {"--json", OptionKind::Flag}};

// The JSON library stores its floating-point numbers as double by default, so values are narrowed
// here, after the arithmetic on them is done.
double Number(const long double value) { return static_cast<double>(value); }

int RunAnalyze(const Arguments arguments) {
    std::string error;
    const std::optional<Options> options = Options::Parse(arguments, OPTIONS, error);
    if (!options) {
        return UsageError("analyze", error);
    }
    // This command takes options only; a stray word is refused rather than ignored, and the first
    // one is named.
    if (!options->Positionals().empty()) {
        return UsageError("analyze", fmt::format("unexpected argument \"{}\"", options->Positionals().front()));
    }
    std::optional<AnalysisGame> setup = ReadAnalysisGame(*options, error);
    if (!setup) {
        return UsageError("analyze", error);
    }
    // Resolved once, so that the count given to Analyze is also the one reported at the end.
    const int threads = analysis::ResolveThreadCount(setup->threads);

    analysis::AnalysisResult result;
    try {
        // The bar lives inside the try block: it outlasts the call whose callback refers to it,
        // and it is destroyed before the report or the failure message is printed.
        ProgressBar bar("analysing");
        result = analysis::Analyze(setup->game, setup->bet, setup->deck, threads,
                                   [&bar](const double fraction) { bar.Update(fraction); });
    } catch (const std::exception& failure) {
        fmt::print(stderr, "vpoker analyze: {}\n", failure.what());
        return EXIT_FAILURE_STATUS;
    }

    if (options->Has("--json")) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        // A row's credits are the pay for the whole bet. The cast before dividing keeps fractions:
        // 45 credits at bet 5 give 9 per credit, and 4 credits give 0.8 instead of 0.
        for (const analysis::RowResult& row : result.rows) {
            rows.push_back({{"row", row.row},
                            {"title", row.title},
                            {"credits", row.credits},
                            {"perCredit", static_cast<double>(row.credits) / result.bet},
                            {"probability", Number(row.chance)},
                            {"contribution", Number(row.contribution)}});
        }
        nlohmann::ordered_json holds = nlohmann::ordered_json::array();
        // The index is itself the number of cards kept, so entry 0 covers the deals where
        // discarding the whole hand is best.
        for (std::size_t cards = 0; cards < result.holdSizes.size(); ++cards) {
            holds.push_back({{"cards", cards},
                             {"deals", result.holdSizes[cards].deals},
                             {"probability", Number(result.holdSizes[cards].chance)}});
        }
        // An ordered object keeps the keys in the sequence written here; the plain json type would
        // sort them by name.
        const nlohmann::ordered_json document = {
            {"mode", ToInt(setup->mode)},
            {"name", result.game},
            {"bet", result.bet},
            {"deck", DeckName(result.deck)},
            {"deckCards", result.deckCards},
            {"return", Number(result.returnRate)},
            {"rows", rows},
            {"losingProbability", Number(result.losingChance)},
            {"holdSizes", holds},
            {"deals", result.deals},
            {"suitClasses", result.suitClasses},
            {"threads", threads},
            {"seconds", result.seconds},
        };
        fmt::print("{}\n", document.dump());
        return EXIT_OK;
    }

    fmt::print("{} ({}), bet {}, {} deck of {} cards\n", result.game, ToInt(setup->mode), result.bet,
               DeckName(result.deck), result.deckCards);
    fmt::print("return {:.4f}% with optimal play\n\n", Number(result.returnRate * 100));
    fmt::print("{:<28}{:>9}{:>16}{:>12}{:>11}\n", "row", "pays", "probability", "one in", "return");
    for (const analysis::RowResult& row : result.rows) {
        // A chance of 0.04 prints as one in 25. A row that cannot come up has chance 0 and gets a
        // word instead, which avoids dividing by zero.
        const std::string oneIn = row.chance > 0 ? fmt::format("{:.0f}", Number(1 / row.chance)) : "never";
        // The return takes 10 characters plus the percent sign, which together fill the 11 of its
        // heading.
        fmt::print("{:<28}{:>9}{:>16.10f}{:>12}{:>10.4f}%\n", row.title, row.credits, Number(row.chance), oneIn,
                   Number(row.contribution * 100));
    }
    // Hands that match no row pay 0 and add nothing to the return, so this line leaves that column
    // out.
    fmt::print("{:<28}{:>9}{:>16.10f}\n\n", "(nothing)", 0, Number(result.losingChance));
    fmt::print("best hold keeps    deals       share\n");
    for (std::size_t cards = 0; cards < result.holdSizes.size(); ++cards) {
        // The singular gets a space in place of the "s", so the numbers after it stay aligned.
        fmt::print("  {} card{}      {:>9}   {:>8.4f}%\n", cards, cards == 1 ? " " : "s", result.holdSizes[cards].deals,
                   Number(result.holdSizes[cards].chance * 100));
    }
    // The thread count here is the resolved one, so it shows a real number even when --threads was
    // left out.
    fmt::print("\n{} deals in {} suit classes, {:.2f} s on {} thread{}\n", result.deals, result.suitClasses,
               result.seconds, threads, threads == 1 ? "" : "s");
    return EXIT_OK;
}

} // namespace

const Command ANALYZE_COMMAND{
    "analyze",
    "the exact return of a pay table under optimal play",
    "vpoker analyze --mode M [--bet B] [--deck standard|game] [--paytable FILE] [--threads N] [--json]\n"
    "  --mode M          the mode whose grading is used (\"vpoker modes\")\n"
    "  --bet B           credits bet, 1 to 5 (default 5); pays per credit are the bet-B column / B\n"
    "  --deck standard   a fair deck: 52 cards, or 53 with one joker in Jokers Wild (default)\n"
    "  --deck game       the odds of the game's own dealing without the multi-hand damping and the\n"
    "                    redraw after a loss (in Jokers Wild the joker is four times as likely as a\n"
    "                    card, and a discarded joker can come back)\n"
    "  --paytable FILE   another pay table, in the form \"vpoker paytable --json\" prints; rows pay\n"
    "                    the hands whose name is their title\n"
    "  --threads N       worker threads (default: one per core)\n"
    "  --json            print one JSON object",
    RunAnalyze,
};

} // namespace casino::vpoker
