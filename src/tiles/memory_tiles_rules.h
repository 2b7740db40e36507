#pragma once

// The memory-tiles game's rules, free of the engine: how many tiles each of the ten
// levels lights and how wide its grid is, the board's layout, the patterns drawn from
// the platform's Random, a run's taps and score, and what the run pays. The scene
// (game_manager_br.h) animates what these decide.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace casino {

class Random;

namespace memory_tiles {

inline constexpr int LEVEL_COUNT = 10;
inline constexpr int FIRST_GRID_WIDTH = 3;
inline constexpr int LAST_GRID_WIDTH = 6;
inline constexpr int MAX_TILES = LAST_GRID_WIDTH * LAST_GRID_WIDTH;
inline constexpr int MAX_TILES_TO_FIND = 8;
// Each correct tap scores a point, and a point pays 100 cents.
inline constexpr std::int64_t CENTS_PER_POINT = 100;
// A free run every four hours, on the clock the jump runner shares.
inline constexpr std::int64_t FREE_TURN_SECONDS = 14400;
// The board's side and the gap between its tiles, in canvas units.
inline constexpr float GRID_EDGE_SIZE = 420.0F;
inline constexpr float TILE_SPACE = 10.0F;
// Draws per tile before a pattern gives up on chance and takes the first free tile.
inline constexpr int PICK_TRIES = 100;

// Tiles to find in level `level` (0 to 9): 3 4 4 5 6 5 6 7 8 6.
int TilesToFind(int level);
// Tiles in a row of the grid of level `level`: 3 for levels 0-1, 4 for 2-4, 5 for 5-8
// and 6 for 9. It grows from n to n + 1 at the level n(n - 1)/2 - 1.
int GridWidthOfLevel(int level);
// The side of one cell of a grid `gridWidth` tiles wide, gaps between the cells.
float CellSize(int gridWidth);

struct TilePosition {
    float x = 0.0F;
    float y = 0.0F;
};
// The centre of tile `index` (row by row from the top left) from the board's centre,
// y up.
TilePosition TileCentre(int index, int gridWidth);

// The tiles to remember in one level: distinct indexes in the order drawn.
struct TilePattern {
    std::array<int, MAX_TILES_TO_FIND> m_tiles{};
    int m_count = 0;

    bool Contains(int tile) const;
};
// Draws `count` distinct tiles of `tileCount`, each uniformly from 0 to tileCount - 1
// and drawn again on a repeat. After PICK_TRIES repeats the first free tile is taken,
// so a pattern always has `count` distinct tiles and the level can always be finished.
TilePattern PickPattern(Random& random, int count, int tileCount);

enum class TapResult {
    // Not during a run, after the run has failed, or outside the grid.
    Ignored,
    // A tile to find; one more point.
    Found,
    // A tile found before: nothing happens.
    AlreadyFound,
    // The tap found the level's last tile; the next level follows.
    LevelCompleted,
    // The tap found the tenth level's last tile: the run is over and pays.
    RunCompleted,
    // A tile not to find: the run has failed and pays what it scored.
    Wrong,
};

enum class RunState { Idle, Playing, Failed, Completed };

// One run of ten levels: the level being played, its tiles, the taps and the score.
// The score is paid once, whichever way the run ends.
class MemoryTilesRun {
public:
    // A new run at level 0 with no score; the pattern is set for each level.
    void Start();
    void SetPattern(const TilePattern& pattern);
    TapResult Tap(int tile);
    // Ends a run in progress as the player leaves it; a run that has ended stays so.
    void Abandon();

    RunState State() const { return m_state; }
    bool IsPlaying() const { return m_state == RunState::Playing; }
    // The level being played, 0 to 9; 10 once all ten are done.
    int Level() const { return m_level; }
    int GridWidth() const { return GridWidthOfLevel(m_level < LEVEL_COUNT ? m_level : LEVEL_COUNT - 1); }
    int TilesToFindNow() const { return m_pattern.m_count; }
    int FoundCount() const { return m_found; }
    int Remaining() const { return m_pattern.m_count - m_found; }
    int Score() const { return m_score; }
    bool IsTarget(int tile) const { return m_pattern.Contains(tile); }
    bool IsFound(int tile) const;
    const TilePattern& Pattern() const { return m_pattern; }

    // The score in cents the first time a run that has begun is settled, 0 after that.
    // Every way out of a run (a wrong tap, the last level, leaving) settles it.
    std::int64_t TakePayout();
    bool IsPaid() const { return m_paid; }

private:
    RunState m_state = RunState::Idle;
    int m_level = 0;
    int m_found = 0;
    int m_score = 0;
    bool m_paid = true;
    TilePattern m_pattern;
    std::bitset<MAX_TILES> m_foundTiles;
};

// "GET 7 COINS".
std::string CreditText(int score);
// "LEVEL 3" for level 2.
std::string LevelText(int level);
inline constexpr const char* COMPLETED_TEXT = "CONGRATULATIONS";
inline constexpr const char* FREE_TURN_READY_TEXT = "PLAY";

} // namespace memory_tiles
} // namespace casino
