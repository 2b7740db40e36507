#pragma once

// The jump runner's rules, free of the engine: the jump, the pay per pillar, the end of
// a run and the scrolling of the background. Lengths are in world units (the scene
// draws one unit as UNIT canvas units), times in seconds.

#include <cstdint>

namespace casino::jump {

// The free run shares the memory-tiles game's clock: four hours, restarted locally and
// on the server at each start.
inline constexpr std::int64_t FREE_PLAY_SECONDS = 14'400;
inline constexpr int SCORE_PER_PILLAR = 2;
inline constexpr std::int64_t CENTS_PER_PILLAR = 200;
// A score above this completes the run: the 50th pillar.
inline constexpr int COMPLETE_ABOVE = 99;
inline constexpr float JUMP_FORCE = 500.0F;
// Above this height a tap only stops the climb.
inline constexpr float JUMP_CEILING = 8.0F;
// A force is applied over one physics step of this length.
inline constexpr float FORCE_STEP_SECONDS = 0.02F;
inline constexpr float SPAWN_SECONDS = 4.0F;
inline constexpr float PILLAR_SPEED = 2.0F;
inline constexpr float PILLAR_SPAWN_X = 10.0F;
inline constexpr float PILLAR_COUNT_X = -3.0F;
inline constexpr float PILLAR_REMOVE_X = -10.0F;
inline constexpr float PILLAR_DEPTH_MIN = 1.0F;
inline constexpr float PILLAR_DEPTH_MAX = 7.0F;
inline constexpr float SCROLL_REPEAT = 32.0F;

// A tap: the climb always stops; below the ceiling the jump's force gives a new upward
// speed of force x step / mass.
struct Jump {
    bool push = false;
    float upwardSpeed = 0.0F;
};
Jump JumpRule(float height, float mass);

// The character's tilt in degrees: a dive below -2 units, else twice its vertical speed.
float RunnerTilt(float height, float verticalSpeed);

// The travel speed after one frame of turning in `direction` (1 right, -1 left, 0 none).
float RunnerSpeed(float speed, int direction);

// The x of a background layer with parallax `factor` after `travel` units: it repeats
// every 32 units.
float ScrollX(float travel, float factor);

enum class RunPhase { Intro, Running, Stopped, Completed };

// What passing one pillar did.
struct PillarPass {
    std::int64_t cents = 0;
    bool completed = false;
};

// One visit's run: one game only, paid pillar by pillar, ended once by a crash or by
// the 50th pillar, whichever comes first.
class RunnerRun {
public:
    // False when a run has been started already in this visit.
    bool Start();
    // A pillar passed: its pay, and whether it completed the run. Nothing once the run
    // is over.
    PillarPass PillarPassed();
    // A crash ends the run; false when it had ended already.
    bool Stop();

    RunPhase Phase() const { return m_phase; }
    bool IsRunning() const { return m_phase == RunPhase::Running; }
    bool IsOver() const { return m_phase == RunPhase::Stopped || m_phase == RunPhase::Completed; }
    int Score() const { return m_score; }
    std::int64_t Paid() const { return m_paid; }

private:
    RunPhase m_phase = RunPhase::Intro;
    int m_score = 0;
    std::int64_t m_paid = 0;
};

} // namespace casino::jump
