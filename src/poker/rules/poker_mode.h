#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace casino {

// The video poker variant. NONE_MODE and every value outside 0 to 15 grade as Jacks or Better.
enum class PokerMode : std::int32_t {
    JACKS_OR_BETTER_MODE = 0,
    DEUCES_WILD_MODE = 1,
    JOKERS_WILD_MODE = 2,
    ALL_AMERICAN_MODE = 3,
    WHITE_HOT_ACES_MODE = 4,
    ACES_AND_FACES_MODE = 5,
    DOUBLE_DEUCES_WILD_MODE = 6,
    TRIPLE_DEUCES_WILD_MODE = 7,
    BONUS_DEUCES_WILD_MODE = 8,
    DOUBLE_BONUS_DEUCES_WILD_MODE = 9,
    SUPER_BONUS_DEUCES_WILD_MODE = 10,
    BONUS_POKER_DELUXE_MODE = 11,
    BONUS_POKER_MODE = 12,
    DOUBLE_BONUS_POKER_MODE = 13,
    DOUBLE_DOUBLE_BONUS_POKER_MODE = 14,
    TRIPLE_DOUBLE_BONUS_MODE = 15,
    NONE_MODE = 16,
};

// The sixteen playable variants and NONE_MODE.
inline constexpr int POKER_MODE_COUNT = 17;

constexpr int ToInt(const PokerMode mode) { return static_cast<int>(mode); }

// The display name of a mode; "JACKS OR BETTER" for NONE_MODE and any unknown value.
std::string_view GetModeName(PokerMode mode);

// True for the modes in which every 2 is wild, whose cards show wild deuce faces.
bool IsDeucesWildFamily(PokerMode mode);

// Reads a mode from its number (0 to 16) or from its display name with spaces or
// underscores in any case ("deuces_wild", "Double Bonus Poker"). The name
// "JACKS OR BETTER" reads as JACKS_OR_BETTER_MODE.
std::optional<PokerMode> ParsePokerMode(std::string_view text);

} // namespace casino
