#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "slide/slide_rules.h"

namespace casino::slide {

// The optimal solution of a board, searched on a thread of its own so that no frame
// waits for it. The frame that wants the answer polls; a search that has not finished
// within its time limit is stopped and the answer is unknown.
class SolverJob {
public:
    enum class Status { Idle, Searching, Found, Unknown };

    static constexpr std::chrono::milliseconds TIME_LIMIT{2000};

    SolverJob() = default;
    ~SolverJob() { Stop(); }
    SolverJob(const SolverJob&) = delete;
    SolverJob& operator=(const SolverJob&) = delete;

    // Starts the search of `board`, stopping a search that still runs.
    void Start(const Board& board, std::chrono::milliseconds timeLimit = TIME_LIMIT);
    // Stops the search and forgets it.
    void Stop();
    // Where the search is; a search past its time limit is stopped here.
    Status Poll();
    // The fewest slides, once Poll says Found.
    int Moves() const { return m_moves; }

private:
    struct Shared {
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        std::optional<int> moves;
    };

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    std::chrono::steady_clock::time_point m_deadline;
    Status m_status = Status::Idle;
    int m_moves = 0;
};

} // namespace casino::slide
