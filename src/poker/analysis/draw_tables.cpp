/*
 * Turns a game's grader into pay classes and then into counts of final hands per card subset.
 * Grading runs once per suit class and leaves its results in the order of the deck's subset
 * classes, which the table build relies on when it indexes them by extension. The build works from
 * large subsets to small, each size summed from the finished one above it. Graded classes can also
 * be flattened into a packed list by hand index and wrapped again later, but that form serves
 * lookups and cannot feed the build.
 */
#include "poker/analysis/draw_tables.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

#include "poker/analysis/combinations.h"

namespace casino::analysis {

// Collects the raw rows of all members first, because the dense class numbers depend on which rows
// occur anywhere in the deck.
std::shared_ptr<const HandClasses> HandClasses::Grade(const GameDefinition& game, const int threads) {
    auto hands = std::make_shared<HandClasses>();
    hands->m_deckCards = game.DeckCards();
    hands->m_subsets = &SubsetClasses::Of(hands->m_deckCards, threads);
    // With the joker, the analysis looks up hands that hold the joker drawn.
    if (hands->m_deckCards == 53) {
        hands->m_subsets->PrepareHandLookups();
    }
    const std::vector<SuitClassMember>& members = hands->m_subsets->Classes(kHandSize);
    hands->m_suitClasses.resize(members.size());
    std::vector<int> rowOfMember(members.size());
    // Workers write only the elements of their own range, so no lock is needed. The rows are
    // checked and marked afterwards on one thread, since the bits of a vector<bool> share storage.
    ParallelFor(static_cast<std::int64_t>(members.size()), 2048, threads,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (std::int64_t i = begin; i < end; ++i) {
                        const auto at = static_cast<std::size_t>(i);
                        SuitClass& entry = hands->m_suitClasses[at];
                        std::copy(members[at].cards.begin(), members[at].cards.begin() + kHandSize,
                                  entry.cards.begin());
                        entry.members = members[at].members;
                        rowOfMember[at] = game.grade(entry.cards);
                    }
                });
    std::vector<bool> rowHit(game.rows.size(), false);
    for (const int row : rowOfMember) {
        // Must come before the row is used as an index below; -1 is the one negative answer
        // allowed.
        if (row < -1 || row >= static_cast<int>(game.rows.size())) {
            throw std::runtime_error("the grader of " + game.name + " returned row " + std::to_string(row) +
                                     ", outside its pay table");
        }
        if (row >= 0) {
            rowHit[static_cast<std::size_t>(row)] = true;
        }
    }
    const auto rowsHit = static_cast<std::size_t>(std::count(rowHit.begin(), rowHit.end(), true));
    // Class 0 takes one of the 16 numbers, leaving 15 for rows. Rows that no hand reaches do not
    // count against the limit.
    if (rowsHit + 1 > kMaxPayClasses) {
        throw std::runtime_error(game.name + " has " + std::to_string(rowsHit) +
                                 " paying rows that occur; the analysis handles at most " +
                                 std::to_string(kMaxPayClasses - 1));
    }
    // The position in m_classRow is the class number, so the entry for class 0 goes in first. If
    // rows 0 and 2 of four occur, m_classRow becomes -1, 0, 2 and classOfRow becomes 1, 0, 2, 0.
    hands->m_classRow.push_back(-1);
    std::vector<std::uint8_t> classOfRow(game.rows.size(), 0);
    for (std::size_t row = 0; row < game.rows.size(); ++row) {
        if (rowHit[row]) {
            classOfRow[row] = static_cast<std::uint8_t>(hands->m_classRow.size());
            hands->m_classRow.push_back(static_cast<int>(row));
        }
    }
    hands->m_payClasses.resize(members.size());
    for (std::size_t i = 0; i < hands->m_suitClasses.size(); ++i) {
        const int row = rowOfMember[i];
        const std::uint8_t payClass = row < 0 ? std::uint8_t{0} : classOfRow[static_cast<std::size_t>(row)];
        hands->m_suitClasses[i].payClass = payClass;
        hands->m_payClasses[i] = payClass;
    }
    return hands;
}

// Leaves m_subsets null, which is what makes ClassOfAscending read the packed list by index.
std::shared_ptr<const HandClasses> HandClasses::ForLookups(const int deckCards,
                                                           const std::span<const std::uint8_t> classOfHand,
                                                           std::shared_ptr<const void> owner,
                                                           std::vector<int> classRows) {
    // The emptiness test has to precede the look at classRows[0]. A deck of 52 has 2,598,960 hands
    // and so needs exactly 1,299,480 bytes.
    if ((deckCards != 52 && deckCards != 53) || classRows.empty() || classRows.size() > kMaxPayClasses ||
        classRows[0] != -1 ||
        classOfHand.size() != PackedHandClasses(static_cast<std::uint64_t>(Binomial(deckCards, kHandSize)))) {
        return nullptr;
    }
    // Without an early exit, so that the check runs in vector steps over the few megabytes.
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    for (const std::uint8_t pair : classOfHand) {
        low = std::max(low, static_cast<std::uint8_t>(pair & 15u));
        high = std::max(high, static_cast<std::uint8_t>(pair >> 4));
    }
    // Every stored class must have an entry in classRows, because RowOfClass indexes it unchecked.
    // With an odd number of hands this covers the unused upper half of the last byte too, which
    // ClassesByHandIndex leaves zero.
    if (std::max(low, high) >= classRows.size()) {
        return nullptr;
    }
    auto hands = std::make_shared<HandClasses>();
    hands->m_deckCards = deckCards;
    hands->m_classRow = std::move(classRows);
    hands->m_classOfHand = classOfHand;
    hands->m_classOfHandOwner = std::move(owner);
    return hands;
}

// Sorts a copy, since the subset index is defined for ascending cards and the caller's order must
// stay as it is.
int HandClasses::ClassOf(const int* cards) const {
    FiveCards ascending{};
    std::copy(cards, cards + kHandSize, ascending.begin());
    std::sort(ascending.begin(), ascending.end());
    return ClassOfAscending(ascending.data(), SubsetIndex(ascending.data(), kHandSize));
}

std::vector<std::uint8_t> HandClasses::ClassesByHandIndex(const int threads) const {
    // Classes made for lookups already hold the packed form, so a copy of it is the answer.
    if (m_subsets == nullptr) {
        return {m_classOfHand.begin(), m_classOfHand.end()};
    }
    m_subsets->PrepareHandLookups();
    const std::int64_t count = Binomial(m_deckCards, kHandSize);
    std::vector<std::uint8_t> classes(PackedHandClasses(static_cast<std::uint64_t>(count)));
    // Chunks of an even length, so that no byte is shared by two threads.
    ParallelFor(count, 1 << 14, threads, [&](const std::int64_t begin, const std::int64_t end, int) {
        FiveCards cards{};
        // Unranking is needed once per chunk; NextSubset then keeps the cards in step with the
        // index.
        UnrankSubset(begin, kHandSize, cards.data());
        for (std::int64_t index = begin; index < end; ++index, NextSubset(cards.data(), kHandSize)) {
            const auto at = static_cast<std::size_t>(index);
            const unsigned payClass = m_payClasses[m_subsets->ClassOfHand(cards.data())];
            // Relies on the bytes starting at zero. Hands 6 and 7 share byte 3: classes 5 and 2
            // give 5 | (2 << 4) = 0x25.
            classes[at / 2] |= static_cast<std::uint8_t>(payClass << (at % 2 * 4));
        }
    });
    return classes;
}

// Needs hands from Grade, as those from ForLookups have neither subset classes nor a list of pay
// classes by suit class.
DrawTables DrawTables::Build(std::shared_ptr<const HandClasses> hands, const int threads,
                             const ProgressCallback& progress) {
    assert(hands->Subsets() != nullptr && "the draw tables are built from graded classes");
    DrawTables tables;
    tables.m_hands = std::move(hands);
    // Read through the member because the parameter was emptied by the move. Holding m_hands also
    // keeps the pay classes referenced below alive.
    tables.m_subsets = tables.m_hands->Subsets();
    const SubsetClasses& subsets = *tables.m_subsets;
    const std::vector<std::uint8_t>& handClasses = tables.m_hands->PayClassesInOrder();
    const int workers = std::max(1, threads);

    // A subset's counts depend only on its suit class, so they are counted once per class:
    // four cards from the grades of the hands that extend them.
    const std::size_t fourClasses = subsets.Classes(kHandSize - 1).size();
    // One flat array: class c owns the 16 counters from c * 16, so threads working on different
    // classes touch different elements.
    tables.m_counts4.assign(fourClasses * kMaxPayClasses, 0);
    ParallelFor(static_cast<std::int64_t>(fourClasses), 256, workers,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (auto c = static_cast<std::uint32_t>(begin); c < static_cast<std::uint32_t>(end); ++c) {
                        std::uint8_t* counts = &tables.m_counts4[c * kMaxPayClasses];
                        for (const SubsetClasses::Extension& extension : subsets.Extensions(kHandSize - 1, c)) {
                            // An extension stands for several added cards that lead to the same
                            // larger class. One with count 3 into a hand of class 2 adds 3 to
                            // counts[2].
                            std::uint8_t& count = counts[handClasses[extension.larger]];
                            count = static_cast<std::uint8_t>(count + extension.count);
                        }
                    }
                });
    // The callback is optional, and calling an empty std::function would throw.
    if (progress) {
        progress(0.5);
    }

    // Smaller subsets from the next size up: a final hand containing a subset of k cards
    // contains 5 - k subsets of k + 1 cards that extend it, so the sum counts it that often.
    for (int size = kHandSize - 2; size >= 0; --size) {
        // The order of sizes matters: each pass reads the table of size + 1, which must be
        // complete.
        const std::size_t classes = subsets.Classes(size).size();
        auto& counts = tables.m_countsSmall[static_cast<std::size_t>(size)];
        counts.assign(classes * kMaxPayClasses, 0);
        const int repeats = kHandSize - size;
        ParallelFor(static_cast<std::int64_t>(classes), 64, workers,
                    [&](const std::int64_t begin, const std::int64_t end, int) {
                        for (auto c = static_cast<std::uint32_t>(begin); c < static_cast<std::uint32_t>(end); ++c) {
                            ClassCounts sum{};
                            // The sum is kept in 64 bits because it holds every hand several times
                            // over until it is divided.
                            for (const SubsetClasses::Extension& larger : subsets.Extensions(size, c)) {
                                tables.AddClassCounts(size + 1, larger.larger, larger.count, sum);
                            }
                            std::int32_t* out = &counts[c * kMaxPayClasses];
                            for (std::size_t k = 0; k < kMaxPayClasses; ++k) {
                                // The division is exact. For a subset of two cards, each final
                                // hand holding it is reached through three different triples, so
                                // its count arrives three times and is divided by 3.
                                out[k] = static_cast<std::int32_t>(sum[k] / repeats);
                            }
                        }
                    });
    }
    if (progress) {
        progress(1.0);
    }
    return tables;
}

} // namespace casino::analysis
