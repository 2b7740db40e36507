/*
 * Turns random draws into the outcomes of the bonus games: wheel angles and prizes, gift amounts,
 * ball kicks and card boards. The Draw functions and the shuffle take numbers from the Random they
 * are given, and the rest is plain arithmetic on its arguments, so an outcome can be worked out
 * again from its draws. Tables are read with at(), which throws on an index out of range.
 */
#include "lobby/bonus_rules.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/random.h"

namespace casino::bonus_rules {

float WheelFinalAngle(int sectorIndex) {
    const int angle = WHEEL_SECTOR_ANGLES.at(static_cast<std::size_t>(sectorIndex));
    return -static_cast<float>(angle + 1800);
}

float WheelRestingAngle(float finalAngle) { return std::fmod(finalAngle, 360.0F); }

// Sector 0 rests at -30 and pays 2000. The comparison is exact: a rest at -29.9 truncates to -29,
// matches no sector and pays WHEEL_OTHER_PRIZE.
std::int64_t WheelPrizeAt(float restingAngle) {
    const int whole = static_cast<int>(restingAngle);
    for (std::size_t i = 0; i < WHEEL_SECTOR_ANGLES.size(); ++i) {
        // A resting angle of 0 is the full turn, 360.
        const int resting = WHEEL_SECTOR_ANGLES.at(i) == 360 ? 0 : -WHEEL_SECTOR_ANGLES.at(i);
        if (whole == resting) {
            return WHEEL_SECTOR_PRIZES.at(i);
        }
    }
    return WHEEL_OTHER_PRIZE;
}

float WheelAngleAt(float startAngle, float finalAngle, float seconds) {
    if (seconds >= WHEEL_SPIN_SECONDS) {
        return finalAngle;
    }
    const float s = seconds <= 0.0F ? 0.0F : seconds / WHEEL_SPIN_SECONDS;
    // The curve has no speed at either end. Halfway, s = 0.5 gives 0.125 * (0.5 * -12 + 10) = 0.5,
    // half the turn.
    const float eased = s * s * s * (s * (6.0F * s - 15.0F) + 10.0F);
    return startAngle + (finalAngle - startAngle) * eased;
}

int DrawWheelSector(Random& random) { return random.Range(0, WHEEL_SECTOR_COUNT); }

std::array<int, GIFT_BOX_COUNT> GiftBoxContents(const std::array<int, GIFT_BOX_COUNT>& drawnIndices) {
    std::array<int, GIFT_BOX_COUNT> contents{};
    for (std::size_t box = 0; box < contents.size(); ++box) {
        contents.at(box) = GIFT_BOX_AMOUNTS.at(static_cast<std::size_t>(drawnIndices.at(box)));
    }
    return contents;
}

std::array<int, GIFT_BOX_COUNT> DrawGiftBoxContents(Random& random) {
    std::array<int, GIFT_BOX_COUNT> indices{};
    for (int& index : indices) {
        index = random.Range(0, GIFT_BOX_COUNT);
    }
    return GiftBoxContents(indices);
}

std::int64_t GiftBoxPrize(const std::array<int, GIFT_BOX_COUNT>& contents, int chosenBox) {
    return static_cast<std::int64_t>(contents.at(static_cast<std::size_t>(chosenBox))) * 100;
}

std::int64_t ShootOutPrize(int drawnIndex) {
    return static_cast<std::int64_t>(SHOOT_OUT_PRIZES.at(static_cast<std::size_t>(drawnIndex))) * 100;
}

Kick KickOf(int ballNumber, int sideDraw, int upDraw, int torqueDraw) {
    // {side base, direction}: balls 1 to 3 go right, 4 and 5 left.
    constexpr std::array<std::pair<int, int>, SHOOT_OUT_BALL_COUNT> kSides{
        {{500, 1}, {300, 1}, {100, 1}, {300, -1}, {500, -1}}};
    if (ballNumber < 1 || ballNumber > SHOOT_OUT_BALL_COUNT) {
        return {};
    }
    const auto [base, direction] = kSides.at(static_cast<std::size_t>(ballNumber - 1));
    // The draw is added before the sign, so it pushes outwards on both sides: ball 4 with a
    // sideDraw of 50 gets -(300 + 50) = -350.
    return {direction * (base + sideDraw), 500 + upDraw, 30 + torqueDraw};
}

Kick DrawKick(int ballNumber, Random& random) {
    const int sideDraw = random.Range(20, 100);
    const bool highUp = ballNumber == 2 || ballNumber == 4;
    const int upDraw = random.Range(20, highUp ? 200 : 100);
    const int torqueDraw = random.Range(10, 50);
    return KickOf(ballNumber, sideDraw, upDraw, torqueDraw);
}

int BallNumberOfName(const std::string& name) {
    for (int number = 1; number <= SHOOT_OUT_BALL_COUNT; ++number) {
        if (name == "Soc Ball (" + std::to_string(number) + ")") {
            return number;
        }
    }
    return 0;
}

std::int64_t MatchPrize(int mismatches) {
    // The limit is (20000 - 2000) / 2000 = 9 mismatches. Eight still pay 4000, nine or more pay
    // 2000, and a negative count pays as zero.
    if (mismatches >= (MATCH_FIRST_PRIZE - MATCH_LOWEST_PRIZE) / MATCH_MISMATCH_COST) {
        return MATCH_LOWEST_PRIZE;
    }
    return MATCH_FIRST_PRIZE - MATCH_MISMATCH_COST * (mismatches < 0 ? 0 : mismatches);
}

MatchBoard ShuffledMatchBoard(Random& random) {
    MatchBoard board{};
    for (int i = 0; i < MATCH_CARD_COUNT; ++i) {
        board.at(static_cast<std::size_t>(i)) = i % MATCH_PICTURE_COUNT;
    }
    // Swapping moves cards without changing them, so each picture stays on the board exactly
    // twice. Drawing the same position twice leaves the board as it was.
    for (int swap = 0; swap < MATCH_CARD_COUNT; ++swap) {
        const int a = random.Range(0, MATCH_CARD_COUNT);
        const int b = random.Range(0, MATCH_CARD_COUNT);
        std::swap(board.at(static_cast<std::size_t>(a)), board.at(static_cast<std::size_t>(b)));
    }
    return board;
}

} // namespace casino::bonus_rules
