/*
 * Turns a number of seconds into clock text.
 */
#include "state/countdown_text.h"

#include <fmt/format.h>

namespace casino {

std::string FormatCountdown(std::int64_t secondsLeft) {
    // 4294967301 keeps 5 and shows 00:00:05; 4294967295 becomes -1 and shows zero.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(secondsLeft & 0xFFFFFFFF));
    const std::int32_t seconds = low < 0 ? 0 : low;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

} // namespace casino
