#include "poker/analysis/draw_tables.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "poker/analysis/combinations.h"

namespace casino::analysis {

namespace {

// Calls visit(x, index) for every card x of the deck outside the ascending subset, with the
// subset index of the subset plus x.
template <typename Visit>
void ForEachSuperset(const int* cards, const int size, const int deckCards, Visit&& visit) {
    // Inserting x at position p keeps the terms of the cards below it and moves every card
    // above it one position up.
    std::array<std::int64_t, 7> below{};
    std::array<std::int64_t, 7> above{};
    for (int p = 0; p < size; ++p) {
        below[static_cast<std::size_t>(p + 1)] = below[static_cast<std::size_t>(p)] + Binomial(cards[p], p + 1);
    }
    for (int p = size - 1; p >= 0; --p) {
        above[static_cast<std::size_t>(p)] = above[static_cast<std::size_t>(p + 1)] + Binomial(cards[p], p + 2);
    }
    int position = 0;
    for (int x = 0; x < deckCards; ++x) {
        if (position < size && cards[position] == x) {
            ++position;
            continue;
        }
        visit(x, position, below[static_cast<std::size_t>(position)] + Binomial(x, position + 1) +
                               above[static_cast<std::size_t>(position)]);
    }
}

ProgressCallback Stage(const ProgressCallback& progress, const double from, const double span) {
    if (!progress) {
        return {};
    }
    return [progress, from, span](const double fraction) { progress(from + span * fraction); };
}

} // namespace

void UnrankSubset(std::int64_t index, const int size, int* ascendingCards) {
    for (int i = size - 1; i >= 0; --i) {
        int value = i;
        while (Binomial(value + 1, i + 1) <= index) {
            ++value;
        }
        ascendingCards[i] = value;
        index -= Binomial(value, i + 1);
    }
}

void NextSubset(int* ascendingCards, const int size) {
    for (int i = 0; i < size; ++i) {
        if (i + 1 == size || ascendingCards[i] + 1 < ascendingCards[i + 1]) {
            ++ascendingCards[i];
            for (int j = 0; j < i; ++j) {
                ascendingCards[j] = j;
            }
            return;
        }
    }
}

void HandClasses::ForEachHandClass(const int deckCards, const int threads,
                                   const std::function<void(const SuitClassMember&)>& visit) {
    for (const SuitClassMember& member : SuitClassList(5, false, threads)) {
        visit(member);
    }
    if (deckCards == 53) {
        for (const SuitClassMember& member : SuitClassList(4, true, threads)) {
            visit(member);
        }
    }
}

std::shared_ptr<const HandClasses> HandClasses::Grade(const GameDefinition& game, const int threads) {
    auto hands = std::make_shared<HandClasses>();
    hands->m_deckCards = game.DeckCards();
    std::vector<const SuitClassMember*> members;
    ForEachHandClass(hands->m_deckCards, threads, [&](const SuitClassMember& member) { members.push_back(&member); });
    hands->m_suitClasses.resize(members.size());
    std::vector<int> rowOfMember(members.size());
    std::vector<std::uint64_t> keys(members.size());
    ParallelFor(static_cast<std::int64_t>(members.size()), 2048, threads,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (std::int64_t i = begin; i < end; ++i) {
                        const auto at = static_cast<std::size_t>(i);
                        SuitClass& entry = hands->m_suitClasses[at];
                        std::copy(members[at]->cards.begin(), members[at]->cards.begin() + kHandSize,
                                  entry.cards.begin());
                        entry.members = members[at]->members;
                        keys[at] = SuitClassKey(entry.cards.data(), kHandSize);
                        rowOfMember[at] = game.grade(entry.cards);
                    }
                });
    for (const int row : rowOfMember) {
        if (row < -1 || row >= static_cast<int>(game.rows.size())) {
            throw std::runtime_error("the grader of " + game.name + " returned row " + std::to_string(row) +
                                     ", outside its pay table");
        }
    }
    std::vector<int> rowsHit(rowOfMember);
    std::sort(rowsHit.begin(), rowsHit.end());
    rowsHit.erase(std::unique(rowsHit.begin(), rowsHit.end()), rowsHit.end());
    rowsHit.erase(std::remove(rowsHit.begin(), rowsHit.end(), -1), rowsHit.end());
    if (rowsHit.size() + 1 > kMaxPayClasses) {
        throw std::runtime_error(game.name + " has " + std::to_string(rowsHit.size()) +
                                 " paying rows that occur; the analysis handles at most " +
                                 std::to_string(kMaxPayClasses - 1));
    }
    hands->m_classRow.push_back(-1);
    std::vector<std::uint8_t> classOfRow(game.rows.size(), 0);
    for (const int row : rowsHit) {
        classOfRow[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(hands->m_classRow.size());
        hands->m_classRow.push_back(row);
    }
    for (std::size_t i = 0; i < hands->m_suitClasses.size(); ++i) {
        const int row = rowOfMember[i];
        hands->m_suitClasses[i].payClass = row < 0 ? std::uint8_t{0} : classOfRow[static_cast<std::size_t>(row)];
    }
    hands->m_classOfKey = SuitClassMap(hands->m_suitClasses.size());
    hands->m_classOfKey.InsertAll(
        keys, [&](const std::size_t i) { return hands->m_suitClasses[i].payClass; }, threads);
    return hands;
}

std::shared_ptr<const HandClasses> HandClasses::ForLookups(const int deckCards, std::vector<std::uint64_t> keys,
                                                           std::vector<std::uint8_t> payClasses,
                                                           std::vector<int> classRows, const int threads) {
    if ((deckCards != 52 && deckCards != 53) || classRows.empty() || classRows.size() > kMaxPayClasses ||
        classRows[0] != -1 || keys.empty() || keys.size() != payClasses.size()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Zero marks a free slot of the map, and no card set has it.
        if (keys[i] == 0 || payClasses[i] >= classRows.size()) {
            return nullptr;
        }
    }
    auto hands = std::make_shared<HandClasses>();
    hands->m_deckCards = deckCards;
    hands->m_classRow = std::move(classRows);
    hands->m_keys = std::move(keys);
    hands->m_payClasses = std::move(payClasses);
    hands->m_classOfKey = SuitClassMap(hands->m_keys.size());
    hands->m_classOfKey.InsertAll(
        hands->m_keys, [&](const std::size_t i) { return hands->m_payClasses[i]; }, threads);
    return hands;
}

std::vector<std::uint8_t> HandClasses::PayClassesInOrder() const {
    if (m_suitClasses.empty()) {
        return m_payClasses;
    }
    std::vector<std::uint8_t> classes;
    classes.reserve(m_suitClasses.size());
    for (const SuitClass& entry : m_suitClasses) {
        classes.push_back(entry.payClass);
    }
    return classes;
}

std::vector<std::uint64_t> HandClasses::KeysInOrder() const {
    if (m_suitClasses.empty()) {
        return m_keys;
    }
    std::vector<std::uint64_t> keys;
    keys.reserve(m_suitClasses.size());
    for (const SuitClass& entry : m_suitClasses) {
        keys.push_back(SuitClassKey(entry.cards.data(), kHandSize));
    }
    return keys;
}

DrawTables DrawTables::Build(std::shared_ptr<const HandClasses> hands, const int threads,
                             const ProgressCallback& progress) {
    DrawTables tables;
    tables.m_hands = std::move(hands);
    const HandClasses& graded = *tables.m_hands;
    const int deckCards = graded.DeckCards();
    const int workers = std::max(1, threads);

    // Subsets of four cards: the counts depend only on the subset's suit class, so they are
    // counted once per class and copied to its members.
    std::vector<const SuitClassMember*> fourClasses;
    for (const SuitClassMember& member : SuitClassList(4, false, workers)) {
        fourClasses.push_back(&member);
    }
    if (deckCards == 53) {
        for (const SuitClassMember& member : SuitClassList(3, true, workers)) {
            fourClasses.push_back(&member);
        }
    }
    std::vector<std::array<std::uint8_t, kMaxPayClasses>> classCounts(fourClasses.size());
    ParallelFor(static_cast<std::int64_t>(fourClasses.size()), 256, workers,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    std::array<int, kHandSize> hand{};
                    for (std::int64_t i = begin; i < end; ++i) {
                        const int* cards = fourClasses[static_cast<std::size_t>(i)]->cards.data();
                        auto& counts = classCounts[static_cast<std::size_t>(i)];
                        ForEachSuperset(cards, 4, deckCards, [&](const int x, const int position, std::int64_t) {
                            std::copy(cards, cards + position, hand.begin());
                            hand[static_cast<std::size_t>(position)] = x;
                            std::copy(cards + position, cards + 4, hand.begin() + position + 1);
                            ++counts[static_cast<std::size_t>(graded.ClassOf(hand.data()))];
                        });
                    }
                });
    SuitClassMap slotOfKey(20000);
    for (std::size_t i = 0; i < fourClasses.size(); ++i) {
        slotOfKey.Insert(SuitClassKey(fourClasses[i]->cards.data(), 4), static_cast<std::uint32_t>(i));
    }
    if (progress) {
        progress(0.3);
    }
    const std::int64_t fourCount = Binomial(deckCards, 4);
    tables.m_counts4.resize(static_cast<std::size_t>(fourCount) * kMaxPayClasses);
    ParallelFor(
        fourCount, 1 << 13, workers,
        [&](const std::int64_t begin, const std::int64_t end, int) {
            std::array<int, 4> cards{};
            UnrankSubset(begin, 4, cards.data());
            for (std::int64_t index = begin; index < end; ++index, NextSubset(cards.data(), 4)) {
                const auto& counts = classCounts[slotOfKey.Find(SuitClassKey(cards.data(), 4))];
                std::copy(counts.begin(), counts.end(),
                          tables.m_counts4.begin() + static_cast<std::ptrdiff_t>(index * kMaxPayClasses));
            }
        },
        Stage(progress, 0.3, 0.4));

    // Smaller subsets from the next size up: a final hand containing a subset of k cards
    // contains 5 - k subsets of k + 1 cards that extend it, so the sum counts it that often.
    for (int size = 3; size >= 0; --size) {
        const std::int64_t count = Binomial(deckCards, size);
        auto& counts = tables.m_countsSmall[static_cast<std::size_t>(size)];
        counts.assign(static_cast<std::size_t>(count) * kMaxPayClasses, 0);
        const int repeats = kHandSize - size;
        ParallelFor(count, 256, workers, [&](const std::int64_t begin, const std::int64_t end, int) {
            std::array<int, 4> cards{};
            UnrankSubset(begin, size, cards.data());
            for (std::int64_t index = begin; index < end; ++index, NextSubset(cards.data(), size)) {
                ClassCounts sum{};
                ForEachSuperset(cards.data(), size, deckCards, [&](int, int, const std::int64_t larger) {
                    tables.AddCounts(nullptr, size + 1, larger, 1, sum);
                });
                std::int32_t* out = &counts[static_cast<std::size_t>(index) * kMaxPayClasses];
                for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
                    out[c] = static_cast<std::int32_t>(sum[c] / repeats);
                }
            }
        });
    }
    if (progress) {
        progress(1.0);
    }
    return tables;
}

void DrawTables::AddCounts(const int* ascendingCards, const int size, const std::int64_t index,
                           const std::int64_t factor, ClassCounts& out) const {
    const auto at = static_cast<std::size_t>(index);
    switch (size) {
    case 5:
        out[static_cast<std::size_t>(m_hands->ClassOf(ascendingCards))] += factor;
        return;
    case 4: {
        const std::uint8_t* counts = &m_counts4[at * kMaxPayClasses];
        for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
            out[c] += factor * counts[c];
        }
        return;
    }
    case 0:
    case 1:
    case 2:
    case 3: {
        const std::int32_t* counts = &m_countsSmall[static_cast<std::size_t>(size)][at * kMaxPayClasses];
        for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
            out[c] += factor * counts[c];
        }
        return;
    }
    default:
        return;
    }
}

} // namespace casino::analysis
