// Grading and dealing speed of the video poker rules.
//
// The figures to watch: FindHands should grade at least 120 million hands per second on
// one core in every variant, over every hand in order and in a shuffled order (the ordered
// sweep flatters code whose branches follow the hand), and allocate nothing; a single-hand
// deal plus draw should run at least 5 million rounds per second per core. The
// "allocations" counter comes from the replaced global operator new below, so any heap use
// inside the timed loops shows up in it.
//
// Before timing anything the program grades every hand of the deck in every variant with
// both FindHands and FindHandsByRules and stops with an error at the first difference in
// hand code or winning cards, so a fast grader that pays differently never gets timed.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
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

constexpr double TARGET_MILLION_HANDS_PER_SECOND = 120.0;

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

// The same hands in a fixed shuffled order.
const std::vector<CardHand>& ShuffledHands() {
    static const std::vector<CardHand> hands = [] {
        std::vector<CardHand> shuffled = AllHands();
        casino::Random random(3);
        for (std::size_t index = shuffled.size() - 1; index > 0; --index) {
            const auto other = static_cast<std::size_t>(random.Range(0, static_cast<int>(index) + 1));
            std::swap(shuffled[index], shuffled[other]);
        }
        return shuffled;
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
    state.counters["M_hands_per_second"] =
        benchmark::Counter(static_cast<double>(graded) / 1e6, benchmark::Counter::kIsRate);
    state.counters["target_M"] = TARGET_MILLION_HANDS_PER_SECOND;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.SetItemsProcessed(graded);
}

// Every variant over every hand, in order and shuffled. Jokers Wild grades the 52-card
// hands too (they are its hands without the joker), beside its dealt joker hands below.
void RegisterGradingBenchmarks() {
    for (int value = 0; value < casino::POKER_MODE_COUNT - 1; ++value) {
        const auto mode = static_cast<PokerMode>(value);
        std::string name(casino::GetModeName(mode));
        for (char& letter : name) {
            letter = letter == ' ' ? '_' : letter;
        }
        benchmark::RegisterBenchmark(("FindHands/ordered/" + name).c_str(),
                                     [mode](benchmark::State& state) { GradeAll(state, mode, AllHands()); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FindHands/shuffled/" + name).c_str(),
                                     [mode](benchmark::State& state) { GradeAll(state, mode, ShuffledHands()); })
            ->Unit(benchmark::kMillisecond);
    }
}

// Grades every hand of the deck in every variant both ways; prints the first difference
// and returns false when there is one.
bool LookupMatchesRules() {
    for (int value = 0; value < casino::POKER_MODE_COUNT - 1; ++value) {
        const auto mode = static_cast<PokerMode>(value);
        BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(mode);
        for (const CardHand& hand : AllHands()) {
            const int fast = evaluator.FindHands(hand);
            const casino::CardMarks fastMarks = evaluator.GetWinningCardIndexes();
            const int rules = evaluator.FindHandsByRules(hand);
            if (fast != rules || fastMarks != evaluator.GetWinningCardIndexes()) {
                std::fprintf(stderr, "FindHands differs from FindHandsByRules in %s: %d against %d\n",
                             std::string(casino::GetModeName(mode)).c_str(), fast, rules);
                return false;
            }
        }
    }
    std::printf("FindHands equals FindHandsByRules on all 2,598,960 hands in every variant\n");
    return true;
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

BENCHMARK(BM_FindHandsJokersWildRandomHands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealAndDrawJacksOrBetter);
BENCHMARK(BM_DealAndDrawDeucesWild);
BENCHMARK(BM_DealAndDrawJokersWild);

int main(int argc, char** argv) {
    if (!LookupMatchesRules()) {
        return EXIT_FAILURE;
    }
    RegisterGradingBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return EXIT_FAILURE;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
