/*
 * Turns events into JSON lines on the calling thread and passes them to one writer thread through
 * a queue. The mutex in the shared state guards the queue, the application key and the flags, and
 * is released during disk work. Flush waits until the queue and the batch in hand are both empty.
 * Destruction asks the writer to stop, and it drains the queue before it ends.
 */
#include "platform/services/analytics_service.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace casino {

namespace {

// A queue longer than this means the disk is stuck; older events are dropped rather
// than letting memory grow without bound.
constexpr std::size_t kMaxQueuedLines = 10000;

// The count of milliseconds modulo 1000 gives the fraction that strftime cannot print: 1234567 ms
// ends in ".567Z".
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return std::string(text, length) + fmt::format(".{:03}Z", milliseconds);
}

} // namespace

struct JsonLinesAnalytics::State {
    std::filesystem::path m_file;
    std::string m_applicationKey;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<std::string> m_queue;
    // Lines taken out of the queue but not yet dealt with; without it Flush would return while a
    // batch is still being written.
    std::size_t m_writing = 0;
    bool m_stopping = false;
    bool m_reportedFailure = false;
    std::thread m_writer;

    void Run() {
        std::FILE* output = nullptr;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Stopping counts only once the queue is empty, so lines queued before destruction
            // still get their turn.
            if (m_queue.empty() && m_stopping) {
                break;
            }
            std::deque<std::string> batch;
            batch.swap(m_queue);
            m_writing = batch.size();
            lock.unlock();
            // Opened with the first batch, so a run without events creates no file. After a failed
            // open the pointer stays null and the next batch tries again.
            if (output == nullptr) {
                std::error_code error;
                std::filesystem::create_directories(m_file.parent_path(), error);
                output = std::fopen(m_file.c_str(), "ab");
            }
            bool written = output != nullptr;
            for (const auto& line : batch) {
                written = written && std::fwrite(line.data(), 1, line.size(), output) == line.size();
            }
            written = written && std::fflush(output) == 0;
            lock.lock();
            if (!written && !m_reportedFailure) {
                m_reportedFailure = true;
                log::Warn("analytics: events could not be written to {}", m_file.string());
            }
            // Reset after a failure too, otherwise Flush would wait forever.
            m_writing = 0;
            m_drained.notify_all();
        }
        if (output != nullptr) {
            std::fclose(output);
        }
    }
};

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : m_state(std::make_unique<State>()) {
    m_state->m_file = std::move(file);
    // Started last because Run reads m_file without the lock. The raw pointer stays valid since
    // the destructor joins before m_state is freed.
    m_state->m_writer = std::thread([state = m_state.get()] { state->Run(); });
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    {
        std::lock_guard lock(m_state->m_mutex);
        m_state->m_stopping = true;
    }
    m_state->m_wake.notify_all();
    m_state->m_writer.join();
}

void JsonLinesAnalytics::Start(std::string_view applicationKey) {
    std::lock_guard lock(m_state->m_mutex);
    m_state->m_applicationKey = applicationKey;
}

void JsonLinesAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    nlohmann::json line;
    line["time"] = UtcNow();
    {
        // Held only to copy the key; the JSON is built outside the lock so that threads do not
        // wait on each other's formatting.
        std::lock_guard lock(m_state->m_mutex);
        line["key"] = m_state->m_applicationKey;
    }
    line["event"] = std::string(name);
    line["params"] = nlohmann::json::object();
    for (const auto& [key, value] : parameters) {
        line["params"][key] = value;
    }
    // Invalid UTF-8 from a caller is replaced rather than refused: the event still counts.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    {
        std::lock_guard lock(m_state->m_mutex);
        // At 10000 waiting lines the oldest makes room for the new one; the batch being written is
        // not counted.
        if (m_state->m_queue.size() >= kMaxQueuedLines) {
            m_state->m_queue.pop_front();
        }
        m_state->m_queue.push_back(std::move(text));
    }
    m_state->m_wake.notify_one();
}

void JsonLinesAnalytics::Flush() {
    std::unique_lock lock(m_state->m_mutex);
    m_state->m_drained.wait(lock, [this] { return m_state->m_queue.empty() && m_state->m_writing == 0; });
}

} // namespace casino
