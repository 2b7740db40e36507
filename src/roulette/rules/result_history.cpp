/*
 * Keeps a running tally of results: each push stamps its number's slot with the current spin
 * count, and a ranking sorts the slots by count and then by that stamp.
 */
#include "roulette/rules/result_history.h"

#include <algorithm>
#include <numeric>

namespace casino::roulette {

void ResultHistory::Push(const int number) {
    const auto slot = static_cast<std::size_t>(NumberSlot(number));
    ++m_spins;
    ++m_counts[slot];
    m_lastSeen[slot] = m_spins;
    // At 20 results only the first 19 move up, so the oldest drops out and the copy stays inside
    // the array. Copying from the back keeps the overlapping ranges from overwriting unread
    // results.
    const int kept = std::min(m_recentCount, SHOWN_RESULTS - 1);
    std::copy_backward(m_recent.begin(), m_recent.begin() + kept, m_recent.begin() + kept + 1);
    m_recent[0] = number;
    m_recentCount = kept + 1;
}

int ResultHistory::Count(const int number) const {
    return m_counts[static_cast<std::size_t>(NumberSlot(number))];
}

std::array<int, HOT_COLD_COUNT> ResultHistory::Ranked(const bool hottestFirst) const {
    std::array<int, POCKET_COUNT> slots{};
    std::iota(slots.begin(), slots.end(), 0);
    // Full ties keep slot order, so among numbers that never came 0 leads and 00 is last.
    std::stable_sort(slots.begin(), slots.end(), [this, hottestFirst](int a, int b) {
        const auto ia = static_cast<std::size_t>(a);
        const auto ib = static_cast<std::size_t>(b);
        if (m_counts[ia] != m_counts[ib]) {
            return hottestFirst ? m_counts[ia] > m_counts[ib] : m_counts[ia] < m_counts[ib];
        }
        return hottestFirst ? m_lastSeen[ia] > m_lastSeen[ib] : m_lastSeen[ia] < m_lastSeen[ib];
    });
    std::array<int, HOT_COLD_COUNT> ranked{};
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        ranked[i] = NumberOfSlot(slots[i]);
    }
    return ranked;
}

} // namespace casino::roulette
