/*
 * Holds the arithmetic of the levels and the board, the draw of a pattern, and the state of one
 * run. A run goes from Start through a SetPattern and a series of Tap calls per level, until a
 * wrong tap, the last level or Abandon ends it. Tap clears the pattern when a level is finished,
 * so further taps are ignored until the next SetPattern. TakePayout then turns the score into
 * cents once.
 */
#include "tiles/memory_tiles_rules.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/random.h"

namespace casino::memory_tiles {

int TilesToFind(int level) {
    // The smallest c with level < 2(c + 1) + c(c + 1)/2 steps the count back at each
    // grid growth: levels 0-1 give c = 0, 2-4 give 1, 5-8 give 2 and 9 gives 3.
    int c = 0;
    while (level >= 2 * (c + 1) + c * (c + 1) / 2) {
        ++c;
    }
    // Level 4 has c = 1 and gives 4 - 1 - 0 + 3 = 6; level 5 has c = 2 and gives 5 - 2 - 1 + 3 =
    // 5, the drop that comes with the wider grid.
    return level - c - c * (c - 1) / 2 + 3;
}

int GridWidthOfLevel(int level) {
    int width = FIRST_GRID_WIDTH;
    // Level 5 passes the bounds 2 and 5 but not 9, so the width stops at 5. The cap keeps higher
    // levels at 6.
    while (width < LAST_GRID_WIDTH && level >= width * (width - 1) / 2 - 1) {
        ++width;
    }
    return width;
}

float CellSize(int gridWidth) {
    // A width below 1 counts as 1, which avoids a division by zero. A width of 3 gives (420 - 20)
    // / 3, about 133.3.
    const int width = std::max(gridWidth, 1);
    return (GRID_EDGE_SIZE - TILE_SPACE * static_cast<float>(width - 1)) / static_cast<float>(width);
}

TilePosition TileCentre(int index, int gridWidth) {
    const int width = std::max(gridWidth, 1);
    const float step = CellSize(width) + TILE_SPACE;
    // The centre of the first column; negated, it is the top row, since y points up. In a grid of
    // 3, tile 0 lies near (-143.3, 143.3) and tile 4 at (0, 0).
    const float first = -GRID_EDGE_SIZE * 0.5F + CellSize(width) * 0.5F;
    const int column = index % width;
    const int row = index / width;
    return {first + static_cast<float>(column) * step, -first - static_cast<float>(row) * step};
}

bool TilePattern::Contains(int tile) const {
    const auto end = m_tiles.begin() + m_count;
    return std::find(m_tiles.begin(), end, tile) != end;
}

TilePattern PickPattern(Random& random, int count, int tileCount) {
    TilePattern pattern;
    // No more tiles are wanted than exist or than the array holds, so asking for 5 of 4 tiles
    // gives 4.
    const int wanted = std::clamp(count, 0, std::min(tileCount, MAX_TILES_TO_FIND));
    while (pattern.m_count < wanted) {
        int tile = random.Range(0, tileCount);
        for (int tries = 1; pattern.Contains(tile) && tries < PICK_TRIES; ++tries) {
            tile = random.Range(0, tileCount);
        }
        if (pattern.Contains(tile)) {
            tile = 0;
            // Fewer than tileCount tiles are taken at this point, so the scan finds a free index
            // inside the grid.
            while (pattern.Contains(tile)) {
                ++tile;
            }
        }
        pattern.m_tiles[static_cast<std::size_t>(pattern.m_count++)] = tile;
    }
    return pattern;
}

void MemoryTilesRun::Start() {
    m_state = RunState::Playing;
    m_level = 0;
    m_found = 0;
    m_score = 0;
    // Opens the payout for this run; until a first Start there is nothing to pay.
    m_paid = false;
    m_pattern = {};
    m_foundTiles.reset();
}

void MemoryTilesRun::SetPattern(const TilePattern& pattern) {
    m_pattern = pattern;
    m_found = 0;
    m_foundTiles.reset();
}

bool MemoryTilesRun::IsFound(int tile) const {
    return tile >= 0 && tile < MAX_TILES && m_foundTiles.test(static_cast<std::size_t>(tile));
}

TapResult MemoryTilesRun::Tap(int tile) {
    const int tileCount = GridWidth() * GridWidth();
    if (m_state != RunState::Playing || tile < 0 || tile >= tileCount || m_pattern.m_count == 0) {
        return TapResult::Ignored;
    }
    // The pattern and the found marks stay as they are on a failure, so the scene can still show
    // which tiles were missed.
    if (!IsTarget(tile)) {
        m_state = RunState::Failed;
        return TapResult::Wrong;
    }
    if (IsFound(tile)) {
        return TapResult::AlreadyFound;
    }
    m_foundTiles.set(static_cast<std::size_t>(tile));
    ++m_found;
    ++m_score;
    if (m_found < m_pattern.m_count) {
        return TapResult::Found;
    }
    // With three tiles to find, the third correct tap gets here: the score is 3 and level 0
    // becomes 1. The score carries on into the next level, while the pattern and marks are
    // cleared.
    ++m_level;
    m_pattern = {};
    m_found = 0;
    m_foundTiles.reset();
    if (m_level >= LEVEL_COUNT) {
        m_state = RunState::Completed;
        return TapResult::RunCompleted;
    }
    return TapResult::LevelCompleted;
}

void MemoryTilesRun::Abandon() {
    if (m_state == RunState::Playing) {
        m_state = RunState::Failed;
    }
}

std::int64_t MemoryTilesRun::TakePayout() {
    if (m_paid) {
        return 0;
    }
    m_paid = true;
    // Widened before the multiplication, so the product is computed in 64 bits.
    return static_cast<std::int64_t>(m_score) * CENTS_PER_POINT;
}

std::string CreditText(int score) { return fmt::format("GET {} COINS", score); }

std::string LevelText(int level) { return fmt::format("LEVEL {}", level + 1); }

} // namespace casino::memory_tiles
