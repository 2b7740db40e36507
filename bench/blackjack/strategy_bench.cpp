// The strategy hint answers a press of HINT and every card dealt while its panel is open,
// so one decision should take at most 5 ms on one core. Each case is valued from a cold
// memo, as the table asks it after a new card. The hands range from the quickest (hard
// 16) to the slowest there are: the smallest totals hit the deepest trees, and a pair of
// twos adds the split. On the 15-core shared build machine (one core used) the first
// decision of a dealt round takes about 0.5 ms on average and the classic decisions
// 0.01 to 1 ms; hard 5 against a 2 and aces against a 6 take 4 to 6 ms and twos against
// a 2 about 11 ms, the ones above the target. The figures compare side by side within
// one run, as the machine's load drifts.

#include <array>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/random.h"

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
BENCHMARK(BM_AverageFirstDecision)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeChart)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
