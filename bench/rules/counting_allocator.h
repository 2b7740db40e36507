#pragma once

#include <cstdint>

// The benchmark binary replaces the global operator new with one that counts every call,
// so a benchmark can show that its timed loop does not touch the heap.
std::int64_t AllocationCount();
