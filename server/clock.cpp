/*
 * Reads the operating system's wall clock as whole microseconds; a later reading can be smaller if
 * the system time is set back.
 */
#include "server/clock.h"

#include <chrono>

namespace casino::server {

std::int64_t SystemClock::NowMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace casino::server
