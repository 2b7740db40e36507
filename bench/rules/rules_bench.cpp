// Grading and dealing speed of the video poker rules.
//
// The figures to watch: FindHands should grade at least 40 million hands per second per
// core and allocate nothing; a single-hand deal plus draw should run at least 5 million
// rounds per second per core. The "allocations" counter comes from the replaced global
// operator new below, so any heap use inside the timed loops shows up in it.

#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "platform/random.h"
#include "poker/rules/poker_hands_manager.h"

namespace {

using casino::BasePokerHands;
using casino::CardHand;
using casino::CardInfoData;
using casino::PokerHandsManager;
using casino::PokerMode;

// Every five-card hand of the 52-card deck, in lexicographic order.
const std::vector<CardHand>& AllHands() {
    static const std::vector<CardHand> hands = [] {
        std::vector<CardInfoData> deck;
        for (int suit = 1; suit <= 4; ++suit) {
            for (int rank = 1; rank <= 13; ++rank) {
                deck.emplace_back(suit, rank);
            }
        }
        std::vector<CardHand> all;
        all.reserve(2'598'960);
        for (std::size_t a = 0; a < 52; ++a)
            for (std::size_t b = a + 1; b < 52; ++b)
                for (std::size_t c = b + 1; c < 52; ++c)
                    for (std::size_t d = c + 1; d < 52; ++d)
                        for (std::size_t e = d + 1; e < 52; ++e)
                            all.push_back({deck[a], deck[b], deck[c], deck[d], deck[e]});
        return all;
    }();
    return hands;
}

// Random hands of the 53-card joker deck, dealt by the real joker fill.
const std::vector<CardHand>& RandomJokerHands() {
    static const std::vector<CardHand> hands = [] {
        casino::Random random(7);
        PokerHandsManager::SetRandom(random);
        PokerHandsManager::SetCurrentMode(PokerMode::JOKERS_WILD_MODE);
        std::vector<CardHand> dealt(1 << 20);
        for (CardHand& hand : dealt) {
            casino::ResetHand(hand);
            PokerHandsManager::ShuffleCard(hand);
        }
        PokerHandsManager::ResetState();
        return dealt;
    }();
    return hands;
}

void GradeAll(benchmark::State& state, const PokerMode mode, const std::vector<CardHand>& hands) {
    PokerHandsManager::SetCurrentMode(mode);
    std::int64_t graded = 0;
    const std::int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        int sum = 0;
        for (const CardHand& hand : hands) {
            sum += PokerHandsManager::FindHands(hand);
        }
        benchmark::DoNotOptimize(sum);
        graded += static_cast<std::int64_t>(hands.size());
    }
    const std::int64_t allocations = AllocationCount() - allocationsBefore;
    state.counters["hands_per_second"] = benchmark::Counter(static_cast<double>(graded), benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.SetItemsProcessed(graded);
}

void BM_FindHandsJacksOrBetterAllHands(benchmark::State& state) {
    GradeAll(state, PokerMode::JACKS_OR_BETTER_MODE, AllHands());
}
void BM_FindHandsDeucesWildAllHands(benchmark::State& state) {
    GradeAll(state, PokerMode::DEUCES_WILD_MODE, AllHands());
}
void BM_FindHandsJokersWildRandomHands(benchmark::State& state) {
    GradeAll(state, PokerMode::JOKERS_WILD_MODE, RandomJokerHands());
}

// One single-hand round as the table plays it: deal, grade, hold the winning cards, draw
// through the golden rule, grade, record the result.
void BM_DealAndDraw(benchmark::State& state, const PokerMode mode) {
    casino::Random random(11);
    PokerHandsManager::SetRandom(random);
    PokerHandsManager::SetCurrentMode(mode);
    PokerHandsManager::SetCuttentBetCount(5, 5);
    CardHand dealt;
    CardHand hand;
    std::int64_t rounds = 0;
    const std::int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        casino::ResetHand(dealt);
        PokerHandsManager::ShuffleCard(dealt);
        PokerHandsManager::FindHands(dealt);
        const casino::CardMarks& held = PokerHandsManager::GetWinningCardIndexes();
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            hand[slot] = dealt[slot];
            if (!held[slot]) {
                hand[slot].Reset();
            }
        }
        PokerHandsManager::ShuffleCardWithoutHold(hand, dealt);
        const int code = PokerHandsManager::FindHands(hand);
        PokerHandsManager::SaveGameResult(code);
        benchmark::DoNotOptimize(code);
        ++rounds;
    }
    const std::int64_t allocations = AllocationCount() - allocationsBefore;
    PokerHandsManager::ResetState();
    state.counters["rounds_per_second"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_DealAndDrawJacksOrBetter(benchmark::State& state) { BM_DealAndDraw(state, PokerMode::JACKS_OR_BETTER_MODE); }
void BM_DealAndDrawDeucesWild(benchmark::State& state) { BM_DealAndDraw(state, PokerMode::DEUCES_WILD_MODE); }
void BM_DealAndDrawJokersWild(benchmark::State& state) { BM_DealAndDraw(state, PokerMode::JOKERS_WILD_MODE); }

} // namespace

BENCHMARK(BM_FindHandsJacksOrBetterAllHands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindHandsDeucesWildAllHands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindHandsJokersWildRandomHands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealAndDrawJacksOrBetter);
BENCHMARK(BM_DealAndDrawDeucesWild);
BENCHMARK(BM_DealAndDrawJokersWild);

BENCHMARK_MAIN();
