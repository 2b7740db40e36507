/*
 * Turns the program's arguments into an Options value, and builds the help text from the same
 * table. Specs holds one row per option with its name, the name of its value, its help line and a
 * function that checks and stores the value. ParseOptions walks the arguments from left to right,
 * finds the row, fetches a value if the row wants one and hands it to that function. The first
 * error ends the walk with a message in ParsedOptions::error.
 */
#include "app/options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <fmt/format.h>

namespace casino::app {

namespace {

struct OptionSpec {
    std::string_view name;
    std::string_view valueName; // empty for a flag
    std::string_view help;
    // Stores the value; returns an error message, or "" when the value is good.
    std::function<std::string(Options&, std::string_view)> apply;
};

// Takes the text only when the whole of it is a decimal number that fits 64 bits. "12" passes;
// "12x" stops before the end, while "", "-3" and "+3" give an error from from_chars.
bool ParseUnsigned(std::string_view text, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// Both ParseOptions and Usage read this table, so a new row is parsed and listed in the help at
// once. The array's size has to grow with it: a row left unfilled would have an empty name and an
// empty apply function, which throws when called.
const std::array<OptionSpec, 12>& Specs() {
    static const std::array<OptionSpec, 12> specs{{
        {"--help", "", "show this help", [](Options& options, std::string_view) {
             options.help = true;
             return std::string();
         }},
        {"--headless", "", "open no window; step a virtual clock", [](Options& options, std::string_view) {
             options.headless = true;
             return std::string();
         }},
        {"--dt", "SECONDS", "length of a virtual frame (default 1/60)", [](Options& options, std::string_view value) {
             // strtod needs a terminated string, which a string_view does not promise, hence the
             // copy.
             const std::string text(value);
             char* end = nullptr;
             const double seconds = std::strtod(text.c_str(), &end);
             // Trailing text such as "0.5s" leaves *end on the "s" and fails. The isfinite test is
             // needed for "nan", which strtod accepts and which would pass both range comparisons.
             if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.0 || seconds > 1.0) {
                 return fmt::format("--dt wants seconds above 0 and at most 1, not \"{}\"", value);
             }
             options.frameSeconds = seconds;
             return std::string();
         }},
        {"--seed", "N", "seed every random draw", [](Options& options, std::string_view value) {
             std::uint64_t seed = 0;
             if (!ParseUnsigned(value, seed)) {
                 return fmt::format("--seed wants a whole number, not \"{}\"", value);
             }
             options.seed = seed;
             return std::string();
         }},
        {"--frames", "N", "stop after N frames", [](Options& options, std::string_view value) {
             std::uint64_t frames = 0;
             if (!ParseUnsigned(value, frames) || frames > 100'000'000) {
                 return fmt::format("--frames wants a whole number up to 100000000, not \"{}\"", value);
             }
             options.frames = frames;
             return std::string();
         }},
        {"--screenshot", "FILE", "save the last frame as a PNG", [](Options& options, std::string_view value) {
             options.screenshot = std::string(value);
             return std::string();
         }},
        {"--script", "FILE", "run a driver script", [](Options& options, std::string_view value) {
             options.script = std::string(value);
             return std::string();
         }},
        {"--scene", "NAME", "start in the named scene", [](Options& options, std::string_view value) {
             options.scene = std::string(value);
             return std::string();
         }},
        {"--config", "FILE", "read the settings from a TOML file", [](Options& options, std::string_view value) {
             options.config = std::string(value);
             return std::string();
         }},
        {"--data-dir", "DIR", "keep the player's data in DIR", [](Options& options, std::string_view value) {
             options.dataDir = std::string(value);
             return std::string();
         }},
        {"--server", "URL", "the game server's address", [](Options& options, std::string_view value) {
             options.server = std::string(value);
             return std::string();
         }},
        {"--mode", "M", "video poker variant, 0-15 or its name (syncs with the server first)",
         [](Options& options, std::string_view value) {
             const std::optional<PokerMode> mode = ParsePokerMode(value);
             // A mode that parses but is NONE_MODE is refused like an unreadable one, so
             // options.mode holds either nothing or a real variant.
             if (!mode || *mode == PokerMode::NONE_MODE) {
                 return fmt::format("--mode wants a video poker variant, 0 to 15 or its name, not \"{}\"", value);
             }
             options.mode = *mode;
             return std::string();
         }},
    }};
    return specs;
}

} // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> arguments) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view inlineValue;
        bool hasInlineValue = false;
        // Only the first "=" splits, so "--script=a=b" gives the name "--script" and the value
        // "a=b". Arguments without the leading "--" are left whole.
        if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            hasInlineValue = true;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& candidate : Specs()) {
            if (candidate.name == argument) {
                spec = &candidate;
            }
        }
        if (spec == nullptr) {
            // Names the argument as it was typed, with its "=value" part if it had one.
            parsed.error = fmt::format("unknown option \"{}\"", arguments[i]);
            return parsed;
        }
        std::string_view value;
        if (!spec->valueName.empty()) {
            // "--scene=" counts as a value, an empty one, and does not reach for the next
            // argument.
            if (hasInlineValue) {
                value = inlineValue;
            } else if (i + 1 < arguments.size()) {
                // Steps i past the value, so that the loop does not read it as an option. It is
                // taken as it stands: after "--scene", even "--help" becomes the scene's name.
                value = arguments[++i];
            } else {
                parsed.error = fmt::format("{} needs a value ({})", spec->name, spec->valueName);
                return parsed;
            }
        } else if (hasInlineValue) {
            parsed.error = fmt::format("{} takes no value", spec->name);
            return parsed;
        }
        // A repeated option overwrites its earlier value, so the last one wins. After an error,
        // the options stored by earlier arguments stay in the result.
        if (std::string error = spec->apply(parsed.options, value); !error.empty()) {
            parsed.error = std::move(error);
            return parsed;
        }
    }
    return parsed;
}

std::string Usage() {
    std::string usage = "usage: casino [options]\n";
    for (const OptionSpec& spec : Specs()) {
        const std::string left = spec.valueName.empty() ? std::string(spec.name)
                                                        : fmt::format("{} {}", spec.name, spec.valueName);
        // Pads the left column to 20 characters; "--screenshot FILE" takes 17. A longer entry
        // would push its own help text to the right.
        usage += fmt::format("  {:<20} {}\n", left, spec.help);
    }
    return usage;
}

} // namespace casino::app
