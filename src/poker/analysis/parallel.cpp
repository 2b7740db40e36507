#include "poker/analysis/parallel.h"

#include <mutex>

namespace casino::analysis {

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
    auto work = [&](const int worker) {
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
    const int workers = std::max(1, threads);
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
