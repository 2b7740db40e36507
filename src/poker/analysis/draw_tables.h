#pragma once

// The pay-class counts behind every exact figure: each final hand is graded into a pay class
// (a pay-table row, or class 0 for a hand that pays nothing), and every subset of up to four
// cards keeps how many final hands of each class contain it. The expected value of a hold is
// then a handful of table reads combined by inclusion and exclusion over the discarded cards
// (see hold_evaluator.h).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "poker/analysis/game_definition.h"
#include "poker/analysis/parallel.h"
#include "poker/analysis/subset_classes.h"
#include "poker/analysis/suit_classes.h"

namespace casino::analysis {

// Class 0 is "pays nothing"; the rows of a game that occur take the classes 1, 2, ... in row
// order.
inline constexpr int kMaxPayClasses = 16;

// The bytes that hold the pay classes of `hands` hands, two to a byte.
constexpr std::size_t PackedHandClasses(const std::uint64_t hands) { return static_cast<std::size_t>((hands + 1) / 2); }

using ClassCounts = std::array<std::int64_t, kMaxPayClasses>;

// One class of final hands (equally, of deals) under renaming of the four suits.
struct SuitClass {
    FiveCards cards{};        // the canonical member, ascending
    std::int32_t members = 0;  // hands in the class
    std::uint8_t payClass = 0;
};

// The pay class of every final hand, through its suit class.
class HandClasses {
public:
    // Grades one member of each suit class with the game's grader, on `threads` threads
    // (the grader is called from all of them at once). Throws std::runtime_error when the
    // grader answers a row outside the pay table or the game has more paying rows than
    // kMaxPayClasses - 1.
    static std::shared_ptr<const HandClasses> Grade(const GameDefinition& game, int threads = 1);
    // Classes for lookups from the pay class of every hand by its subset index (what
    // ClassesByHandIndex returns), as a cache file keeps them, so that loading needs no walk
    // over the classes and SuitClasses() is then empty. The classes are read where they lie,
    // and `owner` keeps them for as long as the classes live. Nothing when the lists do not
    // fit together.
    static std::shared_ptr<const HandClasses> ForLookups(int deckCards, std::span<const std::uint8_t> classOfHand,
                                                         std::shared_ptr<const void> owner,
                                                         std::vector<int> classRows);

    int DeckCards() const { return m_deckCards; }
    int ClassCount() const { return static_cast<int>(m_classRow.size()); }
    // The pay-table row of a class, -1 for class 0.
    int RowOfClass(const int payClass) const { return m_classRow[static_cast<std::size_t>(payClass)]; }
    const std::vector<int>& ClassRows() const { return m_classRow; }
    // The pay class of a final hand (five distinct cards, any order).
    int ClassOf(const int* cards) const;
    // The same for a final hand in ascending order with its subset index.
    int ClassOfAscending(const int* ascendingCards, const std::int64_t index) const {
        if (m_subsets != nullptr) {
            return m_payClasses[m_subsets->ClassOfHand(ascendingCards)];
        }
        const auto at = static_cast<std::size_t>(index);
        return (m_classOfHand[at / 2] >> (at % 2 * 4)) & 15;
    }
    const std::vector<SuitClass>& SuitClasses() const { return m_suitClasses; }
    // The deck's subset classes, which graded classes are listed by; null for classes made
    // for lookups.
    const SubsetClasses* Subsets() const { return m_subsets; }
    // The pay class of every suit class of graded classes, in ForEachSuitClass order.
    const std::vector<std::uint8_t>& PayClassesInOrder() const { return m_payClasses; }
    // The pay class of every hand of the deck by its subset index, two to a byte: the even
    // index in the low four bits (there are at most 16 classes), the odd one in the high four.
    std::vector<std::uint8_t> ClassesByHandIndex(int threads = 1) const;

private:
    int m_deckCards = 52;
    std::vector<int> m_classRow;
    std::vector<SuitClass> m_suitClasses;
    std::vector<std::uint8_t> m_payClasses;
    const SubsetClasses* m_subsets = nullptr;
    // Kept instead of the subset classes by ForLookups.
    std::span<const std::uint8_t> m_classOfHand;
    std::shared_ptr<const void> m_classOfHandOwner;
};

class DrawTables {
public:
    // Fills the subset tables of a graded game.
    static DrawTables Build(std::shared_ptr<const HandClasses> hands, int threads, const ProgressCallback& progress = {});

    int DeckCards() const { return m_hands->DeckCards(); }
    const HandClasses& Hands() const { return *m_hands; }
    const std::shared_ptr<const HandClasses>& SharedHands() const { return m_hands; }

    // Adds factor times the class counts of the final hands that contain the subset of
    // `size` cards (0 to 6) with the given cards (ascending) and subset index. Five cards are a
    // single hand; six are none.
    void AddCounts(const int* ascendingCards, const int size, const std::int64_t index, const std::int64_t factor,
                   ClassCounts& out) const {
        if (size < kHandSize) {
            AddClassCounts(size, m_subsets->ClassOfIndex(size, index), factor, out);
        } else if (size == kHandSize) {
            out[static_cast<std::size_t>(m_hands->ClassOfAscending(ascendingCards, index))] += factor;
        }
    }

    // The same for a subset of `size` cards (0 to 4) by its class in Subsets().
    void AddClassCounts(const int size, const std::uint32_t subsetClass, const std::int64_t factor,
                        ClassCounts& out) const {
        const auto at = static_cast<std::size_t>(subsetClass) * kMaxPayClasses;
        if (size == kHandSize - 1) {
            const std::uint8_t* counts = &m_counts4[at];
            for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
                out[c] += factor * counts[c];
            }
            return;
        }
        const std::int32_t* counts = &m_countsSmall[static_cast<std::size_t>(size)][at];
        for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
            out[c] += factor * counts[c];
        }
    }

    // Adds (or with `add` false, takes away) the class counts of the subset of `size` cards
    // (0 to 4) with the given subset index. The analysis sums at most 32 such counts for a
    // hold, which stay far inside 32 bits.
    void AddSubsetCounts(const int size, const std::int64_t index, const bool add,
                         std::array<std::int32_t, kMaxPayClasses>& out) const {
        const auto at = static_cast<std::size_t>(m_subsets->ClassOfIndex(size, index)) * kMaxPayClasses;
        if (size == kHandSize - 1) {
            AddOrTake(&m_counts4[at], add, out);
        } else {
            AddOrTake(&m_countsSmall[static_cast<std::size_t>(size)][at], add, out);
        }
    }

    const SubsetClasses& Subsets() const { return *m_subsets; }

private:
    template <typename Count>
    static void AddOrTake(const Count* counts, const bool add, std::array<std::int32_t, kMaxPayClasses>& out) {
        if (add) {
            for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
                out[c] += static_cast<std::int32_t>(counts[c]);
            }
        } else {
            for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
                out[c] -= static_cast<std::int32_t>(counts[c]);
            }
        }
    }

    std::shared_ptr<const HandClasses> m_hands;
    const SubsetClasses* m_subsets = nullptr;
    // Class counts by subset class: of four cards (at most 49 hands each, so a byte per
    // class), and of three, two, one and no cards.
    std::vector<std::uint8_t> m_counts4;
    std::array<std::vector<std::int32_t>, 4> m_countsSmall;
};

} // namespace casino::analysis
