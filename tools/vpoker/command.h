#pragma once

#include <span>
#include <string_view>

namespace casino::vpoker {

// The arguments after the command's name.
using Arguments = std::span<const std::string_view>;

// Exit statuses shared by every command.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILURE_STATUS = 1;
inline constexpr int EXIT_USAGE = 2;

// One subcommand of vpoker. Each lives in its own file and is listed in command_table.cpp.
struct Command {
    std::string_view name;
    std::string_view summary;
    // The text shown by "vpoker help NAME": the command's options.
    std::string_view usage;
    int (*run)(Arguments arguments);
};

// Every command, in the order "vpoker help" lists them.
std::span<const Command> Commands();

} // namespace casino::vpoker
