#pragma once

#include <cstdint>

namespace casino::bench {

// Heap allocations made by the whole program so far, counted by the replaced global
// operator new of this benchmark binary.
std::uint64_t Allocations();

} // namespace casino::bench
