/*
 * Spins the simulated wheel many times and measures with a chi-square test how evenly the pockets
 * come up. ParseFairnessOptions turns the command line into limits-checked options, RunFairness
 * shares the spins among threads and adds up their tallies, and FormatReport renders the result as
 * text or JSON. Each spin is seeded from the seed and its own index alone, so the split among
 * threads does not decide which random numbers it gets. The range checks sit in the parser, and
 * RunFairness relies on at least one thread.
 */
#include "fairness.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <chrono>
#include <thread>

#include <boost/math/special_functions/gamma.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/random.h"
#include "roulette/wheel/wheel_geometry.h"
#include "roulette/wheel/wheel_simulation.h"

namespace casino::roulette {

namespace {

constexpr int kMaxThreads = 256;
constexpr std::int64_t kMaxSpins = 100'000'000;
// The betting time before a spin is drawn over one whole period of the rotor and the
// launch points together, so every start of the wheel is equally likely.
constexpr int kWheelPeriodSteps = 7200;

// The sums of one worker. Each thread writes to its own tally, so no lock or atomic is needed
// while spinning. The counts are indexed by NumberSlot, not by the number itself.
struct Tally {
    std::array<std::int64_t, POCKET_COUNT> counts{};
    std::int64_t spins = 0;
    std::int64_t timeLimited = 0;
    std::int64_t steps = 0;
    int longest = 0;
};

SpinOutcome RunSpin(const std::uint64_t seed, const std::int64_t index) {
    // A new wheel for every spin: the physics library's caches remember earlier spins, and
    // the outcome of a spin must not depend on which ones ran before it on its thread.
    WheelSimulation wheel;
    // The multiplier is odd, so different indexes give different products modulo 2^64 and
    // therefore different seeds. Adding 1 keeps index 0 from using the bare seed. The unsigned
    // product may wrap, which is well defined.
    Random random(seed ^ (0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(index + 1)));
    // The player's betting time, to a fraction of a step: whole steps turn the wheel, and
    // the rest is how far inside a step the press came.
    const double betting = random.ValueDouble() * kWheelPeriodSteps;
    // A betting time of 1234.75 steps sets the wheel to step 1234 and hands 0.75 to the launch.
    const double whole = std::floor(betting);
    wheel.ResetToStep(static_cast<std::int64_t>(whole));
    wheel.Launch(random, static_cast<float>(betting - whole));
    // There is no limit here: the loop ends when Step reports a result.
    for (;;) {
        const WheelStepEvents events = wheel.Step();
        if (events.result.has_value()) {
            return {*events.result, wheel.StepsSinceLaunch(), events.decidedByTimeLimit};
        }
    }
}

void RunShare(const FairnessOptions& options, const int worker, Tally& tally) {
    // Workers take indexes in turn, so each index is run exactly once. With 10 spins and 4
    // threads, worker 1 runs 1, 5 and 9. A worker whose number is not below the spin count does
    // nothing.
    for (std::int64_t index = worker; index < options.spins; index += options.threads) {
        const SpinOutcome outcome = RunSpin(options.seed, index);
        ++tally.counts[static_cast<std::size_t>(NumberSlot(outcome.number))];
        ++tally.spins;
        tally.steps += outcome.steps;
        tally.timeLimited += outcome.decidedByTimeLimit ? 1 : 0;
        tally.longest = std::max(tally.longest, outcome.steps);
    }
}

// The whole text must be the number. Empty text, "12x", a leading space or plus sign, and values
// too large for the type are refused, as is a minus sign for an unsigned type.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

} // namespace

// Compares the counts with an even spread. For 12, 8 and 10 the expected count is 10, and the sum
// is 0.4 + 0.4 + 0 = 0.8.
double ChiSquare(const std::span<const std::int64_t> counts) {
    std::int64_t total = 0;
    for (const std::int64_t count : counts) {
        total += count;
    }
    // With nothing counted the expected value would be zero or undefined, so the result is 0.
    if (total == 0 || counts.empty()) {
        return 0.0;
    }
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double sum = 0.0;
    for (const std::int64_t count : counts) {
        const double difference = static_cast<double>(count) - expected;
        sum += difference * difference / expected;
    }
    return sum;
}

// The chance that a fair wheel gives a chi-square at least this large, taken from the upper tail
// of the distribution. With 2 degrees of freedom, a chi-square of 2 gives 0.37. A value near 0
// speaks against even pockets.
double ChiSquarePValue(const double chiSquare, const int degreesOfFreedom) {
    if (chiSquare <= 0.0) {
        return 1.0;
    }
    return boost::math::gamma_q(degreesOfFreedom / 2.0, chiSquare / 2.0);
}

FairnessReport RunFairness(const FairnessOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    // Sized in full before any thread starts, because the workers hold references to the elements
    // and a later growth would move them.
    std::vector<Tally> tallies(static_cast<std::size_t>(options.threads));
    {
        // The block matters: leaving it destroys the jthreads, which joins them. The tallies below
        // are then complete and can be read without a lock.
        std::vector<std::jthread> workers;
        // Starts at 1 because the calling thread does share 0 itself, so one thread in the options
        // starts no extra one.
        for (int worker = 1; worker < options.threads; ++worker) {
            workers.emplace_back(RunShare, std::cref(options), worker, std::ref(tallies[static_cast<std::size_t>(worker)]));
        }
        RunShare(options, 0, tallies[0]);
    }
    FairnessReport report;
    std::int64_t steps = 0;
    int longest = 0;
    for (const Tally& tally : tallies) {
        for (std::size_t slot = 0; slot < report.counts.size(); ++slot) {
            report.counts[slot] += tally.counts[slot];
        }
        report.spins += tally.spins;
        report.decidedByTimeLimit += tally.timeLimited;
        steps += tally.steps;
        longest = std::max(longest, tally.longest);
    }
    // Taken after the join, so it covers the slowest worker too.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (report.spins > 0) {
        report.meanSpinSeconds = static_cast<double>(steps) / static_cast<double>(report.spins) / wheel::STEPS_PER_SECOND;
    }
    report.longestSpinSeconds = longest / wheel::STEPS_PER_SECOND;
    report.chiSquare = ChiSquare(report.counts);
    // The counts must add up to the number of spins, so the last one follows from the others and
    // one degree of freedom is lost.
    report.pValue = ChiSquarePValue(report.chiSquare, POCKET_COUNT - 1);
    return report;
}

// Stops at the first help flag or error. The options are built in a local and copied into the
// result at the end, so values read before an error are not passed on. A repeated option keeps its
// last value.
ParsedOptions ParseFairnessOptions(const std::span<const std::string> arguments) {
    ParsedOptions parsed;
    FairnessOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            parsed.help = true;
            return parsed;
        }
        if (name == "--json") {
            options.json = true;
            continue;
        }
        if (name != "--spins" && name != "--seed" && name != "--threads") {
            parsed.error = fmt::format("unknown argument \"{}\"", name);
            return parsed;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = fmt::format("{} needs a value", name);
            return parsed;
        }
        // Stepping i here uses up the value, so the loop does not read it as an option. In "--seed
        // --json" the second word is taken as the seed and refused.
        const std::string& value = arguments[++i];
        bool good = false;
        if (name == "--spins") {
            good = ParseNumber(value, options.spins) && options.spins >= 1 && options.spins <= kMaxSpins;
        } else if (name == "--seed") {
            good = ParseNumber(value, options.seed);
        } else {
            good = ParseNumber(value, options.threads) && options.threads >= 1 && options.threads <= kMaxThreads;
        }
        if (!good) {
            parsed.error = fmt::format("{} does not take \"{}\"", name, value);
            return parsed;
        }
    }
    parsed.options = options;
    return parsed;
}

std::string FormatReport(const FairnessReport& report, const bool json) {
    // Wall time shared over the spins of all threads, not the duration of one spin. Four threads
    // that each need 8 ms for a spin show about 2 ms.
    const double perSpin = report.spins > 0 ? report.wallSeconds / static_cast<double>(report.spins) : 0.0;
    if (json) {
        // Keys are the pocket numbers as text. This JSON type sorts its keys as strings, so "10"
        // comes before "2".
        nlohmann::json counts = nlohmann::json::object();
        for (int slot = 0; slot < POCKET_COUNT; ++slot) {
            counts[NumberText(NumberOfSlot(slot))] = report.counts[static_cast<std::size_t>(slot)];
        }
        const nlohmann::json out = {
            {"spins", report.spins},
            {"counts", counts},
            {"chi_square", report.chiSquare},
            {"degrees_of_freedom", POCKET_COUNT - 1},
            {"p_value", report.pValue},
            {"decided_by_time_limit", report.decidedByTimeLimit},
            {"mean_spin_game_seconds", report.meanSpinSeconds},
            {"longest_spin_game_seconds", report.longestSpinSeconds},
            {"wall_seconds", report.wallSeconds},
            {"milliseconds_per_spin", perSpin * 1000.0},
        };
        return out.dump(2) + "\n";
    }
    std::string text = fmt::format("{} spins of the physical wheel\n\npocket  count\n", report.spins);
    // The pockets in the wheel's own order, so a steered sector would show as a run.
    for (const int number : WHEEL_NUMBERS) {
        text += fmt::format("{:>6}  {}\n", NumberText(number), report.counts[static_cast<std::size_t>(NumberSlot(number))]);
    }
    text += fmt::format("\nchi-square {:.2f} with {} degrees of freedom, p-value {:.4f}\n", report.chiSquare,
                        POCKET_COUNT - 1, report.pValue);
    // The 15 s is fixed text, not read from the wheel, and has to be changed along with the
    // simulation's limit.
    text += fmt::format("game time per spin: {:.2f} s on average, {:.2f} s at most; {} decided by the 15 s limit\n",
                        report.meanSpinSeconds, report.longestSpinSeconds, report.decidedByTimeLimit);
    text += fmt::format("time per spin: {:.3f} ms ({:.0f} spins a second in all)\n", perSpin * 1000.0,
                        report.wallSeconds > 0.0 ? static_cast<double>(report.spins) / report.wallSeconds : 0.0);
    return text;
}

} // namespace casino::roulette
