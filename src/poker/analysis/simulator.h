#pragma once

// Plays rounds through the game's own dealing rules with the best hold, and measures the
// return a player of this game meets: the redraw after a loss in single-hand play, and in
// multi-hand play the damped deal, the extra hands and the lucky cards' double pay.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "poker/analysis/hold_evaluator.h"
#include "poker/analysis/parallel.h"
#include "poker/rules/card_info_data.h"
#include "poker/rules/poker_mode.h"

namespace casino::analysis {

inline constexpr int kMaxHandsInPlay = 10;

enum class HandCount { kSingle, kMulti };

struct SimulationSettings {
    PokerMode mode = PokerMode::JACKS_OR_BETTER_MODE;
    int bet = 5;
    std::int64_t rounds = 0;
    std::uint64_t seed = 0;
    HandCount play = HandCount::kSingle;
    int handsInPlay = 1;  // 1 to 10, multi-hand play only
    // The rounds are split over this many threads, each with its own random stream derived
    // from the seed, so a seed replays the same rounds for the same thread count. One
    // thread plays the seed's own stream.
    int threads = 1;
    // Called with the final cards of the hands in play after every round, on the thread
    // that played it; for checks of the dealing, empty in normal use.
    std::function<void(std::span<const CardHand>)> onRound;
};

struct SimulationRowCount {
    std::string title;
    std::int64_t hands = 0;
};

struct SimulationResult {
    std::int64_t rounds = 0;
    std::int64_t creditsBet = 0;
    std::int64_t creditsWon = 0;
    // Credits returned per credit bet, with a 95% confidence interval from the spread of the
    // per-round returns.
    long double returnRate = 0;
    long double confidenceLow = 0;
    long double confidenceHigh = 0;
    std::vector<SimulationRowCount> rows;  // hands made per pay-table row, all hands in play
    std::int64_t losingHands = 0;
    std::int64_t redraws = 0;        // draws thrown away once after a loss
    std::int64_t doublePays = 0;     // rounds in which both lucky cards turned up
    double seconds = 0;
};

// strategy supplies the best hold; it must be built for the mode's own pay table at the
// settings' bet. The rules' registry (mode, bet count, hand play, random source, golden-rule
// state) is set on each thread that plays and left reset afterwards; the registry is per
// thread, so the threads never share it.
SimulationResult Simulate(const SimulationSettings& settings, const HoldEvaluator& strategy,
                          const ProgressCallback& progress = {});

// The seed of the random stream of thread `index` out of `threads`.
std::uint64_t StreamSeed(std::uint64_t seed, int index, int threads);

} // namespace casino::analysis
