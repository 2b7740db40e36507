// The ranking's rows from the store's arrays: only the latest reply's rows, the rank
// bands' colours, the player's own row or a last "You" row, and names from outside made
// safe to draw.

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "services/rank_rows.h"

namespace casino {
namespace {

// Arrays as large as the store's, filled with an older reply beyond the latest one.
struct RankArrays {
    static constexpr std::size_t kSize = 500;
    RankArrays() {
        for (std::size_t index = 0; index < kSize; ++index) {
            names[index] = "old" + std::to_string(index);
            scores[index] = 1000;
            dates[index] = "2026-01-01";
        }
    }
    RankEntries Entries(std::size_t count) const { return {names, scores, dates, count}; }

    std::array<std::string, kSize> names;
    std::array<std::int64_t, kSize> scores{};
    std::array<std::string, kSize> dates;
};

TEST(RankRows, OnlyTheLatestRepliesRowsShowAndTheStrangerGetsAYouRow) {
    RankArrays arrays;
    arrays.names[0] = "Ace";
    arrays.scores[0] = 123456789;
    arrays.dates[0] = "2026-12-24";
    const auto rows = BuildRankRows(arrays.Entries(3), {"Newcomer", 5});
    ASSERT_EQ(rows.size(), 4U) << "three rows of the reply and the player's";
    EXPECT_EQ(rows[0].m_rankText, "1.");
    EXPECT_EQ(rows[0].m_name, "Ace");
    EXPECT_EQ(rows[0].m_score, "$1,234,567.89");
    EXPECT_EQ(rows[0].m_date, "2026-12-24");
    EXPECT_EQ(rows[2].m_rankText, "3.");
    EXPECT_FALSE(rows[2].m_isPlayer);

    const RankRowView& you = rows.back();
    EXPECT_TRUE(you.m_isPlayer);
    EXPECT_EQ(you.m_rank, 0);
    EXPECT_EQ(you.m_rankText, "");
    EXPECT_EQ(you.m_name, "You");
    EXPECT_EQ(you.m_score, "$0.05");
    EXPECT_EQ(you.m_date, "");
    EXPECT_EQ(you.m_colour, PLAYER_ROW_COLOUR);

    EXPECT_EQ(BuildRankRows(arrays.Entries(0), {"Newcomer", 5}).size(), 1U) << "an empty ranking: only You";
}

TEST(RankRows, ThePlayersOwnRowIsMarkedOnceAndNoYouRowFollows) {
    RankArrays arrays;
    for (const std::size_t index : {4U, 7U}) {
        arrays.names[index] = "Me";
        arrays.scores[index] = 777;
    }
    arrays.names[2] = "Me"; // the name, but another balance
    const auto rows = BuildRankRows(arrays.Entries(10), {"Me", 777});
    ASSERT_EQ(rows.size(), 10U);
    for (const RankRowView& row : rows) {
        EXPECT_EQ(row.m_isPlayer, row.m_rank == 5) << "rank " << row.m_rank;
    }
    EXPECT_EQ(rows[4].m_colour, RankRowColour(5)) << "the own row keeps its band";
}

TEST(RankRows, EachBandHasItsColour) {
    struct Band {
        int first;
        int last;
        RankColour colour;
    };
    const Band kBands[] = {{1, 10, {64, 32, 64}},
                           {11, 30, {3, 59, 114}},
                           {31, 100, {114, 84, 3}},
                           {101, 200, {4, 65, 65}},
                           {201, 500, {67, 114, 3}}};
    for (const Band& band : kBands) {
        EXPECT_EQ(RankRowColour(band.first), band.colour) << band.first;
        EXPECT_EQ(RankRowColour(band.last), band.colour) << band.last;
    }
    EXPECT_NE(RankRowColour(10), RankRowColour(11));
    EXPECT_NE(RankRowColour(200), RankRowColour(201));

    RankArrays arrays;
    const auto rows = BuildRankRows(arrays.Entries(500), {"nobody", 0});
    EXPECT_EQ(rows[9].m_colour, RankRowColour(10));
    EXPECT_EQ(rows[499].m_colour, RankRowColour(500));
}

TEST(RankRows, NamesFromOutsideShowWithoutControlsAndWithinTheirLength) {
    struct Case {
        std::string raw;
        std::string shown;
    };
    const std::string longName(40, 'W');
    const Case kCases[] = {
        {"Plain Name", "Plain Name"},
        {"Tab\tNew\nLine\rEnd", "TabNewLineEnd"},
        {std::string("Nul\0Byte", 8), "NulByte"},
        {"Esc\x1b[31mRed\x7f", "Esc[31mRed"},
        {"C1\xc2\x85next", "C1next"},                      // U+0085, next line
        {"Sep\xe2\x80\xa8" "arated", "Separated"},          // U+2028, line separator
        {"Bad\xff\xfe bytes\xc3", "Bad bytes"},             // not UTF-8 at all, and a cut sequence
        {"Zo\xc3\xab \xf0\x9f\x8e\xb2", "Zo\xc3\xab \xf0\x9f\x8e\xb2"}, // kept: letters and a symbol
        {longName, std::string(RANK_NAME_MAX_CHARACTERS, 'W')},
        {"", ""},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(RankNameText(c.raw), c.shown) << c.raw;
    }
    // A name of many-byte characters is cut by characters, never inside one.
    std::string wide;
    for (int i = 0; i < 40; ++i) {
        wide += "\xe6\xbc\xa2";
    }
    EXPECT_EQ(RankNameText(wide).size(), RANK_NAME_MAX_CHARACTERS * 3);
}

} // namespace
} // namespace casino
