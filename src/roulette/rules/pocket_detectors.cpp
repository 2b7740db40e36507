/*
 * Turns the ball's stay in a pocket into the result of a spin. SetHitting records which pockets
 * hold the ball, Step advances or clears their counts once per physics step, and DecideSpin reads
 * that step's report. A mark is reported only in the step that reaches it, so a report has to be
 * used before the next step replaces it.
 */
#include "roulette/rules/pocket_detectors.h"

#include <cassert>
#include <cmath>

namespace casino::roulette {

namespace {

// The counts of the frame-based rule at the frame rate it was made for.
constexpr double kFramesPerSecond = 60.0;
constexpr double kSoundFrames = 5.0;
constexpr double kSettleFrames = 101.0;

int Steps(const double frames, const double stepsPerSecond) {
    return static_cast<int>(std::lround(frames * stepsPerSecond / kFramesPerSecond));
}

} // namespace

DetectorTiming DetectorTiming::ForStepRate(const double stepsPerSecond) {
    assert(stepsPerSecond > 0.0 && "the physics runs a positive number of steps a second");
    DetectorTiming timing;
    timing.stepsToSound = Steps(kSoundFrames, stepsPerSecond);
    timing.stepsToSettle = Steps(kSettleFrames, stepsPerSecond);
    timing.stepsToTimeLimit = static_cast<int>(std::lround(SPIN_TIME_LIMIT_SECONDS * stepsPerSecond));
    return timing;
}

void PocketDetectors::SetHitting(const int detector, const bool inside) {
    assert(detector >= 0 && detector < POCKET_COUNT && "there are 38 detectors");
    m_hitting[static_cast<std::size_t>(detector)] = inside;
}

bool PocketDetectors::Hitting(const int detector) const {
    return m_hitting[static_cast<std::size_t>(detector)];
}

int PocketDetectors::HitSteps(const int detector) const {
    return m_hitSteps[static_cast<std::size_t>(detector)];
}

PocketDetectors::StepReport PocketDetectors::Step(const bool spinning) {
    StepReport report;
    for (std::size_t i = 0; i < m_hitSteps.size(); ++i) {
        // Without a spin the count is cleared but the hitting flag stays, so a ball still inside
        // counts from 1 at the next spinning step.
        if (!(spinning && m_hitting[i])) {
            m_hitSteps[i] = 0;
            continue;
        }
        const int steps = ++m_hitSteps[i];
        // Equality makes a mark fire once per stay, and the test for below 0 keeps the lowest
        // detector when two reach it together.
        if (steps == m_timing.stepsToSound && report.soundDetector < 0) {
            report.soundDetector = static_cast<int>(i);
        }
        if (steps == m_timing.stepsToSettle && report.settledDetector < 0) {
            report.settledDetector = static_cast<int>(i);
        }
    }
    return report;
}

void PocketDetectors::Reset() {
    m_hitting.fill(false);
    m_hitSteps.fill(0);
}

std::optional<SpinDecision> DecideSpin(const PocketDetectors::StepReport& report, const int stepsSinceLaunch,
                                       const DetectorTiming& timing, const int pocketUnderBall) {
    // The settled detector is asked first, so it wins even in the step where the time limit runs
    // out.
    if (report.settledDetector >= 0) {
        return SpinDecision{PocketDetectors::NumberOf(report.settledDetector), false};
    }
    if (stepsSinceLaunch >= timing.stepsToTimeLimit) {
        return SpinDecision{PocketDetectors::NumberOf(pocketUnderBall), true};
    }
    return std::nullopt;
}

} // namespace casino::roulette
