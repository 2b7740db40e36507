#pragma once

// The lobby's free bonus games without a scene: what each outcome pays, how the wheel
// turns, how the balls are kicked, what a card match pays and how long the free bonus
// waits (server_replies::FreeBonusPeriod). The panels (fortune_wheel_manager.h, gift_box_game.h, shoot_out_game.h,
// match_mini_game.h) draw the random numbers and apply these rules to their objects.

#include <array>
#include <cstdint>
#include <string>

namespace casino {

class Random;

namespace bonus_rules {

// ---- Fortune wheel ---------------------------------------------------------------------

constexpr int WHEEL_SECTOR_COUNT = 12;
constexpr float WHEEL_SPIN_SECONDS = 4.0F;
// The sector angles in degrees; sector i is drawn with chance 1/12.
constexpr std::array<int, WHEEL_SECTOR_COUNT> WHEEL_SECTOR_ANGLES{30, 60, 90, 120, 150, 180,
                                                                  210, 240, 270, 300, 330, 360};
// The prize of each sector, in cents, in the order of the angles.
constexpr std::array<std::int64_t, WHEEL_SECTOR_COUNT> WHEEL_SECTOR_PRIZES{2000, 6000, 14000, 2000, 4000, 18000,
                                                                           2000, 6000, 10000, 2000, 4000, 20000};
// What a resting angle that is no sector pays.
constexpr std::int64_t WHEEL_OTHER_PRIZE = 3000;

// The angle a spin of sector `sectorIndex` stops at: five whole turns plus the sector's
// angle, turning clockwise (negative), measured from zero.
float WheelFinalAngle(int sectorIndex);
// The final angle taken modulo 360 with its sign (-1830 gives -30, -2160 gives 0).
float WheelRestingAngle(float finalAngle);
// The prize of a resting angle (truncated to whole degrees), in cents.
std::int64_t WheelPrizeAt(float restingAngle);
// The wheel's rotation `seconds` into a spin from `startAngle` to `finalAngle`: a
// smootherstep that starts and ends at rest, and exactly `finalAngle` from 4 s on.
float WheelAngleAt(float startAngle, float finalAngle, float seconds);
// The sector of the wheel's picture under the pointer at rest: sector i's label is drawn
// at `WHEEL_SECTOR_ANGLES[i]` degrees counter-clockwise from the pointer.
int DrawWheelSector(Random& random);

// ---- Gift boxes ------------------------------------------------------------------------

constexpr int GIFT_BOX_COUNT = 4;
// The amounts in dollars the boxes draw from, each with chance 1/4.
constexpr std::array<int, GIFT_BOX_COUNT> GIFT_BOX_AMOUNTS{20, 50, 100, 200};
constexpr float GIFT_BOX_OPENING_SECONDS = 1.5F;

// The dollars in each box, from one drawn index (0 to 3) per box; two boxes may hold
// the same amount.
std::array<int, GIFT_BOX_COUNT> GiftBoxContents(const std::array<int, GIFT_BOX_COUNT>& drawnIndices);
std::array<int, GIFT_BOX_COUNT> DrawGiftBoxContents(Random& random);

// ---- Shoot-out -------------------------------------------------------------------------

constexpr int SHOOT_OUT_BALL_COUNT = 5;
// The prizes in dollars, drawn uniformly by index once all five balls are kicked.
constexpr std::array<int, SHOOT_OUT_BALL_COUNT> SHOOT_OUT_PRIZES{20, 50, 100, 150, 200};
constexpr float SHOOT_OUT_PRIZE_DELAY_SECONDS = 2.0F;
// The prize in cents once all five balls have flown, by the index drawn from 0 to 4;
// where the balls went does not change it.
std::int64_t ShootOutPrize(int drawnIndex);
// The prize in cents of the box the player opened.
std::int64_t GiftBoxPrize(const std::array<int, GIFT_BOX_COUNT>& contents, int chosenBox);
// The balls' start positions in the panel, by index. The lowest stays clear of the line
// of text under the balls.
struct PanelPoint {
    float x;
    float y;
};
constexpr std::array<PanelPoint, SHOOT_OUT_BALL_COUNT> SHOOT_OUT_BALL_STARTS{
    {{-500.0F, -120.0F}, {-250.0F, -180.0F}, {0.0F, -240.0F}, {250.0F, -180.0F}, {500.0F, -120.0F}}};

// A kick: the sideways force (positive is right), the upward force and the torque.
struct Kick {
    int sideways = 0;
    int upward = 0;
    int torque = 0;
};
// The kick of ball number `ballNumber` (1 to 5, from its name "Soc Ball (n)") given the
// three whole numbers drawn for it: `sideDraw` and `torqueDraw` in [20, 100) and [10, 50),
// `upDraw` in [20, 100) for balls 1, 3 and 5 and [20, 200) for balls 2 and 4. A number
// outside 1 to 5 is no kick.
Kick KickOf(int ballNumber, int sideDraw, int upDraw, int torqueDraw);
Kick DrawKick(int ballNumber, Random& random);
// The number in a ball's object name "Soc Ball (n)", 1 to 5; 0 for any other name.
int BallNumberOfName(const std::string& name);

// ---- Card match ------------------------------------------------------------------------

constexpr int MATCH_CARD_COUNT = 10;
constexpr int MATCH_PICTURE_COUNT = 5;
constexpr std::int64_t MATCH_FIRST_PRIZE = 20000;
constexpr std::int64_t MATCH_MISMATCH_COST = 2000;
constexpr std::int64_t MATCH_LOWEST_PRIZE = 2000;
// How long the five picture downloads may take together before the program's own
// pictures are used.
constexpr float MATCH_PICTURES_TIMEOUT_SECONDS = 6.0F;

// The prize after `mismatches` mismatched pairs: 20000 less 2000 each, never below 2000.
std::int64_t MatchPrize(int mismatches);
// The pictures under the ten cards: each picture twice (card i holds i % 5), then ten
// swaps of two positions drawn from 0 to 9.
using MatchBoard = std::array<int, MATCH_CARD_COUNT>;
MatchBoard ShuffledMatchBoard(Random& random);

} // namespace bonus_rules
} // namespace casino
