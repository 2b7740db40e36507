#include "poker/analysis/parallel.h"

#include <condition_variable>
#include <mutex>

namespace casino::analysis {

namespace {

// True on the pool's own threads, whose work must not wait for the pool again.
thread_local bool t_onPool = false;

// Threads kept for the life of the process, so that the phases of an analysis (and the
// sixteen variants of a sweep) do not each start and join threads of their own. It grows to
// the most helpers ever asked for. One ParallelFor uses it at a time; another one at the
// same moment, or one started from the pool's own work, runs on threads of its own.
class WorkerPool {
public:
    static WorkerPool& Instance() {
        static WorkerPool pool;
        return pool;
    }

    ~WorkerPool() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

    // Runs work(0) on the caller and work(1) .. work(helpers) on the pool; false when the
    // pool is taken and nothing ran.
    bool Run(const int helpers, const std::function<void(int)>& work) {
        if (t_onPool) {
            return false;
        }
        const std::unique_lock use(m_use, std::try_to_lock);
        if (!use.owns_lock()) {
            return false;
        }
        {
            const std::lock_guard lock(m_mutex);
            while (static_cast<int>(m_threads.size()) < helpers) {
                const int worker = static_cast<int>(m_threads.size()) + 1;
                m_threads.emplace_back([this, worker] { Serve(worker); });
            }
            m_job = &work;
            m_wanted = helpers;
            m_running = helpers;
            ++m_generation;
        }
        m_wake.notify_all();
        work(0);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_running == 0; });
        m_job = nullptr;
        return true;
    }

private:
    void Serve(const int worker) {
        t_onPool = true;
        std::uint64_t seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping) {
                return;
            }
            seen = m_generation;
            if (worker > m_wanted) {
                continue;
            }
            const std::function<void(int)>* job = m_job;
            lock.unlock();
            (*job)(worker);
            lock.lock();
            if (--m_running == 0) {
                m_done.notify_all();
            }
        }
    }

    std::mutex m_use;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_job = nullptr;
    std::uint64_t m_generation = 0;
    int m_wanted = 0;
    int m_running = 0;
    bool m_stopping = false;
};

} // namespace

void ParallelFor(const std::int64_t count, const std::int64_t chunk, const int threads,
                 const std::function<void(std::int64_t, std::int64_t, int)>& body,
                 const ProgressCallback& progress) {
    if (count <= 0) {
        return;
    }
    const std::int64_t step = std::max<std::int64_t>(1, chunk);
    std::atomic<std::int64_t> next{0};
    std::atomic<std::int64_t> done{0};
    std::mutex progressMutex;
    const std::function<void(int)> work = [&](const int worker) {
        for (;;) {
            const std::int64_t begin = next.fetch_add(step);
            if (begin >= count) {
                return;
            }
            const std::int64_t end = std::min(count, begin + step);
            body(begin, end, worker);
            const std::int64_t finished = done.fetch_add(end - begin) + (end - begin);
            if (progress) {
                // A busy lock means another thread is reporting right now; skipping this
                // report loses nothing, the next chunk reports a later figure.
                std::unique_lock lock(progressMutex, std::try_to_lock);
                if (lock.owns_lock()) {
                    progress(static_cast<double>(finished) / static_cast<double>(count));
                }
            }
        }
    };
    // More threads than chunks would only wait.
    const int workers = static_cast<int>(std::clamp<std::int64_t>(threads, 1, (count + step - 1) / step));
    if (workers == 1) {
        work(0);
        return;
    }
    if (WorkerPool::Instance().Run(workers - 1, work)) {
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers - 1));
    for (int worker = 1; worker < workers; ++worker) {
        pool.emplace_back(work, worker);
    }
    work(0);
    for (auto& thread : pool) {
        thread.join();
    }
}

int ResolveThreadCount(const int requested) {
    if (requested > 0) {
        return requested;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

} // namespace casino::analysis
