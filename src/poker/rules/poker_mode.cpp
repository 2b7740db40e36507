/*
 * Converts a poker mode to its display name and back, and tells which modes have wild deuces. Both
 * conversions use one table in which a name's position is the mode's number, so the enum and the
 * table must change together. Looking up a name falls back to the first entry for a number out of
 * range, while parsing reports failure with an empty optional.
 */
#include "poker/rules/poker_mode.h"

#include <charconv>

namespace casino {

namespace {

// NONE_MODE is 16, so the seventeenth entry repeats the first name. Parsing by name scans from the
// front and therefore stops at mode 0 for it.
constexpr std::array<std::string_view, POKER_MODE_COUNT> MODE_NAMES = {
    "JACKS OR BETTER",
    "DEUCES WILD",
    "JOKERS WILD",
    "ALL AMERICAN",
    "WHITE HOT ACES",
    "ACES AND FACES",
    "DOUBLE DEUCES WILD",
    "TRIPLE DEUCES WILD",
    "BONUS DEUCES WILD",
    "DOUBLE BONUS DEUCES WILD",
    "SUPER BONUS DEUCES WILD",
    "BONUS POKER DELUXE",
    "BONUS POKER",
    "DOUBLE BONUS POKER",
    "DOUBLE DOUBLE BONUS POKER",
    "TRIPLE DOUBLE BONUS",
    "JACKS OR BETTER",
};

char Normalised(const char character) {
    if (character == '_') {
        return ' ';
    }
    if (character >= 'a' && character <= 'z') {
        return static_cast<char>(character - 'a' + 'A');
    }
    return character;
}

} // namespace

std::string_view GetModeName(const PokerMode mode) {
    const int value = ToInt(mode);
    if (value < 0 || value >= POKER_MODE_COUNT) {
        return MODE_NAMES[0];
    }
    return MODE_NAMES[static_cast<std::size_t>(value)];
}

bool IsDeucesWildFamily(const PokerMode mode) {
    switch (mode) {
    case PokerMode::DEUCES_WILD_MODE:
    case PokerMode::DOUBLE_DEUCES_WILD_MODE:
    case PokerMode::TRIPLE_DEUCES_WILD_MODE:
    case PokerMode::BONUS_DEUCES_WILD_MODE:
    case PokerMode::DOUBLE_BONUS_DEUCES_WILD_MODE:
    case PokerMode::SUPER_BONUS_DEUCES_WILD_MODE: return true;
    default: return false;
    }
}

std::optional<PokerMode> ParsePokerMode(const std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Only text that is a number to its last character counts as one. "12" gives mode 12 and "17"
    // is refused, while "3x" stops early, goes on to the names and matches none.
    if (error == std::errc{} && end == text.data() + text.size()) {
        if (number < 0 || number >= POKER_MODE_COUNT) {
            return std::nullopt;
        }
        return static_cast<PokerMode>(number);
    }
    for (std::size_t mode = 0; mode < MODE_NAMES.size(); ++mode) {
        const std::string_view name = MODE_NAMES[mode];
        if (name.size() != text.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t index = 0; index < name.size() && same; ++index) {
            same = Normalised(text[index]) == name[index];
        }
        if (same) {
            return static_cast<PokerMode>(mode);
        }
    }
    return std::nullopt;
}

} // namespace casino
