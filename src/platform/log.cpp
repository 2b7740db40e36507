/*
 * Sends lines to one shared spdlog logger that starts with a stderr sink and gains a rotating file
 * sink when OpenFile succeeds. The level is set on the logger, so it filters both alike. The
 * logger is built on first use, so logging needs no setup call.
 */
#include "platform/log.h"

#include <memory>
#include <mutex>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace casino::log {

namespace {

constexpr std::size_t kMaxFileBytes = 5U * 1024U * 1024U;
constexpr std::size_t kKeptFiles = 3;

spdlog::logger& Logger() {
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto created = std::make_shared<spdlog::logger>(
            "casino", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        created->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
        created->set_level(spdlog::level::info);
        // Warnings and errors are flushed at once; lower lines may wait in a buffer.
        created->flush_on(spdlog::level::warn);
        return created;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpdlog(Level level) {
    switch (level) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Write(Level level, std::string_view line) {
    // The line is an argument, not the format, so braces in it are printed as they are.
    Logger().log(ToSpdlog(level), "{}", line);
}

void OpenFile(const std::filesystem::path& folder) {
    static std::once_flag opened;
    // Exceptions are caught inside, so a failed attempt also uses up the flag: later calls, even
    // with another folder, do nothing.
    std::call_once(opened, [&folder] {
        try {
            std::filesystem::create_directories(folder);
            auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                (folder / "casino.log").string(), kMaxFileBytes, kKeptFiles);
            Logger().sinks().push_back(std::move(sink));
        } catch (const std::exception& error) {
            Logger().warn("the log file in {} could not be opened: {}", folder.string(), error.what());
        }
    });
}

void SetLevel(Level level) { Logger().set_level(ToSpdlog(level)); }

} // namespace casino::log
