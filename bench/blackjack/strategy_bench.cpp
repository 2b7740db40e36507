// The strategy hint answers a press of HINT, so one decision must take at most 5 ms on
// one core. Each case is valued from a cold memo, as the table asks it after a new card.
// The hands range from the quick (hard 16) to the slowest there is: the smallest totals
// hit the deepest trees and a pair of twos adds the split. Run on a shared machine; the
// figures compare side by side within one run (`nproc` cores, one used).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "blackjack/rules/card_deck.h"
#include "blackjack/rules/hand_value.h"
#include "blackjack/rules/strategy.h"
#include "blackjack/rules/strategy_chart.h"

namespace {

using namespace casino::blackjack;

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
void BM_AcesAgainstSix(benchmark::State& state) {
    EvaluateDecision(state, {{Card(Rank::Ace), Card(Rank::Ace)}, Card(Rank::Six)});
}

// The whole chart and edge, as blackjack-odds prints them, for scale.
void BM_WholeChart(benchmark::State& state) {
    for (auto _ : state) {
        StrategyEngine engine;
        benchmark::DoNotOptimize(BuildChart(engine, TABLE_DECK_COUNT));
    }
}

BENCHMARK(BM_Hard16AgainstTen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevenAgainstSix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightsAgainstTen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soft18AgainstNine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsuranceWithNineAgainstAce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hard5AgainstTwo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwosAgainstTwo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcesAgainstSix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeChart)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
