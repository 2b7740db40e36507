/*
 * Grades five-card hands of two games from rank counts and suits, and pairs each grader with its
 * pay table. ShapeOf reduces a hand to counts, Straight looks for a window of five ranks, and the
 * two graders test the categories from the best down. They return the index of the matching row in
 * game.rows, or -1 for a losing hand, so the row order and the returned numbers must change
 * together.
 */
#include "reference_games.h"

#include <algorithm>
#include <array>

namespace casino::analysis::testing {

namespace {

// The fifth column is given separately because the royal breaks the proportion: 250, 500, 750,
// 1000 and then 4000, not 1250.
PayLine Row(const char* title, const std::int64_t perCredit, const std::int64_t atFive) {
    return PayLine{title, {perCredit, 2 * perCredit, 3 * perCredit, 4 * perCredit, atFive}};
}

// ShapeOf leaves slot 14 at zero. Straight fills it in a copy of its own, so an ace is not counted
// twice among pairs.
struct Shape {
    std::array<int, 15> count{};  // by rank 1..13, and 14 for the ace counted high
    int wild = 0;
    bool flush = true;
    int maxCount = 0;
    int pairs = 0;
};

Shape ShapeOf(const FiveCards& cards, const bool deucesWild) {
    Shape shape;
    // Zero means that no natural card has been seen yet, which relies on CardSuit not returning 0.
    int suit = 0;
    for (const int card : cards) {
        const int rank = CardRank(card);
        if (deucesWild && rank == 2) {
            ++shape.wild;
            // A wild card skips both the rank count and the suit check, so it never spoils a
            // flush.
            continue;
        }
        ++shape.count[static_cast<std::size_t>(rank)];
        if (suit == 0) {
            suit = CardSuit(card);
        } else if (suit != CardSuit(card)) {
            shape.flush = false;
        }
    }
    for (int rank = 1; rank <= 13; ++rank) {
        shape.maxCount = std::max(shape.maxCount, shape.count[static_cast<std::size_t>(rank)]);
        // Counts ranks held exactly twice, so three or four of a kind adds no pair.
        shape.pairs += shape.count[static_cast<std::size_t>(rank)] == 2 ? 1 : 0;
    }
    return shape;
}

// True when the natural cards are distinct and fit in five consecutive ranks, wild cards
// filling the rest; lowest is the lowest rank of the window to report.
bool Straight(const Shape& shape, int* lowest = nullptr) {
    if (shape.maxCount > 1) {
        return false;
    }
    std::array<int, 15> count = shape.count;
    count[14] = count[1];
    // Going down from 10 reports the highest window that fits: 10 J Q K with a wild card fits 9 to
    // king too, but gives 10.
    for (int low = 10; low >= 1; --low) {
        int inside = 0;
        for (int rank = low; rank < low + 5; ++rank) {
            inside += count[static_cast<std::size_t>(rank)];
        }
        // Natural and wild cards add up to five, so equality means that no natural card lies
        // outside the window.
        if (inside + shape.wild == 5) {
            if (lowest != nullptr) {
                *lowest = low;
            }
            return true;
        }
    }
    return false;
}

int GradeJacks(const FiveCards& cards) {
    const Shape shape = ShapeOf(cards, false);
    int low = 0;
    const bool straight = Straight(shape, &low);
    if (straight && shape.flush) {
        // A window starting at 10 ends with the ace, which makes it the royal.
        return low == 10 ? 0 : 1;
    }
    if (shape.maxCount == 4) {
        return 2;
    }
    if (shape.maxCount == 3 && shape.pairs == 1) {
        return 3;
    }
    if (shape.flush) {
        return 4;
    }
    if (straight) {
        return 5;
    }
    if (shape.maxCount == 3) {
        return 6;
    }
    if (shape.pairs == 2) {
        return 7;
    }
    if (shape.pairs == 1) {
        // Exactly one pair is left at this point, and only aces, jacks, queens and kings pay; a
        // pair of tens falls through to -1.
        for (const int rank : {1, 11, 12, 13}) {
            if (shape.count[static_cast<std::size_t>(rank)] == 2) {
                return 8;
            }
        }
    }
    return -1;
}

int GradeDeuces(const FiveCards& cards) {
    const Shape shape = ShapeOf(cards, true);
    int low = 0;
    const bool straight = Straight(shape, &low);
    if (shape.wild == 0 && shape.flush && straight && low == 10) {
        return 0;
    }
    // Must precede the tests below: four deuces and any fifth card would also pass as a straight
    // flush and as five of a kind.
    if (shape.wild == 4) {
        return 1;
    }
    if (shape.flush && straight) {
        // A wild royal when the window can be 10 to ace.
        bool royal = true;
        // Any natural card from 3 to 9 rules out the royal; the rest are tens or higher, aces
        // included.
        for (int rank = 3; rank <= 9; ++rank) {
            royal = royal && shape.count[static_cast<std::size_t>(rank)] == 0;
        }
        if (royal) {
            return 2;
        }
    }
    if (shape.maxCount + shape.wild >= 5) {
        return 3;
    }
    if (shape.flush && straight) {
        return 4;
    }
    if (shape.maxCount + shape.wild == 4) {
        return 5;
    }
    // With one deuce, two natural pairs make the full house. With two deuces a pair has already
    // returned as four of a kind.
    if ((shape.wild == 0 && shape.maxCount == 3 && shape.pairs == 1) || (shape.wild == 1 && shape.pairs == 2)) {
        return 6;
    }
    if (shape.flush) {
        return 7;
    }
    if (straight) {
        return 8;
    }
    // Either one deuce with a pair or two deuces with unmatched cards, so a hand with two deuces
    // always pays.
    if (shape.maxCount + shape.wild == 3) {
        return 9;
    }
    return -1;
}

} // namespace

GameDefinition ReferenceJacksOrBetter() {
    GameDefinition game;
    game.name = "9/6 JACKS OR BETTER";
    // Nine rows for the grades 0 to 8 of GradeJacks.
    game.rows = {Row("ROYAL FLUSH", 250, 4000), Row("STRAIGHT FLUSH", 50, 250), Row("4 OF A KIND", 25, 125),
                 Row("FULL HOUSE", 9, 45),     Row("FLUSH", 6, 30),           Row("STRAIGHT", 4, 20),
                 Row("3 OF A KIND", 3, 15),     Row("TWO PAIR", 2, 10),        Row("JACKS OR BETTER", 1, 5)};
    game.grade = GradeJacks;
    return game;
}

GameDefinition ReferenceDeucesWild() {
    GameDefinition game;
    game.name = "FULL PAY DEUCES WILD";
    // Ten rows for the grades 0 to 9 of GradeDeuces. The natural royal and the one with deuces are
    // separate rows.
    game.rows = {Row("ROYAL FLUSH - DS", 800, 4000), Row("FOUR DEUCES", 200, 1000), Row("ROYAL FLUSH + DS", 25, 125),
                 Row("5 OF A KIND", 15, 75),          Row("STRAIGHT FLUSH", 9, 45),  Row("4 OF A KIND", 5, 25),
                 Row("FULL HOUSE", 3, 15),            Row("FLUSH", 2, 10),           Row("STRAIGHT", 2, 10),
                 Row("3 OF A KIND", 1, 5)};
    game.grade = GradeDeuces;
    return game;
}

} // namespace casino::analysis::testing
