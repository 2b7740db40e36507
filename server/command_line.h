/*
 * Carries the parsed options from ParseCommandLine to its caller. An empty optional means that the
 * option was not given, which leaves the choice of a default to the caller.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace casino::server {

struct CommandLine {
    std::optional<std::string> listen;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> database;
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> pictures;
    std::optional<unsigned> threads;
    bool help = false;
    bool version = false;
};

// Parses "--name value" and "--name=value". Throws std::runtime_error naming the option.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

// Text only: the defaults it describes are not applied by ParseCommandLine.
extern const char* const kUsage;

} // namespace casino::server
