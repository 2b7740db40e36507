#include "poker/analysis/subset_classes.h"

#include <algorithm>
#include <cassert>
#include <mutex>

#include "poker/analysis/game_definition.h"
#include "poker/analysis/parallel.h"

namespace casino::analysis {

const SubsetClasses& SubsetClasses::Of(const int deckCards, const int threads) {
    assert((deckCards == 52 || deckCards == 53) && "the analysis knows the decks of 52 and 53 cards");
    static std::array<std::once_flag, 2> made;
    static std::array<SubsetClasses, 2> decks;
    const auto slot = static_cast<std::size_t>(deckCards - 52);
    std::call_once(made[slot], [&] { decks[slot].Build(deckCards, std::max(1, threads)); });
    return decks[slot];
}

void SubsetClasses::Build(const int deckCards, const int threads) {
    m_deckCards = deckCards;
    const bool joker = deckCards == 53;
    // The class lists are walked on their own threads, the largest first.
    for (int size = kHandSize; size >= 0; --size) {
        auto& classes = m_classes[static_cast<std::size_t>(size)];
        const auto& ordinary = SuitClassList(size, false, threads);
        classes.assign(ordinary.begin(), ordinary.end());
        if (joker && size > 0) {
            const auto& withJoker = SuitClassList(size - 1, true, threads);
            classes.insert(classes.end(), withJoker.begin(), withJoker.end());
        }
    }

    // A map from key to class for every size but the largest is small enough to stay in the
    // cache while the subset indices are walked. The empty set, the one class of no cards,
    // has the key that marks a free slot, so it needs no map.
    std::array<SuitClassMap, kHandSize + 1> classOfKey;
    for (int size = 1; size <= kHandSize; ++size) {
        const auto& classes = m_classes[static_cast<std::size_t>(size)];
        std::vector<std::uint64_t> keys(classes.size());
        for (std::size_t c = 0; c < classes.size(); ++c) {
            keys[c] = SuitClassKey(classes[c].cards.data(), classes[c].count);
        }
        SuitClassMap& map = classOfKey[static_cast<std::size_t>(size)];
        map = SuitClassMap(classes.size());
        map.InsertAll(keys, [](const std::size_t c) { return static_cast<std::uint32_t>(c); },
                      size == kHandSize ? threads : 1);
    }
    m_handClassOfKey = std::move(classOfKey[kHandSize]);

    for (int size = 0; size < kHandSize; ++size) {
        const std::int64_t count = Binomial(deckCards, size);
        auto& classOfIndex = m_classOfIndex[static_cast<std::size_t>(size)];
        classOfIndex.resize(static_cast<std::size_t>(count));
        const SuitClassMap& map = classOfKey[static_cast<std::size_t>(size)];
        ParallelFor(count, 1 << 13, threads, [&](const std::int64_t begin, const std::int64_t end, int) {
            std::array<int, kHandSize> cards{};
            UnrankSubset(begin, size, cards.data());
            for (std::int64_t index = begin; index < end; ++index, NextSubset(cards.data(), size)) {
                classOfIndex[static_cast<std::size_t>(index)] =
                    size == 0 ? 0 : map.Find(SuitClassKey(cards.data(), size));
            }
        });
    }

    for (int size = 0; size < kHandSize; ++size) {
        const auto& classes = m_classes[static_cast<std::size_t>(size)];
        const auto width = static_cast<std::size_t>(deckCards - size);
        auto& supersets = m_supersets[static_cast<std::size_t>(size)];
        supersets.resize(classes.size() * width);
        ParallelFor(static_cast<std::int64_t>(classes.size()), 64, threads,
                    [&](const std::int64_t begin, const std::int64_t end, int) {
                        std::array<int, kHandSize> hand{};
                        for (auto c = static_cast<std::size_t>(begin); c < static_cast<std::size_t>(end); ++c) {
                            const int* cards = classes[c].cards.data();
                            std::uint32_t* out = &supersets[c * width];
                            ForEachSuperset(cards, size, deckCards, [&](const int x, const int position,
                                                                        const std::int64_t larger) {
                                if (size + 1 < kHandSize) {
                                    *out++ = ClassOfIndex(size + 1, larger);
                                    return;
                                }
                                std::copy(cards, cards + position, hand.begin());
                                hand[static_cast<std::size_t>(position)] = x;
                                std::copy(cards + position, cards + size, hand.begin() + position + 1);
                                *out++ = ClassOfHand(hand.data());
                            });
                        }
                    });
    }
}

} // namespace casino::analysis
