/*
 * Seeds the generator state and scales its 64-bit output to reals, so one seed gives one sequence.
 */
#include "platform/random.h"

#include <chrono>

namespace casino {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

Random& Random::Instance() {
    static Random instance(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return instance;
}

void Random::Seed(std::uint64_t seed) {
    // SplitMix64 advances the local seed on each call, so the four words differ and cannot all be
    // zero, a state xoshiro never leaves.
    for (auto& word : m_state) {
        word = SplitMix64(seed);
    }
}

float Random::Value() {
    // 24 random bits give every float in [0, 1) with an equal spacing of 2^-24.
    return static_cast<float>(NextU64() >> 40) * 0x1.0p-24F;
}

double Random::ValueDouble() {
    // Keeps 53 bits, the precision of a double.
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

float Random::Range(float lo, float hi) {
    if (!(hi > lo)) {
        return lo;
    }
    const float value = lo + (hi - lo) * Value();
    // Rounding can lift the sum to hi: from 1 to 1 + 2^-23, draws above 0.5 do so and return lo.
    return value < hi ? value : lo;
}

} // namespace casino
