#pragma once

// The slide puzzle's rules, without the engine: the board of N x N cells with one gap,
// the slides, the shuffle, the rewards and plays, and the optimal solution.
//
// Tiles are numbered 1 to N*N in reading order from the top-left cell; tile N*N is the
// gap, whose home is the bottom-right cell. A board is solved when every tile is home.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace casino {
class Random;
}

namespace casino::slide {

inline constexpr int MIN_SIZE = 3;
inline constexpr int MAX_SIZE = 4;
inline constexpr int MAX_CELLS = MAX_SIZE * MAX_SIZE;

// The direction a tile slides in. Slides are tried in this order.
enum class Direction { Down, Up, Left, Right };

struct Board {
    int size = MIN_SIZE;
    // The tile in each cell, cells in reading order; only the first size*size are used.
    std::array<std::uint8_t, MAX_CELLS> cells{};

    int CellCount() const { return size * size; }
    int GapTile() const { return CellCount(); }
    int CellOf(int tile) const;
    int GapCell() const { return CellOf(GapTile()); }
    int TileAt(int row, int column) const { return cells[static_cast<std::size_t>(row * size + column)]; }
    bool IsSolved() const;
    friend bool operator==(const Board&, const Board&) = default;
};

// The solved board of `size` (3 or 4).
Board SolvedBoard(int size);

// The direction the tile in `cell` would slide into the gap, if the gap is next to it.
std::optional<Direction> SlideDirection(const Board& board, int cell);
// Slides the tile in `cell` into the gap; false when the gap is not next to it.
bool Slide(Board& board, int cell);

// Whether the board can be brought back to the solved one by slides.
bool IsSolvable(const Board& board);

// The shuffle as the tiles moved, one tile number a move. `randomSteps` random slides,
// never the same tile twice in a row, are followed by the slides that bring the gap back
// to its home, so the gap sits in its place when play starts. Made only of legal slides,
// the result is always solvable; a shuffle that happens to end solved is drawn again.
std::vector<int> ShuffleMoves(int size, Random& random, int randomSteps = 51);
// The board after those moves.
Board Apply(int size, const std::vector<int>& moves);

// ---- plays and rewards ---------------------------------------------------------------

enum class PlayKind { Free = 0, Paid = 1 };

inline constexpr std::int64_t FREE_REWARD_CENTS = 100'00;
inline constexpr std::int64_t PAID_REWARD_CENTS = 1'000'00;
inline constexpr int PLAYS_PER_PACK = 3;
inline constexpr std::int64_t FREE_PLAY_SECONDS = 5 * 60 * 60;

std::int64_t RewardCents(PlayKind kind);
// The paid plays after a pack is bought: three more than before (none is lost).
int PlaysAfterPurchase(int playsLeft);
// Seconds of play as "{0:00}:{1:00}" of whole minutes and seconds: 75.4 s is "01:15".
std::string PlayTimeText(double seconds);

// ---- the optimal solution --------------------------------------------------------------

// The fewest slides that solve the board, searched with IDA* under the Manhattan distance
// plus linear conflicts. The search gives up (nothing) once `stop` is set, which another
// thread may do at any time.
std::optional<int> OptimalMoves(const Board& board, const std::atomic<bool>& stop);
// The admissible estimate the search uses: Manhattan distance plus linear conflicts.
int Estimate(const Board& board);

} // namespace casino::slide
