#pragma once

// The physical wheel: a static bowl, a kinematic rotor turning a fixed angle every step,
// a ball with continuous collision detection, four turning launch points and 38 pocket
// detectors riding the rotor. Nothing here draws or knows the engine, so the table, the
// fairness tool and the tests run the same wheel. The physics library stays behind this
// interface.

#include <cstdint>
#include <memory>
#include <optional>

#include "roulette/rules/pocket_detectors.h"

namespace casino {
class Random;
}

namespace casino::roulette {

struct WheelPoint {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
};

struct WheelStepEvents {
    int ballHoleDetector = -1;     // the ball just dropped audibly into this pocket
    std::optional<int> result;     // the number that decides the spin
    bool decidedByTimeLimit = false;
};

class WheelSimulation {
public:
    WheelSimulation();
    ~WheelSimulation();
    WheelSimulation(const WheelSimulation&) = delete;
    WheelSimulation& operator=(const WheelSimulation&) = delete;

    // Fires the ball from launch point `point` (0 to 3) with the launch force
    // START_VALUES[force] (0 to 5), along the track against the rotor's turn. The player
    // presses between two steps: `lead` (0 to 1) is how much of a step before the next
    // one the ball left the hand, so the start is not tied to the step's grid.
    void Launch(int point, int force, float lead = 0.0F);
    // The spin's two random choices, a force and then a launch point.
    void Launch(Random& random, float lead = 0.0F);

    // One physics step of 1 / STEPS_PER_SECOND seconds: the rotor and the launch points
    // turn; while the ball is free it moves and the detectors count.
    WheelStepEvents Step();
    // Puts the wheel where it is `steps` steps after the table opened, with the ball
    // parked on the track. The fairness tool uses it for the player's betting time.
    void ResetToStep(std::int64_t steps);

    // From Launch until the step that decides the spin.
    bool BallInPlay() const { return m_inPlay; }
    std::int64_t Steps() const { return m_steps; }
    int StepsSinceLaunch() const { return m_stepsSinceLaunch; }
    double RotorAngleDegrees() const;
    double LaunchSetAngleDegrees() const;
    WheelPoint BallPosition() const;
    // The ball's speed over the surface under it, in cm/s; near 0 once it rests in a
    // pocket that carries it round.
    float BallSlideSpeed() const;
    // The pocket whose sector the ball is over.
    int PocketUnderBall() const;
    const PocketDetectors& Detectors() const { return m_detectors; }

private:
    struct Physics;

    void PlaceMovingParts(bool jump);
    void UpdateDetectorBounds();
    void UpdateDetectors();

    std::unique_ptr<Physics> m_physics;
    PocketDetectors m_detectors;
    std::int64_t m_steps = 0;
    int m_stepsSinceLaunch = 0;
    bool m_inPlay = false;
    bool m_ballFree = false;
};

} // namespace casino::roulette
