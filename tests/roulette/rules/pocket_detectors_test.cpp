/*
 * Checks how a ball resting on a pocket detector becomes a result. SetHitting marks a detector as
 * touched, and each Step during a spin lengthens its count, which leads first to a sound and later
 * to a settled report. DecideSpin turns that report into a number, or falls back on the pocket
 * under the ball when time runs out. Durations are counted in steps, so they depend on the step
 * rate.
 */
#include <gtest/gtest.h>

#include "roulette/rules/pocket_detectors.h"

namespace casino::roulette {
namespace {

TEST(DetectorTiming, CountsTheFrameRuleInPhysicsSteps) {
    // The limit is 15 seconds at each rate. The other two counts scale from the 60 row and lose
    // their fraction: at 50 they come to 4.17 and 84.17, giving 4 and 84.
    const struct {
        double rate;
        int sound;
        int settle;
        int limit;
    } cases[] = {{60.0, 5, 101, 900}, {120.0, 10, 202, 1800}, {50.0, 4, 84, 750}};
    for (const auto& c : cases) {
        const DetectorTiming timing = DetectorTiming::ForStepRate(c.rate);
        EXPECT_EQ(timing.stepsToSound, c.sound) << c.rate;
        EXPECT_EQ(timing.stepsToSettle, c.settle) << c.rate;
        EXPECT_EQ(timing.stepsToTimeLimit, c.limit) << c.rate;
    }
}

class PocketDetectorsTest : public ::testing::Test {
protected:
    // Steps until a detector settles, or -1 within `limit` steps.
    int StepsToSettle(int limit, bool spinning = true) {
        // Counting from 1 makes the result the number of Step calls made, including the one that
        // settled.
        for (int step = 1; step <= limit; ++step) {
            if (detectors.Step(spinning).settledDetector >= 0) {
                return step;
            }
        }
        return -1;
    }

    // At 120 steps a second the sound is due on step 10 and the settlement on step 202.
    PocketDetectors detectors{DetectorTiming::ForStepRate(120.0)};
};

TEST_F(PocketDetectorsTest, ABallHeldForTheWholeRunSettlesOnItsLastStep) {
    detectors.SetHitting(12, true);
    int soundStep = -1;
    for (int step = 1; step <= 202; ++step) {
        const auto report = detectors.Step(true);
        if (report.soundDetector == 12) {
            soundStep = step;
        }
        if (step < 202) {
            ASSERT_EQ(report.settledDetector, -1) << step;
        } else {
            EXPECT_EQ(report.settledDetector, 12);
        }
    }
    // Later sound reports would overwrite soundStep, so 10 also shows that the sound was reported
    // once.
    EXPECT_EQ(soundStep, 10);
    // Staying on afterwards reports nothing more.
    EXPECT_EQ(StepsToSettle(500), -1);
}

TEST_F(PocketDetectorsTest, ReEnteringAPocketRestartsTheCount) {
    detectors.SetHitting(3, true);
    // 201 steps stop just one short of settling.
    for (int step = 0; step < 201; ++step) {
        ASSERT_EQ(detectors.Step(true).settledDetector, -1);
    }
    detectors.SetHitting(3, false);
    detectors.Step(true);
    EXPECT_EQ(detectors.HitSteps(3), 0);
    detectors.SetHitting(3, true);
    // One step off the detector cleared the count, so the full 202 are needed again rather than
    // the single step that was missing.
    EXPECT_EQ(StepsToSettle(1000), 202);
}

TEST_F(PocketDetectorsTest, NothingCountsWhileNoSpinIsInPlay) {
    detectors.SetHitting(0, true);
    EXPECT_EQ(StepsToSettle(1000, false), -1);
    EXPECT_EQ(detectors.HitSteps(0), 0);
}

TEST_F(PocketDetectorsTest, TheFirstOfTwoDetectorsFinishingTogetherIsReported) {
    // Detector 30 is switched on first, yet 7 is reported: a tie goes to the lower index, not to
    // the earlier contact.
    detectors.SetHitting(30, true);
    detectors.SetHitting(7, true);
    PocketDetectors::StepReport report;
    for (int step = 0; step < 202; ++step) {
        report = detectors.Step(true);
    }
    EXPECT_EQ(report.settledDetector, 7);
}

// At 100 steps a second the limit is 1500. A detector that settles on that very step still beats
// the limit, and one step earlier with nothing settled there is no decision.
TEST(DecideSpin, ADetectorDecidesAndAfterTheTimeLimitThePocketUnderTheBall) {
    const DetectorTiming timing = DetectorTiming::ForStepRate(100.0);
    const struct {
        const char* name;
        int settled;
        int steps;
        std::optional<int> number;
        bool byTimeLimit;
    } cases[] = {
        {"still rolling", -1, 1499, std::nullopt, false},
        {"settled by detector 21", 21, 800, DOUBLE_ZERO, false},
        {"settled on the last step of the limit", 0, 1500, 14, false},
        {"the limit: the pocket under the ball, 1, decides", -1, 1500, 2, true},
    };
    for (const auto& c : cases) {
        PocketDetectors::StepReport report;
        report.settledDetector = c.settled;
        const auto decision = DecideSpin(report, c.steps, timing, 1);
        // This has to stop the test on a mismatch, because the expected number is dereferenced
        // below.
        ASSERT_EQ(decision.has_value(), c.number.has_value()) << c.name;
        if (decision) {
            EXPECT_EQ(decision->number, *c.number) << c.name;
            EXPECT_EQ(decision->byTimeLimit, c.byTimeLimit) << c.name;
        }
    }
}

TEST(PocketDetectorNumbers, DetectorTwentyOneReportsDoubleZero) {
    EXPECT_EQ(PocketDetectors::NumberOf(21), DOUBLE_ZERO);
    EXPECT_EQ(PocketDetectors::NumberOf(0), 14);
    EXPECT_EQ(PocketDetectors::NumberOf(37), 35);
}

} // namespace
} // namespace casino::roulette
