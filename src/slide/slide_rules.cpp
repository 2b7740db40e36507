/*
 * Plays a sliding-tile puzzle on a flat array of tile numbers, in which the gap is the highest
 * number. Shuffling walks the gap away from a solved board and back home, recording tile numbers,
 * and Apply replays such a record into a board. OptimalMoves first rejects boards that parity
 * shows to be unreachable, then hands a copy to Search, which deepens a depth-first search bound
 * by bound under Estimate. One table of four directions drives legality, shuffling and searching,
 * but its offsets run from tile to gap, so code that starts from the gap has to mind the sign.
 */
#include "slide/slide_rules.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "platform/random.h"

namespace casino::slide {

namespace {

struct Offset {
    int row;
    int column;
};

// Where the gap must be, seen from the tile, for each direction in trying order.
constexpr std::array<std::pair<Direction, Offset>, 4> kSlides{{
    {Direction::Down, {1, 0}},
    {Direction::Up, {-1, 0}},
    {Direction::Left, {0, -1}},
    {Direction::Right, {0, 1}},
}};

// Both coordinates are checked before they are turned into a cell, because row * size + column
// would wrap: on a 3x3 board, row 0 column 3 gives cell 3, the start of the next row.
bool Inside(int size, int row, int column) { return row >= 0 && row < size && column >= 0 && column < size; }

} // namespace

// Scans the used cells and returns -1 for a tile that is not there. GapCell goes through here as
// well, so a board must hold its gap tile before that result serves as an index.
int Board::CellOf(int tile) const {
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (cells[static_cast<std::size_t>(cell)] == tile) {
            return cell;
        }
    }
    return -1;
}

// The gap needs no case of its own: the last cell must hold size * size, which is the gap's
// number.
bool Board::IsSolved() const {
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (cells[static_cast<std::size_t>(cell)] != cell + 1) {
            return false;
        }
    }
    return true;
}

Board SolvedBoard(int size) {
    assert(size >= MIN_SIZE && size <= MAX_SIZE && "a board is 3x3 or 4x4");
    Board board;
    board.size = size;
    for (int cell = 0; cell < size * size; ++cell) {
        board.cells[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell + 1);
    }
    return board;
}

// The table's first matching offset gives the answer, and a cell has one at most since the board
// has one gap. With the gap in cell 8 of a 3x3 board, cell 5 slides Down, cell 7 slides Right and
// cell 4 yields nothing.
std::optional<Direction> SlideDirection(const Board& board, int cell) {
    if (cell < 0 || cell >= board.CellCount()) {
        return std::nullopt;
    }
    const int row = cell / board.size;
    const int column = cell % board.size;
    for (const auto& [direction, offset] : kSlides) {
        const int toRow = row + offset.row;
        const int toColumn = column + offset.column;
        if (Inside(board.size, toRow, toColumn) && board.TileAt(toRow, toColumn) == board.GapTile()) {
            return direction;
        }
    }
    return std::nullopt;
}

bool Slide(Board& board, int cell) {
    // SlideDirection must be asked first: it rejects cells outside the board, so the array is
    // indexed only with a valid cell.
    if (!SlideDirection(board, cell) || board.cells[static_cast<std::size_t>(cell)] == board.GapTile()) {
        return false;
    }
    const int gap = board.GapCell();
    std::swap(board.cells[static_cast<std::size_t>(cell)], board.cells[static_cast<std::size_t>(gap)]);
    return true;
}

bool IsSolvable(const Board& board) {
    // The classic parity rule: count the inversions among the tiles (the gap left out);
    // on an odd width the count must be even, on an even width the count plus the gap's
    // row from the bottom (0 for the bottom row) must be even.
    int inversions = 0;
    const int count = board.CellCount();
    for (int a = 0; a < count; ++a) {
        const int tileA = board.cells[static_cast<std::size_t>(a)];
        if (tileA == board.GapTile()) {
            continue;
        }
        for (int b = a + 1; b < count; ++b) {
            const int tileB = board.cells[static_cast<std::size_t>(b)];
            if (tileB != board.GapTile() && tileB < tileA) {
                ++inversions;
            }
        }
    }
    if (board.size % 2 == 1) {
        return inversions % 2 == 0;
    }
    // A sideways slide changes neither number. On width 4 a vertical slide carries a tile past
    // three others, flipping the parity of the inversions, and moves the gap one row, flipping it
    // back. The solved 4x4 board gives 0 + 0; with 14 and 15 swapped it gives 1 + 0, which is odd
    // and so unsolvable.
    const int gapRowFromBottom = board.size - 1 - board.GapCell() / board.size;
    return (inversions + gapRowFromBottom) % 2 == 0;
}

std::vector<int> ShuffleMoves(int size, Random& random, int randomSteps) {
    std::vector<int> moves;
    for (;;) {
        moves.clear();
        Board board = SolvedBoard(size);
        int last = -1;
        // The tile number is read before the slide, since afterwards the cell holds the gap. Tiles
        // are recorded rather than cells so that Apply can find them wherever they stand.
        const auto move = [&](int cell) {
            last = board.cells[static_cast<std::size_t>(cell)];
            moves.push_back(last);
            Slide(board, cell);
        };
        for (int step = 0; step < randomSteps; ++step) {
            // The tiles next to the gap, but not the one that moved last.
            std::array<int, 4> candidates{};
            int found = 0;
            const int gap = board.GapCell();
            for (const auto& [direction, offset] : kSlides) {
                // The offsets lead from a tile to the gap, so they are subtracted to get from the
                // gap to the tile. With the gap at row 2, column 2 of a 3x3 board, Down gives row
                // 1, column 2, the tile above.
                const int row = gap / size - offset.row;
                const int column = gap % size - offset.column;
                if (Inside(size, row, column) && board.TileAt(row, column) != last) {
                    candidates[static_cast<std::size_t>(found++)] = row * size + column;
                }
            }
            // At least one candidate is left: even a corner gap has two neighbours, and no more
            // than one of them moved last. The candidates follow the table's order, so reordering
            // the table changes which shuffle the same draws produce.
            move(candidates[static_cast<std::size_t>(random.Range(0, found))]);
        }
        // The gap goes home along its row, then down its column.
        while (board.GapCell() % size < size - 1) {
            // Swapping with the cell to the right moves the gap one column on. The two loops add
            // at most size - 1 slides each, so 51 random steps on a 4x4 board give at most 57
            // moves.
            move(board.GapCell() + 1);
        }
        while (board.GapCell() / size < size - 1) {
            move(board.GapCell() + size);
        }
        if (!board.IsSolved()) {
            return moves;
        }
    }
}

Board Apply(int size, const std::vector<int>& moves) {
    Board board = SolvedBoard(size);
    for (const int tile : moves) {
        // The tile is looked up again for every move because earlier slides may have shifted it. A
        // tile that is absent or not beside the gap leaves the board as it was.
        Slide(board, board.CellOf(tile));
    }
    return board;
}

std::int64_t RewardCents(PlayKind kind) { return kind == PlayKind::Free ? FREE_REWARD_CENTS : PAID_REWARD_CENTS; }

// A negative count is taken as zero before the pack is added: -2 becomes 3, and 4 becomes 7.
int PlaysAfterPurchase(int playsLeft) { return std::max(playsLeft, 0) + PLAYS_PER_PACK; }

std::string PlayTimeText(double seconds) {
    // Zero and negative times, and NaN, show as "00:00". Minutes are not folded into hours, so
    // 3725 seconds reads "62:05".
    const auto whole = seconds > 0.0 ? static_cast<std::int64_t>(std::floor(seconds)) : std::int64_t{0};
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

// ---- the optimal solution --------------------------------------------------------------

namespace {

// Twice the tiles that must leave one line (a row or a column) so that the rest of the
// tiles whose home is in that line stand in their home order. `goals` are the home
// positions along the line of the tiles that belong there, in their present order.
int LineConflict(std::array<int, MAX_SIZE> goals, int count) {
    // Greedily drops the tile with the most conflicts until none is left, marking it -1 in the
    // local copy. For goals 2, 1, 0 the first tile has two conflicts and goes, then one of the
    // remaining pair goes, so the result is 4.
    int removed = 0;
    for (;;) {
        int worst = -1;
        int worstConflicts = 0;
        for (int a = 0; a < count; ++a) {
            if (goals[static_cast<std::size_t>(a)] < 0) {
                continue;
            }
            int conflicts = 0;
            for (int b = 0; b < count; ++b) {
                const int ga = goals[static_cast<std::size_t>(a)];
                const int gb = goals[static_cast<std::size_t>(b)];
                if (b != a && gb >= 0 && ((b > a && gb < ga) || (b < a && gb > ga))) {
                    ++conflicts;
                }
            }
            if (conflicts > worstConflicts) {
                worst = a;
                worstConflicts = conflicts;
            }
        }
        if (worst < 0) {
            return 2 * removed;
        }
        goals[static_cast<std::size_t>(worst)] = -1;
        ++removed;
    }
}

int Manhattan(const Board& board) {
    int sum = 0;
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        const int tile = board.cells[static_cast<std::size_t>(cell)];
        // The gap is left out because a slide moves one tile by one cell and may lower the sum by
        // only 1. Counting the gap too could make the estimate exceed the true number of slides.
        if (tile != board.GapTile()) {
            const int home = tile - 1;
            sum += std::abs(cell / board.size - home / board.size) + std::abs(cell % board.size - home % board.size);
        }
    }
    return sum;
}

int LinearConflicts(const Board& board) {
    const int n = board.size;
    int sum = 0;
    for (int line = 0; line < n; ++line) {
        std::array<int, MAX_SIZE> rowGoals{};
        std::array<int, MAX_SIZE> columnGoals{};
        for (int i = 0; i < n; ++i) {
            const int inRow = board.TileAt(line, i);
            const int inColumn = board.TileAt(i, line);
            // A tile whose home is in another line gets -1, as does the gap, and takes no part in
            // conflicts. On a 3x3 board, a middle row of 5, 4, 9 gives goals 1, 0, -1 and adds 2.
            rowGoals[static_cast<std::size_t>(i)] =
                inRow != board.GapTile() && (inRow - 1) / n == line ? (inRow - 1) % n : -1;
            columnGoals[static_cast<std::size_t>(i)] =
                inColumn != board.GapTile() && (inColumn - 1) % n == line ? (inColumn - 1) / n : -1;
        }
        sum += LineConflict(rowGoals, n) + LineConflict(columnGoals, n);
    }
    return sum;
}

// Visit returns either one of these marks or the smallest total that exceeded the bound. Totals
// are never negative, so they cannot be mistaken for the first two.
constexpr int kFound = -1;
constexpr int kGaveUp = -2;
constexpr int kUnbounded = std::numeric_limits<int>::max();

// An IDA* search that slides tiles on its own copy of the board and undoes them on the way back.
// It keeps a reference to the stop flag, which must outlive it.
class Search {
public:
    Search(const Board& board, const std::atomic<bool>& stop) : m_board(board), m_stop(stop) {}

    std::optional<int> Run() {
        int bound = Estimate(m_board);
        for (;;) {
            const int next = Visit(0, bound, -1);
            if (next == kFound) {
                return m_found;
            }
            if (next == kGaveUp || next == kUnbounded) {
                return std::nullopt;
            }
            // The next round starts from the smallest total that went over, so no solution length
            // is skipped. As the estimate never exceeds the real distance, the first solution
            // found is a shortest one.
            bound = next;
        }
    }

private:
    int Visit(int depth, int bound, int previousGap) {
        // The flag is read once in 1024 visits to keep the check cheap. Relaxed order is enough
        // because no other data is read on the strength of it.
        if ((++m_nodes & 0x3FFU) == 0 && m_stop.load(std::memory_order_relaxed)) {
            return kGaveUp;
        }
        const int estimate = Estimate(m_board);
        if (depth + estimate > bound) {
            return depth + estimate;
        }
        if (estimate == 0) {
            m_found = depth;
            return kFound;
        }
        const int n = m_board.size;
        const int gap = m_board.GapCell();
        int least = kUnbounded;
        for (const auto& [direction, offset] : kSlides) {
            const int row = gap / n + offset.row;
            const int column = gap % n + offset.column;
            const int cell = row * n + column;
            // Moving back to the previous gap cell would just undo the last slide. The root passes
            // -1, which matches no cell on the board.
            if (!Inside(n, row, column) || cell == previousGap) {
                continue;
            }
            std::swap(m_board.cells[static_cast<std::size_t>(cell)], m_board.cells[static_cast<std::size_t>(gap)]);
            const int result = Visit(depth + 1, bound, gap);
            // Undone before the result is looked at, so the board is restored on every way out.
            std::swap(m_board.cells[static_cast<std::size_t>(cell)], m_board.cells[static_cast<std::size_t>(gap)]);
            if (result == kFound || result == kGaveUp) {
                return result;
            }
            least = std::min(least, result);
        }
        return least;
    }

    Board m_board;
    const std::atomic<bool>& m_stop;
    std::uint32_t m_nodes = 0;
    int m_found = 0;
};

} // namespace

int Estimate(const Board& board) { return Manhattan(board) + LinearConflicts(board); }

std::optional<int> OptimalMoves(const Board& board, const std::atomic<bool>& stop) {
    // Without this check an unsolvable board would keep the search raising its bound until stop is
    // set.
    if (!IsSolvable(board)) {
        return std::nullopt;
    }
    return Search(board, stop).Run();
}

} // namespace casino::slide
