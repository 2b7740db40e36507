/*
 * Moves the targets, counts ammunition and runs the round's clock, streak and score, without
 * drawing anything. A round first uses up its start delay, then its playing time, and then stays
 * over.
 */
#include "gallery/gallery_rules.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/random.h"

namespace casino::gallery {

float RailStep(float x, int direction, float speed, float seconds, float leftEdge, float rightEdge) {
    x += (direction >= 0 ? 1.0F : -1.0F) * speed * seconds;
    if (x > rightEdge) {
        // Leaving one edge puts the target exactly on the other; the overshoot is dropped.
        return leftEdge;
    }
    if (x < leftEdge) {
        return rightEdge;
    }
    return x;
}

float TargetScaleX(float drawnFactor, int railDirection) {
    const float size = std::fabs(drawnFactor);
    return railDirection >= 0 ? size : -size;
}

Wave PickWave(Random& random, std::span<const float> targetX, int count, float showArea) {
    return PickWave([&random](int n) { return random.Range(0, n); }, targetX, count, showArea);
}

bool Magazine::Fire() {
    if (m_ammoLeft <= 0.0F) {
        return false;
    }
    m_ammoLeft -= 1.0F;
    return true;
}

bool GalleryRound::Step(float seconds) {
    if (m_over) {
        return false;
    }
    // The step that ends the delay takes nothing off the clock, even if it overshoots.
    if (m_startDelay > 0.0F) {
        m_startDelay -= seconds;
        return false;
    }
    if (m_timeLeft > 0.0F) {
        m_timeLeft -= seconds;
    }
    if (m_timeLeft <= 0.0F) {
        m_timeLeft = 0.0F;
        m_over = true;
        // Reported once only, since later steps return early.
        return true;
    }
    return false;
}

RoundPhase GalleryRound::Phase() const {
    if (m_over) {
        return RoundPhase::Over;
    }
    return m_startDelay > 0.0F ? RoundPhase::Starting : RoundPhase::Playing;
}

int GalleryRound::Hit(int hitTargetBonus) {
    if (m_over) {
        return 0;
    }
    // Scored with the streak before this hit, so the first hit counts a streak of 0.
    const int points = HitPoints(hitTargetBonus, m_streak);
    m_score += points;
    ++m_streak;
    return points;
}

// Rounds to the nearest second, so "00" can show with up to half a second left.
std::string TimeText(float timeLeft) { return fmt::format("{:02d}", static_cast<int>(std::lround(timeLeft))); }
std::string ScoreText(int score) { return fmt::format("SCORE {}", score); }
std::string CreditsText(int score) { return fmt::format("GET {} COINS", score); }

} // namespace casino::gallery
