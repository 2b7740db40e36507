/*
 * Checks the text of the free-play countdown and the step that moves it on by one frame. The step
 * adds the frame's time to an elapsed fraction, takes one second off the caller's count when that
 * reaches a whole second, and returns the text to show. At zero the text becomes "Ready!" and the
 * bonus is marked available.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "minigame/free_play_countdown.h"

namespace casino {
namespace {

TEST(Countdown, WritesHoursMinutesAndSeconds) {
    EXPECT_EQ(FormatCountdown(3661), "01:01:01");
    EXPECT_EQ(FormatCountdown(360000), "100:00:00");
    EXPECT_EQ(FormatCountdown(59), "00:00:59");
    EXPECT_EQ(FormatCountdown(0), "00:00:00");
    // Only the low 32 bits count: 2^32 + 61 reads as 61 seconds.
    EXPECT_EQ(FormatCountdown((std::int64_t{1} << 32) + 61), "00:01:01");
    // A negative count is written as zero, with no minus sign.
    EXPECT_EQ(FormatCountdown(-5), "00:00:00");
}

struct CountdownCase {
    const char* what;
    float elapsedBefore;
    std::int64_t secondsBefore;
    float frame;
    std::string text;
    std::int64_t secondsAfter;
    // What is left after the step. 0.75 + 0.5 makes 1.25, so one second is taken and 0.25 stays; a
    // frame of 3.5 also takes one second and keeps just the 0.5. When ready it is set to 1.0,
    // which is why a restart from there takes a second on its first frame, even one of length 0.
    float elapsedAfter;
    bool available;
};

TEST(FreePlayCountdownTest, OneFrameOfTheCountdown) {
    const CountdownCase cases[] = {
        {"an hour, a minute and a second", 0.0F, 3661, 0.5F, "01:01:01", 3661, 0.5F, false},
        {"hours are not limited to two digits", 0.0F, 360000, 0.25F, "100:00:00", 360000, 0.25F, false},
        {"a whole second taken", 0.75F, 3661, 0.5F, "01:01:00", 3660, 0.25F, false},
        {"a long frame takes one second only", 0.0F, 10, 3.5F, "00:00:09", 9, 0.5F, false},
        {"the first frame after a restart takes a second", 1.0F, 7200, 0.0F, "01:59:59", 7199, 0.0F, false},
        {"the last second runs out", 0.9F, 1, 0.2F, "Ready!", 0, 1.0F, true},
        {"zero is ready", 0.0F, 0, 0.1F, "Ready!", 0, 1.0F, true},
        {"a negative value is ready and put back to zero", 0.0F, -40, 0.1F, "Ready!", 0, 1.0F, true},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag starts as the opposite of what is expected, so the step has to write it in both
        // directions, clearing it while time is left and setting it at zero.
        FreePlayCountdown countdown{c.elapsedBefore, !c.available};
        std::int64_t seconds = c.secondsBefore;
        EXPECT_EQ(StepFreePlayCountdown(countdown, seconds, c.frame), c.text);
        EXPECT_EQ(seconds, c.secondsAfter);
        EXPECT_NEAR(countdown.m_elapsed, c.elapsedAfter, 1e-5F);
        EXPECT_EQ(countdown.m_available, c.available);
    }
}

TEST(FreePlayCountdownTest, ReadyStaysReadyFrameAfterFrame) {
    FreePlayCountdown countdown;
    // The count is passed by reference and reused, so a step that went on subtracting at zero
    // would show up as a negative value in a later frame.
    std::int64_t seconds = 0;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(StepFreePlayCountdown(countdown, seconds, 1.0F / 60.0F), "Ready!");
        EXPECT_EQ(seconds, 0);
    }
}

} // namespace
} // namespace casino
