/*
 * Counts seconds from the construction of the SystemClock on the steady clock, which changes to
 * the system time do not affect.
 */
#include "platform/engine/clock.h"

#include <chrono>

namespace casino {

namespace {
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

SystemClock::SystemClock() : m_origin(Seconds()) {}

double SystemClock::Now() { return Seconds() - m_origin; }

} // namespace casino
