// vpoker: the video poker math command. Grades hands, prints pay tables and measures the
// dealing rules of every variant.

#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "command.h"

namespace {

using casino::vpoker::Command;
using casino::vpoker::Commands;

// The list is read from Commands(), so a command added there appears without a change here. A name
// longer than ten characters is not cut, but pushes its summary out of the column.
void PrintHelp() {
    fmt::print("usage: vpoker COMMAND [OPTIONS]\n\ncommands:\n");
    for (const Command& command : Commands()) {
        fmt::print("  {:<10} {}\n", command.name, command.summary);
    }
    fmt::print("\n\"vpoker help COMMAND\" shows a command's options.\n");
}

// Names must match exactly, including case. The pointer leads into the sequence Commands() gives,
// which therefore has to outlive this call; null means that no command has the name.
const Command* FindCommand(const std::string_view name) {
    for (const Command& command : Commands()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // The program name is skipped. The views point into argv, which lasts as long as the program,
    // so commands can keep them without copying.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        PrintHelp();
        // Both cases print the same help, but a call without arguments reports a usage error, so a
        // script can tell it from help that was asked for.
        return arguments.empty() ? casino::vpoker::EXIT_USAGE : casino::vpoker::EXIT_OK;
    }
    if (arguments[0] == "help") {
        if (arguments.size() < 2) {
            PrintHelp();
            return casino::vpoker::EXIT_OK;
        }
        const Command* command = FindCommand(arguments[1]);
        if (command == nullptr) {
            fmt::print(stderr, "vpoker: unknown command \"{}\"\n", arguments[1]);
            return casino::vpoker::EXIT_USAGE;
        }
        fmt::print("vpoker {}: {}\n\n{}\n", command->name, command->summary, command->usage);
        return casino::vpoker::EXIT_OK;
    }
    const Command* command = FindCommand(arguments[0]);
    if (command == nullptr) {
        fmt::print(stderr, "vpoker: unknown command \"{}\" (see \"vpoker help\")\n", arguments[0]);
        return casino::vpoker::EXIT_USAGE;
    }
    // The command gets only what follows its name: "grade --mode 1" passes on "--mode" and "1".
    return command->run(std::span(arguments).subspan(1));
}
