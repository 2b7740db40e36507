#pragma once

// The pieces of the lookup grading that do not depend on a variant's rules: how a hand
// becomes a key, the perfect hash from keys to table slots, and the list of keys a real
// deck can deal, with a hand for each. BasePokerHands fills a table per variant from its
// rule order, one graded hand per key.
//
// A hand's key is its rank counts, four bits per rank as elsewhere in the rules, with the
// wild cards counted in their own nibble, plus one bit for whether the cards that are not
// wild share a suit. The rules read nothing else: categories depend on the ranks, the
// number of wild cards and the suit test alone, and the cards they mark are picked by
// rank. So one table entry per key, holding the hand code and the marked ranks, answers
// every hand of that key.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "poker/rules/card_info_data.h"

namespace casino::rules_detail {

// Which cards a variant treats as wild.
enum class WildCards : std::uint8_t { None, Deuces, Joker };

// What a family of variants deals and counts.
struct LookupLayout {
    // The nibble of each rank, looked up by the low five bits of the rank: 1 to 13 are
    // themselves and the joker takes nibble 15 where the deck deals one. Every other rank
    // lands in nibble 0, which marks the hand as one no deck deals.
    std::array<std::uint8_t, 32> nibbleOf{};
    // One count in that nibble, so that the card loop adds it with one read.
    std::array<std::uint64_t, 32> countOf{};
    // The suit bit of a card, by rank times 8 plus suit (low three bits of each): 1 << suit
    // for a natural card and nothing for a wild one, whose suit counts for nothing.
    std::array<std::uint32_t, 32 * 8> suitBitOf{};
    // Added to the counts to find a nibble over its limit: its top bit is then set. Four of
    // a rank at most, nothing in nibble 0, and at most one joker.
    std::uint64_t limitAdd = 0;
    // The nibble of the wild cards, or NO_WILD_NIBBLE when no card is wild.
    unsigned wildNibble = 0;
    // The rank of a wild card, as a deck deals it, and how many a hand can hold.
    std::int32_t wildRank = 0;
    int maxWild = 0;
};

inline constexpr unsigned NO_WILD_NIBBLE = 16;
inline constexpr unsigned JOKER_KEY_NIBBLE = 15;
inline constexpr std::uint64_t NIBBLE_LOW_ONES = 0x1111'1111'1111'1111ULL;
inline constexpr std::uint64_t NIBBLE_TOP_BITS = 0x8888'8888'8888'8888ULL;

constexpr LookupLayout LayoutOf(const WildCards wild) {
    LookupLayout layout;
    for (int rank = 1; rank <= 13; ++rank) {
        layout.nibbleOf[static_cast<std::size_t>(rank)] = static_cast<std::uint8_t>(rank);
    }
    // Nibble 0 may hold nothing (7 + 1 sets its top bit); nibbles 1 to 14 up to four.
    layout.limitAdd = 0x7333'3333'3333'3337ULL;
    layout.wildNibble = NO_WILD_NIBBLE;
    if (wild == WildCards::Deuces) {
        layout.wildNibble = 2;
        layout.wildRank = 2;
        layout.maxWild = 4;
    } else if (wild == WildCards::Joker) {
        layout.nibbleOf[20] = JOKER_KEY_NIBBLE;
        // One joker at most: 6 + 2 sets the top bit.
        layout.limitAdd = 0x6333'3333'3333'3337ULL;
        layout.wildNibble = JOKER_KEY_NIBBLE;
        layout.wildRank = 20;
        layout.maxWild = 1;
    }
    for (std::size_t rank = 0; rank < layout.countOf.size(); ++rank) {
        layout.countOf[rank] = std::uint64_t{1} << (4 * layout.nibbleOf[rank]);
        for (std::size_t suit = 0; suit < 8; ++suit) {
            layout.suitBitOf[rank * 8 + suit] = layout.nibbleOf[rank] == layout.wildNibble ? 0U : 1U << suit;
        }
    }
    return layout;
}

template <WildCards Wild>
inline constexpr LookupLayout LOOKUP_LAYOUT = LayoutOf(Wild);

// The key of a hand and what grading it needs besides.
struct LookupKey {
    std::uint64_t key = 0;
    // The rank counts with the wild cards in their nibble, for the group lists.
    std::uint64_t counts = 0;
    // Non-zero when no deck deals the hand for a plain reason: a rank or suit out of range,
    // or too many of a rank. A suited hand may still be one no deck deals (see below).
    std::uint64_t invalid = 0;
    // Whether the natural cards share a suit, or there are none.
    bool suited = false;
};

template <WildCards Wild>
inline LookupKey LookupKeyOf(const CardHand& cardData) {
    constexpr const LookupLayout& layout = LOOKUP_LAYOUT<Wild>;
    // A card read as one word holds its suit in the low half and its rank in the high half.
    static_assert(sizeof(CardInfoData) == sizeof(std::uint64_t) && offsetof(CardInfoData, type) == 0 &&
                  std::endian::native == std::endian::little);
    // Ranks of 32 and more (or below 0) leave bits above the rank's low five; suits of 8 and
    // more (or below 0) bits above the suit's low three.
    constexpr std::uint64_t OUT_OF_RANGE = 0xFFFF'FFE0'FFFF'FFF8ULL;
    LookupKey result;
    std::uint64_t cards = 0;
    // The card loop has no branches and few operations: one word gathers every card for
    // the range tests, and the tables give the rest with one read each.
    if constexpr (Wild == WildCards::None) {
        // Five cards share a suit exactly when the suits' bitwise and equals their or. Any
        // suit below 8 is graded so, as the rules test the suits for equality alone.
        std::uint64_t common = ~std::uint64_t{0};
        for (const CardInfoData& card : cardData) {
            const auto bits = std::bit_cast<std::uint64_t>(card);
            cards |= bits;
            common &= bits;
            result.counts += layout.countOf[static_cast<std::uint32_t>(bits >> 32) & 31U];
        }
        result.suited = static_cast<std::uint32_t>(cards ^ common) == 0U;
        result.invalid = (cards & OUT_OF_RANGE) | ((result.counts + layout.limitAdd) & NIBBLE_TOP_BITS);
    } else {
        std::uint32_t suits = 0;
        for (const CardInfoData& card : cardData) {
            const auto bits = std::bit_cast<std::uint64_t>(card);
            cards |= bits;
            const auto rank = static_cast<std::uint32_t>(bits >> 32) & 31U;
            result.counts += layout.countOf[rank];
            suits |= layout.suitBitOf[rank * 8 + (static_cast<std::uint32_t>(bits) & 7U)];
        }
        // The natural cards' suits must match one another; a wild card's suit counts for
        // nothing in the rules, so it is not looked at.
        result.suited = (suits & (suits - 1U)) == 0U;
        result.invalid = (cards & OUT_OF_RANGE) | ((result.counts + layout.limitAdd) & NIBBLE_TOP_BITS);
    }
    // Nibble 0 of a valid hand is empty, so the suit test can sit there.
    result.key = result.counts | static_cast<std::uint64_t>(result.suited);
    return result;
}

// True when the natural cards of a suited hand repeat a rank, which takes two copies of a
// card: such a hand has no key in the table.
template <WildCards Wild>
constexpr bool SuitedRepeats(const std::uint64_t counts) {
    constexpr unsigned wildNibble = LOOKUP_LAYOUT<Wild>.wildNibble;
    constexpr std::uint64_t WILD_BITS = wildNibble == NO_WILD_NIBBLE ? 0 : std::uint64_t{0xF} << (4 * wildNibble);
    const std::uint64_t naturals = counts & ~WILD_BITS;
    return (((naturals >> 1) | (naturals >> 2)) & NIBBLE_LOW_ONES) != 0U;
}

// A perfect hash of one family's keys into its table slots: a multiply spreads the key,
// its top bits pick a bucket, and the bucket's displacement moves the next bits onto a
// slot no other key takes. The multiplier and the displacements are found once per family
// when its first table is built.
struct LookupHash {
    static constexpr unsigned BUCKET_BITS = 11;
    // The tables hold up to 2^14 slots. The families without the joker have under 8,000
    // keys and use half of that, so that their table of 32 KB stays in the first-level
    // cache; the joker's 10,000 keys need the whole.
    static constexpr unsigned MAX_SLOT_BITS = 14;
    static constexpr std::size_t MAX_SLOTS = std::size_t{1} << MAX_SLOT_BITS;

    std::uint64_t multiplier = 0;
    unsigned slotBits = MAX_SLOT_BITS;
    std::array<std::uint16_t, std::size_t{1} << BUCKET_BITS> displacement{};

    // The slot of a key; SlotBits must be this hash's slotBits.
    template <unsigned SlotBits>
    std::size_t SlotOf(const std::uint64_t key) const {
        static_assert(SlotBits <= MAX_SLOT_BITS);
        const std::uint64_t spread = key * multiplier;
        const auto bucket = static_cast<std::size_t>(spread >> (64 - BUCKET_BITS));
        constexpr std::size_t MASK = (std::size_t{1} << SlotBits) - 1;
        return static_cast<std::size_t>((spread >> (64 - BUCKET_BITS - SlotBits)) ^ displacement[bucket]) & MASK;
    }
    std::size_t SlotOf(const std::uint64_t key) const {
        return slotBits == MAX_SLOT_BITS ? SlotOf<MAX_SLOT_BITS>(key) : SlotOf<MAX_SLOT_BITS - 1>(key);
    }
};

constexpr unsigned LookupSlotBits(const WildCards wild) {
    return wild == WildCards::Joker ? LookupHash::MAX_SLOT_BITS : LookupHash::MAX_SLOT_BITS - 1;
}

// What the tables of one family share: the hash, and every key the family's deck can
// deal, each once.
struct LookupFamily {
    LookupHash hash;
    std::vector<std::uint64_t> keys;
};

// The key of a hand under a family chosen at run time.
LookupKey LookupKeyOf(WildCards wild, const CardHand& cardData);

// A hand of the given key: the cards of each rank take the suits from the first up, and
// the natural cards of an off-suit key with distinct ranks all but one suit.
CardHand HandOfKey(WildCards wild, std::uint64_t key);

// The family of the given wild cards, built on first use; safe to call from several
// threads at once.
const LookupFamily& LookupFamilyOf(WildCards wild);

} // namespace casino::rules_detail
