#pragma once

// A small parallel-for for the analysis: work items are handed out in chunks from a shared
// counter, so uneven items balance across threads.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace casino::analysis {

// Reports finished work as a fraction from 0 to 1. Called from one thread at a time.
using ProgressCallback = std::function<void(double fraction)>;

// Runs body(begin, end, worker) over [0, count) in chunks of `chunk` items on `threads` threads
// (the caller's thread is one of them). `worker` is 0 .. threads - 1, for per-thread state.
void ParallelFor(std::int64_t count, std::int64_t chunk, int threads,
                 const std::function<void(std::int64_t begin, std::int64_t end, int worker)>& body,
                 const ProgressCallback& progress = {});

// The thread count to use for a request of `requested` (0 = all cores), at least 1.
int ResolveThreadCount(int requested);

} // namespace casino::analysis
