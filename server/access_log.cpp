/*
 * Collects request lines in per-thread blocks and passes them to the output in batches from one
 * writer thread. A request first passes the on/off switch and the budget counter, both atomics,
 * and then appends to its thread's block. Flush gathers the blocks, restarts the budget window
 * once a second has passed, adds the summary of lines left out and calls the output. Locks are
 * taken in the order flush, block list, single block; the request path lets go of the list before
 * it locks its block.
 */
#include "server/access_log.h"

#include <unistd.h>

#include <ctime>
#include <iterator>

#include <fmt/format.h>

namespace casino::server {

void WriteLogBlock(std::string_view block) {
    // One mutex for all callers, held over the whole loop: write may take only part of a block,
    // and another caller's text could otherwise land in the gap.
    static std::mutex output;
    const std::lock_guard lock(output);
    std::size_t written = 0;
    while (written < block.size()) {
        const ssize_t count = ::write(STDERR_FILENO, block.data() + written, block.size() - written);
        if (count <= 0) {
            return; // nowhere to write: the lines are dropped, the server goes on
        }
        written += static_cast<std::size_t>(count);
    }
}

// The mutex guards the text, which the owning thread appends to and Flush empties. The stamp
// fields are used by the owning thread alone.
struct AccessLog::Block {
    std::mutex mutex;
    std::string text;
    // The date and time down to the second, formatted once per second per thread.
    std::time_t second = -1;
    char stamp[32] = {};
    std::size_t stampLength = 0;
};

namespace {

// Ids start at 1, so the owner value 0 of a fresh thread slot matches no log.
std::atomic<std::uint64_t> g_logIds{0};

// The owner is an id, not an address, because a later log could reuse the address of a destroyed
// one and the block pointer would dangle. The pointer is void because Block is private to
// AccessLog.
struct ThreadBlock {
    std::uint64_t owner = 0;
    void* block = nullptr;
};

thread_local ThreadBlock t_block;

} // namespace

AccessLog::AccessLog(const SettingsHolder& settings, Output output)
    : m_settings(settings), m_output(std::move(output)), m_id(++g_logIds),
      m_windowStart(std::chrono::steady_clock::now()) {
    // Comes before the writer starts, as the budget is 0 until the settings are read.
    Reconfigure();
    m_writer = std::thread([this] { Run(); });
}

AccessLog::~AccessLog() {
    {
        const std::lock_guard lock(m_stopMutex);
        // Set under the mutex, so the writer cannot miss it between testing the flag and going to
        // sleep.
        m_stopping = true;
    }
    m_stopSignal.notify_one();
    m_writer.join();
    // Whatever was left out in the last, unfinished second is summed up too.
    m_windowStart = std::chrono::steady_clock::time_point{};
    // Runs after the join, when the writer no longer touches the window start.
    Flush();
}

void AccessLog::Reconfigure() {
    const std::shared_ptr<const LiveSettings> live = m_settings.Current();
    m_enabled.store(live->log.access, std::memory_order_relaxed);
    m_budget.store(live->log.accessLinesPerSecond, std::memory_order_relaxed);
}

// The list owns the blocks, so the lines of a thread that has ended are still collected, and the
// pointer kept in the thread slot stays good while the vector grows.
AccessLog::Block& AccessLog::ThisThreadBlock() {
    if (t_block.owner != m_id) {
        auto block = std::make_unique<Block>();
        block->text.reserve(64 * 1024);
        t_block = ThreadBlock{m_id, block.get()};
        const std::lock_guard lock(m_blocksMutex);
        m_blocks.push_back(std::move(block));
    }
    return *static_cast<Block*>(t_block.block);
}

void AccessLog::Request(std::string_view method, std::string_view path, unsigned status, std::int64_t micros,
                        std::string_view deviceTag) {
    if (!m_enabled.load(std::memory_order_relaxed)) {
        return;
    }
    // fetch_add returns the count before this request: with a budget of 100, the values 0 to 99
    // pass and 100 is left out.
    if (m_used.fetch_add(1, std::memory_order_relaxed) >= m_budget.load(std::memory_order_relaxed)) {
        m_leftOut.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    Block& block = ThisThreadBlock();
    const auto now = std::chrono::system_clock::now();
    const std::time_t second = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;

    const std::lock_guard lock(block.mutex);
    // Tested before the append, so a block can end up past the limit by one line.
    if (block.text.size() >= kBlockLimit) {
        m_leftOut.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (second != block.second) {
        std::tm local{};
        localtime_r(&second, &local);
        block.stampLength = std::strftime(block.stamp, sizeof block.stamp, "%Y-%m-%d %H:%M:%S", &local);
        block.second = second;
    }
    // The same layout as the server's other lines: date, time with milliseconds, level.
    auto out = std::back_inserter(block.text);
    fmt::format_to(out, "{}.{:03} info {} {} {} {}us", std::string_view(block.stamp, block.stampLength), millis,
                   method, path, status, micros);
    if (!deviceTag.empty()) {
        fmt::format_to(out, " device {}", deviceTag);
    }
    block.text.push_back('\n');
}

void AccessLog::Flush() {
    const std::lock_guard flushing(m_flushMutex);
    {
        const std::lock_guard lock(m_blocksMutex);
        for (const std::unique_ptr<Block>& block : m_blocks) {
            const std::lock_guard blockLock(block->mutex);
            m_collected.append(block->text);
            block->text.clear();
        }
    }
    const auto now = std::chrono::steady_clock::now();
    // The window is tested only at a flush, so it usually runs somewhat longer than a second, and
    // the budget holds for that whole window.
    if (now - m_windowStart >= std::chrono::seconds(1)) {
        m_windowStart = now;
        m_used.store(0, std::memory_order_relaxed);
        // Exchange reads and clears in one step, so a line left out meanwhile counts towards the
        // next summary.
        const std::uint64_t leftOut = m_leftOut.exchange(0, std::memory_order_relaxed);
        if (leftOut > 0) {
            const auto wall = std::chrono::system_clock::now();
            const std::time_t stamp = std::chrono::system_clock::to_time_t(wall);
            std::tm local{};
            localtime_r(&stamp, &local);
            char text[32];
            const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
            fmt::format_to(std::back_inserter(m_collected),
                           "{}.{:03} info access log: {} request lines left out over the budget of {} a second\n",
                           std::string_view(text, length),
                           std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count() %
                               1000,
                           leftOut, m_budget.load(std::memory_order_relaxed));
        }
    }
    if (!m_collected.empty()) {
        // No block is locked here, so a slow output does not hold up the request threads.
        m_output(m_collected);
        m_collected.clear();
    }
}

void AccessLog::Run() {
    std::unique_lock lock(m_stopMutex);
    while (!m_stopping) {
        m_stopSignal.wait_for(lock, kPeriod, [this] { return m_stopping; });
        // Released during the flush, so the destructor can set the flag without waiting for the
        // output.
        lock.unlock();
        Reconfigure();
        Flush();
        lock.lock();
    }
}

} // namespace casino::server
