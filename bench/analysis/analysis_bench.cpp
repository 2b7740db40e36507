// Speed of the exact analysis: Jacks or Better (target at most 100 ms on one thread and
// 20 ms on fifteen), all sixteen variants (target 1.5 s on one thread, 0.3 s on fifteen), and
// advice per hand once the hold values are loaded from the on-disk cache (target 50 us), and
// the simulator's rounds per second on one thread and on every core.

#include <filesystem>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/random.h"
#include "poker/analysis/analyzer.h"
#include "poker/analysis/hold_cache.h"
#include "poker/analysis/simulator.h"
#include "poker/analysis/variant_games.h"

namespace casino::analysis {
namespace {

// The thread count comes from the registered argument. The game is defined before the loop, so
// each timed iteration is one complete analysis, and handing its return rate to DoNotOptimize
// keeps the compiler from dropping the work.
void AnalyzeJacksOrBetter(benchmark::State& state) {
    const GameDefinition game = VariantGame(PokerMode::JACKS_OR_BETTER_MODE);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Analyze(game, 5, DeckModel::kStandard, threads).returnRate);
    }
    state.SetLabel(std::to_string(threads) + " thread(s); target 100 ms on 1, 20 ms on 15");
}
// hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. Wall time is
// measured because the main thread's CPU time would leave out work done on other threads.
BENCHMARK(AnalyzeJacksOrBetter)->Arg(1)->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration covers modes 0 to 15, so the reported time is the sum over the variants, not a
// mean. The cast relies on those sixteen values of PokerMode each naming a variant.
void AnalyzeAllSixteen(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int mode = 0; mode < 16; ++mode) {
            benchmark::DoNotOptimize(
                Analyze(VariantGame(static_cast<PokerMode>(mode)), 5, DeckModel::kStandard, threads).returnRate);
        }
    }
    state.SetLabel(std::to_string(threads) + " thread(s); target 1.5 s on 1, 0.3 s on 15");
}
BENCHMARK(AnalyzeAllSixteen)->Arg(1)->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The cache lives in a folder of its own for the run.
std::filesystem::path BenchCache() {
    // Built on the first call and then kept, so the benchmarks and the removal in main use the
    // same path. The process id keeps two runs at the same time out of each other's folder.
    static const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("casino-analysis-bench-" + std::to_string(::getpid()));
    return directory;
}

// Uses the same game, bet, deck and thread count as LoadHoldValuesFromCache, so the two times show
// what the cache saves.
void BuildHoldValues(benchmark::State& state) {
    const GameDefinition game = VariantGame(PokerMode::JACKS_OR_BETTER_MODE);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            LoadOrBuildHoldEvaluator(game, 5, DeckModel::kStandard, 1, CacheUse::kBypass, {}).Bet());
    }
}
BENCHMARK(BuildHoldValues)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadHoldValuesFromCache(benchmark::State& state) {
    const GameDefinition game = VariantGame(PokerMode::JACKS_OR_BETTER_MODE);
    // This untimed call fills the cache, so that the timed calls below can load from it.
    LoadOrBuildHoldEvaluator(game, 5, DeckModel::kStandard, 1, CacheUse::kReadWrite, BenchCache());
    CacheOutcome outcome{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            LoadOrBuildHoldEvaluator(game, 5, DeckModel::kStandard, 1, CacheUse::kReadWrite, BenchCache(), &outcome)
                .Bet());
    }
    // The outcome is overwritten in each iteration, so the label tells how the last one went.
    state.SetLabel(outcome == CacheOutcome::kLoaded ? "loaded" : "NOT loaded from the cache");
}
BENCHMARK(LoadHoldValuesFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// Random deals, the same for every advice benchmark.
std::vector<FiveCards> Deals(const int deckCards) {
    // With a fixed seed, the same deckCards gives the same hands in every run.
    Random random(99);
    std::vector<FiveCards> deals;
    while (deals.size() < 4096) {
        FiveCards hand{};
        for (std::size_t i = 0; i < hand.size(); ++i) {
            bool fresh = false;
            // Draws again until the card differs from those before it. With 7 and 12 held and i =
            // 2, another 12 is found at index 1 and rejected. The search stops before slot i, so
            // the zeros still in later slots don't count as duplicates. Fewer than five distinct
            // cards would make this loop endless.
            while (!fresh) {
                hand[i] = random.Range(0, deckCards);
                fresh = std::find(hand.begin(), hand.begin() + static_cast<std::ptrdiff_t>(i), hand[i]) ==
                        hand.begin() + static_cast<std::ptrdiff_t>(i);
            }
        }
        deals.push_back(hand);
    }
    return deals;
}

void AdvisePerHand(benchmark::State& state) {
    const auto mode = static_cast<PokerMode>(state.range(0));
    const auto deck = state.range(1) == 0 ? DeckModel::kStandard : DeckModel::kGame;
    const GameDefinition game = VariantGame(mode);
    const HoldEvaluator evaluator =
        LoadOrBuildHoldEvaluator(game, 5, deck, 0, CacheUse::kReadWrite, BenchCache());
    // Cards are drawn from this variant's own card count, so the hands can differ between
    // variants.
    const std::vector<FiveCards> deals = Deals(game.DeckCards());
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluator.RankHolds(deals[next])[0].mask);
        // After hand 4095 it wraps to hand 0, so the time is averaged over many hands.
        next = (next + 1) % deals.size();
    }
    state.SetLabel(game.name + (deck == DeckModel::kGame ? ", game deck" : ", standard deck"));
}
BENCHMARK(AdvisePerHand)
    ->Args({static_cast<int>(PokerMode::JACKS_OR_BETTER_MODE), 0})
    ->Args({static_cast<int>(PokerMode::DEUCES_WILD_MODE), 0})
    ->Args({static_cast<int>(PokerMode::JOKERS_WILD_MODE), 0})
    ->Args({static_cast<int>(PokerMode::JOKERS_WILD_MODE), 1})
    ->Unit(benchmark::kMicrosecond);

// Single-hand rounds of Jacks or Better through the game's dealing with the best holds.
// Target: at least 6 M rounds a second on fifteen threads.
void SimulateSingleHand(benchmark::State& state) {
    const GameDefinition game = VariantGame(PokerMode::JACKS_OR_BETTER_MODE);
    const HoldEvaluator strategy =
        LoadOrBuildHoldEvaluator(game, 5, DeckModel::kGame, 0, CacheUse::kReadWrite, BenchCache());
    SimulationSettings settings;
    settings.mode = PokerMode::JACKS_OR_BETTER_MODE;
    settings.threads = static_cast<int>(state.range(0));
    // Rounds grow with the threads to keep the load per thread equal: 15 threads play 6,000,000
    // rounds an iteration, about one second at the target speed.
    settings.rounds = 400'000LL * settings.threads;
    settings.seed = 7;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Simulate(settings, strategy).creditsWon);
    }
    const double rounds = static_cast<double>(settings.rounds) * static_cast<double>(state.iterations());
    // kIsRate divides the total by the elapsed time, which is wall time here because of
    // UseRealTime below.
    state.counters["rounds/s"] = benchmark::Counter(rounds, benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(settings.threads) + " thread(s); target 6 M rounds/s on 15");
}
BENCHMARK(SimulateSingleHand)->Arg(1)->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace casino::analysis

int main(int argc, char** argv) {
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so anything left is a mistake and ends the run
    // before a benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    // Runs after the last benchmark, as several of them share the folder. The error_code overload
    // doesn't throw if removal fails, and a folder that was never created is no error.
    std::filesystem::remove_all(casino::analysis::BenchCache(), ignored);
    return 0;
}
