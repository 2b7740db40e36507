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

#include <algorithm>
#include <chrono>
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

// Every five-card hand of a deck, in lexicographic order.
std::vector<CardHand> HandsOfDeck(const std::vector<CardInfoData>& deck) {
    std::vector<CardHand> all;
    const std::size_t size = deck.size();
    for (std::size_t a = 0; a < size; ++a)
        for (std::size_t b = a + 1; b < size; ++b)
            for (std::size_t c = b + 1; c < size; ++c)
                for (std::size_t d = c + 1; d < size; ++d)
                    for (std::size_t e = d + 1; e < size; ++e)
                        all.push_back({deck[a], deck[b], deck[c], deck[d], deck[e]});
    return all;
}

std::vector<CardInfoData> StandardDeck() {
    std::vector<CardInfoData> deck;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            deck.emplace_back(suit, rank);
        }
    }
    return deck;
}

// The hands in a fixed shuffled order.
std::vector<CardHand> Shuffled(std::vector<CardHand> hands) {
    casino::Random random(3);
    for (std::size_t index = hands.size() - 1; index > 0; --index) {
        const auto other = static_cast<std::size_t>(random.Range(0, static_cast<int>(index) + 1));
        std::swap(hands[index], hands[other]);
    }
    return hands;
}

// Every hand of the 52-card deck, in order and shuffled.
const std::vector<CardHand>& AllHands() {
    static const std::vector<CardHand> hands = HandsOfDeck(StandardDeck());
    return hands;
}

const std::vector<CardHand>& ShuffledHands() {
    static const std::vector<CardHand> hands = Shuffled(AllHands());
    return hands;
}

// Every hand of the 53-card deck of Jokers Wild (the joker with a suit, as the deal gives
// it), in order and shuffled.
const std::vector<CardHand>& AllJokerDeckHands() {
    static const std::vector<CardHand> hands = [] {
        std::vector<CardInfoData> deck = StandardDeck();
        deck.emplace_back(CardInfoData::SPADE_TYPE, BasePokerHands::JOKER_NUMBER);
        return HandsOfDeck(deck);
    }();
    return hands;
}

const std::vector<CardHand>& ShuffledJokerDeckHands() {
    static const std::vector<CardHand> hands = Shuffled(AllJokerDeckHands());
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

// The rate of every grading benchmark's last run, by variant and set of hands, for the
// summary printed after the runs.
struct GradingRate {
    std::string variant;
    std::string hands;
    double millionPerSecond = 0;
};

std::vector<GradingRate>& GradingRates() {
    static std::vector<GradingRate> rates;
    return rates;
}

void GradeAll(benchmark::State& state, const PokerMode mode, const std::vector<CardHand>& hands,
              const std::string& handsName) {
    PokerHandsManager::SetCurrentMode(mode);
    std::int64_t graded = 0;
    const std::int64_t allocationsBefore = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int sum = 0;
        for (const CardHand& hand : hands) {
            sum += PokerHandsManager::FindHands(hand);
        }
        benchmark::DoNotOptimize(sum);
        graded += static_cast<std::int64_t>(hands.size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::int64_t allocations = AllocationCount() - allocationsBefore;
    state.counters["M_hands_per_second"] =
        benchmark::Counter(static_cast<double>(graded) / 1e6, benchmark::Counter::kIsRate);
    state.counters["target_M"] = TARGET_MILLION_HANDS_PER_SECOND;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.SetItemsProcessed(graded);

    const std::string variant(casino::GetModeName(mode));
    const double rate = seconds > 0 ? static_cast<double>(graded) / seconds / 1e6 : 0;
    std::vector<GradingRate>& rates = GradingRates();
    const auto same = std::find_if(rates.begin(), rates.end(), [&](const GradingRate& known) {
        return known.variant == variant && known.hands == handsName;
    });
    if (same != rates.end()) {
        same->millionPerSecond = rate;
    } else {
        rates.push_back({variant, handsName, rate});
    }
}

std::string BenchmarkName(const PokerMode mode) {
    std::string name(casino::GetModeName(mode));
    for (char& letter : name) {
        letter = letter == ' ' ? '_' : letter;
    }
    return name;
}

// Every variant over every hand of the 52-card deck, in order and shuffled; Jokers Wild
// also over every hand of its 53-card deck and over hands dealt by its real fill.
void RegisterGradingBenchmarks() {
    const auto add = [](const PokerMode mode, const std::string& handsName, const std::vector<CardHand>& (*hands)()) {
        benchmark::RegisterBenchmark(("FindHands/" + handsName + "/" + BenchmarkName(mode)).c_str(),
                                     [mode, handsName, hands](benchmark::State& state) {
                                         GradeAll(state, mode, hands(), handsName);
                                     })
            ->Unit(benchmark::kMillisecond);
    };
    for (int value = 0; value < casino::POKER_MODE_COUNT - 1; ++value) {
        const auto mode = static_cast<PokerMode>(value);
        add(mode, "ordered", AllHands);
        add(mode, "shuffled", ShuffledHands);
        if (mode == PokerMode::JOKERS_WILD_MODE) {
            add(mode, "joker_deck_ordered", AllJokerDeckHands);
            add(mode, "joker_deck_shuffled", ShuffledJokerDeckHands);
            add(mode, "joker_deck_dealt", RandomJokerHands);
        }
    }
}

// One line per variant and set of hands: the rate, the target, and the ratio to Jacks or
// Better over the same 52-card hands in this run, which stays meaningful on a busy machine
// where the absolute rates drift.
void PrintGradingSummary() {
    const std::vector<GradingRate>& rates = GradingRates();
    if (rates.empty()) {
        return;
    }
    const auto reference = [&rates](const std::string& handsName) {
        const std::string hands = handsName.find("shuffled") != std::string::npos ? "shuffled" : "ordered";
        for (const GradingRate& rate : rates) {
            if (rate.variant == casino::GetModeName(PokerMode::JACKS_OR_BETTER_MODE) && rate.hands == hands) {
                return rate.millionPerSecond;
            }
        }
        return 0.0;
    };
    std::printf("\nGrading on one core (%u cores in the machine), million hands per second:\n",
                std::thread::hardware_concurrency());
    std::printf("%-28s %-20s %9s %7s %15s\n", "variant", "hands", "M/s", "target", "x Jacks/Better");
    for (const GradingRate& rate : rates) {
        const double jacks = reference(rate.hands);
        std::printf("%-28s %-20s %9.1f %7.0f %15.2f%s\n", rate.variant.c_str(), rate.hands.c_str(),
                    rate.millionPerSecond, TARGET_MILLION_HANDS_PER_SECOND,
                    jacks > 0 ? rate.millionPerSecond / jacks : 0.0,
                    rate.millionPerSecond < TARGET_MILLION_HANDS_PER_SECOND ? "  below target" : "");
    }
}

// Grades every hand of the deck in every variant both ways, and every hand of the joker
// deck in Jokers Wild; prints the first difference and returns false when there is one.
bool LookupMatchesRules() {
    const auto matches = [](const PokerMode mode, const std::vector<CardHand>& hands) {
        BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(mode);
        evaluator.PrepareLookup();
        for (const CardHand& hand : hands) {
            const int fast = evaluator.FindHands(hand);
            const casino::CardMarks fastMarks = evaluator.GetWinningCardIndexes();
            const int rules = evaluator.FindHandsByRules(hand);
            if (fast != rules || fastMarks != evaluator.GetWinningCardIndexes()) {
                std::fprintf(stderr, "FindHands differs from FindHandsByRules in %s: %d against %d\n",
                             std::string(casino::GetModeName(mode)).c_str(), fast, rules);
                return false;
            }
        }
        return true;
    };
    for (int value = 0; value < casino::POKER_MODE_COUNT - 1; ++value) {
        if (!matches(static_cast<PokerMode>(value), AllHands())) {
            return false;
        }
    }
    if (!matches(PokerMode::JOKERS_WILD_MODE, AllJokerDeckHands())) {
        return false;
    }
    std::printf("FindHands equals FindHandsByRules on all 2,598,960 hands in every variant "
                "and on all 2,869,685 hands of the joker deck in Jokers Wild\n");
    return true;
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
    PrintGradingSummary();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
