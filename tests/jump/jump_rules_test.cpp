// The jump runner's rules: the jump and its ceiling, the pay per pillar, the end of a
// run, the tilt and the scrolling background.

#include <gtest/gtest.h>

#include "jump/jump_rules.h"

namespace casino::jump {
namespace {

// The first argument is a height and the second a mass; the comparison with the ceiling includes
// the ceiling itself.
TEST(JumpRule, ATapAboveTheCeilingOnlyStopsTheClimb) {
    struct Case {
        float height;
        bool push;
    };
    // A height of exactly 8 still pushes and 8.01 does not, while a height below zero counts as
    // under the ceiling like any other.
    for (const Case c : {Case{0.0F, true}, Case{8.0F, true}, Case{8.01F, false}, Case{12.0F, false}, Case{-3.0F, true}}) {
        const Jump jump = JumpRule(c.height, 1.0F);
        EXPECT_EQ(jump.push, c.push) << c.height;
        // The speed is an impulse result: 500 × 0.02 / 1 = 10. Without a push it must be exactly
        // 0, which is what stops the climb.
        EXPECT_FLOAT_EQ(jump.upwardSpeed, c.push ? 10.0F : 0.0F) << "500 over a 0.02 s step on 1 kg";
    }
    // Twice the mass halves the speed: 500 × 0.02 / 2 = 5.
    EXPECT_FLOAT_EQ(JumpRule(0.0F, 2.0F).upwardSpeed, 5.0F);
}

TEST(RunnerRun, EveryPillarPaysTwoDollarsAndTheFiftiethCompletesTheRun) {
    RunnerRun run;
    EXPECT_EQ(run.PillarPassed().cents, 0) << "nothing before the start";
    ASSERT_TRUE(run.Start());
    // The loop makes 49 passes, so the next one is the fiftieth: 50 × 200 cents gives 10,000 paid,
    // and 2 points a pillar give a score of 100.
    for (int pillar = 1; pillar < 50; ++pillar) {
        const PillarPass pass = run.PillarPassed();
        ASSERT_EQ(pass.cents, 200);
        ASSERT_FALSE(pass.completed) << pillar;
    }
    const PillarPass last = run.PillarPassed();
    EXPECT_TRUE(last.completed);
    EXPECT_EQ(last.cents, 200);
    EXPECT_EQ(run.Phase(), RunPhase::Completed);
    EXPECT_EQ(run.Paid(), 10'000);
    EXPECT_EQ(run.Score(), 100);
    EXPECT_EQ(run.PillarPassed().cents, 0) << "a pillar after the end pays nothing";
    EXPECT_FALSE(run.Stop()) << "a crash after completing changes nothing";
    EXPECT_EQ(run.Phase(), RunPhase::Completed);
    EXPECT_FALSE(run.Start()) << "one run per visit";
}

TEST(RunnerRun, ACrashEndsTheRunOnce) {
    RunnerRun run;
    // Stop returns true just for the call that ends a running run, so a second crash report can be
    // told from the first.
    EXPECT_FALSE(run.Stop()) << "no run to stop";
    ASSERT_TRUE(run.Start());
    run.PillarPassed();
    EXPECT_TRUE(run.Stop());
    EXPECT_FALSE(run.Stop());
    EXPECT_EQ(run.Phase(), RunPhase::Stopped);
    EXPECT_EQ(run.PillarPassed().cents, 0);
    EXPECT_EQ(run.Paid(), 200);
}

TEST(RunnerMotion, TiltSpeedAndScroll) {
    EXPECT_FLOAT_EQ(RunnerTilt(-2.5F, 3.0F), -60.0F);
    // With 0 as the first argument the tilt is twice the second: 3 gives 6 and -4 gives -8.
    EXPECT_FLOAT_EQ(RunnerTilt(0.0F, 3.0F), 6.0F);
    EXPECT_FLOAT_EQ(RunnerTilt(0.0F, -4.0F), -8.0F);
    float speed = 0.0F;
    for (int frame = 0; frame < 100; ++frame) {
        speed = RunnerSpeed(speed, 1);
    }
    // The tolerance is there because a hundred float steps gather rounding errors.
    EXPECT_NEAR(speed, 1.0F, 1e-4F) << "full speed after 100 frames";
    EXPECT_FLOAT_EQ(RunnerSpeed(1.0F, 1), 1.0F) << "and no faster";
    EXPECT_FLOAT_EQ(RunnerSpeed(0.5F, 0), 0.5F);
    struct Case {
        float travel;
        float factor;
        float x;
    };
    // The background moves left by travel × factor and wraps every 32 units: 33 leaves -1, and 40
    // × 2 = 80 loses two wraps of 32 and leaves -16.
    for (const Case c : {Case{0.0F, 1.0F, 0.0F}, Case{10.0F, 1.0F, -10.0F}, Case{33.0F, 1.0F, -1.0F},
                         Case{20.0F, 0.5F, -10.0F}, Case{40.0F, 2.0F, -16.0F}}) {
        EXPECT_FLOAT_EQ(ScrollX(c.travel, c.factor), c.x) << c.travel << " x " << c.factor;
    }
}

} // namespace
} // namespace casino::jump
