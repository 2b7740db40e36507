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
    int Range(int lo, int hi) {
        if (hi <= lo) {
            return lo;
        }
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
        std::uint64_t product = (NextU64() >> 32) * span;
        auto low = static_cast<std::uint32_t>(product);
        if (low < span) {
            const std::uint32_t threshold = (0U - span) % span;
            while (low < threshold) {
                product = (NextU64() >> 32) * span;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(product >> 32));
    }
    // A uniform float in [lo, hi).
    float Range(float lo, float hi);
    // A uniform real in [0, 1).
    float Value();
    double ValueDouble();

    std::uint64_t NextU64() {
        const std::uint64_t result = RotateLeft(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = RotateLeft(m_state[3], 45);
        return result;
    }

private:
    static constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
        return (x << k) | (x >> (64 - k));
    }

    std::uint64_t m_state[4]{};
};

} // namespace casino
