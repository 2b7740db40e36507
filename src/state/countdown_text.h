#pragma once

#include <cstdint>
#include <string>

namespace casino {

// A free-play countdown as "hh:mm:ss" ("{0:00}:{1:00}:{2:00}"): hours are not limited
// to two digits, so 360000 seconds read "100:00:00". Only the low 32 bits of the
// seconds are shown, as the timers always have been; a value that reads negative there
// shows "00:00:00".
std::string FormatCountdown(std::int64_t secondsLeft);

} // namespace casino
