#pragma once

// The ranking's rows as they are shown, made from the store's ranking arrays without the
// engine: rank, name, balance and date texts, the colour of the rank band, and which row
// is the player's own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace casino {

struct RankColour {
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    friend bool operator==(const RankColour&, const RankColour&) = default;
};

// The band colour of a rank from 1: 1-10, 11-30, 31-100, 101-200 and 201-500 each have
// their own; a rank outside 1 to 500 takes the last band's.
RankColour RankRowColour(int rank);
// The backgrounds of the "You" row, which has no rank.
inline constexpr RankColour PLAYER_ROW_COLOUR{120, 84, 10};

// At most this many characters of a name are kept; the row's text then shrinks to fit.
inline constexpr std::size_t RANK_NAME_MAX_CHARACTERS = 32;
inline constexpr std::string_view PLAYER_ROW_NAME = "You";

struct RankRowView {
    // 0 for the "You" row.
    int m_rank = 0;
    std::string m_rankText;
    std::string m_name;
    std::string m_score;
    std::string m_date;
    RankColour m_colour;
    bool m_isPlayer = false;
};

// The latest ranking reply as the store keeps it: `count` rows from the top.
struct RankEntries {
    std::span<const std::string> m_names;
    std::span<const std::int64_t> m_scores;
    std::span<const std::string> m_dates;
    std::size_t m_count = 0;
};

// The player as the ranking knows them. The reply names no device, so the player's row
// is the first whose name and balance are the player's.
struct RankPlayer {
    std::string_view m_name;
    std::int64_t m_balance = 0;
};

// A name from the server as a row shows it: control characters and bytes that are not
// UTF-8 show as nothing, and it is cut to RANK_NAME_MAX_CHARACTERS.
std::string RankNameText(std::string_view name);

// One row per entry of the latest reply (never more than the arrays hold), the player's
// own marked; when the player is not among them, a last "You" row with the player's
// balance and no rank.
std::vector<RankRowView> BuildRankRows(const RankEntries& entries, const RankPlayer& player);

} // namespace casino
