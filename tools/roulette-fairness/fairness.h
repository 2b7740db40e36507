#pragma once

// The fairness run: many spins of the real physical wheel, headless, with the counts of
// every pocket and a chi-square test of them against a fair wheel.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "roulette/rules/roulette_numbers.h"

namespace casino::roulette {

struct FairnessOptions {
    std::int64_t spins = 38000;
    std::uint64_t seed = 1;
    int threads = 1;
    bool json = false;
};

struct FairnessReport {
    std::array<std::int64_t, POCKET_COUNT> counts{}; // by NumberSlot: 0 to 36, then 00
    std::int64_t spins = 0;
    std::int64_t decidedByTimeLimit = 0;
    double meanSpinSeconds = 0.0;   // game time from launch to result
    double longestSpinSeconds = 0.0;
    double chiSquare = 0.0;
    double pValue = 1.0;
    double wallSeconds = 0.0;
};

// The chi-square statistic of counts against equal expected counts, and its p-value with
// one degree of freedom fewer than there are counts.
double ChiSquare(std::span<const std::int64_t> counts);
double ChiSquarePValue(double chiSquare, int degreesOfFreedom);

// The outcome of spin `index` of a run with `seed`: every spin starts from its own draw of
// the player's betting time, force and launch point, so the counts do not depend on how
// the spins are shared among threads.
struct SpinOutcome {
    int number = 0;
    int steps = 0;
    bool decidedByTimeLimit = false;
};

FairnessReport RunFairness(const FairnessOptions& options);

// Reads the command line; an error names the argument.
struct ParsedOptions {
    std::optional<FairnessOptions> options;
    std::string error;
    bool help = false;
};
ParsedOptions ParseFairnessOptions(std::span<const std::string> arguments);

std::string FormatReport(const FairnessReport& report, bool json);

} // namespace casino::roulette
