#include "poker/analysis/suit_classes.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "poker/analysis/game_definition.h"
#include "poker/analysis/parallel.h"

namespace casino::analysis {

namespace {

void SortDescending(SuitMaskSet& m) {
    auto order = [&](const std::size_t a, const std::size_t b) {
        if (m[a] < m[b]) {
            std::swap(m[a], m[b]);
        }
    };
    order(0, 1);
    order(2, 3);
    order(0, 2);
    order(1, 3);
    order(1, 2);
}

// Rank masks of up to five ranks, bucketed by how many ranks they hold, ascending.
struct MaskBuckets {
    std::array<std::vector<std::uint32_t>, 6> byCount;

    MaskBuckets() {
        for (std::uint32_t mask = 0; mask < (1u << kRankCount); ++mask) {
            const int count = __builtin_popcount(mask);
            if (count <= 5) {
                byCount[static_cast<std::size_t>(count)].push_back(mask);
            }
        }
    }
};

const MaskBuckets& Buckets() {
    static const MaskBuckets buckets;
    return buckets;
}

} // namespace

std::uint64_t SuitClassKey(const int* cards, const int count) {
    SuitMaskSet masks{};
    bool joker = false;
    for (int i = 0; i < count; ++i) {
        if (cards[i] == kJokerCard) {
            joker = true;
        } else {
            masks[static_cast<std::size_t>(cards[i] % kSuitCount)] |= 1u << (cards[i] / kSuitCount);
        }
    }
    SortDescending(masks);
    return static_cast<std::uint64_t>(masks[0]) | static_cast<std::uint64_t>(masks[1]) << 13 |
           static_cast<std::uint64_t>(masks[2]) << 26 | static_cast<std::uint64_t>(masks[3]) << 39 |
           static_cast<std::uint64_t>(joker ? 1 : 0) << 52;
}

namespace {

// The walk behind ForEachSuitClass: suit s takes a mask no larger than suit s - 1's, with
// the cards still to place.
struct ClassWalk {
    bool withJoker = false;
    const std::function<void(const int*, int, int)>* visit = nullptr;
    SuitMaskSet masks{};

    void Emit() const {
        std::array<int, 6> cards{};
        int count = 0;
        for (int rank = 0; rank < kRankCount; ++rank) {
            for (int s = 0; s < kSuitCount; ++s) {
                if ((masks[static_cast<std::size_t>(s)] >> rank & 1u) != 0) {
                    cards[static_cast<std::size_t>(count++)] = rank * kSuitCount + s;
                }
            }
        }
        if (withJoker) {
            cards[static_cast<std::size_t>(count++)] = kJokerCard;
        }
        // One member per distinct arrangement of the four masks.
        int members = 24;
        for (int i = 0; i < kSuitCount;) {
            int run = 1;
            while (i + run < kSuitCount &&
                   masks[static_cast<std::size_t>(i + run)] == masks[static_cast<std::size_t>(i)]) {
                ++run;
            }
            for (int f = 2; f <= run; ++f) {
                members /= f;
            }
            i += run;
        }
        (*visit)(cards.data(), count, members);
    }

    // Calls take(mask) for every mask that suit `suit` may hold, in order.
    template <typename Take>
    static void Masks(const int suit, const int left, const std::uint32_t bound, Take&& take) {
        const MaskBuckets& buckets = Buckets();
        // A later suit may hold more cards than this one (a smaller mask can have more bits),
        // so every count is tried; the last suit takes exactly the cards left.
        const int later = kSuitCount - 1 - suit;
        const int fewest = later == 0 ? left : 0;
        const int most = std::min(left, 5);
        for (int count = fewest; count <= most; ++count) {
            const auto& list = buckets.byCount[static_cast<std::size_t>(count)];
            const auto end = std::upper_bound(list.begin(), list.end(), bound);
            for (auto it = list.begin(); it != end; ++it) {
                // A mask no larger than this one has at most as many ranks as this one has
                // bits up to its highest, which bounds what the later suits can still take.
                const int width = *it == 0 ? 0 : 32 - __builtin_clz(*it);
                if (left - count > later * std::min(width, 5)) {
                    continue;
                }
                take(*it, count);
            }
        }
    }

    void Place(const int suit, const int left, const std::uint32_t bound) {
        if (suit == kSuitCount) {
            Emit();
            return;
        }
        Masks(suit, left, bound, [&](const std::uint32_t mask, const int count) {
            masks[static_cast<std::size_t>(suit)] = mask;
            Place(suit + 1, left - count, mask);
        });
        masks[static_cast<std::size_t>(suit)] = 0;
    }
};

constexpr std::uint32_t kAllRanks = (1u << kRankCount) - 1;

} // namespace

void ForEachSuitClass(const int ordinaryCards, const bool withJoker,
                      const std::function<void(const int*, int, int)>& visit) {
    ClassWalk walk;
    walk.withJoker = withJoker;
    walk.visit = &visit;
    walk.Place(0, ordinaryCards, kAllRanks);
}

std::vector<SuitClassMember> SuitClassList(const int ordinaryCards, const bool withJoker, const int threads) {
    assert(ordinaryCards >= 0 && ordinaryCards <= 5 && "a class has at most five ordinary cards");
    // The walk below each mask of the first suit is independent of the others, so the parts
    // are walked side by side and joined in the walk's order.
    std::vector<std::pair<std::uint32_t, int>> firsts;
    ClassWalk::Masks(0, ordinaryCards, kAllRanks,
                     [&](const std::uint32_t mask, const int count) { firsts.emplace_back(mask, count); });
    std::vector<std::vector<SuitClassMember>> parts(firsts.size());
    ParallelFor(static_cast<std::int64_t>(firsts.size()), 1, threads,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (std::int64_t i = begin; i < end; ++i) {
                        std::vector<SuitClassMember>& part = parts[static_cast<std::size_t>(i)];
                        const std::function<void(const int*, int, int)> collect =
                            [&part](const int* cards, const int count, const int members) {
                                SuitClassMember member;
                                std::copy(cards, cards + count, member.cards.begin());
                                member.count = count;
                                member.members = members;
                                part.push_back(member);
                            };
                        ClassWalk walk;
                        walk.withJoker = withJoker;
                        walk.visit = &collect;
                        const auto [mask, count] = firsts[static_cast<std::size_t>(i)];
                        walk.masks[0] = mask;
                        walk.Place(1, ordinaryCards - count, mask);
                    }
                });
    std::size_t total = 0;
    for (const auto& part : parts) {
        total += part.size();
    }
    std::vector<SuitClassMember> list;
    list.reserve(total);
    for (const auto& part : parts) {
        list.insert(list.end(), part.begin(), part.end());
    }
    return list;
}

SuitClassMap::SuitClassMap(const std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) {
        capacity *= 2;
    }
    m_keys.assign(capacity, 0);
    m_values.assign(capacity, 0);
    m_mask = capacity - 1;
}

std::size_t SuitClassMap::Slot(const std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 24) & m_mask;
}

void SuitClassMap::Insert(const std::uint64_t key, const std::uint32_t value) {
    assert(key != 0 && "a card set has a non-zero key");
    std::size_t slot = Slot(key);
    while (m_keys[slot] != 0 && m_keys[slot] != key) {
        slot = (slot + 1) & m_mask;
    }
    if (m_keys[slot] == 0) {
        ++m_size;
    }
    m_keys[slot] = key;
    m_values[slot] = value;
}

void SuitClassMap::InsertAll(const std::vector<std::uint64_t>& keys,
                             const std::function<std::uint32_t(std::size_t)>& value, const int threads) {
    assert(m_size == 0 && "InsertAll fills an empty map");
    ParallelFor(static_cast<std::int64_t>(keys.size()), 4096, threads,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                        const std::uint64_t key = keys[i];
                        assert(key != 0 && "a card set has a non-zero key");
                        // A slot belongs to the thread that claims it; the keys are distinct,
                        // so a claimed slot only ever sends a key on to the next one.
                        std::size_t slot = Slot(key);
                        for (;;) {
                            std::uint64_t expected = 0;
                            if (std::atomic_ref<std::uint64_t>(m_keys[slot]).compare_exchange_strong(expected, key)) {
                                break;
                            }
                            slot = (slot + 1) & m_mask;
                        }
                        m_values[slot] = value(i);
                    }
                });
    m_size = keys.size();
}

std::uint32_t SuitClassMap::Find(const std::uint64_t key) const {
    std::size_t slot = Slot(key);
    while (m_keys[slot] != key) {
        assert(m_keys[slot] != 0 && "every class is inserted before it is looked up");
        if (m_keys[slot] == 0) {
            return 0;
        }
        slot = (slot + 1) & m_mask;
    }
    return m_values[slot];
}

} // namespace casino::analysis
