#include "poker/rules/grading_lookup.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace casino::rules_detail {

namespace {

constexpr std::size_t BUCKETS = std::size_t{1} << LookupHash::BUCKET_BITS;

// Visits every multiset of `size` ranks drawn from `ranks`, at most four of a rank, written
// in ascending order into picked; `depth` ranks are already picked, none below ranks[from].
void ForEachRankMultiset(const std::vector<std::int32_t>& ranks, const std::size_t from, const std::size_t size,
                         std::array<std::int32_t, CARD_COUNT>& picked, const std::size_t depth,
                         const std::function<void(std::size_t)>& visit) {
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
    std::vector<std::vector<std::uint64_t>> buckets(BUCKETS);
    for (const std::uint64_t key : keys) {
        buckets[static_cast<std::size_t>((key * hash.multiplier) >> (64 - LookupHash::BUCKET_BITS))].push_back(key);
    }
    std::vector<std::size_t> order(BUCKETS);
    for (std::size_t bucket = 0; bucket < BUCKETS; ++bucket) {
        order[bucket] = bucket;
    }
    // The fullest buckets go first, while the table is still empty.
    std::stable_sort(order.begin(), order.end(),
                     [&buckets](const std::size_t a, const std::size_t b) { return buckets[a].size() > buckets[b].size(); });
    const std::size_t slotCount = std::size_t{1} << hash.slotBits;
    std::vector<bool> taken(slotCount, false);
    std::vector<std::size_t> slots;
    for (const std::size_t bucket : order) {
        if (buckets[bucket].empty()) {
            break;
        }
        bool placed = false;
        for (std::size_t displacement = 0; displacement < slotCount && !placed; ++displacement) {
            hash.displacement[bucket] = static_cast<std::uint16_t>(displacement);
            slots.clear();
            placed = true;
            for (const std::uint64_t key : buckets[bucket]) {
                const std::size_t slot = hash.SlotOf(key);
                if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
                    placed = false;
                    break;
                }
                slots.push_back(slot);
            }
        }
        if (!placed) {
            return false;
        }
        for (const std::size_t slot : slots) {
            taken[slot] = true;
        }
    }
    return true;
}

LookupHash BuildHash(const WildCards wild) {
    std::vector<std::uint64_t> keys;
    ForEachLookupHand(wild, [wild, &keys](const CardHand& hand) { keys.push_back(LookupKeyOf(wild, hand).key); });
    LookupHash hash;
    hash.slotBits = LookupSlotBits(wild);
    // Odd multipliers from a fixed sequence, so every run finds the same hash; the first
    // usually serves.
    std::uint64_t candidate = 0x9E37'79B9'7F4A'7C15ULL;
    for (int attempt = 0; attempt < 64; ++attempt) {
        hash.multiplier = candidate | 1U;
        if (PlaceKeys(keys, hash)) {
            return hash;
        }
        candidate = candidate * 0xD6E8'FEB8'6659'FD93ULL + 0x2545'F491'4F6C'DD1DULL;
    }
    assert(false && "LookupHashFor: no multiplier separates the keys; the table needs more slots");
    return hash;
}

} // namespace

const LookupHash& LookupHashFor(const WildCards wild) {
    static const LookupHash natural = BuildHash(WildCards::None);
    static const LookupHash deuces = BuildHash(WildCards::Deuces);
    static const LookupHash joker = BuildHash(WildCards::Joker);
    switch (wild) {
    case WildCards::Deuces: return deuces;
    case WildCards::Joker: return joker;
    case WildCards::None:
    default: return natural;
    }
}

void ForEachLookupHand(const WildCards wild, const std::function<void(const CardHand&)>& visit) {
    const LookupLayout layout = LayoutOf(wild);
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
            for (std::size_t slot = 1; slot < size; ++slot) {
                distinct = distinct && picked[slot] != picked[slot - 1];
            }
            for (const bool suited : {false, true}) {
                // A suited hand needs distinct natural ranks, and an off-suit one two natural
                // cards at least.
                if ((suited && !distinct) || (!suited && distinct && size < 2)) {
                    continue;
                }
                CardHand hand;
                for (std::size_t slot = 0; slot < size; ++slot) {
                    // The copies of a rank take suits from the first up; distinct ranks
                    // share the first suit, but for the first card when they must not.
                    const auto copy = std::count(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(slot), picked[slot]);
                    const int suit = !distinct ? static_cast<int>(copy) + 1 : (!suited && slot == 0 ? 2 : 1);
                    hand[slot] = CardInfoData(suit, picked[slot]);
                }
                for (std::size_t extra = 0; size + extra < hand.size(); ++extra) {
                    hand[size + extra] = CardInfoData(static_cast<std::int32_t>(extra) + 1, layout.wildRank);
                }
                visit(hand);
            }
        };
        ForEachRankMultiset(naturalRanks, 0, static_cast<std::size_t>(CARD_COUNT - wildCount), picked, 0, visitRanks);
    }
}

LookupKey LookupKeyOf(const WildCards wild, const CardHand& cardData) {
    switch (wild) {
    case WildCards::Deuces: return LookupKeyOf<WildCards::Deuces>(cardData);
    case WildCards::Joker: return LookupKeyOf<WildCards::Joker>(cardData);
    case WildCards::None:
    default: return LookupKeyOf<WildCards::None>(cardData);
    }
}

} // namespace casino::rules_detail
