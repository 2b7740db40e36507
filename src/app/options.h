#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "poker/rules/poker_mode.h"

namespace casino::app {

// What the command line asks of the program. Options of other parts are added here and
// in the table of options.cpp.
struct Options {
    bool help = false;
    bool headless = false;
    double frameSeconds = 1.0 / 60.0;
    std::optional<std::uint64_t> seed;
    std::optional<std::uint64_t> frames;
    std::optional<std::string> screenshot;
    std::optional<std::string> script;
    std::optional<std::string> scene;
    // The platform's settings: a TOML file, the player's data folder and the game
    // server's address (each overrides the one before).
    std::optional<std::string> config;
    std::optional<std::string> dataDir;
    std::optional<std::string> server;
    // A video poker variant (0 to 15 or its name) for the table; the game first syncs
    // with the server as a lobby visit would.
    std::optional<PokerMode> mode;
};

struct ParsedOptions {
    Options options;
    // Empty when the command line was understood; otherwise what was wrong with it.
    std::string error;
};

// Parses the arguments after the program name.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments);
std::string Usage();

} // namespace casino::app
