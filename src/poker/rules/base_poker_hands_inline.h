#pragma once

// The bodies of the grading support and predicates of BasePokerHands. They are defined
// inline so that each variant's FindHands compiles into one straight run of tests; grading
// is the hottest code of the rules. Only base_poker_hands.h includes this file.

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>

namespace casino {

namespace rules_detail {

// A hand's ranks are counted in one 64-bit word, four bits per rank: ranks 1 to 14 (14 is
// the high ace of the evaluators' copies) in their own nibble, the joker in nibble 15.
// Anything else lands in nibble 0, which no rule reads; such a hand is never graded for real.
inline constexpr int JOKER_NIBBLE = 15;
inline constexpr std::uint64_t NIBBLE_LOW_BITS = 0x1111'1111'1111'1111ULL;

inline constexpr int NibbleOf(const std::int32_t number) {
    if (number >= 1 && number <= BasePokerHands::HIGH_ACE_NUMBER) {
        return number;
    }
    return number == BasePokerHands::JOKER_NUMBER ? JOKER_NIBBLE : 0;
}

// The bit offset of every rank's nibble, looked up by the low five bits of the rank.
inline constexpr auto NIBBLE_SHIFTS = [] {
    std::array<std::uint8_t, 32> shifts{};
    for (int number = 0; number < 32; ++number) {
        shifts[static_cast<std::size_t>(number)] = static_cast<std::uint8_t>(4 * NibbleOf(number));
    }
    return shifts;
}();

inline constexpr int NumberOfNibble(const int nibble) {
    return nibble == JOKER_NIBBLE ? BasePokerHands::JOKER_NUMBER : nibble;
}

inline constexpr std::uint64_t NibbleBit(const std::int32_t number) {
    return std::uint64_t{1} << (4 * NibbleOf(number));
}

inline constexpr std::uint64_t NibbleBits(std::initializer_list<int> numbers) {
    std::uint64_t bits = 0;
    for (const int number : numbers) {
        bits |= NibbleBit(number);
    }
    return bits;
}

inline constexpr std::uint64_t LOW_ROYAL_BITS = NibbleBits({1, 10, 11, 12, 13});
inline constexpr std::uint64_t HIGH_ROYAL_BITS = NibbleBits({10, 11, 12, 13, 14});
inline constexpr std::uint64_t FIVE_IN_A_ROW = NibbleBits({1, 2, 3, 4, 5}) >> 4;

// The rank counts of a hand, with the wild cards taken out and counted apart.
struct RankCounts {
    std::uint64_t counts = 0;
    int wildCount = 0;

    // The low bit of every nibble whose rank is present. Five cards put at most 5 in a
    // nibble, so its top bit is never set and is not looked at.
    constexpr std::uint64_t Present() const { return (counts | (counts >> 1) | (counts >> 2)) & NIBBLE_LOW_BITS; }
    // The low bit of every nibble whose rank occurs twice or more.
    constexpr std::uint64_t Repeated() const { return ((counts >> 1) | (counts >> 2)) & NIBBLE_LOW_BITS; }
    constexpr int CountOf(const int nibble) const { return static_cast<int>((counts >> (4 * nibble)) & 0xFU); }
};

inline constexpr int NibbleIndex(const std::uint64_t bit) { return std::countr_zero(bit) >> 2; }
inline constexpr int HighestNibbleIndex(const std::uint64_t bits) { return (63 - std::countl_zero(bits)) >> 2; }

// The rank counts of all five cards, wild or not.
inline std::uint64_t RawCountsOf(const CardHand& cardData) {
    std::uint64_t counts = 0;
    for (const CardInfoData& card : cardData) {
        counts += std::uint64_t{1} << NIBBLE_SHIFTS[static_cast<std::uint32_t>(card.number) & 31U];
    }
    return counts;
}

// Takes the wild cards out of raw counts. With wildNumber 0 no card is wild; with
// JOKER_NUMBER the joker is; with WILD_CARD_NUMBER the deuces and the joker are.
inline constexpr RankCounts SplitWild(const std::uint64_t counts, const int wildNumber) {
    RankCounts result;
    result.counts = counts;
    if (wildNumber != 0) {
        std::uint64_t wildNibbles = std::uint64_t{0xF} << (4 * JOKER_NIBBLE);
        if (wildNumber != BasePokerHands::JOKER_NUMBER) {
            wildNibbles |= std::uint64_t{0xF} << (4 * NibbleOf(wildNumber));
        }
        const std::uint64_t wild = counts & wildNibbles;
        std::uint64_t total = wild >> (4 * JOKER_NIBBLE);
        if (wildNumber != BasePokerHands::JOKER_NUMBER) {
            total += (wild >> (4 * NibbleOf(wildNumber))) & 0xFU;
        }
        result.wildCount = static_cast<int>(total);
        result.counts = counts & ~wildNibbles;
    }
    return result;
}

// The counts of the ace-high copy of a hand: the ace nibble moves up to rank 14.
inline constexpr std::uint64_t AceHighCounts(const std::uint64_t counts) {
    const std::uint64_t aces = (counts >> 4) & 0xFU;
    return (counts & ~(std::uint64_t{0xF} << 4)) + (aces << (4 * BasePokerHands::HIGH_ACE_NUMBER));
}

// True when the card is wild under wildNumber (see SplitWild).
inline constexpr bool IsWild(const CardInfoData& card, const int wildNumber) {
    // Bitwise operators keep this free of branches; it runs on every card of every hand.
    return (wildNumber != 0) & ((card.number == BasePokerHands::JOKER_NUMBER) | (card.number == wildNumber));
}

} // namespace rules_detail

using rules_detail::RawCountsOf;
using rules_detail::SplitWild;
using rules_detail::HIGH_ROYAL_BITS;
using rules_detail::IsWild;
using rules_detail::LOW_ROYAL_BITS;
using rules_detail::NibbleBit;
using rules_detail::RankCounts;

inline void BasePokerHands::BeginFindHands(const CardHand& cardData) {
    SetAllWinningCardIndexes(false);
    m_gradedHand = &cardData;
    m_gradedCounts = RawCountsOf(cardData);
    m_aceHighHand = nullptr;
    m_gradedRanks = SplitWild(m_gradedCounts, 0).Present();
    m_sameSuitMemo = -1;
    m_sequenceMemo = -1;
    m_groupListsPending = false;
}

inline void BasePokerHands::RefreshGroupLists() const {
    if (!m_groupListsPending) {
        return;
    }
    m_groupListsPending = false;
    m_sameNumberCountList.Clear();
    m_sameNumberList.Clear();
    if (m_lookupWildNumber == 0) {
        AddGroups(SplitWild(m_lookupCounts, 0));
    } else {
        AddWildGroups(SplitWild(m_lookupCounts, m_lookupWildNumber));
    }
}

template <rules_detail::WildCards Wild>
int BasePokerHands::FindHandsByLookup(const CardHand& cardData) {
    if (m_lookupHash == nullptr) {
        // A command that grades a handful of hands would spend more on the table than on
        // the hands, so the first few thousand go by the rules.
        if (m_gradedBeforeLookup < GRADINGS_BEFORE_LOOKUP) {
            ++m_gradedBeforeLookup;
            return FindHandsByRules(cardData);
        }
        BuildLookup(Wild);
    }
    const rules_detail::LookupKey key = rules_detail::LookupKeyOf<Wild>(cardData);
    // Suited hands are few, so the test for repeats waits behind the suit test.
    if ((key.invalid != 0U) | key.suited) {
        if (key.invalid != 0U || rules_detail::SuitedRepeats<Wild>(key.counts)) {
            return FindHandsByRules(cardData);
        }
    }
    const std::uint32_t entry = m_lookup[m_lookupHash->SlotOf<rules_detail::LookupSlotBits(Wild)>(key.key)];
    const auto code = static_cast<int>(entry >> LOOKUP_CODE_SHIFT);
    if (code == 0) {
        return FindHandsByRules(cardData);
    }
    for (std::size_t slot = 0; slot < cardData.size(); ++slot) {
        const auto rank = static_cast<std::uint32_t>(cardData[slot].number);
        m_winningCardIndexes[slot] = ((entry >> (rank & 31U)) & 1U) != 0U;
    }
    m_lookupCounts = key.counts;
    m_groupListsPending = true;
    return code;
}

inline bool BasePokerHands::GradedMaySequence() const {
    // Whether any variant could call the graded cards a sequence: the cards that are never
    // wild must not repeat and must fit within five ranks, aces low or high. Most hands
    // fail this, and the full sequence test is then skipped.
    const std::uint64_t mayBeWild = NibbleBit(WILD_CARD_NUMBER) | NibbleBit(JOKER_NUMBER);
    const unsigned repeats = (SplitWild(m_gradedCounts, 0).Repeated() & ~mayBeWild) != 0 ? 1U : 0U;
    const std::uint64_t fixed = m_gradedRanks & ~mayBeWild;
    const std::uint64_t aces = (fixed >> 4) & 1U;
    const std::uint64_t fixedAceHigh = (fixed & ~NibbleBit(1)) | (aces << (4 * HIGH_ACE_NUMBER));
    // An empty set fits as well: its highest index reads below its lowest.
    // The tests are combined as integers on purpose: this runs for nearly every graded hand
    // and branches here mispredict.
    const auto fits = [](const std::uint64_t ranks) -> unsigned {
        return rules_detail::HighestNibbleIndex(ranks) - rules_detail::NibbleIndex(ranks) <= CARD_COUNT - 1 ? 1U : 0U;
    };
    return ((repeats ^ 1U) & (fits(fixed) | fits(fixedAceHigh))) != 0U;
}

inline std::uint64_t BasePokerHands::RankCountsOf(const CardHand& cardData) const {
    if (&cardData == m_gradedHand) {
        return m_gradedCounts;
    }
    if (&cardData == m_aceHighHand) {
        return m_aceHighCounts;
    }
    return RawCountsOf(cardData);
}

inline bool BasePokerHands::SameSuit(const CardHand& cardData) {
    if (&cardData != m_gradedHand) {
        return IsAllSameSuit(cardData);
    }
    if (m_sameSuitMemo < 0) {
        m_sameSuitMemo = IsAllSameSuit(cardData) ? 1 : 0;
    }
    return m_sameSuitMemo == 1;
}

inline bool BasePokerHands::Sequence(const CardHand& cardData) {
    const auto test = [this](const CardHand& hand, const bool hasAce) {
        if (IsNumericalSequence(hand)) {
            return true;
        }
        if (!hasAce) {
            return false;
        }
        // The copy lives in the evaluator, so that making it costs no clearing of a fresh array.
        CardHand& aceHigh = m_aceHighCopy;
        if (!ConvertATo14(hand, aceHigh)) {
            return false;
        }
        if (&hand == m_gradedHand) {
            m_aceHighHand = &aceHigh;
            m_aceHighCounts = rules_detail::AceHighCounts(m_gradedCounts);
        }
        const bool sequence = IsNumericalSequence(aceHigh);
        m_aceHighHand = nullptr;
        return sequence;
    };
    if (&cardData != m_gradedHand) {
        return test(cardData, HasCardWithNumber(cardData, 1));
    }
    if (m_sequenceMemo < 0) {
        m_sequenceMemo = GradedMaySequence() && test(cardData, (m_gradedRanks & NibbleBit(1)) != 0) ? 1 : 0;
    }
    return m_sequenceMemo == 1;
}

inline void BasePokerHands::SetAllWinningCardIndexes(const bool value) { m_winningCardIndexes.fill(value); }

inline void BasePokerHands::SetWinningCardIndexesWithWinningNumbers(const CardHand& cardData) {
    for (int group = 0; group < m_sameNumberList.Size(); ++group) {
        const int rank = m_sameNumberList[group];
        for (std::size_t slot = 0; slot < cardData.size(); ++slot) {
            m_winningCardIndexes[slot] = m_winningCardIndexes[slot] || cardData[slot].number == rank;
        }
    }
}

inline bool BasePokerHands::ConvertATo14(const CardHand& cardData, CardHand& aceHigh) {
    bool hasAce = false;
    for (std::size_t slot = 0; slot < cardData.size(); ++slot) {
        aceHigh[slot].type = cardData[slot].type;
        const std::int32_t number = cardData[slot].number;
        hasAce = hasAce || number == 1;
        aceHigh[slot].number = number == 1 ? HIGH_ACE_NUMBER : number;
    }
    return hasAce;
}

inline std::optional<CardHand> BasePokerHands::ConvertATo14(const CardHand& cardData) {
    if (!HasCardWithNumber(cardData, 1)) {
        return std::nullopt;
    }
    CardHand copy = cardData;
    for (CardInfoData& card : copy) {
        if (card.number == 1) {
            card.number = HIGH_ACE_NUMBER;
        }
    }
    return copy;
}

inline bool BasePokerHands::HasCardWithNumber(const CardHand& cardData, const int number) {
    for (const CardInfoData& card : cardData) {
        if (card.number == number) {
            return true;
        }
    }
    return false;
}

// --- The shared bodies of the overridable tests ---------------------------------------

inline bool BasePokerHands::NaturalSameSuit(const CardHand& cardData) {
    // One bit per suit seen; a single suit leaves a single bit.
    std::uint32_t suits = 0;
    for (const CardInfoData& card : cardData) {
        suits |= std::uint32_t{1} << (static_cast<std::uint32_t>(card.type) & 31U);
    }
    return (suits & (suits - 1)) == 0;
}

inline bool BasePokerHands::NaturalSequence(const CardHand& cardData) const {
    // Five ranks that each follow the one before are five bits in a row; a repeated rank
    // leaves fewer than five bits, so it can never match.
    // A joker is no rank of a sequence in the natural rules.
    const std::uint64_t ranks = SplitWild(RankCountsOf(cardData), 0).Present();
    return ranks != 0 && (ranks & NibbleBit(JOKER_NUMBER)) == 0 &&
           (ranks >> std::countr_zero(ranks)) == rules_detail::FIVE_IN_A_ROW;
}

inline void BasePokerHands::NaturalGroupCount(const CardHand& cardData) {
    m_sameNumberCountList.Clear();
    m_sameNumberList.Clear();
    const RankCounts counts = SplitWild(RankCountsOf(cardData), 0);
    AddGroups(counts);
}

inline void BasePokerHands::AddGroups(const rules_detail::RankCounts& counts) const {
    // Five cards hold at most two ranks that repeat; they are added in ascending rank
    // order, and the sizes are then sorted.
    const std::uint64_t groups = counts.Repeated();
    if (groups == 0) {
        return;
    }
    const int low = rules_detail::NibbleIndex(groups);
    m_sameNumberList.Add(rules_detail::NumberOfNibble(low));
    m_sameNumberCountList.Add(counts.CountOf(low));
    const std::uint64_t rest = groups & (groups - 1);
    if (rest != 0) {
        const int high = rules_detail::NibbleIndex(rest);
        m_sameNumberList.Add(rules_detail::NumberOfNibble(high));
        m_sameNumberCountList.Add(counts.CountOf(high));
        m_sameNumberCountList.SortAscending();
    }
}

inline bool BasePokerHands::WildSameSuit(const CardHand& cardData, const int wildNumber) {
    // One bit per suit of the natural cards; wild cards match any suit, and a hand of
    // wild cards alone has no suit to break.
    std::uint32_t suits = 0;
    for (const CardInfoData& card : cardData) {
        const std::uint32_t bit = std::uint32_t{1} << (static_cast<std::uint32_t>(card.type) & 31U);
        suits |= IsWild(card, wildNumber) ? 0U : bit;
    }
    return (suits & (suits - 1)) == 0;
}

inline bool BasePokerHands::WildSequence(const CardHand& cardData, const int wildNumber) const {
    // The natural cards must be distinct, and the wild cards must fill every gap between
    // them. With five cards in all that holds exactly when the naturals span at most five
    // ranks; leftover wild cards extend the run at either end.
    const RankCounts counts = SplitWild(RankCountsOf(cardData), wildNumber);
    if (counts.Repeated() != 0) {
        return false;
    }
    const std::uint64_t naturals = counts.Present();
    if (naturals == 0) {
        return true;
    }
    return rules_detail::HighestNibbleIndex(naturals) - rules_detail::NibbleIndex(naturals) <= CARD_COUNT - 1;
}

inline void BasePokerHands::WildGroupCount(const CardHand& cardData, const int wildNumber) {
    m_sameNumberCountList.Clear();
    m_sameNumberList.Clear();
    AddWildGroups(SplitWild(RankCountsOf(cardData), wildNumber));
}

inline void BasePokerHands::AddWildGroups(const rules_detail::RankCounts& counts) const {
    AddGroups(counts);
    const int wildCount = counts.wildCount;
    if (!m_sameNumberCountList.Empty()) {
        // The wild cards join the largest natural group, which the sort put last.
        m_sameNumberCountList.AddToLast(wildCount);
        return;
    }
    if (wildCount == 0) {
        return;
    }
    // With no natural group the wild cards pair up with the ace, or else the highest card.
    m_sameNumberCountList.Add(wildCount + 1);
    const std::uint64_t naturals = counts.Present();
    if ((naturals & NibbleBit(1)) != 0) {
        m_sameNumberList.Add(1);
    } else if (naturals != 0) {
        m_sameNumberList.Add(rules_detail::NumberOfNibble(rules_detail::HighestNibbleIndex(naturals)));
    }
}

// --- Predicates --------------------------------------------------------------------------

inline bool BasePokerHands::IsRoyalStraightFlush(const CardHand& cardData) {
    // The ranks are the cheapest part of the test, so they go first.
    const std::uint64_t ranks = &cardData == m_gradedHand ? m_gradedRanks : SplitWild(RawCountsOf(cardData), 0).Present();
    if (ranks != LOW_ROYAL_BITS || HasWildCard(cardData) || !SameSuit(cardData)) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

inline bool BasePokerHands::IsWildRoyalStraightFlush(const CardHand& cardData) {
    if (!SameSuit(cardData)) {
        return false;
    }
    // The ace-high copy, which is a plain copy when the hand has no ace.
    CardHand& copy = m_aceHighCopy;
    ConvertATo14(cardData, copy);
    ConvertWildToJoker(copy);
    int wildCount = 0;
    for (const CardInfoData& card : copy) {
        wildCount += card.number == JOKER_NUMBER ? 1 : 0;
    }
    int missing = 0;
    for (std::uint64_t absent = HIGH_ROYAL_BITS & ~SplitWild(RawCountsOf(copy), 0).Present(); absent != 0; absent &= absent - 1) {
        ++missing;
    }
    if (missing > wildCount) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

inline bool BasePokerHands::IsStraightFlush(const CardHand& cardData) {
    return SameSuit(cardData) && IsStraight(cardData);
}

inline bool BasePokerHands::IsStraight(const CardHand& cardData) {
    if (!Sequence(cardData)) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

inline bool BasePokerHands::IsFlush(const CardHand& cardData) {
    if (!SameSuit(cardData)) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

inline bool BasePokerHands::IsFiveKind(const CardHand&) {
    if (!m_sameNumberCountList.IsExactly(5)) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

inline bool BasePokerHands::IsFourKind(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFullHouse(const CardHand&) {
    if (!m_sameNumberCountList.IsExactly(2, 3)) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

inline bool BasePokerHands::IsThreeKind(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(3)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsTwoPair(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(2, 2)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsOnePair(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(2)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsJacksOrBetter(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(2) || !(rank == 1 || rank > 10)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsKingsOrBetter(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(2) || !(rank == 1 || rank >= 13)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFiveKindWith1Deuce(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(5)) {
        return false;
    }
    int deuces = 0;
    for (const CardInfoData& card : cardData) {
        deuces += card.number == WILD_CARD_NUMBER ? 1 : 0;
    }
    if (deuces != 1) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

inline bool BasePokerHands::IsFiveAces(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(5) || GroupRank() != 1) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFive3Thru5(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(5) || rank < 3 || rank > 5) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFive6ThruKing(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(5) || GroupRank() < 6) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFourDeuces(const CardHand& cardData) {
    int deuces = 0;
    for (const CardInfoData& card : cardData) {
        deuces += card.number == WILD_CARD_NUMBER ? 1 : 0;
    }
    if (deuces < 4) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFourDeucesWithAce(const CardHand& cardData) {
    int deuces = 0;
    for (const CardInfoData& card : cardData) {
        deuces += card.number == WILD_CARD_NUMBER ? 1 : 0;
    }
    if (deuces < 4 || !(HasCardWithNumber(cardData, 1) || HasCardWithNumber(cardData, HIGH_ACE_NUMBER))) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFourAces(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4) || GroupRank() != 1) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFour2s3s4s(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(4) || rank < 2 || rank > 4) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFour5sThruKings(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4) || GroupRank() < 5) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFourJsQsKs(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4) || GroupRank() <= 10) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFour2sThru10s(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(4) || rank < 2 || rank > 10) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

inline bool BasePokerHands::IsFourAcesWith234(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4) || GroupRank() != 1) {
        return false;
    }
    if (!(HasCardWithNumber(cardData, 2) || HasCardWithNumber(cardData, 3) || HasCardWithNumber(cardData, 4))) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

inline bool BasePokerHands::IsFour2s3s4sWithAce234(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(4) || rank < 2 || rank > 4) {
        return false;
    }
    bool kicker = false;
    for (int other = 1; other <= 4; ++other) {
        if (other != rank && HasCardWithNumber(cardData, other)) {
            kicker = true;
        }
    }
    if (!kicker) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

} // namespace casino
