// The strategy hint answers a press of HINT and every card dealt while its panel is open,
// so one decision should take at most 5 ms on one core. Each case is valued from a cold
// memo, as the table asks it after a new card. The hands range from the quickest (hard
// 16) to the slowest there are: the smallest totals hit the deepest trees, pairs add the
// split to them, and aces against a 2 are the slowest first decision of all (the split
// aces hit and double as soft hands against the dealer who draws the most). After the
// run a summary sets each decision against the 5 ms target, with the number of cores
// (the benchmark itself uses one).
//
// On the 15-core shared build machine (one core used): aces against a 2 take about
// 1.5 ms, twos against a 2 about 1.3 ms, hard 5 against a 2 and aces against a 6 about
// 0.5 ms, the first decision of a dealt round about 0.05 ms on average. The dealer's
// ending lists that the values are summed over are built once per process, in under
// 1 ms for all ten up cards. The figures compare side by side within one run, as the
// machine's load drifts.

#include <array>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/random.h"

#include "blackjack/rules/card_deck.h"
#include "blackjack/rules/hand_value.h"
#include "blackjack/rules/strategy.h"
#include "blackjack/rules/strategy_chart.h"

namespace {

using namespace casino::blackjack;

// The label of the cases that are one decision each, set against the target.
constexpr const char* DECISION_LABEL = "decision";
constexpr double TARGET_MS = 5.0;

CardData Card(Rank rank) { return {Suit::Spades, rank}; }

struct Decision {
    std::vector<CardData> hand;
    CardData up;
    bool insurance = false;
};

void EvaluateDecision(benchmark::State& state, const Decision& decision) {
    ShoeCounts shoe = FullShoe(TABLE_DECK_COUNT);
    for (const CardData card : decision.hand) {
        --shoe[static_cast<std::size_t>(ValueIndex(card.GetValue()))];
    }
    --shoe[static_cast<std::size_t>(ValueIndex(decision.up.GetValue()))];
    Situation situation{decision.hand, decision.up.GetValue(), shoe, decision.insurance};
    situation.canDouble = CanDoubleDown(decision.hand);
    situation.canSplit = CanSplit(decision.hand);
    StrategyEngine engine;
    for (auto _ : state) {
        engine.ClearMemo();
        benchmark::DoNotOptimize(engine.Evaluate(situation));
    }
    state.SetLabel(DECISION_LABEL);
}

void BM_Hard16AgainstTen(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Ten), Card(Rank::Six)}, Card(Rank::Ten)});
}
void BM_ElevenAgainstSix(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Six), Card(Rank::Five)}, Card(Rank::Six)});
}
void BM_EightsAgainstTen(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Eight), Card(Rank::Eight)}, Card(Rank::Ten)});
}
void BM_Soft18AgainstNine(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Ace), Card(Rank::Seven)}, Card(Rank::Nine)});
}
void BM_InsuranceWithNineAgainstAce(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Five), Card(Rank::Four)}, Card(Rank::Ace), true});
}
void BM_Hard5AgainstTwo(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Two), Card(Rank::Three)}, Card(Rank::Two)});
}
void BM_TwosAgainstTwo(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Two), Card(Rank::Two)}, Card(Rank::Two)});
}
void BM_AcesAgainstTwo(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Ace), Card(Rank::Ace)}, Card(Rank::Two)});
}
void BM_AcesAgainstSix(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Ace), Card(Rank::Ace)}, Card(Rank::Six)});
}

// The first decision of 200 rounds dealt from shuffled shoes, each from a cold memo:
// the time a player meets on average. Rounds whose first decision is no decision (a
// natural on either side) are dealt again.
void BM_AverageFirstDecision(benchmark::State& state) {
    std::vector<Situation> situations;
    std::vector<std::array<CardData, 2>> hands;
    hands.reserve(200);
    casino::Random random(2024);
    while (hands.size() < 200) {
        CardDeck deck;
        deck.Shuffle(TABLE_DECK_COUNT, random);
        const CardData first = deck.GetCard();
        const CardData up = deck.GetCard();
        const CardData second = deck.GetCard();
        const CardData hole = deck.GetCard();
        const std::array<CardData, 2> hand{first, second};
        const std::array<CardData, 2> dealer{up, hole};
        if (IsNatural(hand) || IsNatural(dealer)) {
            continue;
        }
        hands.push_back(hand);
        ShoeCounts unseen = CountCards(deck.Cards());
        for (const CardData seen : {first, up, second}) {
            --unseen[static_cast<std::size_t>(ValueIndex(seen.GetValue()))];
        }
        Situation situation{{}, up.GetValue(), unseen, up.IsAce()};
        situation.canDouble = CanDoubleDown(hand);
        situation.canSplit = CanSplit(hand);
        situations.push_back(situation);
    }
    for (std::size_t index = 0; index < situations.size(); ++index) {
        situations[index].hand = hands[index];
    }
    StrategyEngine engine;
    std::size_t next = 0;
    for (auto _ : state) {
        engine.ClearMemo();
        benchmark::DoNotOptimize(engine.Evaluate(situations[next]));
        next = (next + 1) % situations.size();
    }
    state.SetLabel(DECISION_LABEL);
}

// The whole chart and edge, as blackjack-odds prints them, for scale.
void BM_WholeChart(benchmark::State& state) {
    for (auto _ : state) {
        StrategyEngine engine;
        benchmark::DoNotOptimize(BuildChart(engine, TABLE_DECK_COUNT));
    }
}

// The ending lists of all ten up cards, built once per process before the first
// decision, for scale.
void BM_DealerEndings(benchmark::State& state) {
    for (auto _ : state) {
        for (int up = 1; up <= VALUE_COUNT; ++up) {
            benchmark::DoNotOptimize(DealerEndings(up));
        }
    }
}

// The console report, then each decision's time per question against the target.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    TargetReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.report_label == DECISION_LABEL && !run.error_occurred && run.run_type == Run::RT_Iteration) {
                const double ms = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                  benchmark::GetTimeUnitMultiplier(run.time_unit);
                m_decisions.emplace_back(run.benchmark_name(), ms);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nOne decision against the %.0f ms target, on one of %u cores:\n", TARGET_MS,
                    std::thread::hardware_concurrency());
        bool allWithin = true;
        for (const auto& [name, ms] : m_decisions) {
            const bool within = ms <= TARGET_MS;
            allWithin = allWithin && within;
            std::printf("  %-34s %8.3f ms  %s\n", name.c_str(), ms, within ? "within" : "OVER");
        }
        std::printf("%s\n", allWithin ? "Every decision is within the target." : "Some decisions miss the target.");
    }

private:
    std::vector<std::pair<std::string, double>> m_decisions;
};

BENCHMARK(BM_Hard16AgainstTen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevenAgainstSix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightsAgainstTen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soft18AgainstNine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsuranceWithNineAgainstAce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hard5AgainstTwo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwosAgainstTwo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcesAgainstTwo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcesAgainstSix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AverageFirstDecision)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeChart)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DealerEndings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
