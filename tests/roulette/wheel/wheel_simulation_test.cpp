#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "roulette/rules/roulette_numbers.h"
#include "roulette/wheel/wheel_geometry.h"
#include "roulette/wheel/wheel_simulation.h"

namespace casino::roulette {
namespace {

struct SpinRun {
    WheelStepEvents decided;
    int steps = 0;
    int pocketUnderBall = -1;
    float ballRadius = 0.0F;
    bool heardTheBallDrop = false;
};

SpinRun Spin(WheelSimulation& wheel, std::int64_t start, int point, int force) {
    wheel.ResetToStep(start);
    wheel.Launch(point, force);
    SpinRun run;
    const int limit = static_cast<int>(20.0 * wheel::STEPS_PER_SECOND);
    for (int step = 0; step < limit; ++step) {
        const WheelStepEvents events = wheel.Step();
        run.heardTheBallDrop = run.heardTheBallDrop || events.ballHoleDetector >= 0;
        if (events.result.has_value()) {
            run.decided = events;
            run.steps = wheel.StepsSinceLaunch();
            run.pocketUnderBall = wheel.PocketUnderBall();
            const WheelPoint at = wheel.BallPosition();
            run.ballRadius = std::sqrt(at.x * at.x + at.z * at.z);
            return run;
        }
    }
    ADD_FAILURE() << "the spin never ended";
    return run;
}

// Launches from several points, forces and rotor positions: each spin rolls for a while,
// drops into a pocket, rests there until a detector reports it, and the number reported is
// the one of the pocket the ball is seen in.
TEST(WheelSimulation, EverySpinEndsInThePocketTheBallLiesIn) {
    const struct {
        std::int64_t start;
        int point;
        int force;
    } launches[] = {{0, 0, 0}, {1234, 1, 3}, {5000, 2, 4}, {7199, 3, 5}};
    for (const auto& launch : launches) {
        SCOPED_TRACE(testing::Message() << "start " << launch.start << " point " << launch.point << " force " << launch.force);
        WheelSimulation wheel;
        const SpinRun run = Spin(wheel, launch.start, launch.point, launch.force);
        ASSERT_TRUE(run.decided.result.has_value());
        EXPECT_FALSE(run.decided.decidedByTimeLimit);
        EXPECT_EQ(*run.decided.result, PocketDetectors::NumberOf(run.pocketUnderBall));
        EXPECT_GT(run.ballRadius, wheel::POCKET_INNER_RADIUS);
        EXPECT_LT(run.ballRadius, wheel::POCKET_OUTER_RADIUS);
        EXPECT_TRUE(run.heardTheBallDrop);
        // As on a real wheel: several seconds on the track, then a short rattle in the frets.
        const double seconds = run.steps / wheel::STEPS_PER_SECOND;
        EXPECT_GE(seconds, 6.0);
        EXPECT_LE(seconds, 12.5);
        EXPECT_FALSE(wheel.BallInPlay());
    }
}

TEST(WheelSimulation, TheSameLaunchGivesTheSameSpin) {
    WheelSimulation first;
    WheelSimulation second;
    const SpinRun a = Spin(first, 321, 2, 1);
    // A spin before must not change the next one's outcome.
    Spin(second, 4000, 1, 2);
    const SpinRun b = Spin(second, 321, 2, 1);
    EXPECT_EQ(a.decided.result, b.decided.result);
    EXPECT_EQ(a.steps, b.steps);
}

TEST(WheelSimulation, TheRotorAndTheLaunchPointsTurnEveryStepAndAParkedBallWaits) {
    WheelSimulation wheel;
    wheel.ResetToStep(0);
    const WheelPoint parked = wheel.BallPosition();
    for (int step = 0; step < 100; ++step) {
        EXPECT_FALSE(wheel.Step().result.has_value());
    }
    EXPECT_NEAR(wheel.RotorAngleDegrees(), -50.0, 1e-9);
    EXPECT_NEAR(wheel.LaunchSetAngleDegrees(), -15.0, 1e-9);
    EXPECT_FALSE(wheel.BallInPlay());
    EXPECT_EQ(wheel.BallPosition().x, parked.x);
    // Whole turns come back to the same place without drift.
    wheel.ResetToStep(7200 * 3 + 10);
    EXPECT_NEAR(wheel.RotorAngleDegrees(), -5.0, 1e-9);
}

TEST(WheelSimulation, TheBallRunsAgainstTheRotor) {
    WheelSimulation wheel;
    wheel.ResetToStep(0);
    wheel.Launch(0, 0);
    const WheelPoint start = wheel.BallPosition();
    for (int step = 0; step < 5; ++step) {
        wheel.Step();
    }
    const WheelPoint later = wheel.BallPosition();
    // Anticlockwise seen from above: from +x the ball heads towards -z.
    EXPECT_LT(later.z, start.z);
    EXPECT_TRUE(wheel.BallInPlay());

    // A press late in a step starts the ball that much farther along, between the places
    // of two whole steps.
    WheelSimulation early;
    early.ResetToStep(0);
    early.Launch(0, 0, 0.0F);
    early.Step();
    const WheelPoint afterOneStep = early.BallPosition();
    WheelSimulation late;
    late.ResetToStep(0);
    late.Launch(0, 0, 0.5F);
    EXPECT_LT(late.BallPosition().z, start.z);
    EXPECT_GT(late.BallPosition().z, afterOneStep.z);
}

} // namespace
} // namespace casino::roulette
