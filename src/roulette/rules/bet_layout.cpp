/*
 * Builds the table's bet spaces once and works out what a stake on one returns. LayoutBuilder
 * numbers the spaces in the order they are added, and StraightSpace and bets kept by index rely on
 * that order, so moving an Add call changes what an index means. AddInside derives a position from
 * the cells of the numbers covered, while the other spaces are given theirs. The payout follows
 * from how many numbers a space covers, not from its kind.
 */
#include "roulette/rules/bet_layout.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <vector>

#include "roulette/rules/roulette_numbers.h"

namespace casino::roulette {

namespace {

constexpr float kLineHit = 0.36F;  // the width of a hit area on a line between cells
constexpr int kStreets = 12;
constexpr int kSplitGroupSpaces = 7;
constexpr int kShortGroupSpaces = 5; // the last group has no street after it for corners

// The list must not hold more than 18 numbers, the room in a NumberSet.
NumberSet Numbers(std::initializer_list<int> numbers) {
    NumberSet set;
    for (const int number : numbers) {
        set.values[static_cast<std::size_t>(set.count++)] = number;
    }
    return set;
}

// Only 1 to 36 are tried, so the sets made here leave out both zeros, and the outside bets lose
// when one comes up. The test may accept at most 18 numbers.
template <typename Test>
NumberSet NumbersWhere(Test test) {
    NumberSet set;
    for (int number = 1; number <= 36; ++number) {
        if (test(number)) {
            set.values[static_cast<std::size_t>(set.count++)] = number;
        }
    }
    return set;
}

// The middle of a number's cell.
float CellX(const int number) {
    // Integer division gives the street, counted from 0: for 5 it is (5 - 1) / 3 = 1, so the
    // middle is x 1.5. This holds for 1 to 36 only, as the zeros lie outside the grid.
    return static_cast<float>((number - 1) / 3) + 0.5F;
}
float CellY(const int number) {
    // The remainder gives the row: for 5 it is 4 % 3 = 1, so y is 1.5.
    return static_cast<float>((number - 1) % 3) + 0.5F;
}

class LayoutBuilder {
public:
    void Add(BetKind kind, NumberSet numbers, float x, float y, float width, float height, std::string label = {}) {
        BetSpaceDef def;
        // The size before the push becomes the index, so a space's index and its place in the
        // vector agree.
        def.index = static_cast<int>(m_spaces.size());
        def.kind = kind;
        def.numbers = numbers;
        def.x = x;
        def.y = y;
        def.width = width;
        def.height = height;
        def.label = std::move(label);
        m_spaces.push_back(std::move(def));
    }

    // A space covering two to four neighbouring numbers sits where their cells meet.
    void AddInside(BetKind kind, NumberSet numbers) {
        // The average of the cell middles is the line or point the cells share: 1, 2, 4 and 5 have
        // x 0.5, 0.5, 1.5, 1.5 and y 0.5, 1.5, 0.5, 1.5, which gives (1, 1). The set must not be
        // empty, because its count is the divisor.
        float x = 0.0F;
        float y = 0.0F;
        for (const int number : numbers.View()) {
            x += CellX(number);
            y += CellY(number);
        }
        const auto count = static_cast<float>(numbers.count);
        Add(kind, numbers, x / count, y / count, kLineHit, kLineHit);
    }

    std::vector<BetSpaceDef> Take() { return std::move(m_spaces); }

private:
    std::vector<BetSpaceDef> m_spaces;
};

std::vector<BetSpaceDef> BuildLayout() {
    LayoutBuilder layout;
    // The straight numbers: 0 on the lower half left of the grid, 00 on the upper half.
    layout.Add(BetKind::Straight, Numbers({0}), -0.5F, 0.75F, 1.0F, 1.5F, "0");
    layout.Add(BetKind::Straight, Numbers({DOUBLE_ZERO}), -0.5F, 2.25F, 1.0F, 1.5F, "00");
    for (int number = 1; number <= 36; ++number) {
        layout.Add(BetKind::Straight, Numbers({number}), CellX(number), CellY(number), 1.0F, 1.0F,
                   std::to_string(number));
    }
    // The first street's own splits and corners; every later street gets them from the
    // split group based on the street before it.
    layout.AddInside(BetKind::Split, Numbers({1, 2}));
    layout.AddInside(BetKind::Split, Numbers({2, 3}));
    layout.AddInside(BetKind::Corner, Numbers({1, 2, 4, 5}));
    layout.AddInside(BetKind::Corner, Numbers({2, 3, 5, 6}));
    for (int base = 1; base <= 31; base += 3) {
        // Base 28 gives 33 and has a street after its upper one, so it gets all 7 spaces; base 31
        // gives 36, and its corners would need numbers above 36, so it stops after the 5 splits.
        const int spaces = base + 5 < 34 ? kSplitGroupSpaces : kShortGroupSpaces;
        for (int space = 0; space < spaces; ++space) {
            const NumberSet numbers = SplitGroupNumbers(base, space);
            // SplitGroupNumbers gives two or four numbers for these spaces, so the count alone
            // tells a split from a corner.
            layout.AddInside(numbers.count == 4 ? BetKind::Corner : BetKind::Split, numbers);
        }
    }
    // Streets and six lines on the grid's lower edge.
    for (int street = 0; street < kStreets; ++street) {
        const int first = street * 3 + 1;
        layout.Add(BetKind::Street, Numbers({first, first + 1, first + 2}), static_cast<float>(street) + 0.5F, 0.0F,
                   0.6F, kLineHit);
    }
    // A six line needs a street after its own, so 12 streets give 11 of them; the first covers 1
    // to 6 and sits at x 1, where its two streets meet.
    for (int street = 0; street + 1 < kStreets; ++street) {
        const int first = street * 3 + 1;
        layout.Add(BetKind::SixLine, Numbers({first, first + 1, first + 2, first + 3, first + 4, first + 5}),
                   static_cast<float>(street) + 1.0F, 0.0F, kLineHit, kLineHit);
    }
    // The zeros' inside bets.
    layout.Add(BetKind::FiveNumber, Numbers({0, DOUBLE_ZERO, 1, 2, 3}), 0.0F, 0.0F, kLineHit, kLineHit);
    // The cell of 0 spans y 0 to 1.5 and that of 00 spans 1.5 to 3, so their split lies on y 1.5.
    layout.Add(BetKind::Split, Numbers({0, DOUBLE_ZERO}), -0.5F, 1.5F, 0.6F, kLineHit);
    layout.Add(BetKind::Split, Numbers({0, 1}), 0.0F, 0.5F, kLineHit, 0.6F);
    layout.Add(BetKind::Split, Numbers({DOUBLE_ZERO, 3}), 0.0F, 2.5F, kLineHit, 0.6F);
    layout.Add(BetKind::Street, Numbers({0, 1, 2}), 0.0F, 1.0F, kLineHit, kLineHit);
    layout.Add(BetKind::Street, Numbers({0, DOUBLE_ZERO, 2}), 0.0F, 1.5F, kLineHit, kLineHit);
    layout.Add(BetKind::Street, Numbers({DOUBLE_ZERO, 2, 3}), 0.0F, 2.0F, kLineHit, kLineHit);
    // The outside bets.
    for (int column = 0; column < 3; ++column) {
        layout.Add(BetKind::Column, NumbersWhere([column](int n) { return (n - 1) % 3 == column; }), 12.5F,
                   static_cast<float>(column) + 0.5F, 1.0F, 1.0F, "2 to 1");
    }
    const std::array<const char*, 3> dozens{"1st 12", "2nd 12", "3rd 12"};
    for (int dozen = 0; dozen < 3; ++dozen) {
        // (n - 1) / 12 puts 12 in dozen 0 and 13 in dozen 1. A dozen is four streets wide, so the
        // middles are x 2, 6 and 10.
        layout.Add(BetKind::Dozen, NumbersWhere([dozen](int n) { return (n - 1) / 12 == dozen; }),
                   static_cast<float>(dozen) * 4.0F + 2.0F, -0.5F, 4.0F, 1.0F, dozens[static_cast<std::size_t>(dozen)]);
    }
    // Six boxes of width 2, with middles at x 1, 3, 5, 7, 9 and 11, fill the grid's width from 0
    // to 12.
    layout.Add(BetKind::LowHigh, NumbersWhere([](int n) { return n <= 18; }), 1.0F, -1.5F, 2.0F, 1.0F, "1-18");
    layout.Add(BetKind::OddEven, NumbersWhere([](int n) { return n % 2 == 0; }), 3.0F, -1.5F, 2.0F, 1.0F, "EVEN");
    layout.Add(BetKind::RedBlack, NumbersWhere([](int n) { return ColourOf(n) == NumberColour::Red; }), 5.0F, -1.5F,
               2.0F, 1.0F, "RED");
    layout.Add(BetKind::RedBlack, NumbersWhere([](int n) { return ColourOf(n) == NumberColour::Black; }), 7.0F,
               -1.5F, 2.0F, 1.0F, "BLACK");
    layout.Add(BetKind::OddEven, NumbersWhere([](int n) { return n % 2 == 1; }), 9.0F, -1.5F, 2.0F, 1.0F, "ODD");
    layout.Add(BetKind::LowHigh, NumbersWhere([](int n) { return n >= 19; }), 11.0F, -1.5F, 2.0F, 1.0F, "19-36");
    return layout.Take();
}

} // namespace

bool NumberSet::Contains(const int number) const {
    const auto view = View();
    return std::find(view.begin(), view.end(), number) != view.end();
}

// Integer division drops the remainder, so the five-number line returns 36 / 5 = 7 per unit. The
// test keeps an empty set from dividing by zero.
std::int64_t Multiplier(const NumberSet& numbers) {
    return numbers.count > 0 ? PAYOUT_BASE / numbers.count : 0;
}

std::int64_t ResolveBet(const std::int64_t stake, const NumberSet& numbers, const int result) {
    return numbers.Contains(result) ? stake * Multiplier(numbers) : 0;
}

// The base is the lowest number of a street. With base 1, space 0 is 3 and 6, space 3 is 6 and 5,
// and space 5 is the corner 5, 6, 8 and 9.
NumberSet SplitGroupNumbers(const int base, const int space) {
    const int n = base;
    switch (space) {
    case 0: return Numbers({n + 2, n + 5});
    case 1: return Numbers({n + 1, n + 4});
    case 2: return Numbers({n, n + 3});
    case 3: return Numbers({n + 5, n + 4});
    case 4: return Numbers({n + 4, n + 3});
    case 5: return Numbers({n + 4, n + 5, n + 7, n + 8});
    case 6: return Numbers({n + 3, n + 4, n + 6, n + 7});
    default: break;
    }
    assert(false && "a split group has spaces 0 to 6");
    return {};
}

std::span<const BetSpaceDef> AmericanLayout() {
    // A local static is built on the first call and lives until the program ends, so spans and
    // references into it stay valid for their holders.
    static const std::vector<BetSpaceDef> layout = BuildLayout();
    assert(layout.size() == BET_SPACE_COUNT && "BET_SPACE_COUNT counts the spaces BuildLayout makes");
    return layout;
}

const BetSpaceDef& StraightSpace(const int number) {
    assert(IsValidNumber(number) && "a straight space exists for 00 and 0 to 36 only");
    // The layout starts with 0, 00 and then 1 to 36.
    const int position = number == 0 ? 0 : number == DOUBLE_ZERO ? 1 : number + 1;
    // With the two zeros in front, 1 is at index 2 and 36 at index 37.
    return AmericanLayout()[static_cast<std::size_t>(position)];
}

} // namespace casino::roulette
