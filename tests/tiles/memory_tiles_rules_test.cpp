// The memory-tiles rules without a scene: the ten levels, the board, the patterns and a
// run's taps, score and single payout.

#include <set>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "tiles/memory_tiles_rules.h"

namespace casino::memory_tiles {
namespace {

TEST(MemoryTilesLevels, EachLevelLightsItsTilesOnItsGrid) {
    struct Level {
        int tiles;
        int width;
    };
    // Each pair gives the number of tiles to find and the grid width for one level. The counts
    // don't rise steadily: a wider grid can start with fewer tiles, as when six on 4x4 is followed
    // by five on 5x5.
    constexpr Level kLevels[LEVEL_COUNT] = {{3, 3}, {4, 3}, {4, 4}, {5, 4}, {6, 4},
                                            {5, 5}, {6, 5}, {7, 5}, {8, 5}, {6, 6}};
    int perfect = 0;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        EXPECT_EQ(TilesToFind(level), kLevels[level].tiles) << "level " << level;
        EXPECT_EQ(GridWidthOfLevel(level), kLevels[level].width) << "level " << level;
        // A pattern holds distinct tiles, so a level asking for more than width times width could
        // never be lit.
        EXPECT_LE(TilesToFind(level), GridWidthOfLevel(level) * GridWidthOfLevel(level));
        perfect += TilesToFind(level);
    }
    // 3+4+4+5+6+5+6+7+8+6 = 54. The perfect run below scores the same number, one point per tile,
    // so changing a level means changing both tests.
    EXPECT_EQ(perfect, 54) << "a perfect run";
}

TEST(MemoryTilesBoard, TilesFillTheBoardWithTheGapsBetweenThem) {
    for (int width = FIRST_GRID_WIDTH; width <= LAST_GRID_WIDTH; ++width) {
        const float cell = CellSize(width);
        // A row of n tiles has n - 1 gaps, and none at the outer edges.
        EXPECT_FLOAT_EQ(cell * static_cast<float>(width) + TILE_SPACE * static_cast<float>(width - 1), GRID_EDGE_SIZE);
        const TilePosition first = TileCentre(0, width);
        // Tiles are numbered row by row from the top left, so a 3x3 grid ends at tile 8.
        const TilePosition last = TileCentre(width * width - 1, width);
        // The top-left tile touches the board's top-left corner; the last mirrors it.
        EXPECT_FLOAT_EQ(first.x - cell / 2, -GRID_EDGE_SIZE / 2) << width;
        EXPECT_FLOAT_EQ(first.y + cell / 2, GRID_EDGE_SIZE / 2) << width;
        // The board is centred on the origin, so opposite corners differ only in sign.
        EXPECT_FLOAT_EQ(last.x, -first.x) << width;
        EXPECT_FLOAT_EQ(last.y, -first.y) << width;
        // The second tile of a row sits one cell and one gap to the right.
        EXPECT_FLOAT_EQ(TileCentre(1, width).x - first.x, cell + TILE_SPACE);
        // Index width is the first tile of the second row. The step is negative because y grows
        // upwards.
        EXPECT_FLOAT_EQ(TileCentre(width, width).y - first.y, -(cell + TILE_SPACE));
    }
}

TEST(MemoryTilesPattern, PatternsAreDistinctTilesOfTheGridAndReplayFromTheSeed) {
    // The square grids of widths 3 to 6.
    for (const int tileCount : {9, 16, 25, 36}) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            Random random(seed);
            // Eight out of nine leaves a single tile out, so a picker that repeated tiles would
            // show up quickly.
            const int count = tileCount == 9 ? 8 : MAX_TILES_TO_FIND;
            const TilePattern pattern = PickPattern(random, count, tileCount);
            ASSERT_EQ(pattern.m_count, count);
            // Only the first m_count entries belong to the pattern. The set drops repeats, and
            // being sorted it gives the lowest and highest tile at its two ends.
            std::set<int> tiles(pattern.m_tiles.begin(), pattern.m_tiles.begin() + pattern.m_count);
            EXPECT_EQ(tiles.size(), static_cast<std::size_t>(count)) << "a repeated tile, seed " << seed;
            EXPECT_GE(*tiles.begin(), 0);
            EXPECT_LT(*tiles.rbegin(), tileCount);

            Random again(seed);
            const TilePattern replay = PickPattern(again, count, tileCount);
            // This compares the whole array, so entries past m_count must also be the same for the
            // same seed.
            EXPECT_EQ(replay.m_tiles, pattern.m_tiles);
        }
    }
    Random random(3);
    // Twelve is more than the nine tiles on offer, and the count comes back capped instead of
    // failing.
    EXPECT_EQ(PickPattern(random, 12, 9).m_count, MAX_TILES_TO_FIND) << "never more than a pattern holds";
}

// A run with a known pattern for each level.
class MemoryTilesRunTest : public ::testing::Test {
protected:
    void SetUp() override { m_run.Start(); }

    // Lights the first tiles of the grid for the current level.
    TilePattern FirstTiles() {
        // The pattern depends on the current level, so call this again after each completed level,
        // before tapping.
        TilePattern pattern;
        pattern.m_count = TilesToFind(m_run.Level());
        for (int i = 0; i < pattern.m_count; ++i) {
            pattern.m_tiles[static_cast<std::size_t>(i)] = i;
        }
        m_run.SetPattern(pattern);
        return pattern;
    }
    // Needs a pattern to be set. It walks up from tile 0 and stops at the first unlit one, which
    // exists because the levels light fewer tiles than their grid has.
    int FirstWrongTile() const {
        int tile = 0;
        while (m_run.IsTarget(tile)) {
            ++tile;
        }
        return tile;
    }

    MemoryTilesRun m_run;
};

TEST_F(MemoryTilesRunTest, AWrongTapAfterOneCorrectTapPaysTheOnePoint) {
    Random random(11);
    const TilePattern pattern = PickPattern(random, TilesToFind(0), 9);
    m_run.SetPattern(pattern);
    EXPECT_EQ(m_run.TilesToFindNow(), 3);
    EXPECT_EQ(m_run.Tap(pattern.m_tiles[0]), TapResult::Found);
    EXPECT_EQ(m_run.Tap(pattern.m_tiles[0]), TapResult::AlreadyFound) << "a found tile again changes nothing";
    EXPECT_EQ(m_run.Score(), 1);
    EXPECT_EQ(m_run.Remaining(), 2);

    EXPECT_EQ(m_run.Tap(FirstWrongTile()), TapResult::Wrong);
    EXPECT_EQ(m_run.State(), RunState::Failed);
    EXPECT_EQ(m_run.Tap(pattern.m_tiles[1]), TapResult::Ignored) << "a failed run takes no more taps";
    // The payout is a hundred per point, while the text below shows the score itself: one point
    // pays 100 but reads as 1.
    EXPECT_EQ(m_run.TakePayout(), 100);
    EXPECT_EQ(CreditText(m_run.Score()), "GET 1 COINS");
    EXPECT_EQ(m_run.TakePayout(), 0) << "a run pays once";
}

TEST_F(MemoryTilesRunTest, APerfectRunGrowsTheGridAndPaysAtTheTenthLevel) {
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        ASSERT_EQ(m_run.Level(), level);
        EXPECT_EQ(LevelText(level), "LEVEL " + std::to_string(level + 1));
        EXPECT_EQ(m_run.GridWidth(), GridWidthOfLevel(level));
        const TilePattern pattern = FirstTiles();
        // Stops one short, because the tap that finds the last tile returns a different result.
        for (int i = 0; i + 1 < pattern.m_count; ++i) {
            ASSERT_EQ(m_run.Tap(pattern.m_tiles[static_cast<std::size_t>(i)]), TapResult::Found);
        }
        const TapResult last = m_run.Tap(pattern.m_tiles[static_cast<std::size_t>(pattern.m_count - 1)]);
        EXPECT_EQ(last, level + 1 < LEVEL_COUNT ? TapResult::LevelCompleted : TapResult::RunCompleted);
        // This holds after the tenth level too, where no further level follows.
        EXPECT_EQ(m_run.FoundCount(), 0) << "the next level starts with nothing found";
    }
    EXPECT_EQ(m_run.State(), RunState::Completed);
    EXPECT_EQ(m_run.Score(), 54);
    EXPECT_EQ(m_run.TakePayout(), 5400);
}

TEST_F(MemoryTilesRunTest, LeavingMidRunPaysWhatWasEarned) {
    FirstTiles();
    // FirstTiles lights 0, 1 and 2 on the first level, so these taps complete it for three points.
    for (const int tile : {0, 1, 2}) {
        m_run.Tap(tile);
    }
    // The second level needs its own pattern. One more find makes 3 + 1 = 4 points, hence the 400
    // below.
    const TilePattern pattern = FirstTiles();
    m_run.Tap(pattern.m_tiles[0]);
    EXPECT_EQ(m_run.Score(), 4);
    m_run.Abandon();
    EXPECT_FALSE(m_run.IsPlaying());
    EXPECT_EQ(m_run.TakePayout(), 400);
    EXPECT_EQ(m_run.TakePayout(), 0);
}

TEST_F(MemoryTilesRunTest, TapsOutsideARunOrTheGridAreIgnored) {
    FirstTiles();
    EXPECT_EQ(m_run.Tap(-1), TapResult::Ignored);
    EXPECT_EQ(m_run.Tap(9), TapResult::Ignored) << "the 3x3 grid has tiles 0 to 8";
    EXPECT_EQ(m_run.Score(), 0);

    // Start is not called here, unlike for the fixture's run.
    MemoryTilesRun idle;
    EXPECT_EQ(idle.Tap(0), TapResult::Ignored);
    EXPECT_EQ(idle.TakePayout(), 0) << "a run that never began pays nothing";
}

} // namespace
} // namespace casino::memory_tiles
