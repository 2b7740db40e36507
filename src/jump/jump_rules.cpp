/*
 * Holds the runner's arithmetic as pure functions, and a run's progress in RunnerRun, whose phase
 * decides which calls take effect.
 */
#include "jump/jump_rules.h"

#include <algorithm>
#include <cmath>

namespace casino::jump {

// A height of exactly 8 still pushes; a mass of 1 gives 500 × 0.02 / 1 = 10 units per second.
Jump JumpRule(float height, float mass) {
    if (height > JUMP_CEILING || mass <= 0.0F) {
        return {};
    }
    return {.push = true, .upwardSpeed = JUMP_FORCE * FORCE_STEP_SECONDS / mass};
}

float RunnerTilt(float height, float verticalSpeed) { return height < -2.0F ? -60.0F : 2.0F * verticalSpeed; }

float RunnerSpeed(float speed, int direction) {
    if (direction == 0) {
        return speed;
    }
    return std::clamp(speed + static_cast<float>(direction) * 0.01F, -1.0F, 1.0F);
}

float ScrollX(float travel, float factor) {
    float v = travel * factor;
    if (travel < 0.0F) {
        v += SCROLL_REPEAT;
    }
    // Travel 100 at factor 0.4 gives 40, less one repeat of 32, so the layer sits at -8.
    return -(v - SCROLL_REPEAT * std::trunc(std::trunc(v) / SCROLL_REPEAT));
}

bool RunnerRun::Start() {
    if (m_phase != RunPhase::Intro) {
        return false;
    }
    m_phase = RunPhase::Running;
    m_score = 0;
    return true;
}

PillarPass RunnerRun::PillarPassed() {
    if (m_phase != RunPhase::Running) {
        return {};
    }
    m_score += SCORE_PER_PILLAR;
    m_paid += CENTS_PER_PILLAR;
    PillarPass pass{.cents = CENTS_PER_PILLAR};
    // The pay is booked before this test, so the completing pillar counts too: 50 × 200 = 10,000
    // cents.
    if (m_score > COMPLETE_ABOVE) {
        m_phase = RunPhase::Completed;
        pass.completed = true;
    }
    return pass;
}

bool RunnerRun::Stop() {
    if (m_phase != RunPhase::Running) {
        return false;
    }
    m_phase = RunPhase::Stopped;
    return true;
}

} // namespace casino::jump
