#pragma once

#include <filesystem>
#include <string_view>

#include <fmt/core.h>

namespace casino::log {

enum class Level { Debug, Info, Warning, Error };

// Writes one line to stderr and, once OpenFile has been called, to the log file.
void Write(Level level, std::string_view line);

// Adds the rotating file "casino.log" (5 MiB, three old files kept) in the given folder.
void OpenFile(const std::filesystem::path& folder);

// Lines below this level are dropped. The default is Info.
void SetLevel(Level level);

template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace casino::log
