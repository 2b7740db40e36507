/*
 * Checks the numbering of card subsets and their grouping into suit classes, where two sets belong
 * together when renaming the suits turns one into the other. The first test ties UnrankSubset,
 * NextSubset and SubsetIndex to one common order. The next ones check that SuitClassKey tells
 * classes apart and that ForEachSuitClass meets each class once. The last builds on both: it walks
 * the subsets in that order and takes the keys as an independent answer for the class numbers
 * SubsetClasses gives.
 */
#include "poker/analysis/combinations.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include <gtest/gtest.h>

#include "poker/analysis/draw_tables.h"
#include "poker/analysis/subset_classes.h"
#include "poker/analysis/suit_classes.h"

namespace casino::analysis {
namespace {

TEST(CombinationsTest, WalkingSubsetsVisitsEveryIndexInOrder) {
    for (int size = 0; size <= 4; ++size) {
        const std::int64_t count = Binomial(53, size);
        std::array<int, 5> cards{};
        UnrankSubset(0, size, cards.data());
        // The step also runs after the last index, but the loop ends there and its result is not
        // looked at. The counts are 1, 53, 1378, 23426 and 292825 for sizes 0 to 4.
        for (std::int64_t index = 0; index < count; ++index, NextSubset(cards.data(), size)) {
            ASSERT_EQ(SubsetIndex(cards.data(), size), index) << "size " << size;
            for (int i = 1; i < size; ++i) {
                ASSERT_LT(cards[static_cast<std::size_t>(i - 1)], cards[static_cast<std::size_t>(i)]);
            }
            if (size > 0) {
                ASSERT_LT(cards[static_cast<std::size_t>(size - 1)], 53);
            }
        }
    }
    // Hands of five: spot checks across the range, the joker's hands last.
    for (const std::int64_t index : {std::int64_t{0}, std::int64_t{1}, std::int64_t{777777}, Binomial(52, 5) - 1,
                                     Binomial(52, 5), Binomial(52, 5) + 1234, Binomial(53, 5) - 1}) {
        std::array<int, 5> cards{};
        UnrankSubset(index, 5, cards.data());
        EXPECT_EQ(SubsetIndex(cards.data(), 5), index);
        // Index 2598960, which is C(52, 5), is the first hand with the joker, and C(52, 4) =
        // 270725 such hands fill the range up to 2869684. The cards ascend, so the joker, card 52,
        // can only sit in the last slot.
        EXPECT_EQ(cards[4] == 52, index >= Binomial(52, 5)) << index;
        NextSubset(cards.data(), 5);
        if (index + 1 < Binomial(53, 5)) {
            EXPECT_EQ(SubsetIndex(cards.data(), 5), index + 1);
        }
    }
}

// One row of expected totals. The hands are C(52, ordinaryCards) with or without the joker, since
// adding it leaves no further choice, and it has no suit to rename, so the class count stays the
// same too.
struct ClassCount {
    int ordinaryCards;
    bool joker;
    std::size_t classes;
    std::int64_t hands;
};

class SuitClassCountTest : public ::testing::TestWithParam<ClassCount> {};

// The suit classes partition the card sets: the known class counts, and members adding up to
// every set exactly once.
TEST_P(SuitClassCountTest, ClassesPartitionTheSets) {
    const ClassCount& expected = GetParam();
    std::set<std::uint64_t> keys;
    std::int64_t members = 0;
    ForEachSuitClass(expected.ordinaryCards, expected.joker, [&](const int* cards, const int count, const int size) {
        // insert gives false for a key seen before, so a class visited twice, or two classes
        // sharing a key, fails at once.
        EXPECT_TRUE(keys.insert(SuitClassKey(cards, count)).second);
        members += size;
    });
    EXPECT_EQ(keys.size(), expected.classes);
    EXPECT_EQ(members, expected.hands);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SuitClassCountTest,
                         ::testing::Values(ClassCount{5, false, 134459, 2598960}, ClassCount{4, false, 16432, 270725},
                                           ClassCount{4, true, 16432, 270725}, ClassCount{3, false, 1755, 22100}));

TEST(SuitClassKeyTest, RenamingSuitsKeepsTheKeyAndOtherSetsDiffer) {
    // A spade flush, and the same ranks in hearts, in another order.
    const int spades[] = {MakeCard(1, 1), MakeCard(5, 1), MakeCard(9, 1), MakeCard(11, 1), MakeCard(13, 1)};
    const int hearts[] = {MakeCard(13, 2), MakeCard(1, 2), MakeCard(9, 2), MakeCard(5, 2), MakeCard(11, 2)};
    // Only the ace changes suit, which leaves four cards of one suit and one of another; no
    // renaming makes that a flush.
    const int mixed[] = {MakeCard(1, 2), MakeCard(5, 1), MakeCard(9, 1), MakeCard(11, 1), MakeCard(13, 1)};
    EXPECT_EQ(SuitClassKey(spades, 5), SuitClassKey(hearts, 5));
    EXPECT_NE(SuitClassKey(spades, 5), SuitClassKey(mixed, 5));
    // A pair of aces with suits swapped between the pair and a kicker.
    const int first[] = {MakeCard(1, 1), MakeCard(1, 2), MakeCard(7, 1), MakeCard(8, 3), MakeCard(9, 4)};
    // Renaming 1 to 4, 2 to 3, 3 to 1 and 4 to 2 turns the first hand into this one.
    const int second[] = {MakeCard(1, 3), MakeCard(1, 4), MakeCard(7, 4), MakeCard(8, 1), MakeCard(9, 2)};
    // Here the seven shares its suit with the nine and with neither ace, while in the first hand
    // it shares an ace's suit.
    const int third[] = {MakeCard(1, 3), MakeCard(1, 4), MakeCard(7, 1), MakeCard(8, 2), MakeCard(9, 1)};
    EXPECT_EQ(SuitClassKey(first, 5), SuitClassKey(second, 5));
    EXPECT_NE(SuitClassKey(first, 5), SuitClassKey(third, 5));
    // The same four spades as the first four above, so the joker itself has to leave a mark in the
    // key.
    const int withJoker[] = {MakeCard(1, 1), MakeCard(5, 1), MakeCard(9, 1), MakeCard(11, 1), kJokerCard};
    EXPECT_NE(SuitClassKey(withJoker, 5), SuitClassKey(spades, 4));
}

// Every subset index of every size falls in the class of its own cards, the classes' members
// count every subset once, and each class counts the classes its member falls in with each
// card added; for both decks.
TEST(SubsetClassesTest, IndicesAndExtensionsFallInTheClassesOfTheirCards) {
    for (const int deckCards : {52, 53}) {
        SCOPED_TRACE(deckCards);
        const SubsetClasses& subsets = SubsetClasses::Of(deckCards, 3);
        ASSERT_EQ(&subsets, &SubsetClasses::Of(deckCards)) << "worked out once and shared";
        for (int size = 0; size <= kHandSize; ++size) {
            SCOPED_TRACE(size);
            const auto& classes = subsets.Classes(size);
            std::int64_t members = 0;
            for (const SuitClassMember& member : classes) {
                ASSERT_EQ(member.count, size);
                members += member.members;
            }
            EXPECT_EQ(members, Binomial(deckCards, size));
            // Class numbers are private to SubsetClasses, so classes are compared by the key of
            // their sample member.
            auto keyOf = [&](const std::uint32_t c) { return SuitClassKey(classes[c].cards.data(), size); };
            if (size < kHandSize) {
                std::array<int, kHandSize> cards{};
                UnrankSubset(0, size, cards.data());
                for (std::int64_t index = 0; index < Binomial(deckCards, size); ++index, NextSubset(cards.data(), size)) {
                    ASSERT_EQ(keyOf(subsets.ClassOfIndex(size, index)), SuitClassKey(cards.data(), size)) << index;
                }
                const auto& larger = subsets.Classes(size + 1);
                std::map<std::uint64_t, std::uint32_t> largerOfKey;
                for (std::uint32_t c = 0; c < larger.size(); ++c) {
                    // A key missing from this map makes at() throw below, so an extended set
                    // without a class fails the test.
                    largerOfKey[SuitClassKey(larger[c].cards.data(), size + 1)] = c;
                }
                // Size four has 16432 jokerless classes, each tried with every card, so only every
                // 37th is checked there; smaller sizes are checked in full.
                for (std::uint32_t c = 0; c < classes.size(); c += size == kHandSize - 1 ? 37 : 1) {
                    // The member with every card added, one by one.
                    std::map<std::uint32_t, std::uint32_t> expected;
                    for (int x = 0; x < deckCards; ++x) {
                        std::array<int, kHandSize + 1> extended{};
                        std::copy(classes[c].cards.begin(), classes[c].cards.begin() + size, extended.begin());
                        if (std::find(extended.begin(), extended.begin() + size, x) != extended.begin() + size) {
                            continue;
                        }
                        // The new card goes last whatever its value, which works because the key
                        // does not depend on card order. From the empty set, 52 cards give 13
                        // classes counted 4 times each.
                        extended[static_cast<std::size_t>(size)] = x;
                        ++expected[largerOfKey.at(SuitClassKey(extended.data(), size + 1))];
                    }
                    std::map<std::uint32_t, std::uint32_t> listed;
                    std::uint32_t previous = 0;
                    for (const SubsetClasses::Extension& extension : subsets.Extensions(size, c)) {
                        // The first extension is exempt, since it may lead to class 0, which is
                        // not above the starting value of previous.
                        EXPECT_TRUE(listed.empty() || extension.larger > previous) << "ascending, each class once";
                        previous = extension.larger;
                        listed[extension.larger] = extension.count;
                    }
                    ASSERT_EQ(listed, expected) << "class " << c;
                }
            } else {
                for (std::uint32_t c = 0; c < classes.size(); c += 31) {
                    FiveCards renamed{};
                    std::copy(classes[c].cards.begin(), classes[c].cards.begin() + kHandSize, renamed.begin());
                    for (int& card : renamed) {
                        // Keeps the rank, card / 4, and moves the suit down by one, wrapping
                        // around: 5 becomes 4 and 0 becomes 3. The joker must be left out, as 52
                        // would become 55. The result is no longer sorted, so ClassOfHand has to
                        // cope with any order.
                        card = card == kJokerCard ? card : card / 4 * 4 + (card % 4 + 3) % 4;
                    }
                    ASSERT_EQ(subsets.ClassOfHand(renamed.data()), c);
                }
            }
        }
    }
}

} // namespace
} // namespace casino::analysis
