/*
 * Turns the program's arguments into a CommandLine and holds the help text. One pass goes over the
 * arguments: each is split at its equals sign if it has one, matched against the known options,
 * and its value is taken from the same argument or from the next. Options that were not given stay
 * unset, and the first bad one ends the parse with an exception, so no partial result is returned.
 */
#include "server/command_line.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include <fmt/core.h>

namespace casino::server {

const char* const kUsage = R"(Usage: casino-server [options]

The game server of casino: keeps each player's record and answers the game's requests.

Options:
  --listen HOST:PORT     address to listen on (default 127.0.0.1:8080; [::1]:8080 for IPv6,
                         port 0 picks a free port)
  --data-dir DIR         data folder (default $XDG_DATA_HOME/casino-server)
  --database URL         sqlite:PATH or postgresql://... (default sqlite:DIR/casino-server.sqlite3)
  --config FILE          TOML settings, reloaded on SIGHUP
                         (default $XDG_CONFIG_HOME/casino-server/casino-server.toml when present)
  --pictures DIR         folder of the served pictures (default beside the binary,
                         ../share/casino-server/pictures)
  --threads N            I/O threads (default: the number of cores)
  --help                 show this text
  --version              show the version

Once it listens it prints "casino-server listening on ADDRESS:PORT" on standard output.
)";

// The scan starts at 1 because element 0 is the program's name; an empty span gives a CommandLine
// with nothing set. When an option is repeated, the last value wins.
CommandLine ParseCommandLine(std::span<const char* const> arguments) {
    CommandLine line;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        std::string_view argument = arguments[index];
        std::optional<std::string_view> inlineValue;
        if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        // Only the options that take a value call this, so a flag such as --version leaves the
        // next argument alone. An inline value counts even when empty: --listen= sets listen to an
        // empty string.
        const auto value = [&]() -> std::string {
            if (inlineValue) {
                return std::string(*inlineValue);
            }
            if (index + 1 >= arguments.size()) {
                throw std::runtime_error(fmt::format("{} needs a value", argument));
            }
            // Advancing the loop's own index consumes the value, so the loop does not read it
            // again as an option.
            return arguments[++index];
        };
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad option later on the line still throws.
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--listen") {
            line.listen = value();
        } else if (argument == "--data-dir") {
            line.dataDir = std::filesystem::path(value());
        } else if (argument == "--database") {
            line.database = value();
        } else if (argument == "--config") {
            line.config = std::filesystem::path(value());
        } else if (argument == "--pictures") {
            line.pictures = std::filesystem::path(value());
        } else if (argument == "--threads") {
            const std::string text = value();
            unsigned threads = 0;
            const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), threads);
            // The end check refuses trailing text: "8x" parses as 8 but stops before the x. A
            // number too large for unsigned is caught by status, and a minus sign is not accepted
            // for an unsigned type.
            if (text.empty() || status != std::errc{} || end != text.data() + text.size() || threads < 1 ||
                threads > 1024) {
                throw std::runtime_error(fmt::format("--threads \"{}\": expected 1 to 1024", text));
            }
            line.threads = threads;
        } else {
            throw std::runtime_error(fmt::format("unknown option \"{}\" (see --help)", argument));
        }
    }
    return line;
}

} // namespace casino::server
