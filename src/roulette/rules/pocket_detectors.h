#pragma once

// The pocket detectors' rule, counted in physics steps so that the result does not depend
// on the frame rate: a detector whose pocket has held the ball for a run of steps as long
// as 101 frames at 60 frames a second reports its number. Leaving the pocket restarts the
// count. A spin that no detector settles within the time limit is decided by the pocket
// under the ball.

#include <array>
#include <optional>

#include "roulette/rules/roulette_numbers.h"

namespace casino::roulette {

struct DetectorTiming {
    int stepsToSound = 0;  // the ball drops audibly into the pocket
    int stepsToSettle = 0; // the pocket holds the ball: the result
    int stepsToTimeLimit = 0;

    static DetectorTiming ForStepRate(double stepsPerSecond);
};

inline constexpr double SPIN_TIME_LIMIT_SECONDS = 15.0;

class PocketDetectors {
public:
    explicit PocketDetectors(DetectorTiming timing) : m_timing(timing) {}

    const DetectorTiming& Timing() const { return m_timing; }

    // The ball entered (true) or left (false) the volume of detector `detector` (0 to 37).
    void SetHitting(int detector, bool inside);
    bool Hitting(int detector) const;
    int HitSteps(int detector) const;

    struct StepReport {
        int soundDetector = -1;   // a detector whose count just reached the sound mark
        int settledDetector = -1; // the first detector, in detector order, that settled
    };
    // One physics step: every detector with the ball inside during a spin counts on, the
    // others start again from 0.
    StepReport Step(bool spinning);
    void Reset();

    // Detector i watches pocket i of the wheel.
    static int NumberOf(int detector) { return WHEEL_NUMBERS[static_cast<std::size_t>(detector)]; }

private:
    DetectorTiming m_timing;
    std::array<bool, POCKET_COUNT> m_hitting{};
    std::array<int, POCKET_COUNT> m_hitSteps{};
};

struct SpinDecision {
    int number = 0;
    bool byTimeLimit = false;
};

// What decides a spin after a physics step: the detector that settled in it, or, once the
// spin has run for the time limit, the pocket under the ball. A ball that never comes to
// rest cannot keep the table waiting for ever.
std::optional<SpinDecision> DecideSpin(const PocketDetectors::StepReport& report, int stepsSinceLaunch,
                                       const DetectorTiming& timing, int pocketUnderBall);

} // namespace casino::roulette
