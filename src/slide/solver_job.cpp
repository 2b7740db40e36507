/*
 * Runs one search at a time on a worker thread, which shares a stop flag, a done flag and the
 * result with the thread that polls.
 */
#include "slide/solver_job.h"

namespace casino::slide {

void SolverJob::Start(const Board& board, std::chrono::milliseconds timeLimit) {
    // The old thread must be joined first: assigning over a joinable std::thread ends the program.
    Stop();
    m_shared = std::make_shared<Shared>();
    m_deadline = std::chrono::steady_clock::now() + timeLimit;
    m_status = Status::Searching;
    m_thread = std::thread([shared = m_shared, board] {
        shared->moves = OptimalMoves(board, shared->stop);
        // Stored last, with release order, so that Poll's acquire load also makes the finished
        // moves visible.
        shared->done.store(true, std::memory_order_release);
    });
}

void SolverJob::Stop() {
    if (m_shared) {
        m_shared->stop = true;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_shared.reset();
    m_status = Status::Idle;
}

SolverJob::Status SolverJob::Poll() {
    if (m_status != Status::Searching) {
        return m_status;
    }
    if (m_shared->done.load(std::memory_order_acquire)) {
        m_thread.join();
        m_status = m_shared->moves ? Status::Found : Status::Unknown;
        m_moves = m_shared->moves.value_or(0);
        return m_status;
    }
    if (std::chrono::steady_clock::now() >= m_deadline) {
        // Joined at once: the search looks at its stop flag every thousand nodes.
        m_shared->stop = true;
        m_thread.join();
        m_status = Status::Unknown;
    }
    return m_status;
}

} // namespace casino::slide
