/*
 * Turns a command's raw arguments into flags, named values and positional arguments, and reads
 * typed settings from them. Parse checks the options against the table the command hands in;
 * ReadMode and ReadInteger later fetch a text through Value and convert it. A failure is an empty
 * optional with the reason in error, which the commands pass to UsageError for the message and
 * exit status. The stored texts are views, so the argument strings must outlive the Options
 * object.
 */
#include "options.h"

#include <charconv>

#include <fmt/format.h>

namespace casino::vpoker {

std::optional<Options> Options::Parse(const Arguments arguments, const std::span<const OptionSpec> known,
                                      std::string& error) {
    Options options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        // A bare "--" is too short to name an option and counts as positional, as does "-h"; it
        // does not end the reading of options.
        if (argument.size() < 3 || argument.substr(0, 2) != "--") {
            options.m_positionals.push_back(argument);
            continue;
        }
        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        // The split is at the first equals sign, so a value may contain more of them. "--mode="
        // gives an empty value, which is not the same as a missing one.
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& candidate : known) {
            if (candidate.name == name) {
                spec = &candidate;
            }
        }
        if (spec == nullptr) {
            error = fmt::format("unknown option \"{}\"", name);
            return std::nullopt;
        }
        if (spec->kind == OptionKind::Flag) {
            if (inlineValue) {
                error = fmt::format("option \"{}\" takes no value", name);
                return std::nullopt;
            }
            options.m_flags.push_back(name);
            continue;
        }
        if (!inlineValue) {
            if (index + 1 >= arguments.size()) {
                error = fmt::format("option \"{}\" needs a value", name);
                return std::nullopt;
            }
            // The increment keeps the loop from reading the value again as an argument. The next
            // argument is taken whatever it looks like: "--mode --json" makes "--json" the value
            // and sets no flag.
            inlineValue = arguments[++index];
        }
        options.m_values.emplace_back(name, *inlineValue);
    }
    return options;
}

bool Options::Has(const std::string_view name) const {
    for (const std::string_view flag : m_flags) {
        if (flag == name) {
            return true;
        }
    }
    // An option with a value counts as present too, even if that value is empty.
    return Value(name).has_value();
}

std::optional<std::string_view> Options::Value(const std::string_view name) const {
    // The last occurrence wins, as in most command-line tools.
    std::optional<std::string_view> value;
    for (const auto& [key, text] : m_values) {
        if (key == name) {
            value = text;
        }
    }
    return value;
}

int UsageError(const std::string_view command, const std::string_view message) {
    fmt::print(stderr, "vpoker {}: {}\n(see \"vpoker help {}\")\n", command, message, command);
    return EXIT_USAGE;
}

std::optional<PokerMode> ReadMode(const Options& options, std::string& error) {
    const std::optional<std::string_view> text = options.Value("--mode");
    if (!text) {
        error = "missing --mode (a number from 0 to 16 or a name such as deuces_wild; see \"vpoker modes\")";
        return std::nullopt;
    }
    const std::optional<PokerMode> mode = ParsePokerMode(*text);
    if (!mode) {
        // The range 0 to 16 is spelled out in both messages, so they must be edited when the
        // number of modes changes.
        error = fmt::format("bad mode \"{}\": use a number from 0 to 16 or a name such as deuces_wild "
                            "(see \"vpoker modes\")",
                            *text);
    }
    return mode;
}

std::optional<std::int64_t> ReadInteger(const Options& options, const std::string_view name, const std::int64_t low,
                                        const std::int64_t high, const std::int64_t fallback, std::string& error) {
    const std::optional<std::string_view> text = options.Value(name);
    // The fallback is returned without a range check, so it may lie outside low and high.
    if (!text) {
        return fallback;
    }
    std::int64_t value = 0;
    const auto [end, status] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character that does not fit, so "12x" yields 12 with end
    // before the x; comparing end with the end of the text rejects it. Empty and overflowing texts
    // are caught through status.
    if (status != std::errc{} || end != text->data() + text->size() || value < low || value > high) {
        error = fmt::format("bad {} \"{}\": use a whole number from {} to {}", name, *text, low, high);
        return std::nullopt;
    }
    return value;
}

} // namespace casino::vpoker
