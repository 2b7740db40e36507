#include "poker/analysis/suit_classes.h"

#include <algorithm>
#include <cassert>

#include "poker/analysis/game_definition.h"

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

void ForEachSuitClass(const int ordinaryCards, const bool withJoker,
                      const std::function<void(const int*, int, int)>& visit) {
    const MaskBuckets& buckets = Buckets();
    SuitMaskSet masks{};
    // Suit s takes a mask no larger than suit s - 1's, with the cards still to place.
    auto place = [&](auto&& self, const int suit, const int left, const std::uint32_t bound) -> void {
        if (suit == kSuitCount) {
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
                while (i + run < kSuitCount && masks[static_cast<std::size_t>(i + run)] == masks[static_cast<std::size_t>(i)]) {
                    ++run;
                }
                for (int f = 2; f <= run; ++f) {
                    members /= f;
                }
                i += run;
            }
            visit(cards.data(), count, members);
            return;
        }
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
                masks[static_cast<std::size_t>(suit)] = *it;
                self(self, suit + 1, left - count, *it);
            }
        }
        masks[static_cast<std::size_t>(suit)] = 0;
    };
    place(place, 0, ordinaryCards, (1u << kRankCount) - 1);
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
