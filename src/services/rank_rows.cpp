/*
 * Turns the ranking arrays into rows of finished text and colour. A rank is not read from the data
 * but is the entry's position counted from 1, so the entries must come in rank order.
 */
#include "services/rank_rows.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/utf8_text.h"
#include "state/money.h"

namespace casino {

namespace {

struct RankBand {
    int m_lastRank;
    RankColour m_colour;
};

// Must stay in ascending order, because the first band that reaches the rank wins: rank 30 passes
// over 10 and takes the second band, rank 31 the third.
constexpr std::array<RankBand, 5> kBands{{
    {10, {64, 32, 64}},
    {30, {3, 59, 114}},
    {100, {114, 84, 3}},
    {200, {4, 65, 65}},
    {500, {67, 114, 3}},
}};

} // namespace

RankColour RankRowColour(int rank) {
    for (const RankBand& band : kBands) {
        if (rank >= 1 && rank <= band.m_lastRank) {
            return band.m_colour;
        }
    }
    return kBands.back().m_colour;
}

std::string RankNameText(std::string_view name) { return DisplayableLine(name, RANK_NAME_MAX_CHARACTERS); }

std::vector<RankRowView> BuildRankRows(const RankEntries& entries, const RankPlayer& player) {
    // The shortest array limits the rows: a count of 500 with 480 dates gives 480.
    const std::size_t count =
        std::min({entries.m_count, entries.m_names.size(), entries.m_scores.size(), entries.m_dates.size()});
    std::vector<RankRowView> rows;
    rows.reserve(count + 1);
    bool playerFound = false;
    for (std::size_t index = 0; index < count; ++index) {
        const int rank = static_cast<int>(index) + 1;
        RankRowView& row = rows.emplace_back();
        row.m_rank = rank;
        row.m_rankText = fmt::format("{}.", rank);
        row.m_name = RankNameText(entries.m_names[index]);
        row.m_score = FormatMoney(entries.m_scores[index], MoneyStyle::DollarsWithSign);
        row.m_date = DisplayableLine(entries.m_dates[index], RANK_NAME_MAX_CHARACTERS);
        row.m_colour = RankRowColour(rank);
        // Compares the raw name, not the cut one, and marks only the first match.
        if (!playerFound && entries.m_names[index] == player.m_name && entries.m_scores[index] == player.m_balance) {
            row.m_isPlayer = true;
            playerFound = true;
        }
    }
    // Rank, rank text and date keep their empty defaults.
    if (!playerFound) {
        RankRowView& you = rows.emplace_back();
        you.m_name = std::string(PLAYER_ROW_NAME);
        you.m_score = FormatMoney(player.m_balance, MoneyStyle::DollarsWithSign);
        you.m_colour = PLAYER_ROW_COLOUR;
        you.m_isPlayer = true;
    }
    return rows;
}

} // namespace casino
