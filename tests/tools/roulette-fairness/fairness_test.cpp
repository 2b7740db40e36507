/*
 * Checks the fairness tool from its arithmetic up to its report. The statistics are compared with
 * known values, the option parser is fed good and bad command lines, and a short run is repeated
 * with more threads to show that the counts stay equal. The same report is then formatted as text
 * and as JSON.
 */
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fairness.h"

namespace casino::roulette {
namespace {

TEST(Fairness, ChiSquareAndPValue) {
    const std::vector<std::int64_t> even(38, 100);
    EXPECT_DOUBLE_EQ(ChiSquare(even), 0.0);
    // 38 counts leave 37 degrees of freedom. A statistic of zero is a perfect fit, so its p-value
    // is 1.
    EXPECT_DOUBLE_EQ(ChiSquarePValue(0.0, 37), 1.0);
    const std::vector<std::int64_t> lopsided{10, 30};
    // The expected count is the mean, 20, so the sum is 100/20 + 100/20 = 10.
    EXPECT_DOUBLE_EQ(ChiSquare(lopsided), 10.0);
    EXPECT_NEAR(ChiSquarePValue(10.0, 1), 0.0015654, 1e-6);
    EXPECT_NEAR(ChiSquarePValue(37.0, 37), 0.4690744, 1e-6);
    EXPECT_NEAR(ChiSquarePValue(60.0, 37), 0.0097599, 1e-6);
}

TEST(Fairness, CommandLine) {
    const struct {
        std::vector<std::string> arguments;
        bool valid;
        std::int64_t spins;
        int threads;
    } cases[] = {
        {{}, true, 38000, 1},
        {{"--spins", "500", "--seed", "9", "--threads", "4", "--json"}, true, 500, 4},
        {{"--spins", "0"}, false, 0, 0},
        {{"--spins", "12x"}, false, 0, 0},
        {{"--threads", "0"}, false, 0, 0},
        {{"--threads", "100000"}, false, 0, 0},
        {{"--seed"}, false, 0, 0},
        {{"--colour", "red"}, false, 0, 0},
    };
    for (const auto& c : cases) {
        const ParsedOptions parsed = ParseFairnessOptions(c.arguments);
        // Must be an ASSERT: the lines below dereference the options, which are empty for a
        // rejected command line.
        ASSERT_EQ(parsed.options.has_value(), c.valid) << (c.arguments.empty() ? "" : c.arguments[0]);
        if (c.valid) {
            EXPECT_EQ(parsed.options->spins, c.spins);
            EXPECT_EQ(parsed.options->threads, c.threads);
        } else {
            EXPECT_FALSE(parsed.error.empty());
        }
    }
    EXPECT_TRUE(ParseFairnessOptions(std::vector<std::string>{"--help"}).help);
}

// A small run of the real wheel: every spin lands in one pocket, the outcome does not
// depend on how the spins are shared among threads, and the report says it all.
TEST(Fairness, ASmallRunCountsEverySpinTheSameOnAnyNumberOfThreads) {
    FairnessOptions options;
    options.spins = 12;
    options.seed = 7;
    const FairnessReport alone = RunFairness(options);
    // Only the thread count changes; spins and seed stay, so any difference in the counts would
    // come from the sharing.
    options.threads = 3;
    const FairnessReport shared = RunFairness(options);
    EXPECT_EQ(std::accumulate(alone.counts.begin(), alone.counts.end(), std::int64_t{0}), 12);
    EXPECT_EQ(alone.counts, shared.counts);
    EXPECT_EQ(alone.spins, 12);
    EXPECT_EQ(alone.decidedByTimeLimit, 0);
    EXPECT_GE(alone.meanSpinSeconds, 6.0);
    EXPECT_LE(alone.meanSpinSeconds, 12.0);

    const std::string text = FormatReport(alone, false);
    EXPECT_NE(text.find("p-value"), std::string::npos);
    EXPECT_NE(text.find("time per spin"), std::string::npos);
    const std::string json = FormatReport(alone, true);
    EXPECT_NE(json.find("\"00\""), std::string::npos);
    EXPECT_NE(json.find("\"p_value\""), std::string::npos);
}

} // namespace
} // namespace casino::roulette
