/*
 * Plays a seeded run of rounds with a hold strategy prepared beforehand and reports the measured
 * return as text or JSON. The arguments are checked first, ending in a usage error if one is bad.
 * The strategy is then loaded or built for the game and bet, and Simulate plays with it while
 * reporting progress to the bar. Both outputs are read from the one result this leaves behind; an
 * exception on the way ends the command with a message and the failure status.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "analysis_options.h"
#include "commands.h"
#include "options.h"
#include "poker/analysis/hold_cache.h"
#include "poker/analysis/simulator.h"
#include "progress_bar.h"

namespace casino::vpoker {

namespace {

// Parse refuses options that are not in this table. The numbers of --bet and --threads arrive
// through ReadAnalysisGame in setup; the code here only tests whether those options were given.
constexpr OptionSpec OPTIONS[] = {{"--mode", OptionKind::Value},  {"--bet", OptionKind::Value},
                                  {"--rounds", OptionKind::Value}, {"--seed", OptionKind::Value},
                                  {"--multi", OptionKind::Value},  {"--threads", OptionKind::Value},
                                  {"--no-cache", OptionKind::Flag}, {"--json", OptionKind::Flag}};

constexpr std::int64_t kMaxRounds = 1'000'000'000'000;

// Rates are kept as fractions, so 0.9954 becomes 99.54. The product is formed in long double and
// narrowed afterwards.
double Percent(const long double value) { return static_cast<double>(value * 100); }

int RunSimulate(const Arguments arguments) {
    std::string error;
    const std::optional<Options> options = Options::Parse(arguments, OPTIONS, error);
    if (!options) {
        return UsageError("simulate", error);
    }
    if (!options->Positionals().empty()) {
        return UsageError("simulate", fmt::format("unexpected argument \"{}\"", options->Positionals().front()));
    }
    // ReadInteger would quietly turn an absent option into its fallback, so required ones have to
    // be tested for presence first.
    for (const std::string_view required : {"--bet", "--rounds", "--seed"}) {
        if (!options->Value(required)) {
            return UsageError("simulate", fmt::format("missing {}", required));
        }
    }
    std::optional<AnalysisGame> setup = ReadAnalysisGame(*options, error);
    if (!setup) {
        return UsageError("simulate", error);
    }
    // The three reads form a chain in which each runs only if the one before succeeded. For
    // "--rounds 0" the seed and multi stay empty and error keeps the message about the rounds, so
    // the single test of multi below covers all three.
    const std::optional<std::int64_t> rounds = ReadInteger(*options, "--rounds", 1, kMaxRounds, 0, error);
    const std::optional<std::int64_t> seed =
        rounds ? ReadInteger(*options, "--seed", 0, std::numeric_limits<std::int64_t>::max(), 0, error) : std::nullopt;
    const std::optional<std::int64_t> multi =
        seed ? ReadInteger(*options, "--multi", 1, analysis::kMaxHandsInPlay, 1, error) : std::nullopt;
    if (!multi) {
        return UsageError("simulate", error);
    }

    analysis::SimulationSettings settings;
    settings.mode = setup->mode;
    settings.bet = setup->bet;
    settings.rounds = *rounds;
    // The seed was read as 0 or more, so the cast to an unsigned type keeps its value.
    settings.seed = static_cast<std::uint64_t>(*seed);
    // The presence of --multi decides, not its number: "--multi 1" is multi-hand play with one
    // hand, while leaving it out gives single-hand play, although handsInPlay is 1 in both cases.
    settings.play = options->Value("--multi") ? analysis::HandCount::kMulti : analysis::HandCount::kSingle;
    settings.handsInPlay = static_cast<int>(*multi);
    // Without --threads the rounds are played on one thread, so a seed's result is the same
    // on every machine; with it they are split over that many threads (0: every core).
    settings.threads = options->Value("--threads") ? analysis::ResolveThreadCount(setup->threads) : 1;

    analysis::SimulationResult result;
    // Loading or building the strategy uses the thread count from setup even when the rounds are
    // played on one thread, so settings.threads does not describe that step.
    try {
        // The holds are the best ones for the odds of the game's own dealing.
        const analysis::HoldEvaluator strategy = analysis::LoadOrBuildHoldEvaluator(
            setup->game, setup->bet, analysis::DeckModel::kGame, analysis::ResolveThreadCount(setup->threads),
            options->Has("--no-cache") ? analysis::CacheUse::kBypass : analysis::CacheUse::kReadWrite,
            analysis::HoldCacheDirectory());
        // The bar is created after the strategy is ready, so its time estimate covers the
        // simulation alone. Being local to the try block, it is destroyed, and its line wiped,
        // before the failure message or the results are printed.
        ProgressBar bar("simulating");
        result = analysis::Simulate(settings, strategy, [&bar](const double fraction) { bar.Update(fraction); });
    } catch (const std::exception& failure) {
        fmt::print(stderr, "vpoker simulate: {}\n", failure.what());
        return EXIT_FAILURE_STATUS;
    }

    // This wording serves the text output only; the JSON gives the same facts as "hands" and
    // "multiHand".
    const std::string play = settings.play == analysis::HandCount::kMulti
                                 ? fmt::format("multi-hand, {} hand{} in play", settings.handsInPlay,
                                               settings.handsInPlay == 1 ? "" : "s")
                                 : std::string("single hand");
    if (options->Has("--json")) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const analysis::SimulationRowCount& row : result.rows) {
            rows.push_back({{"title", row.title}, {"hands", row.hands}});
        }
        // The return and its interval are written as fractions here, where the text output shows
        // percents: 0.9954 against 99.5400%. The inner braces of "confidence95" hold two numbers
        // and so become an array, low end first.
        const nlohmann::ordered_json document = {
            {"mode", ToInt(setup->mode)},
            {"name", setup->game.name},
            {"bet", settings.bet},
            {"hands", settings.play == analysis::HandCount::kMulti ? settings.handsInPlay : 1},
            {"multiHand", settings.play == analysis::HandCount::kMulti},
            {"rounds", result.rounds},
            {"seed", settings.seed},
            {"threads", settings.threads},
            {"return", static_cast<double>(result.returnRate)},
            {"confidence95", {static_cast<double>(result.confidenceLow), static_cast<double>(result.confidenceHigh)}},
            {"creditsBet", result.creditsBet},
            {"creditsWon", result.creditsWon},
            {"rows", rows},
            {"losingHands", result.losingHands},
            {"redraws", result.redraws},
            {"doublePays", result.doublePays},
            {"seconds", result.seconds},
        };
        fmt::print("{}\n", document.dump());
        return EXIT_OK;
    }
    fmt::print("{} ({}), bet {}, {}, {} rounds, seed {}\n", setup->game.name, ToInt(setup->mode), settings.bet, play,
               result.rounds, settings.seed);
    fmt::print("return {:.4f}%, 95% interval {:.4f}% to {:.4f}%\n", Percent(result.returnRate),
               Percent(result.confidenceLow), Percent(result.confidenceHigh));
    fmt::print("credits bet {}, won {}\n\n", result.creditsBet, result.creditsWon);
    for (const analysis::SimulationRowCount& row : result.rows) {
        fmt::print("{:<28}{:>12}\n", row.title, row.hands);
    }
    // Losing hands are counted apart from the rows, so they get a line of their own in the same
    // column widths.
    fmt::print("{:<28}{:>12}\n\n", "(nothing)", result.losingHands);
    fmt::print("draws thrown away after a loss: {}\n", result.redraws);
    // The text mentions double pays for multi-hand play only, while the JSON has the key in both
    // kinds of play.
    if (settings.play == analysis::HandCount::kMulti) {
        fmt::print("rounds paid double (both lucky cards): {}\n", result.doublePays);
    }
    // Dividing by 1e6 gives millions: 5,000,000 rounds in 2 seconds print as 2.50 M rounds/s.
    fmt::print("{:.2f} s on {} thread{}, {:.2f} M rounds/s\n", result.seconds, settings.threads,
               settings.threads == 1 ? "" : "s", static_cast<double>(result.rounds) / result.seconds / 1e6);
    return EXIT_OK;
}

} // namespace

// The usage text is what "vpoker help simulate" prints. It is not derived from OPTIONS, so a
// change to an option has to be made in both places.
const Command SIMULATE_COMMAND{
    "simulate",
    "play rounds through the game's dealing with the best holds and measure the return",
    "vpoker simulate --mode M --bet B --rounds N --seed S [--multi H] [--threads N] [--json]\n"
    "  --mode M      the mode (\"vpoker modes\")\n"
    "  --bet B       credits bet per hand, 1 to 5\n"
    "  --rounds N    rounds to play\n"
    "  --seed S      seed of the random numbers; the same seed plays the same rounds\n"
    "  --multi H     multi-hand play with H hands in play (1 to 10): the damped deal, holds copied\n"
    "                into the extra hands, and double pay when both lucky cards turn up\n"
    "  --threads N   threads for playing the rounds (each with its own random stream derived from\n"
    "                the seed; without it one) and for building the hold values the first time\n"
    "  --no-cache    neither read nor write the hold values cache\n"
    "  --json        print one JSON object\n"
    "Single-hand play keeps the redraw after a lost game. The holds are the best ones for the odds\n"
    "of the game's dealing (\"vpoker analyze --deck game\").",
    RunSimulate,
};

} // namespace casino::vpoker
