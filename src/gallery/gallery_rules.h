#pragma once

// The shooting gallery's rules, free of the engine: the rails, the waves, the magazine,
// the points of a hit and the round's clock. The scene moves pictures; everything that
// decides a shot, a wave or a payment is here so that a table of cases can check it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace casino {
class Random;
}

namespace casino::gallery {

// One free play every five hours, restarted locally and on the server at each start.
inline constexpr std::int64_t FREE_PLAY_SECONDS = 18'000;
// Every point is credited at once as this many cents.
inline constexpr std::int64_t CENTS_PER_POINT = 100;
inline constexpr int HIT_TARGET_BONUS = 10;
// A wave gets this many tries per target asked for.
inline constexpr int TRIES_PER_TARGET = 5;
inline constexpr int MAX_WAVE = 8;

// A level of the round: the values a level puts in force when it starts.
struct Level {
    int scoreToNextLevel = 200;
    float timeBonus = 5.0F;
    int maximumTargets = 2;
    int ammo = 5;
    float movingSpeed = 1.0F;
};

// The points of the `streak`-th hit of a wave: 10, 20, 30, ...
constexpr int HitPoints(int hitTargetBonus, int streak) { return hitTargetBonus * streak; }
constexpr std::int64_t PointsToCents(int points) { return static_cast<std::int64_t>(points) * CENTS_PER_POINT; }

// Where a target on a rail stands after `seconds`: it rides right when its rail runs
// right, left otherwise, and one that passes an end comes back in at the other end.
float RailStep(float x, int direction, float speed, float seconds, float leftEdge, float rightEdge);

// The size of a target with a drawn scale factor: always positive (0.9 to 1.1), with
// the sign of its rail's direction, so a target is never mirrored by chance.
float TargetScaleX(float drawnFactor, int railDirection);

// The targets a wave asks to show. `targetX` holds every target's x; up to count x 5
// picks are made uniformly, and a pick counts when the target is inside the show area
// (|x| below `showArea`) and not already picked in this wave.
struct Wave {
    std::array<int, MAX_WAVE> m_targets{};
    int m_count = 0;
    std::span<const int> Targets() const { return {m_targets.data(), static_cast<std::size_t>(m_count)}; }
};
// `pick(n)` draws a uniform index below n; PickWave(random, ...) uses the platform's Random.
template <typename Pick>
Wave PickWave(Pick&& pick, std::span<const float> targetX, int count, float showArea);
Wave PickWave(Random& random, std::span<const float> targetX, int count, float showArea);

// Six shots, then the player must reload; the seventh shot without reloading does nothing.
class Magazine {
public:
    explicit Magazine(int ammo = 6) : m_ammo(ammo), m_ammoLeft(static_cast<float>(ammo)) {}
    // Takes a shot; false when the magazine is empty.
    bool Fire();
    void Reload() { m_ammoLeft = static_cast<float>(m_ammo); }
    void SetSize(int ammo) {
        m_ammo = ammo;
        Reload();
    }
    int Size() const { return m_ammo; }
    float Left() const { return m_ammoLeft; }

private:
    int m_ammo;
    float m_ammoLeft;
};

enum class RoundPhase { Starting, Playing, Over };

// One round's clock, score and streak. Once the round is over no hit counts, so
// targets still standing when the time runs out pay nothing after the final save.
class GalleryRound {
public:
    GalleryRound(float startDelay = 1.0F, float timeLeft = 30.0F) : m_startDelay(startDelay), m_timeLeft(timeLeft) {}

    void ApplyLevel(const Level& level) { m_timeLeft += level.timeBonus; }
    // Advances the clock; true in the one step that ends the round.
    bool Step(float seconds);
    RoundPhase Phase() const;
    bool CanShoot() const { return Phase() == RoundPhase::Playing; }
    // A new wave resets the streak.
    void NewWave() { m_streak = 1; }
    // A hit: its points (0 once the round is over), the streak moving on.
    int Hit(int hitTargetBonus = HIT_TARGET_BONUS);

    int Score() const { return m_score; }
    int Streak() const { return m_streak; }
    float TimeLeft() const { return m_timeLeft; }

private:
    float m_startDelay;
    float m_timeLeft;
    bool m_over = false;
    int m_score = 0;
    int m_streak = 1;
};

// The time text: whole seconds, rounded, at least two digits ("00").
std::string TimeText(float timeLeft);
// The game-over texts: "SCORE 120" and "GET 120 COINS".
std::string ScoreText(int score);
std::string CreditsText(int score);

template <typename Pick>
Wave PickWave(Pick&& pick, std::span<const float> targetX, int count, float showArea) {
    Wave wave;
    const int total = static_cast<int>(targetX.size());
    if (total == 0) {
        return wave;
    }
    count = count < MAX_WAVE ? count : MAX_WAVE;
    for (int tries = 0; tries < count * TRIES_PER_TARGET && wave.m_count < count; ++tries) {
        const int index = pick(total);
        const float x = targetX[static_cast<std::size_t>(index)];
        if (!(x < showArea && x > -showArea)) {
            continue;
        }
        bool already = false;
        for (const int picked : wave.Targets()) {
            already = already || picked == index;
        }
        if (!already) {
            wave.m_targets[static_cast<std::size_t>(wave.m_count++)] = index;
        }
    }
    return wave;
}

} // namespace casino::gallery
