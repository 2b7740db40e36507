#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/settings.h"

namespace casino::server {

// Writes a block of whole log lines to standard error in one piece. Everything the server
// logs goes through here, so the request lines and the other messages never cut into each
// other's lines.
void WriteLogBlock(std::string_view block);

// The per-request log. Each I/O thread appends its lines to a block of its own, under a
// lock that only the writer ever shares, so logging a request wakes nobody. A writer
// thread collects the blocks a few times a second and writes them whole; what is still
// held is written when the log stops.
//
// Its volume is bounded by the [log] settings: the request lines can be turned off, and
// at most `access_lines_per_second` of them are written in a second. The writer sums up
// what was left out in one line per second.
class AccessLog {
public:
    using Output = std::function<void(std::string_view)>;
    static constexpr std::chrono::milliseconds kPeriod{250};
    // A block that the writer cannot empty (standard error is stuck) stops growing here,
    // and what comes after is counted as left out.
    static constexpr std::size_t kBlockLimit = 4 * 1024 * 1024;

    explicit AccessLog(const SettingsHolder& settings, Output output = WriteLogBlock);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // One line: "method path status micros us [device tag]".
    void Request(std::string_view method, std::string_view path, unsigned status, std::int64_t micros,
                 std::string_view deviceTag);

    // Writes every block now, and the summary of what was left out. The writer thread does
    // this on its own; tests and the stop call it.
    void Flush();

private:
    struct Block;
    Block& ThisThreadBlock();
    void Run();
    void Reconfigure();

    const SettingsHolder& m_settings;
    Output m_output;
    const std::uint64_t m_id;

    std::mutex m_blocksMutex;
    std::vector<std::unique_ptr<Block>> m_blocks;

    std::atomic<bool> m_enabled{true};
    std::atomic<std::uint32_t> m_budget{0};
    std::atomic<std::uint32_t> m_used{0};
    std::atomic<std::uint64_t> m_leftOut{0};
    std::chrono::steady_clock::time_point m_windowStart;

    std::mutex m_flushMutex; // one flush at a time; guards m_collected
    std::string m_collected;

    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;
    std::thread m_writer;
};

} // namespace casino::server
