#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "poker/rules/card_info_data.h"
#include "poker/rules/grading_lookup.h"
#include "poker/rules/pay_table.h"

namespace casino {

namespace rules_detail {
struct RankCounts;
} // namespace rules_detail

// A short list of small ints kept in place, for the group sizes and group ranks of a
// hand. A hand of five cards never has more than five entries. The list also keeps its
// contents packed into one word, so that comparing it with a short list is one compare.
class RankGroupList {
public:
    constexpr void Clear() {
        m_size = 0;
        m_key = 0;
    }
    constexpr void Add(const int value) {
        m_values[static_cast<std::size_t>(m_size)] = value;
        m_key += Pack(value, m_size) + SizeTag(1);
        ++m_size;
    }
    constexpr int Size() const { return m_size; }
    constexpr bool Empty() const { return m_size == 0; }
    constexpr int operator[](const int index) const { return m_values[static_cast<std::size_t>(index)]; }
    constexpr void AddToLast(const int amount) {
        m_values[static_cast<std::size_t>(m_size - 1)] += amount;
        m_key += Pack(amount, m_size - 1);
    }
    constexpr bool Contains(const int value) const {
        for (int index = 0; index < m_size; ++index) {
            if (m_values[static_cast<std::size_t>(index)] == value) {
                return true;
            }
        }
        return false;
    }
    // True when the list holds exactly the given entries, in order.
    constexpr bool IsExactly(const int only) const { return m_key == Pack(only, 0) + SizeTag(1); }
    constexpr bool IsExactly(const int first, const int second) const {
        return m_key == Pack(first, 0) + Pack(second, 1) + SizeTag(2);
    }
    constexpr void SortAscending() {
        bool swapped = false;
        for (int outer = 1; outer < m_size; ++outer) {
            for (int inner = outer; inner > 0 && m_values[static_cast<std::size_t>(inner - 1)] >
                                                     m_values[static_cast<std::size_t>(inner)];
                 --inner) {
                std::swap(m_values[static_cast<std::size_t>(inner - 1)], m_values[static_cast<std::size_t>(inner)]);
                swapped = true;
            }
        }
        if (swapped) {
            Repack();
        }
    }

private:
    // Entries up to 255 take a byte each for the first six; the size sits in the top byte.
    static constexpr std::uint64_t Pack(const int value, const int index) {
        return (static_cast<std::uint64_t>(value) & 0xFFU) << (8 * index);
    }
    static constexpr std::uint64_t SizeTag(const int size) { return static_cast<std::uint64_t>(size) << 56; }
    constexpr void Repack() {
        m_key = 0;
        for (int index = 0; index < m_size; ++index) {
            m_key |= Pack(m_values[static_cast<std::size_t>(index)], index);
        }
        m_key |= SizeTag(m_size);
    }

    std::array<int, CARD_COUNT> m_values{};
    int m_size = 0;
    std::uint64_t m_key = 0;
};

// The base of every hand evaluator. An evaluator grades a five-card hand for one variant:
// it returns the hand code, marks the cards that make the win and supplies the pay table.
//
// Grading keeps all of its state in fixed arrays inside the evaluator, so FindHands never
// touches the heap. The state of one call stays readable until the next call.
class BasePokerHands {
public:
    static constexpr int POKER_HAND_BASE_NUMBER = 100;
    static constexpr int ROYAL_STRAIGHT_FLUSH = 101;
    static constexpr int WILD_ROYAL_STRAIGHT_FLUSH = 102;
    static constexpr int ROYAL_FLUSH_NO_DEUCES = 103;
    static constexpr int ROYAL_FLUSH_WITH_DEUCES = 104;
    static constexpr int FIVE_OF_KIND = 110;
    static constexpr int FIVE_ACES = 111;
    static constexpr int FIVE_3_4_5 = 112;
    static constexpr int FIVE_6_THRU_KING = 113;
    static constexpr int FIVE_OF_KIND_WITH_1DEUCE = 114;
    static constexpr int FOUR_OF_A_KIND = 120;
    static constexpr int FOUR_DEUCES = 121;
    static constexpr int FOUR_DEUCES_WITH_ACE = 122;
    static constexpr int FOUR_ACES = 123;
    static constexpr int FOUR_2S_3S_4S = 124;
    static constexpr int FOUR_5S_THRU_KINGS = 125;
    static constexpr int FOUR_JS_QS_KS = 126;
    static constexpr int FOUR_2S_THRU_10S = 127;
    static constexpr int FOUR_ACES_WITH_2_3_4 = 128;
    static constexpr int FOUR_2S_3S_4S_WITH_ACE_2_3_4 = 129;
    static constexpr int STRAIGHT_FLUSH = 150;
    static constexpr int FULL_HOUSE = 151;
    static constexpr int FLUSH = 152;
    static constexpr int STRAIGHT = 153;
    static constexpr int THREE_OF_A_KIND = 154;
    static constexpr int TWO_PAIR = 155;
    static constexpr int ONE_PAIR = 190;
    static constexpr int JACKS_OR_BETTER = 191;
    static constexpr int KINGS_OR_BETTER = 192;
    static constexpr int HIGH_CARD = 200;

    static constexpr int WILD_CARD_NUMBER = 2;
    static constexpr int JOKER_NUMBER = 20;
    // The ace counted high, in the evaluators' private copies only.
    static constexpr int HIGH_ACE_NUMBER = 14;

    BasePokerHands() = default;
    BasePokerHands(const BasePokerHands&) = delete;
    BasePokerHands& operator=(const BasePokerHands&) = delete;
    virtual ~BasePokerHands() = default;

    // Grades the hand and returns its code, HIGH_CARD when it pays nothing. The hand must
    // hold five cards; the caller's cards are never changed.
    virtual int FindHands(const CardHand& cardData);
    // Grades the hand by trying the variant's categories one at a time, best first, with
    // the same results and marks as FindHands. Every variant's FindHands answers from a
    // table built from this form, and falls back to it for any hand no deck deals; tests
    // and the benchmarks compare the two over every hand of the deck.
    virtual int FindHandsByRules(const CardHand& cardData);
    // Builds the lookup table that FindHands answers from, if it is not built yet. FindHands
    // builds it by itself once it has graded a few thousand hands by the rules; this is for
    // callers about to grade many hands and for tests of the table. Nothing in the base.
    virtual void PrepareLookup() {}
    // The pay-table row of a hand code, or -1 when this variant has none.
    virtual int GetHandCategoryIndex(int code) const;
    // A fresh copy of the pay table in its display form, best category first.
    virtual HandCategories GetHandCategories() const;
    // The same pay table as integers, for paying and for analysis. Empty in the base.
    virtual PayTable GetPayTable() const;

    // The display name of a hand code; "HIGH CARD" for HIGH_CARD and every unknown code.
    static std::string_view GetHandCategoryName(int code);

    // The live marks of the last FindHands: true for the cards that make the win.
    const CardMarks& GetWinningCardIndexes() const { return m_winningCardIndexes; }

    // The group sizes (ascending) and group ranks (ascending, ace as 1) of the last FindHands.
    const RankGroupList& GetSameNumberCountList() const {
        RefreshGroupLists();
        return m_sameNumberCountList;
    }
    const RankGroupList& GetSameNumberList() const {
        RefreshGroupLists();
        return m_sameNumberList;
    }

protected:
    virtual bool IsAllSameSuit(const CardHand& cardData);
    virtual bool IsNumericalSequence(const CardHand& cardData);
    virtual void GetSameNumberMaxCount(const CardHand& cardData);
    virtual bool HasWildCard(const CardHand& cardData);
    virtual void ConvertWildToJoker(CardHand& cardData);

    void SetAllWinningCardIndexes(bool value);
    void SetWinningCardIndexesWithWinningNumbers(const CardHand& cardData);
    // Nothing when the hand has no ace; otherwise a copy in which every ace reads HIGH_ACE_NUMBER.
    static std::optional<CardHand> ConvertATo14(const CardHand& cardData);
    // The same copy written into aceHigh (a plain copy when there is no ace); true when
    // the hand has an ace.
    static bool ConvertATo14(const CardHand& cardData, CardHand& aceHigh);
    static bool HasCardWithNumber(const CardHand& cardData, int number);

    bool IsRoyalStraightFlush(const CardHand& cardData);
    bool IsWildRoyalStraightFlush(const CardHand& cardData);
    bool IsStraightFlush(const CardHand& cardData);
    bool IsStraight(const CardHand& cardData);
    bool IsFlush(const CardHand& cardData);
    bool IsFiveKind(const CardHand& cardData);
    bool IsFourKind(const CardHand& cardData);
    bool IsFullHouse(const CardHand& cardData);
    bool IsThreeKind(const CardHand& cardData);
    bool IsTwoPair(const CardHand& cardData);
    bool IsOnePair(const CardHand& cardData);
    bool IsJacksOrBetter(const CardHand& cardData);
    bool IsKingsOrBetter(const CardHand& cardData);
    bool IsFiveKindWith1Deuce(const CardHand& cardData);
    bool IsFiveAces(const CardHand& cardData);
    bool IsFive3Thru5(const CardHand& cardData);
    bool IsFive6ThruKing(const CardHand& cardData);
    bool IsFourDeuces(const CardHand& cardData);
    bool IsFourDeucesWithAce(const CardHand& cardData);
    bool IsFourAces(const CardHand& cardData);
    bool IsFour2s3s4s(const CardHand& cardData);
    bool IsFour5sThruKings(const CardHand& cardData);
    bool IsFourJsQsKs(const CardHand& cardData);
    bool IsFour2sThru10s(const CardHand& cardData);
    bool IsFourAcesWith234(const CardHand& cardData);
    bool IsFour2s3s4sWithAce234(const CardHand& cardData);

    // The shared bodies of the overridable tests. The natural forms treat every card as
    // itself. The wild forms treat as wild every card of rank JOKER_NUMBER and, with
    // wildNumber WILD_CARD_NUMBER, every deuce too: they read the hand as if its deuces had
    // been converted to jokers, without making the converted copy.
    static bool NaturalSameSuit(const CardHand& cardData);
    bool NaturalSequence(const CardHand& cardData) const;
    void NaturalGroupCount(const CardHand& cardData);
    void AddGroups(const rules_detail::RankCounts& counts) const;
    static bool WildSameSuit(const CardHand& cardData, int wildNumber);
    bool WildSequence(const CardHand& cardData, int wildNumber) const;
    void WildGroupCount(const CardHand& cardData, int wildNumber);

    // The rank counts of a hand (see base_poker_hands_inline.h), taken from what is already
    // known when the hand is the one being graded or its ace-high copy.
    std::uint64_t RankCountsOf(const CardHand& cardData) const;

    // Starts grading cardData: clears the marks and forgets the previous hand's tests.
    void BeginFindHands(const CardHand& cardData);

    // The suit test and the sequence test (with its ace-high second try) of a hand. On the
    // hand being graded each runs its overridable test at most once per FindHands, since
    // several categories ask the same question.
    bool SameSuit(const CardHand& cardData);
    bool Sequence(const CardHand& cardData);
    // False when the graded hand can be no sequence in any variant: a rank other than 2
    // and the joker repeats (only those can be wild), or the others span too many ranks.
    bool GradedMaySequence() const;

    int GroupRank() const { return m_sameNumberList.Empty() ? 0 : m_sameNumberList[0]; }

    // The lookup grading that every variant's FindHands calls, for the variant's wild
    // cards. A hand of five cards a deck can deal is graded with one table read from its
    // key (see grading_lookup.h); anything else goes to FindHandsByRules. The table is
    // built from FindHandsByRules on the first call, one hand per key.
    template <rules_detail::WildCards Wild>
    int FindHandsByLookup(const CardHand& cardData);
    // The body of PrepareLookup for a variant with the given wild cards.
    void PrepareLookupFor(rules_detail::WildCards wild);

    CardMarks m_winningCardIndexes{};
    // The hand of the running FindHands and what is already known about it.
    const CardHand* m_gradedHand = nullptr;
    std::uint64_t m_gradedCounts = 0;
    std::uint64_t m_gradedRanks = 0;
    const CardHand* m_aceHighHand = nullptr;
    CardHand m_aceHighCopy{};
    std::uint64_t m_aceHighCounts = 0;
    std::int8_t m_sameSuitMemo = -1;
    std::int8_t m_sequenceMemo = -1;
    // The group lists are filled on demand after a lookup grading, from its rank counts:
    // nothing in the lookup needs them, and filling them would cost more than the lookup.
    mutable RankGroupList m_sameNumberCountList;
    mutable RankGroupList m_sameNumberList;
    mutable bool m_groupListsPending = false;
    // The rank counts of the last lookup grading and the rank its rules treat as wild (0
    // for none), from which the group lists are filled.
    std::uint64_t m_lookupCounts = 0;
    int m_lookupWildNumber = 0;

private:
    void RefreshGroupLists() const;
    void AddWildGroups(const rules_detail::RankCounts& counts) const;
    void BuildLookup(rules_detail::WildCards wild);
    // One entry of the lookup table: a bit for each rank the rules mark (bit 1 for the ace
    // to bit 13 for the king, bit 20 for the joker) and the hand code in the top byte.
    // Code 0 sends the hand to FindHandsByRules: its rules marked the cards of one rank
    // unevenly.
    static constexpr unsigned LOOKUP_CODE_SHIFT = 24;
    static constexpr int GRADINGS_BEFORE_LOOKUP = 4096;
    int m_gradedBeforeLookup = 0;
    const rules_detail::LookupHash* m_lookupHash = nullptr;
    std::array<std::uint32_t, rules_detail::LookupHash::MAX_SLOTS> m_lookup{};
};

} // namespace casino

#include "poker/rules/base_poker_hands_inline.h"
