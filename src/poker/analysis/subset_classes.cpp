#include "poker/analysis/subset_classes.h"

#include <algorithm>
#include <cassert>
#include <mutex>

#include "poker/analysis/game_definition.h"
#include "poker/analysis/parallel.h"

namespace casino::analysis {

namespace {

// A map from the key of each class of a list to its place in the list.
SuitClassMap ClassMap(const std::vector<SuitClassMember>& classes, const int threads) {
    std::vector<std::uint64_t> keys(classes.size());
    ParallelFor(static_cast<std::int64_t>(classes.size()), 4096, threads,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (auto c = static_cast<std::size_t>(begin); c < static_cast<std::size_t>(end); ++c) {
                        keys[c] = SuitClassKey(classes[c].cards.data(), classes[c].count);
                    }
                });
    SuitClassMap map(classes.size());
    map.InsertAll(keys, [](const std::size_t c) { return static_cast<std::uint32_t>(c); }, threads);
    return map;
}

} // namespace

const SuitClassMap& SubsetClasses::HandMap() const {
    std::call_once(m_handMapMade, [this] { m_handClassOfKey = ClassMap(m_classes[kHandSize], m_threads); });
    return m_handClassOfKey;
}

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
    for (int size = kHandSize; size >= 0; --size) {
        auto& classes = m_classes[static_cast<std::size_t>(size)];
        classes = SuitClassList(size, false, threads);
        if (joker && size > 0) {
            const std::vector<SuitClassMember> withJoker = SuitClassList(size - 1, true, threads);
            classes.insert(classes.end(), withJoker.begin(), withJoker.end());
        }
    }

    // A map from key to class for every size below five is small enough to stay in the cache
    // while the subset indices are walked. The empty set, the one class of no cards, has the
    // key that marks a free slot, so it needs no map.
    m_threads = threads;
    std::array<SuitClassMap, kHandSize> classOfKey;
    for (int size = 1; size < kHandSize; ++size) {
        classOfKey[static_cast<std::size_t>(size)] = ClassMap(m_classes[static_cast<std::size_t>(size)], 1);
    }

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

    for (int size = 0; size < kHandSize - 1; ++size) {
        ExtendByIndex(size, threads);
    }
    ExtendToHands(threads);
}

namespace {

// Merges a list of extensions into one entry per class, in ascending class order; returns
// how many entries are left at the front.
std::size_t Merge(SubsetClasses::Extension* begin, SubsetClasses::Extension* end) {
    std::sort(begin, end, [](const auto& a, const auto& b) { return a.larger < b.larger; });
    std::size_t kept = 0;
    for (auto* it = begin; it != end; ++it) {
        if (kept > 0 && begin[kept - 1].larger == it->larger) {
            begin[kept - 1].count += it->count;
        } else {
            begin[kept++] = *it;
        }
    }
    return kept;
}

} // namespace

void SubsetClasses::ExtendByIndex(const int size, const int threads) {
    // Subsets of up to four cards have their class by index, so each class's extensions are
    // read off its member with every card added.
    const auto at = static_cast<std::size_t>(size);
    const auto& classes = m_classes[at];
    const auto width = static_cast<std::size_t>(m_deckCards - size);
    m_extensions[at].resize(classes.size() * width);
    m_extensionCounts[at].resize(classes.size());
    ParallelFor(static_cast<std::int64_t>(classes.size()), 64, threads,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (auto c = static_cast<std::size_t>(begin); c < static_cast<std::size_t>(end); ++c) {
                        Extension* out = &m_extensions[at][c * width];
                        std::size_t added = 0;
                        ForEachSuperset(classes[c].cards.data(), size, m_deckCards,
                                        [&](int, int, const std::int64_t larger) {
                                            out[added++] = Extension{ClassOfIndex(size + 1, larger), 1};
                                        });
                        m_extensionCounts[at][c] = static_cast<std::uint8_t>(Merge(out, out + added));
                    }
                });
}

void SubsetClasses::ExtendToHands(const int threads) {
    // Hands have no class by index, and looking up the class of every four-card member with
    // every card added would take a hundred thousand times as many lookups as there are four-
    // card classes. The walk goes the other way: every class of hands lists the classes of its
    // five four-card subsets by index. Over all member hands and their subsets, a class of
    // four cards C and a class of hands H meet members(H) times for each of H's subsets in
    // C, and that is members(C) times the number of ways to extend one set of C into H.
    constexpr int kFour = kHandSize - 1;
    const auto& hands = m_classes[kHandSize];
    const auto& fours = m_classes[kFour];
    std::vector<std::uint32_t> fourOfHand(hands.size() * kHandSize);
    ParallelFor(static_cast<std::int64_t>(hands.size()), 1024, threads,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (auto h = static_cast<std::size_t>(begin); h < static_cast<std::size_t>(end); ++h) {
                        const int* cards = hands[h].cards.data();
                        for (int left = 0; left < kHandSize; ++left) {
                            std::array<int, kFour> subset{};
                            std::copy(cards, cards + left, subset.begin());
                            std::copy(cards + left + 1, cards + kHandSize, subset.begin() + left);
                            fourOfHand[h * kHandSize + static_cast<std::size_t>(left)] =
                                ClassOfIndex(kFour, SubsetIndex(subset.data(), kFour));
                        }
                    }
                });
    // The meetings grouped by class of four cards (a counting sort, in hand order within one).
    std::vector<std::uint32_t> start(fours.size() + 1, 0);
    for (const std::uint32_t four : fourOfHand) {
        ++start[four + 1];
    }
    for (std::size_t c = 0; c < fours.size(); ++c) {
        start[c + 1] += start[c];
    }
    std::vector<std::uint32_t> meetings(fourOfHand.size());
    std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
    for (std::size_t at = 0; at < fourOfHand.size(); ++at) {
        meetings[filled[fourOfHand[at]]++] = static_cast<std::uint32_t>(at / kHandSize);
    }

    const auto width = static_cast<std::size_t>(m_deckCards - kFour);
    m_extensions[kFour].resize(fours.size() * width);
    m_extensionCounts[kFour].resize(fours.size());
    ParallelFor(static_cast<std::int64_t>(fours.size()), 64, threads,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    std::vector<Extension> met;
                    for (auto c = static_cast<std::size_t>(begin); c < static_cast<std::size_t>(end); ++c) {
                        met.clear();
                        for (std::uint32_t i = start[c]; i < start[c + 1]; ++i) {
                            const std::uint32_t hand = meetings[i];
                            met.push_back(Extension{hand, static_cast<std::uint32_t>(hands[hand].members)});
                        }
                        const std::size_t kept = Merge(met.data(), met.data() + met.size());
                        assert(kept <= width && "a set of four cards extends into at most one class per card");
                        Extension* out = &m_extensions[kFour][c * width];
                        for (std::size_t e = 0; e < kept; ++e) {
                            const auto members = static_cast<std::uint32_t>(fours[c].members);
                            assert(met[e].count % members == 0 &&
                                   "the meetings of two classes are a whole number of extensions");
                            out[e] = Extension{met[e].larger, met[e].count / members};
                        }
                        m_extensionCounts[kFour][c] = static_cast<std::uint8_t>(kept);
                    }
                });
}

} // namespace casino::analysis
