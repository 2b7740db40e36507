#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace casino {

// The counting display: a shown amount that closes on its target a fraction of the gap
// per tick (a tick is 0.01 s in every scene that counts), so a win or a reward counts
// up on screen while the balance itself is booked at once.
//
// A divisor table lists, from the largest gap down, the gap above which each divisor
// applies. A gap of 9 or less (or a gap at or below the last row) ends the count on the
// target, as does a negative gap: a balance that went down is shown at once.
struct CountingStep {
    std::int64_t gapAbove;
    std::int64_t divisor;
};
using DivisorTable = std::span<const CountingStep>;

// The tables and cards (video poker, blackjack): a tenth of the gap from 100 cents, a
// fifth from 10, and a hundredth beyond 9,999,999,999,999 so a huge gap still takes
// a while.
inline constexpr std::array<CountingStep, 3> TABLE_DIVISORS{{{9'999'999'999'999, 100}, {99, 10}, {9, 5}}};
// The store and the slide puzzle, whose rewards are larger: finer steps for large gaps.
inline constexpr std::array<CountingStep, 5> STORE_DIVISORS{
    {{9'999'999'999'999, 10'000}, {999'999'999, 1'000}, {99'999, 100}, {99, 10}, {9, 5}}};

// One tick: the next shown amount on the way from `shown` to `target`. It never passes
// the target, and it returns the target when the count is over.
std::int64_t CountTowards(std::int64_t shown, std::int64_t target, DivisorTable divisors);

// The shown and target amounts of one counting display, with its table.
//
//   CountingDisplay m_counter{TABLE_DIVISORS};
//   m_counter.Start(balance, balance + win);      // then every 0.01 s:
//   m_counter.Tick();  text = FormatMoney(m_counter.Shown(), ...);  if (!m_counter.IsCounting()) CancelInvoke(...);
class CountingDisplay {
public:
    explicit CountingDisplay(DivisorTable divisors) : m_divisors(divisors) {}

    void Start(std::int64_t shown, std::int64_t target) {
        m_shown = shown;
        m_target = target;
    }
    // Moves the shown amount one tick on; false once it has reached the target.
    bool Tick() {
        m_shown = CountTowards(m_shown, m_target, m_divisors);
        return IsCounting();
    }
    // Shows the target at once (a new round started while counting).
    void Finish() { m_shown = m_target; }
    bool IsCounting() const { return m_shown != m_target; }
    std::int64_t Shown() const { return m_shown; }
    std::int64_t Target() const { return m_target; }

private:
    DivisorTable m_divisors;
    std::int64_t m_shown = 0;
    std::int64_t m_target = 0;
};

} // namespace casino
