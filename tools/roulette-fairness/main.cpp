// roulette-fairness: spins the real physical wheel headless and tests its pockets' counts
// against a fair wheel.

#include <cstdio>
#include <string>
#include <vector>

#include "fairness.h"

namespace {

// Goes to stdout when help is asked for and to stderr after a bad command line.
constexpr const char* kUsage =
    "usage: roulette-fairness [--spins N] [--seed S] [--threads T] [--json]\n"
    "  --spins N    spins to run (default 38000)\n"
    "  --seed S     the seed of the launches; the same seed repeats the same counts (default 1)\n"
    "  --threads T  wheels run side by side (default 1)\n"
    "  --json       print the report as JSON\n";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const casino::roulette::ParsedOptions parsed = casino::roulette::ParseFairnessOptions(arguments);
    // Tested before the options, so that a request for help ends with status 0 rather than being
    // taken for a parsing error.
    if (parsed.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The message and the usage go to stderr, which keeps stdout for the report alone. Past this
    // check the options can be dereferenced.
    if (!parsed.options.has_value()) {
        std::fprintf(stderr, "roulette-fairness: %s\n%s", parsed.error.c_str(), kUsage);
        return 2;
    }
    const casino::roulette::FairnessReport report = casino::roulette::RunFairness(*parsed.options);
    std::fputs(casino::roulette::FormatReport(report, parsed.options->json).c_str(), stdout);
    return 0;
}
