// The slide puzzle's rules: slides, the shuffle, the plays and rewards, and the optimal
// solution checked against a breadth-first search of every 3x3 board.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "slide/slide_rules.h"
#include "slide/solver_job.h"

namespace casino::slide {
namespace {

Board BoardOf(int size, std::initializer_list<int> tiles) {
    Board board;
    board.size = size;
    std::size_t cell = 0;
    for (const int tile : tiles) {
        board.cells[cell++] = static_cast<std::uint8_t>(tile);
    }
    return board;
}

TEST(SlideBoard, ATileSlidesIntoTheGapNextToIt) {
    struct Case {
        Board m_board;
        int m_cell;
        std::optional<Direction> m_direction;
    };
    const Case cases[] = {
        // The corner tile with the gap on its right moves right.
        {BoardOf(3, {1, 9, 2, 3, 4, 5, 6, 7, 8}), 0, Direction::Right},
        // With the gap below it a tile moves down.
        {BoardOf(3, {1, 2, 3, 4, 9, 5, 6, 7, 8}), 1, Direction::Down},
        {BoardOf(3, {1, 2, 3, 4, 9, 5, 6, 7, 8}), 7, Direction::Up},
        {BoardOf(3, {1, 2, 3, 4, 9, 5, 6, 7, 8}), 5, Direction::Left},
        // Diagonal to the gap, far from it, or the gap itself: no slide.
        {BoardOf(3, {1, 2, 3, 4, 9, 5, 6, 7, 8}), 0, std::nullopt},
        {SolvedBoard(4), 0, std::nullopt},
        {SolvedBoard(4), 14, Direction::Right},
        {SolvedBoard(4), 11, Direction::Down},
        {SolvedBoard(3), 9, std::nullopt},
        {SolvedBoard(3), -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_cell);
        EXPECT_EQ(SlideDirection(c.m_board, c.m_cell), c.m_direction);
        Board board = c.m_board;
        const int tile = c.m_cell >= 0 && c.m_cell < board.CellCount() ? board.cells[static_cast<std::size_t>(c.m_cell)] : 0;
        const int gap = board.GapCell();
        EXPECT_EQ(Slide(board, c.m_cell), c.m_direction.has_value());
        if (c.m_direction) {
            EXPECT_EQ(board.cells[static_cast<std::size_t>(gap)], tile);
            EXPECT_EQ(board.GapCell(), c.m_cell);
        } else {
            EXPECT_EQ(board, c.m_board);
        }
    }
    EXPECT_TRUE(SolvedBoard(3).IsSolved());
    EXPECT_FALSE(BoardOf(3, {1, 2, 3, 4, 5, 6, 7, 9, 8}).IsSolved());
}

TEST(SlideShuffle, TheGapStaysHomeAndTheBoardIsAlwaysSolvableAndMixed) {
    for (const int size : {3, 4}) {
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(testing::Message() << size << "x" << size << " seed " << seed);
            Random random(seed);
            const std::vector<int> moves = ShuffleMoves(size, random);
            ASSERT_GE(moves.size(), 51U);
            for (std::size_t i = 0; i + 1 < 51; ++i) {
                EXPECT_NE(moves[i], moves[i + 1]) << "the same tile twice in a row";
            }
            EXPECT_EQ(std::count(moves.begin(), moves.end(), size * size), 0) << "the gap tile is never picked";
            const Board board = Apply(size, moves);
            EXPECT_EQ(board.GapCell(), size * size - 1);
            EXPECT_TRUE(IsSolvable(board));
            EXPECT_FALSE(board.IsSolved());
            // Sorted in a vector of their own: GCC 12 at -O3 misjudges a sort of part of the array.
            using Cell = decltype(board.cells)::value_type;
            const auto used = static_cast<std::ptrdiff_t>(size * size);
            std::vector<Cell> tiles(board.cells.begin(), board.cells.begin() + used);
            std::sort(tiles.begin(), tiles.end());
            const Board solved = SolvedBoard(size);
            EXPECT_EQ(tiles, std::vector<Cell>(solved.cells.begin(), solved.cells.begin() + used)) << "every tile once";
        }
    }
}

TEST(SlideShuffle, TwoTilesSwappedCannotBeSolved) {
    EXPECT_FALSE(IsSolvable(BoardOf(3, {2, 1, 3, 4, 5, 6, 7, 8, 9})));
    EXPECT_FALSE(IsSolvable(BoardOf(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 16})));
    EXPECT_TRUE(IsSolvable(BoardOf(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15})));
    EXPECT_TRUE(IsSolvable(BoardOf(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 13, 14, 15, 12})));
    std::atomic<bool> stop{false};
    EXPECT_EQ(OptimalMoves(BoardOf(3, {2, 1, 3, 4, 5, 6, 7, 8, 9}), stop), std::nullopt);
}

TEST(SlidePlays, RewardsPlaysAndTimes) {
    EXPECT_EQ(RewardCents(PlayKind::Free), 10'000);
    EXPECT_EQ(RewardCents(PlayKind::Paid), 100'000);
    // A pack adds three plays to those left; none is lost.
    for (const auto& [left, after] : {std::pair{0, 3}, {1, 4}, {2, 5}, {-1, 3}}) {
        EXPECT_EQ(PlaysAfterPurchase(left), after) << left;
    }
    for (const auto& [seconds, text] : {std::pair{0.0, "00:00"}, {30.0, "00:30"}, {75.4, "01:15"}, {59.99, "00:59"},
                                        {3600.0, "60:00"}, {-2.0, "00:00"}}) {
        EXPECT_EQ(PlayTimeText(seconds), text) << seconds;
    }
}

// ---- the optimal solution -------------------------------------------------------------

std::uint64_t Key(const Board& board) {
    std::uint64_t key = 0;
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        key = key * 16 + board.cells[static_cast<std::size_t>(cell)];
    }
    return key;
}

// The distance of every solvable 3x3 board from the solved one, by breadth-first search.
const std::unordered_map<std::uint64_t, int>& Distances3() {
    static const std::unordered_map<std::uint64_t, int> distances = [] {
        std::unordered_map<std::uint64_t, int> found;
        found.reserve(181'440);
        std::deque<Board> queue{SolvedBoard(3)};
        found[Key(queue.front())] = 0;
        while (!queue.empty()) {
            const Board board = queue.front();
            queue.pop_front();
            const int distance = found[Key(board)];
            for (int cell = 0; cell < 9; ++cell) {
                Board next = board;
                if (Slide(next, cell) && found.emplace(Key(next), distance + 1).second) {
                    queue.push_back(next);
                }
            }
        }
        return found;
    }();
    return distances;
}

Board FromKey(std::uint64_t key) {
    Board board;
    board.size = 3;
    for (int cell = 8; cell >= 0; --cell) {
        board.cells[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(key % 16);
        key /= 16;
    }
    return board;
}

TEST(SlideOptimal, TheEstimateNeverExceedsTheTrueDistance) {
    const auto& distances = Distances3();
    ASSERT_EQ(distances.size(), 181'440U);
    for (const auto& [key, distance] : distances) {
        const Board board = FromKey(key);
        ASSERT_LE(Estimate(board), distance) << "inadmissible at key " << key;
    }
}

TEST(SlideOptimal, ThreeByThreeMatchesTheBreadthFirstDistance) {
    const auto& distances = Distances3();
    std::atomic<bool> stop{false};
    // The two hardest boards (31 slides) and a spread of shuffled ones.
    std::vector<Board> boards;
    for (const auto& [key, distance] : distances) {
        if (distance == 31) {
            boards.push_back(FromKey(key));
        }
    }
    ASSERT_EQ(boards.size(), 2U);
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Random random(seed);
        boards.push_back(Apply(3, ShuffleMoves(3, random)));
    }
    boards.push_back(SolvedBoard(3));
    for (const Board& board : boards) {
        SCOPED_TRACE(Key(board));
        EXPECT_EQ(OptimalMoves(board, stop), distances.at(Key(board)));
    }
}

TEST(SlideOptimal, FourByFourIsSolvedAndTheSearchStopsWhenAsked) {
    std::atomic<bool> stop{false};
    // One slide from home each way, and a short walk whose length bounds the answer.
    EXPECT_EQ(OptimalMoves(BoardOf(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15}), stop), 1);
    Board walked = SolvedBoard(4);
    for (const int cell : {14, 10, 9, 13, 14, 15}) {
        ASSERT_TRUE(Slide(walked, cell));
    }
    EXPECT_EQ(OptimalMoves(walked, stop), 6);

    stop = true;
    Random random(7);
    EXPECT_EQ(OptimalMoves(Apply(4, ShuffleMoves(4, random, 200)), stop), std::nullopt);
}

} // namespace
} // namespace casino::slide

namespace casino::slide {
namespace {

SolverJob::Status WaitForAnswer(SolverJob& job) {
    for (;;) {
        const SolverJob::Status status = job.Poll();
        if (status != SolverJob::Status::Searching) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(SlideSolverJob, AnswersInTheBackgroundOrGivesUpAtItsTimeLimit) {
    SolverJob job;
    EXPECT_EQ(job.Poll(), SolverJob::Status::Idle);
    Random random(11);
    job.Start(Apply(3, ShuffleMoves(3, random)));
    ASSERT_EQ(WaitForAnswer(job), SolverJob::Status::Found);
    EXPECT_GT(job.Moves(), 0);

    // A hard 4x4 board with no time to search it: the answer is unknown, and asked
    // again it stays so.
    job.Start(Apply(4, ShuffleMoves(4, random, 400)), std::chrono::milliseconds(1));
    EXPECT_EQ(WaitForAnswer(job), SolverJob::Status::Unknown);
    EXPECT_EQ(job.Poll(), SolverJob::Status::Unknown);

    // A search still running when its owner goes is stopped, not waited out.
    job.Start(Apply(4, ShuffleMoves(4, random, 400)), std::chrono::hours(1));
    job.Stop();
    EXPECT_EQ(job.Poll(), SolverJob::Status::Idle);
}

} // namespace
} // namespace casino::slide
