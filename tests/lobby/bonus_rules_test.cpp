// The free bonus games' prizes, outcomes and periods, without a scene.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "lobby/bonus_rules.h"
#include "net/server_replies.h"
#include "platform/random.h"
#include "state/common_mgr.h"

namespace casino {
namespace {

using namespace bonus_rules;

// The final angle is -(1830 + 30 × sector), which is at least five whole turns. The resting angle
// is what remains without them: sector 0 gives -1830 + 1800 = -30, and sector 11 gives -2160,
// exactly six turns, so 0.
TEST(FortuneWheelRules, EverySectorRestsOnItsOwnPrize) {
    struct Case {
        int sector;
        float finalAngle;
        float resting;
        std::int64_t prize;
    };
    const Case cases[] = {
        {0, -1830, -30, 2000},   {1, -1860, -60, 6000},   {2, -1890, -90, 14000},  {3, -1920, -120, 2000},
        {4, -1950, -150, 4000},  {5, -1980, -180, 18000}, {6, -2010, -210, 2000},  {7, -2040, -240, 6000},
        {8, -2070, -270, 10000}, {9, -2100, -300, 2000},  {10, -2130, -330, 4000}, {11, -2160, 0, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        EXPECT_FLOAT_EQ(WheelFinalAngle(c.sector), c.finalAngle);
        EXPECT_FLOAT_EQ(WheelRestingAngle(c.finalAngle), c.resting);
        EXPECT_EQ(WheelPrizeAt(c.resting), c.prize);
        // The turn ends exactly on the final angle, which shows the same sector.
        EXPECT_FLOAT_EQ(WheelAngleAt(-90.0F, c.finalAngle, WHEEL_SPIN_SECONDS), c.finalAngle);
    }
    // Prizes belong to exact resting angles, multiples of 30 from -330 to 0. -45 lies between two
    // of them and 30 is on the wrong side of zero, so both get the fallback prize.
    EXPECT_EQ(WheelPrizeAt(-45.0F), WHEEL_OTHER_PRIZE);
    EXPECT_EQ(WheelPrizeAt(30.0F), WHEEL_OTHER_PRIZE);
}

TEST(FortuneWheelRules, TheTurnStartsFromTheLastRestAndEasesOut) {
    EXPECT_FLOAT_EQ(WheelAngleAt(-30.0F, -2160.0F, 0.0F), -30.0F);
    // After 2 s exactly half the way is done: from -30 to -2160 is -2130, half of it is -1065, and
    // -30 - 1065 = -1095.
    EXPECT_FLOAT_EQ(WheelAngleAt(-30.0F, -2160.0F, 2.0F), -1095.0F);
    // A time past the end of the turn stays on the final angle and does not turn further.
    EXPECT_FLOAT_EQ(WheelAngleAt(-30.0F, -2160.0F, 9.0F), -2160.0F);
    // Slower in the last second than in the second before it.
    const float third = WheelAngleAt(0.0F, -1830.0F, 3.0F) - WheelAngleAt(0.0F, -1830.0F, 2.0F);
    const float fourth = WheelAngleAt(0.0F, -1830.0F, 4.0F) - WheelAngleAt(0.0F, -1830.0F, 3.0F);
    // The wheel turns towards smaller angles, so both differences are negative; they are negated
    // to compare distances.
    EXPECT_LT(-fourth, -third);
}

TEST(FortuneWheelRules, EverySectorComesUpAboutEquallyAndTheMeanIsSeventyFiveDollars) {
    // A generator with a fixed seed makes the counts the same each time, so the limits below
    // cannot fail by chance.
    Random random(11);
    std::array<int, WHEEL_SECTOR_COUNT> counts{};
    std::int64_t paid = 0;
    constexpr int kSpins = 120000;
    for (int i = 0; i < kSpins; ++i) {
        const int sector = DrawWheelSector(random);
        ++counts.at(static_cast<std::size_t>(sector));
        paid += WheelPrizeAt(WheelRestingAngle(WheelFinalAngle(sector)));
    }
    for (const int count : counts) {
        // 120,000 spins over 12 sectors expect 10,000 each; 400 is about four standard deviations.
        EXPECT_NEAR(count, kSpins / WHEEL_SECTOR_COUNT, 400);
    }
    // The twelve prizes add up to 90,000 cents, and 90,000 / 12 = 7,500, which is $75.
    EXPECT_NEAR(static_cast<double>(paid) / kSpins, 7500.0, 60.0);
}

TEST(GiftBoxRules, EachBoxHoldsTheAmountOfItsDrawnIndex) {
    struct Case {
        std::array<int, GIFT_BOX_COUNT> drawn;
        std::array<int, GIFT_BOX_COUNT> contents;
    };
    // The drawn numbers are indices into the amounts 20, 50, 100 and 200. Draws may repeat, so all
    // four boxes can hold the same amount.
    const Case cases[] = {
        {{0, 1, 2, 3}, {20, 50, 100, 200}},
        {{3, 3, 3, 3}, {200, 200, 200, 200}},
        {{2, 0, 2, 1}, {100, 20, 100, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GiftBoxContents(c.drawn), c.contents);
    }
    // The prize is always the opened box's, even when another box shows the same amount.
    const std::pair<int, std::int64_t> opened[] = {{0, 10000}, {1, 2000}, {2, 10000}, {3, 5000}};
    // Boxes hold whole dollars and the prize is in cents: the draw 2, 0, 2, 1 fills them with 100,
    // 20, 100 and 50, so box 3 pays 5,000.
    for (const auto& [box, prize] : opened) {
        EXPECT_EQ(GiftBoxPrize(GiftBoxContents({2, 0, 2, 1}), box), prize) << box;
    }
}

TEST(ShootOutRules, ThePrizeIsTheDrawnEntryWhereverTheBallsWent) {
    const std::int64_t prizes[] = {2000, 5000, 10000, 15000, 20000};
    // The drawn entry counts from 0, while the balls are numbered from 1.
    for (int drawn = 0; drawn < SHOOT_OUT_BALL_COUNT; ++drawn) {
        EXPECT_EQ(ShootOutPrize(drawn), prizes[drawn]) << drawn;
    }
}

TEST(ShootOutRules, EachBallIsKickedByItsNumber) {
    struct Case {
        int ball;
        Kick kick;
    };
    // Drawn: sideways 20, upward 30, torque 10.
    const Case cases[] = {
        {1, {520, 530, 40}}, {2, {320, 530, 40}},  {3, {120, 530, 40}},
        {4, {-320, 530, 40}}, {5, {-520, 530, 40}}, {0, {0, 0, 0}}, {6, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball);
        // The draws are added to fixed bases: ball 1 gets 500 + 20 sideways, 500 + 30 upward and
        // 30 + 10 torque. Balls 4 and 5 go the other way, so ball 4 gets -(300 + 20). A number
        // outside 1 to 5 gives no kick at all.
        const Kick kick = KickOf(c.ball, 20, 30, 10);
        EXPECT_EQ(kick.sideways, c.kick.sideways);
        EXPECT_EQ(kick.upward, c.kick.upward);
        EXPECT_EQ(kick.torque, c.kick.torque);
    }
    EXPECT_EQ(BallNumberOfName("Soc Ball (1)"), 1);
    EXPECT_EQ(BallNumberOfName("Soc Ball (5)"), 5);
    // A number out of range and a name without one both give 0, the ball number that KickOf
    // answers with no kick.
    EXPECT_EQ(BallNumberOfName("Soc Ball (6)"), 0);
    EXPECT_EQ(BallNumberOfName("Ball"), 0);
}

TEST(ShootOutRules, DrawnKicksStayInsideTheirRanges) {
    Random random(3);
    for (int i = 0; i < 2000; ++i) {
        // With the base of 500 taken off, ball 2 may draw 20 to 199 upward, while ball 5 stops at
        // 99.
        const Kick high = DrawKick(2, random);
        EXPECT_GE(high.upward, 520);
        EXPECT_LE(high.upward, 699);
        const Kick low = DrawKick(5, random);
        EXPECT_LE(low.upward, 599);
        // Ball 5 goes sideways in the negative direction, so the weakest kick, -520, is the upper
        // limit and -599 the lower.
        EXPECT_LE(low.sideways, -520);
        EXPECT_GE(low.sideways, -599);
        EXPECT_GE(low.torque, 40);
        EXPECT_LE(low.torque, 79);
    }
}

TEST(MatchRules, ThePrizeDropsTwentyDollarsAMismatchDownToTwenty) {
    // 20,000 less 2,000 a mismatch: 8 leave 4,000 and 9 leave 2,000. Ten would reach 0, but the
    // prize never drops below 2,000.
    const std::pair<int, std::int64_t> cases[] = {{0, 20000}, {1, 18000}, {5, 10000}, {8, 4000},
                                                  {9, 2000},  {10, 2000}, {40, 2000}};
    for (const auto& [mismatches, prize] : cases) {
        EXPECT_EQ(MatchPrize(mismatches), prize) << mismatches;
    }
}

TEST(MatchRules, TheBoardHoldsEveryPictureTwice) {
    Random random(5);
    for (int deal = 0; deal < 50; ++deal) {
        MatchBoard board = ShuffledMatchBoard(random);
        // Sorting takes the order away, so the comparison checks only that each of the five
        // pictures is there twice.
        std::sort(board.begin(), board.end());
        EXPECT_EQ(board, (MatchBoard{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    }
}

// The player record at start and the bonus-time reply of the free-bonus button count the
// server's elapsed time against the same period the games restart with, so reopening a
// panel never changes the wait.
TEST(FreeBonusPeriod, BothRepliesCountAgainstTheSeasonsPeriod) {
    struct Case {
        int skin;
        std::int64_t period;
    };
    // Skins 2 and 3 have the two-hour period; the others, with 7 standing for a number outside the
    // known seasons, fall back to four hours.
    const Case cases[] = {{0, 14400}, {1, 14400}, {2, 7200}, {3, 7200}, {7, 14400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        EXPECT_EQ(server_replies::FreeBonusPeriod(c.skin), c.period);
        // The store is a singleton, so it is destroyed before each case to keep the last case's
        // seconds out. The reference must be taken afterwards.
        CommonMgr::Destroy();
        CommonMgr& store = CommonMgr::Instance();
        // The skin has to be set before the replies are handled, because it decides the period
        // they count against.
        store.SKIN_1 = c.skin;
        ASSERT_EQ(server_replies::DispGetQVBonusTime(store, R"([{"time_bonus":"100"}])"), ReplyOutcome::Applied);
        // 100 s after the last play, a period of 14,400 leaves 14,300 and one of 7,200 leaves
        // 7,100.
        EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, c.period - 100);
        ASSERT_EQ(server_replies::DispGetQVPoint(
                      store, R"([{"name":"P","point":"1","get_bonus":"0","max_win_cash":"0","max_win_hit":"0",)"
                             R"("review":"0","moregame":"0","moreurl":"","time_bonus":"100","time_slide":"0"}])"),
                  ReplyOutcome::Applied);
        EXPECT_EQ(store.BONUS_TIME_LEFT_SEC, c.period - 100);
    }
    // Leaves no changed store behind for other tests in the same process.
    CommonMgr::Destroy();
}

} // namespace
} // namespace casino
