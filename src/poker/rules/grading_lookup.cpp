#include "poker/rules/grading_lookup.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <vector>

namespace casino::rules_detail {

namespace {

constexpr std::size_t BUCKETS = std::size_t{1} << LookupHash::BUCKET_BITS;

const LookupLayout& LayoutFor(const WildCards wild) {
    switch (wild) {
    case WildCards::Deuces: return LOOKUP_LAYOUT<WildCards::Deuces>;
    case WildCards::Joker: return LOOKUP_LAYOUT<WildCards::Joker>;
    case WildCards::None:
    default: return LOOKUP_LAYOUT<WildCards::None>;
    }
}

// Visits every multiset of `size` ranks drawn from `ranks`, at most four of a rank, written
// in ascending order into picked; `depth` ranks are already picked, none below ranks[from].
template <typename Visit>
void ForEachRankMultiset(const std::vector<std::int32_t>& ranks, const std::size_t from, const std::size_t size,
                         std::array<std::int32_t, CARD_COUNT>& picked, const std::size_t depth, const Visit& visit) {
    if (depth >= size || depth >= picked.size()) {
        visit(size);
        return;
    }
    for (std::size_t index = from; index < ranks.size(); ++index) {
        const std::int32_t rank = ranks[index];
        const auto same = std::count(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(depth), rank);
        if (same == CardInfoData::TYPE_COUNT) {
            continue;
        }
        picked[depth] = rank;
        ForEachRankMultiset(ranks, index, size, picked, depth + 1, visit);
    }
}

// Finds displacements that give every key a slot of its own under the multiplier; false
// when two keys of one bucket cannot be told apart or a bucket finds no room.
bool PlaceKeys(const std::vector<std::uint64_t>& keys, LookupHash& hash) {
    const unsigned slotShift = 64 - LookupHash::BUCKET_BITS - hash.slotBits;
    const std::size_t slotCount = std::size_t{1} << hash.slotBits;
    // Each key's bucket and its slot before displacement, bucket by bucket.
    std::vector<std::size_t> bucketStart(BUCKETS + 1, 0);
    for (const std::uint64_t key : keys) {
        ++bucketStart[static_cast<std::size_t>((key * hash.multiplier) >> (64 - LookupHash::BUCKET_BITS)) + 1];
    }
    for (std::size_t bucket = 0; bucket < BUCKETS; ++bucket) {
        bucketStart[bucket + 1] += bucketStart[bucket];
    }
    std::vector<std::uint16_t> baseSlots(keys.size());
    std::vector<std::size_t> filled(bucketStart.begin(), bucketStart.end() - 1);
    for (const std::uint64_t key : keys) {
        const std::uint64_t spread = key * hash.multiplier;
        const auto bucket = static_cast<std::size_t>(spread >> (64 - LookupHash::BUCKET_BITS));
        baseSlots[filled[bucket]++] = static_cast<std::uint16_t>((spread >> slotShift) & (slotCount - 1));
    }
    std::vector<std::size_t> order(BUCKETS);
    for (std::size_t bucket = 0; bucket < BUCKETS; ++bucket) {
        order[bucket] = bucket;
    }
    // The fullest buckets go first, while the table is still empty.
    const auto sizeOf = [&bucketStart](const std::size_t bucket) { return bucketStart[bucket + 1] - bucketStart[bucket]; };
    std::stable_sort(order.begin(), order.end(),
                     [&sizeOf](const std::size_t a, const std::size_t b) { return sizeOf(a) > sizeOf(b); });

    // The free slots, with each slot's place in the list, so that taking one is quick.
    std::vector<std::uint16_t> freeSlots(slotCount);
    std::vector<std::uint16_t> placeOf(slotCount);
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        freeSlots[slot] = static_cast<std::uint16_t>(slot);
        placeOf[slot] = static_cast<std::uint16_t>(slot);
    }
    std::vector<std::uint8_t> taken(slotCount, 0);
    const auto take = [&](const std::size_t slot) {
        taken[slot] = 1;
        const std::uint16_t place = placeOf[slot];
        freeSlots[place] = freeSlots.back();
        placeOf[freeSlots[place]] = place;
        freeSlots.pop_back();
    };
    for (const std::size_t bucket : order) {
        const std::size_t first = bucketStart[bucket];
        const std::size_t last = bucketStart[bucket + 1];
        if (first == last) {
            break;
        }
        // The first key of the bucket lands on a free slot whatever the displacement, so
        // only the displacements that send it to a free slot are tried.
        bool placed = false;
        for (std::size_t candidate = 0; candidate < freeSlots.size() && !placed; ++candidate) {
            const std::size_t displacement = baseSlots[first] ^ freeSlots[candidate];
            placed = true;
            for (std::size_t key = first + 1; key < last && placed; ++key) {
                const std::size_t slot = baseSlots[key] ^ displacement;
                placed = taken[slot] == 0;
                // Two keys of the bucket on one slot.
                for (std::size_t other = first; other < key && placed; ++other) {
                    placed = (baseSlots[other] ^ displacement) != slot;
                }
            }
            if (placed) {
                hash.displacement[bucket] = static_cast<std::uint16_t>(displacement);
                for (std::size_t key = first; key < last; ++key) {
                    take(baseSlots[key] ^ displacement);
                }
            }
        }
        if (!placed) {
            return false;
        }
    }
    return true;
}

// Every key the family's deck can deal, each once.
std::vector<std::uint64_t> LookupKeysOf(const WildCards wild) {
    std::vector<std::uint64_t> keys;
    // Room for the most keys of any family, so that the list grows only once.
    keys.reserve(std::size_t{10'000});
    const LookupLayout& layout = LayoutFor(wild);
    std::vector<std::int32_t> naturalRanks;
    for (std::int32_t rank = 1; rank <= 13; ++rank) {
        if (rank != layout.wildRank) {
            naturalRanks.push_back(rank);
        }
    }
    for (int wildCount = 0; wildCount <= layout.maxWild; ++wildCount) {
        std::array<std::int32_t, CARD_COUNT> picked{};
        const auto visitRanks = [&](const std::size_t size) {
            bool distinct = true;
            std::uint64_t counts = static_cast<std::uint64_t>(wildCount) * layout.countOf[static_cast<std::size_t>(layout.wildRank)];
            for (std::size_t slot = 0; slot < size; ++slot) {
                distinct = distinct && (slot == 0 || picked[slot] != picked[slot - 1]);
                counts += layout.countOf[static_cast<std::size_t>(picked[slot])];
            }
            // A suited hand needs distinct natural ranks, and an off-suit one two natural
            // cards at least.
            if (!distinct || size >= 2) {
                keys.push_back(counts);
            }
            if (distinct) {
                keys.push_back(counts | 1U);
            }
        };
        ForEachRankMultiset(naturalRanks, 0, static_cast<std::size_t>(CARD_COUNT - wildCount), picked, 0, visitRanks);
    }
    return keys;
}

LookupFamily BuildFamily(const WildCards wild) {
    LookupFamily family;
    family.keys = LookupKeysOf(wild);
    const std::vector<std::uint64_t>& keys = family.keys;
    LookupHash& hash = family.hash;
    hash.slotBits = LookupSlotBits(wild);
    // Odd multipliers from a fixed sequence, so every run finds the same hash; the first
    // serves for every family today.
    std::uint64_t candidate = 0x9E37'79B9'7F4A'7C15ULL;
    bool placed = false;
    for (int attempt = 0; attempt < 64 && !placed; ++attempt) {
        hash.multiplier = candidate | 1U;
        placed = PlaceKeys(keys, hash);
        candidate = candidate * 0xD6E8'FEB8'6659'FD93ULL + 0x2545'F491'4F6C'DD1DULL;
    }
    assert(placed && "LookupFamilyOf: no multiplier separates the keys; the table needs more slots");
    return family;
}

} // namespace

LookupKey LookupKeyOf(const WildCards wild, const CardHand& cardData) {
    switch (wild) {
    case WildCards::Deuces: return LookupKeyOf<WildCards::Deuces>(cardData);
    case WildCards::Joker: return LookupKeyOf<WildCards::Joker>(cardData);
    case WildCards::None:
    default: return LookupKeyOf<WildCards::None>(cardData);
    }
}

CardHand HandOfKey(const WildCards wild, const std::uint64_t key) {
    const LookupLayout& layout = LayoutFor(wild);
    const std::uint64_t counts = key & ~std::uint64_t{1};
    const bool suited = (key & 1U) != 0U;
    const std::uint64_t wildBits = layout.wildNibble == NO_WILD_NIBBLE ? 0 : std::uint64_t{0xF} << (4 * layout.wildNibble);
    const std::uint64_t naturals = counts & ~wildBits;
    const bool distinct = (((naturals >> 1) | (naturals >> 2)) & NIBBLE_LOW_ONES) == 0U;
    CardHand hand;
    std::size_t slot = 0;
    bool firstNatural = true;
    for (std::uint64_t rest = counts; rest != 0 && slot < hand.size();) {
        const auto nibble = static_cast<unsigned>(std::countr_zero(rest)) / 4;
        rest &= ~(std::uint64_t{0xF} << (4 * nibble));
        const auto count = static_cast<int>((counts >> (4 * nibble)) & 0xFU);
        const bool wildCard = nibble == layout.wildNibble;
        const std::int32_t rank = wildCard ? layout.wildRank : static_cast<std::int32_t>(nibble);
        for (int copy = 0; copy < count && slot < hand.size(); ++copy) {
            // The copies of a rank take suits from the first up, and so do the wild cards;
            // distinct natural ranks share the first suit, but for the first card when they
            // must not.
            const int suit = wildCard || !distinct ? copy + 1 : (!suited && firstNatural ? 2 : 1);
            firstNatural = firstNatural && wildCard;
            hand[slot++] = CardInfoData(suit, rank);
        }
    }
    assert(slot == hand.size() && "HandOfKey: the key must hold five cards");
    return hand;
}

const LookupFamily& LookupFamilyOf(const WildCards wild) {
    // Each family is built the first time it is asked for, and only then.
    switch (wild) {
    case WildCards::Deuces: {
        static const LookupFamily deuces = BuildFamily(WildCards::Deuces);
        return deuces;
    }
    case WildCards::Joker: {
        static const LookupFamily joker = BuildFamily(WildCards::Joker);
        return joker;
    }
    case WildCards::None:
    default: {
        static const LookupFamily natural = BuildFamily(WildCards::None);
        return natural;
    }
    }
}

} // namespace casino::rules_detail
