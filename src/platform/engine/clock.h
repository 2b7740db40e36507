#pragma once

namespace casino {

// The source of time for the frame loop, read once per frame.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start, never decreasing.
    virtual double Now() = 0;
};

// The machine's monotonic clock.
class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() override;

private:
    double m_origin;
};

// Time that moves only when told to: tests and the headless driver step it.
class VirtualClock final : public Clock {
public:
    double Now() override { return m_now; }
    void Advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0.0;
};

} // namespace casino
