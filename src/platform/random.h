#pragma once

#include <cstdint>

namespace casino {

// The one source of random numbers. Every draw in the program goes through an
// instance of this class so that a seed replays a session exactly.
//
// The generator is xoshiro256** seeded through splitmix64; the integer range uses
// Lemire's unbiased multiply-and-reject method, so results do not depend on the
// standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ULL);

    // The process-wide instance, seeded from the clock unless `--seed` was given.
    static Random& Instance();

    void Seed(std::uint64_t seed);

    // A uniform integer in [lo, hi). Returns lo when hi <= lo.
    int Range(int lo, int hi);
    // A uniform float in [lo, hi).
    float Range(float lo, float hi);
    // A uniform real in [0, 1).
    float Value();
    double ValueDouble();

    std::uint64_t NextU64();

private:
    std::uint64_t m_state[4]{};
};

} // namespace casino
