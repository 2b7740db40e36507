#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "poker/rules/poker_mode.h"

namespace casino::vpoker {

enum class OptionKind { Flag, Value };

struct OptionSpec {
    std::string_view name;  // with the leading dashes, "--mode"
    OptionKind kind;
};

// The parsed command line of one command: its options ("--name value" or "--name=value")
// and its other arguments in order.
class Options {
public:
    // Reads the arguments; on a bad one it returns nothing and says why in error.
    static std::optional<Options> Parse(Arguments arguments, std::span<const OptionSpec> known, std::string& error);

    bool Has(std::string_view name) const;
    std::optional<std::string_view> Value(std::string_view name) const;
    const std::vector<std::string_view>& Positionals() const { return m_positionals; }

private:
    std::vector<std::pair<std::string_view, std::string_view>> m_values;
    std::vector<std::string_view> m_flags;
    std::vector<std::string_view> m_positionals;
};

// Prints "vpoker COMMAND: MESSAGE" and a hint to stderr, and returns EXIT_USAGE.
int UsageError(std::string_view command, std::string_view message);

// The mode of "--mode", which is required. On failure error names the bad value.
std::optional<PokerMode> ReadMode(const Options& options, std::string& error);

// An integer option within [low, high], or fallback when it is absent.
std::optional<std::int64_t> ReadInteger(const Options& options, std::string_view name, std::int64_t low,
                                        std::int64_t high, std::int64_t fallback, std::string& error);

} // namespace casino::vpoker
