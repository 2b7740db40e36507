#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace casino {

// A free-play countdown as "hh:mm:ss" ("{0:00}:{1:00}:{2:00}"): hours are not limited
// to two digits, so 360000 seconds read "100:00:00". Only the low 32 bits of the
// seconds are shown, as the timers always have been; a value that reads negative there
// shows "00:00:00".
std::string FormatCountdown(std::int64_t secondsLeft);

// One countdown's own state: its accumulator of frame time and whether the free play is
// ready. The seconds left belong to the player's store, which may share them between
// several panels.
struct FreePlayCountdown {
    float m_elapsed = 1.0F;
    bool m_available = false;
};

inline constexpr std::string_view COUNTDOWN_READY_TEXT = "Ready!";

// One frame of a countdown: takes at most one second off `secondsLeft` per frame (the
// excess of a long frame is lost) and returns the text to show, "Ready!" at zero. The
// texts are short enough never to allocate.
std::string StepFreePlayCountdown(FreePlayCountdown& countdown, std::int64_t& secondsLeft, float frameSeconds);

} // namespace casino
