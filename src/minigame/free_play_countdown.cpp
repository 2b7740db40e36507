/*
 * Counts a player's free-play wait down frame by frame, changing the caller's seconds and the
 * countdown's accumulator in place, and renders what is left as clock text.
 */
#include "minigame/free_play_countdown.h"

#include <cmath>

#include <fmt/format.h>

namespace casino {

std::string FormatCountdown(std::int64_t secondsLeft) {
    // The upper half is dropped before the sign test, so 4294967301 (2^32 + 5) shows "00:00:05".
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(secondsLeft & 0xFFFFFFFF));
    const std::int32_t seconds = low < 0 ? 0 : low;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

std::string StepFreePlayCountdown(FreePlayCountdown& countdown, std::int64_t& secondsLeft, float frameSeconds) {
    countdown.m_elapsed += frameSeconds;
    if (countdown.m_elapsed >= 1.0F) {
        // Keeps only the fraction: 2.5 accumulated seconds take one second off and leave 0.5.
        countdown.m_elapsed = std::fmod(countdown.m_elapsed, 1.0F);
        --secondsLeft;
    }
    if (secondsLeft <= 0) {
        countdown.m_available = true;
        // A full accumulator makes the first frame after a refill count at once: 60 becomes 59.
        countdown.m_elapsed = 1.0F;
        secondsLeft = 0;
        return std::string(COUNTDOWN_READY_TEXT);
    }
    countdown.m_available = false;
    return FormatCountdown(secondsLeft);
}

} // namespace casino
