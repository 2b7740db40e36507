// The shooting gallery's rules: points and credits of a wave, the picks of a wave, the
// rails' ends, the magazine and the end of a round.

#include <vector>

#include <gtest/gtest.h>

#include "gallery/gallery_rules.h"

namespace casino::gallery {
namespace {

// Each further hit in a wave is worth 10 points more than the last, and a point is worth 100
// cents, so the third hit gives 30 points and 3000 cents.
TEST(GalleryRound, TheHitsOfAWaveScoreTenTwentyThirtyAndANewWaveStartsAgain) {
    GalleryRound round(0.0F, 30.0F);
    round.Step(0.1F);
    struct Case {
        int points;
        std::int64_t cents;
    };
    for (const Case expected : {Case{10, 1000}, Case{20, 2000}, Case{30, 3000}}) {
        const int points = round.Hit();
        EXPECT_EQ(points, expected.points);
        EXPECT_EQ(PointsToCents(points), expected.cents);
    }
    EXPECT_EQ(round.Score(), 60);
    // Only the value of the next hit goes back to 10, where a fourth hit in the same wave would
    // have followed the 30.
    round.NewWave();
    EXPECT_EQ(round.Hit(), 10);
}

TEST(GalleryRound, NoHitCountsOnceTheTimeIsUp) {
    // One second of delay, then two of play. All the steps are exact in binary floating point, so
    // 2.0 - 1.5 - 0.5 lands on zero without a rounding error that could move the end to another
    // step.
    GalleryRound round(1.0F, 2.0F);
    EXPECT_FALSE(round.CanShoot()) << "the start delay";
    EXPECT_FALSE(round.Step(1.0F));
    EXPECT_TRUE(round.CanShoot());
    EXPECT_FALSE(round.Step(1.5F));
    EXPECT_TRUE(round.Step(0.5F)) << "the step that reaches zero ends the round";
    EXPECT_FALSE(round.Step(0.5F)) << "and only that one";
    EXPECT_EQ(round.Phase(), RoundPhase::Over);
    EXPECT_FALSE(round.CanShoot());
    // A hit reported after the end returns 0 points and leaves the score alone, so a late caller
    // needs no check of its own.
    EXPECT_EQ(round.Hit(), 0);
    EXPECT_EQ(round.Score(), 0);
}

TEST(RailStep, TargetsRideTheirRailAndWrapAtTheEnds) {
    struct Case {
        float x;
        int direction;
        float seconds;
        float expected;
    };
    // A step moves direction * 2 * seconds. 10.4 + 0.2 = 10.6 is past 10.5, so the target goes to
    // exactly -10.5; the 0.1 of overshoot is dropped, not carried over to the other end.
    const Case cases[] = {
        {0.0F, 1, 0.5F, 1.0F},     // right at 2 units a second
        {0.0F, -1, 0.5F, -1.0F},   // left
        {10.4F, 1, 0.1F, -10.5F},  // past the right end: back in at the left end
        {-10.4F, -1, 0.1F, 10.5F}, // past the left end: back in at the right end
        {10.5F, 1, 0.0F, 10.5F},   // standing on the end is not past it
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RailStep(c.x, c.direction, 2.0F, c.seconds, -10.5F, 10.5F), c.expected)
            << c.x << " moving " << c.direction;
    }
}

TEST(TargetScale, OnlyTheRailMirrorsATarget) {
    // The sign of the result comes from the direction alone and its size from the drawn scale: 0.9
    // gives 0.9 to the right and -0.9 to the left.
    for (const float drawn : {0.9F, 1.0F, 1.1F}) {
        EXPECT_FLOAT_EQ(TargetScaleX(drawn, 1), drawn);
        EXPECT_FLOAT_EQ(TargetScaleX(drawn, -1), -drawn);
    }
    EXPECT_GT(TargetScaleX(-0.5F, 1), 0.0F) << "a negative draw never flips a rightward target";
}

TEST(PickWave, AWaveOfFiveWithThreeTargetsInTheAreaPicksThoseThree) {
    // Targets 1, 4 and 6 are inside |x| < 4.
    const std::vector<float> x{-8.0F, 1.0F, 6.0F, -5.0F, -3.9F, 9.0F, 0.0F, 4.0F};
    // The picker counts 0, 1, 2 and so on, wrapped to the eight targets. Targets 1, 4 and 6 are
    // found by the seventh draw; the other 18 draws only meet targets outside the area or already
    // picked, which are not taken twice. Target 7 at exactly 4.0 is outside, as the limit is
    // strict.
    int draw = 0;
    const Wave wave = PickWave([&draw](int n) { return draw++ % n; }, x, 5, 4.0F);
    ASSERT_EQ(wave.m_count, 3);
    EXPECT_EQ(std::vector<int>(wave.Targets().begin(), wave.Targets().end()), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(draw, 25) << "all 25 tries are spent looking for the other two";
}

TEST(PickWave, AWaveStopsOnceItHasItsTargets) {
    const std::vector<float> x{0.0F, 1.0F, 2.0F, 3.0F};
    int draw = 0;
    const Wave wave = PickWave([&draw](int n) { return draw++ % n; }, x, 2, 4.0F);
    EXPECT_EQ(wave.m_count, 2);
    // Targets 0 and 1 both fit, so the wave is full after two draws and the picker isn't asked
    // again.
    EXPECT_EQ(draw, 2);
    // This picker ignores its argument, since a remainder by zero would be undefined if it were
    // called for an empty list.
    EXPECT_EQ(PickWave([](int) { return 0; }, std::vector<float>{}, 3, 4.0F).m_count, 0) << "no targets";
}

TEST(Magazine, TheSeventhShotWithoutReloadingDoesNothing) {
    Magazine magazine(6);
    for (int shot = 1; shot <= 6; ++shot) {
        EXPECT_TRUE(magazine.Fire()) << "shot " << shot;
    }
    // A refused shot takes nothing, so the count stays at 0 and doesn't go negative.
    EXPECT_FALSE(magazine.Fire());
    EXPECT_FLOAT_EQ(magazine.Left(), 0.0F);
    magazine.Reload();
    EXPECT_FLOAT_EQ(magazine.Left(), 6.0F);
    EXPECT_TRUE(magazine.Fire());
}

TEST(GalleryTexts, TimeScoreAndCredits) {
    // The two cases together fix the rounding: 29.6 shown as 30 rules out cutting off, and 4.4
    // shown as 04 rules out rounding up. One digit is padded with a zero.
    EXPECT_EQ(TimeText(29.6F), "30");
    EXPECT_EQ(TimeText(4.4F), "04");
    EXPECT_EQ(TimeText(0.0F), "00");
    EXPECT_EQ(ScoreText(120), "SCORE 120");
    EXPECT_EQ(CreditsText(120), "GET 120 COINS");
}

} // namespace
} // namespace casino::gallery
