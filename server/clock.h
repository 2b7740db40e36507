#pragma once

#include <cstdint>

namespace casino::server {

// The server's time source. Every handler reads it once per request, so the free-play
// clocks and the daily bonus can be tested with a clock that the test moves by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the Unix epoch.
    virtual std::int64_t NowMicros() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowMicros() const override;
};

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

} // namespace casino::server
