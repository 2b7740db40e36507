#include "roulette/wheel/wheel_geometry.h"

#include <cmath>
#include <numbers>

namespace casino::roulette::wheel {

namespace {

// The band is shaped so that the speed it holds grows evenly from its foot to its top:
// each height of the track belongs to one speed of the ball.
constexpr float kFootSpeed = 95.0F; // cm/s
constexpr float kTopSpeed = 370.0F;

float BandSlope(const float along) {
    const float speed = kFootSpeed + (kTopSpeed - kFootSpeed) * along;
    const float radius = TRACK_FOOT_RADIUS + (TRACK_OUTER_RADIUS - TRACK_FOOT_RADIUS) * along;
    return std::atan(speed * speed / (radius * GRAVITY));
}

TrackProfilePoints BuildTrack() {
    TrackProfilePoints points{};
    // The band, built upwards from its foot, then stored from the top down.
    std::array<ProfilePoint, TRACK_BAND_SEGMENTS + 1> band{};
    const float width = (TRACK_OUTER_RADIUS - TRACK_FOOT_RADIUS) / static_cast<float>(TRACK_BAND_SEGMENTS);
    band[0] = {TRACK_FOOT_RADIUS, TRACK_FOOT_HEIGHT};
    for (int k = 0; k < TRACK_BAND_SEGMENTS; ++k) {
        const float along = (static_cast<float>(k) + 0.5F) / static_cast<float>(TRACK_BAND_SEGMENTS);
        const ProfilePoint below = band[static_cast<std::size_t>(k)];
        band[static_cast<std::size_t>(k + 1)] = {below.radius + width, below.height + width * std::tan(BandSlope(along))};
    }
    std::size_t at = 0;
    points[at++] = {LIP_RADIUS, WALL_TOP};
    points[at++] = {TRACK_OUTER_RADIUS, WALL_TOP};
    for (int k = TRACK_BAND_SEGMENTS; k >= 0; --k) {
        points[at++] = band[static_cast<std::size_t>(k)];
    }
    points[at++] = {BOWL_INNER_RADIUS, BOWL_INNER_HEIGHT};
    points[at++] = {BOWL_INNER_RADIUS, BOWL_INNER_HEIGHT - 0.8F};
    return points;
}

// The segment of the track under `radius`: the points before and after it.
std::size_t SegmentAt(const float radius) {
    const TrackProfilePoints& track = TrackProfile();
    for (std::size_t i = 2; i + 2 < track.size(); ++i) {
        if (radius >= track[i + 1].radius) {
            return i;
        }
    }
    return track.size() - 3;
}

} // namespace

const TrackProfilePoints& TrackProfile() {
    static const TrackProfilePoints track = BuildTrack();
    return track;
}

float TrackHeightAt(const float radius) {
    const TrackProfilePoints& track = TrackProfile();
    const std::size_t i = SegmentAt(radius);
    const ProfilePoint outer = track[i];
    const ProfilePoint inner = track[i + 1];
    const float t = (radius - inner.radius) / (outer.radius - inner.radius);
    return inner.height + t * (outer.height - inner.height);
}

float TrackSlopeAt(const float radius) {
    const TrackProfilePoints& track = TrackProfile();
    const std::size_t i = SegmentAt(radius);
    return std::atan2(track[i].height - track[i + 1].height, track[i].radius - track[i + 1].radius);
}

float OrbitRadius(const float speed) {
    const TrackProfilePoints& track = TrackProfile();
    // From the foot of the band upwards, the first place whose slope holds the ball.
    for (int i = LOWER_CONE; i > 2; --i) {
        const ProfilePoint inner = track[static_cast<std::size_t>(i)];
        const ProfilePoint outer = track[static_cast<std::size_t>(i - 1)];
        const float radius = (inner.radius + outer.radius) * 0.5F;
        const float slope = (outer.height - inner.height) / (outer.radius - inner.radius);
        if (slope * radius * GRAVITY >= speed * speed) {
            return radius;
        }
    }
    return (track[2].radius + track[3].radius) * 0.5F;
}

double FretAngleDegrees(const int pocket) {
    return PocketAngleDegrees(pocket) + 180.0 / POCKET_COUNT;
}

} // namespace casino::roulette::wheel
