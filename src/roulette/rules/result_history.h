#pragma once

// The session's results: the last twenty, newest first, and how often each number came,
// from which the table shows its hot and cold numbers.

#include <array>
#include <span>

#include "roulette/rules/roulette_numbers.h"

namespace casino::roulette {

inline constexpr int SHOWN_RESULTS = 20;
inline constexpr int HOT_COLD_COUNT = 4;

class ResultHistory {
public:
    void Push(int number);

    // The last results, newest first, at most SHOWN_RESULTS.
    std::span<const int> Recent() const { return {m_recent.data(), static_cast<std::size_t>(m_recentCount)}; }
    int Count(int number) const;
    int Spins() const { return m_spins; }

    // The numbers that came most often (hot) and least often (cold), HOT_COLD_COUNT each;
    // among equal counts the more recent result is hotter and the longer unseen number
    // colder. They say something only once Spins() is above 0.
    std::array<int, HOT_COLD_COUNT> Hot() const { return Ranked(true); }
    std::array<int, HOT_COLD_COUNT> Cold() const { return Ranked(false); }

private:
    std::array<int, HOT_COLD_COUNT> Ranked(bool hottestFirst) const;

    std::array<int, SHOWN_RESULTS> m_recent{};
    int m_recentCount = 0;
    std::array<int, POCKET_COUNT> m_counts{};
    std::array<int, POCKET_COUNT> m_lastSeen{}; // spin number of the last hit, 0 for never
    int m_spins = 0;
};

} // namespace casino::roulette
