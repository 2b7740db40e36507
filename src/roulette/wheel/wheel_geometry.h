#pragma once

// The shape of the wheel, shared by the physics and the drawing so that both show the
// same pocket. Lengths are centimetres of a real wheel; y points up, and an angle turns
// from +x towards -z, which is anticlockwise seen from above.
//
// Seen from the side, the static bowl is a steep outer wall with a lip, a ball track
// sloping gently inwards and a steeper lower cone with eight deflectors. The rotor sits
// inside it: a rim sloping down into the pocket ring, 38 pockets parted by frets, and a
// turret rising in the middle.

#include <array>
#include <span>

#include "roulette/rules/roulette_numbers.h"

namespace casino::roulette {

// A point of a radial profile: distance from the axis and height.
struct ProfilePoint {
    float radius = 0.0F;
    float height = 0.0F;
};

namespace wheel {

inline constexpr float BALL_RADIUS = 1.0F;
inline constexpr float GRAVITY = 981.0F; // cm/s²

// The ball track: a curved band whose slope grows from its foot to the outer wall, so
// that a ball finds the height where its speed holds it, runs high while it is fast and
// spirals down as it slows. Below it a flatter cone with the deflectors leads
// to the rotor. The points run from the top of the outer wall inwards.
inline constexpr int TRACK_BAND_SEGMENTS = 32;
inline constexpr float TRACK_OUTER_RADIUS = 38.4F;
inline constexpr float TRACK_FOOT_RADIUS = 33.0F;
inline constexpr float TRACK_FOOT_HEIGHT = -1.3F;
inline constexpr float BOWL_INNER_RADIUS = 28.2F;
inline constexpr float BOWL_INNER_HEIGHT = -2.6F;
inline constexpr float WALL_TOP = 9.0F;
inline constexpr float LIP_RADIUS = 35.4F;
inline constexpr int TRACK_POINTS = TRACK_BAND_SEGMENTS + 5;
using TrackProfilePoints = std::array<ProfilePoint, TRACK_POINTS>;
const TrackProfilePoints& TrackProfile();
// The index in TrackProfile() of the foot of the band, where the lower cone starts.
inline constexpr int LOWER_CONE = TRACK_POINTS - 3;

// The height of the track's surface at `radius`, and its slope there (radians).
float TrackHeightAt(float radius);
float TrackSlopeAt(float radius);
// Where on the band a ball running at `speed` (cm/s) holds its height: the launch puts it
// there, so it starts on a steady orbit.
float OrbitRadius(float speed);

// The rotor, from its rim inwards to the top of the turret.
inline constexpr float ROTOR_RADIUS = 28.0F;
inline constexpr float POCKET_OUTER_RADIUS = 26.2F;
inline constexpr float POCKET_INNER_RADIUS = 18.5F;
inline constexpr float POCKET_FLOOR_OUTER = -4.6F; // the floor leans outwards, so a ball
inline constexpr float POCKET_FLOOR_INNER = -4.2F; // at rest lies against the pocket's back
inline constexpr float FRET_TOP = -3.7F;
inline constexpr float FRET_THICKNESS = 0.35F;
inline constexpr std::array<ProfilePoint, 8> ROTOR_PROFILE{{
    {ROTOR_RADIUS, -2.8F},
    {POCKET_OUTER_RADIUS, -3.0F},
    {POCKET_OUTER_RADIUS, POCKET_FLOOR_OUTER},
    {POCKET_INNER_RADIUS, POCKET_FLOOR_INNER},
    {POCKET_INNER_RADIUS, -2.8F},
    {14.0F, -1.0F},
    {4.0F, 3.0F},
    {0.0F, 3.4F},
}};

// The deflectors on the lower cone: boxes standing upright and lying along the track in
// turn.
inline constexpr int DEFLECTOR_COUNT = 8;
inline constexpr float DEFLECTOR_RADIUS = 31.2F;
inline constexpr float DEFLECTOR_LENGTH = 1.8F;
inline constexpr float DEFLECTOR_WIDTH = 0.7F;
inline constexpr float DEFLECTOR_HEIGHT = 0.8F;

// The pocket detectors: one box per pocket, centred between the frets.
inline constexpr float DETECTOR_RADIUS = (POCKET_OUTER_RADIUS + POCKET_INNER_RADIUS) / 2.0F;
inline constexpr float DETECTOR_HALF_RADIAL = (POCKET_OUTER_RADIUS - POCKET_INNER_RADIUS) / 2.0F;
inline constexpr float DETECTOR_HALF_HEIGHT = 0.7F;
inline constexpr float DETECTOR_HEIGHT = -3.6F;
inline constexpr float DETECTOR_HALF_WIDTH = 1.5F;

// Launch points on the ball track, turning as a set.
inline constexpr int LAUNCH_POINT_COUNT = 4;
inline constexpr float LAUNCH_SET_DEGREES_PER_SECOND = -15.0F;

// The six launch forces and the ball's speed per unit of force.
inline constexpr std::array<float, 6> START_VALUES{13.0F, 12.0F, 14.0F, 16.0F, 11.0F, 12.5F};
inline constexpr float SPEED_PER_FORCE = 20.0F; // cm/s

// The rotor turns this many degrees per physics step, in the negative direction.
inline constexpr float ROTOR_DEGREES_PER_STEP = 0.5F;
inline constexpr double STEPS_PER_SECOND = 100.0;

// The angle of the fret after pocket `pocket`, in the rotor's frame.
double FretAngleDegrees(int pocket);

} // namespace wheel
} // namespace casino::roulette
