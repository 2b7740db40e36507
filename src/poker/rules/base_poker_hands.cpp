/*
 * Holds the evaluator base's default behaviour and builds the table that lookup grading reads. The
 * build walks the keys of one wild-card family, grades a representative hand of each through the
 * virtual FindHandsByRules, and packs the code and the marked ranks into one 32-bit entry. Since
 * it grades with the evaluator's own state, marks left by an earlier grading do not outlast a
 * build.
 */
#include "poker/rules/base_poker_hands.h"

#include <cassert>

namespace casino {

// Even with nothing to find, the marks are cleared so that those of the previous hand do not show.
int BasePokerHands::FindHands(const CardHand& cardData) {
    BeginFindHands(cardData);
    return HIGH_CARD;
}

// FindHands is virtual, so a variant whose FindHands falls back to the rules must override this
// too, or the two would call each other without end.
int BasePokerHands::FindHandsByRules(const CardHand& cardData) { return FindHands(cardData); }

void BasePokerHands::PrepareLookupFor(const rules_detail::WildCards wild) {
    // A set hash means the table is built, so the wild cards passed on later calls have no effect.
    if (m_lookupHash == nullptr) {
        BuildLookup(wild);
    }
}

void BasePokerHands::BuildLookup(const rules_detail::WildCards wild) {
    const rules_detail::LookupFamily& family = rules_detail::LookupFamilyOf(wild);
    // Zero is the entry that sends a hand to the rules, so slots that no key fills do the same.
    m_lookup.fill(0);
    // Grades one hand of each key by the rules and keeps its code and its marked ranks.
    // Marks that differ between two cards of one rank cannot be kept by rank, so such a key
    // stays with the rules.
    for (const std::uint64_t key : family.keys) {
        const CardHand hand = rules_detail::HandOfKey(wild, key);
        assert(rules_detail::LookupKeyOf(wild, hand).key == key && "BuildLookup: a key's hand must have that key");
        const int code = FindHandsByRules(hand);
        std::uint32_t marked = 0;
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            marked |= static_cast<std::uint32_t>(m_winningCardIndexes[slot]) << hand[slot].number;
        }
        // The code has eight bits, so it must lie in 1 to 255; 0 is reserved for the fallback.
        bool byRank = code > 0 && code < (1 << (32 - LOOKUP_CODE_SHIFT));
        // One marked card sets the bit for its whole rank, so each slot is checked against that
        // bit. If only one of two eights is marked, bit 8 is set, the other eight disagrees and
        // the entry becomes 0.
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            byRank = byRank && m_winningCardIndexes[slot] == (((marked >> hand[slot].number) & 1U) != 0U);
        }
        // A pair of eights graded ONE_PAIR (190) with just the eights marked gives 190 << 24 | 1
        // << 8, or 0xBE000100.
        m_lookup[family.hash.SlotOf(key)] = byRank ? (static_cast<std::uint32_t>(code) << LOOKUP_CODE_SHIFT) | marked : 0U;
    }
    m_lookupWildNumber = wild == rules_detail::WildCards::Deuces ? WILD_CARD_NUMBER
                         : wild == rules_detail::WildCards::Joker ? JOKER_NUMBER
                                                                  : 0;
    m_lookupHash = &family.hash;
}

int BasePokerHands::GetHandCategoryIndex(int) const { return -1; }

// Calls the virtual GetPayTable, so a variant that overrides only that one gets a matching display
// form.
HandCategories BasePokerHands::GetHandCategories() const { return ToHandCategories(GetPayTable()); }

PayTable BasePokerHands::GetPayTable() const { return {}; }

// These strings also act as keys: VariantGameWithTable compares row titles with them exactly, so
// rewording one leaves rows with the old title unpaid.
std::string_view BasePokerHands::GetHandCategoryName(const int code) {
    switch (code) {
    case ROYAL_STRAIGHT_FLUSH: return "ROYAL FLUSH";
    case WILD_ROYAL_STRAIGHT_FLUSH: return "WILD ROYAL FLUSH";
    case ROYAL_FLUSH_NO_DEUCES: return "ROYAL FLUSH - DS";
    case ROYAL_FLUSH_WITH_DEUCES: return "ROYAL FLUSH + DS";
    case FIVE_OF_KIND: return "5 OF A KIND";
    case FIVE_ACES: return "FIVE ACES";
    case FIVE_3_4_5: return "FIVE 3, 4, 5";
    case FIVE_6_THRU_KING: return "FIVE 6-K";
    case FIVE_OF_KIND_WITH_1DEUCE: return "5 OF A KIND + 1DS";
    case FOUR_OF_A_KIND: return "4 OF A KIND";
    case FOUR_DEUCES: return "FOUR DEUCES";
    case FOUR_DEUCES_WITH_ACE: return "FOUR DEUCES + A";
    case FOUR_ACES: return "4 ACES";
    case FOUR_2S_3S_4S: return "4 2s, 3s, 4s";
    case FOUR_5S_THRU_KINGS: return "4 5s THRU KINGS";
    case FOUR_JS_QS_KS: return "4 Js, Qs, Ks";
    case FOUR_2S_THRU_10S: return "4 2s THRU 10s";
    case FOUR_ACES_WITH_2_3_4: return "4 ACES WITH ANY 2,3,4";
    case FOUR_2S_3S_4S_WITH_ACE_2_3_4: return "4 2s, 3s, 4s, W/ ACE,2,3,4";
    case STRAIGHT_FLUSH: return "STRAIGHT FLUSH";
    case FULL_HOUSE: return "FULL HOUSE";
    case FLUSH: return "FLUSH";
    case STRAIGHT: return "STRAIGHT";
    case THREE_OF_A_KIND: return "3 OF A KIND";
    case TWO_PAIR: return "TWO PAIR";
    case ONE_PAIR: return "ONE PAIR";
    case JACKS_OR_BETTER: return "JACKS OR BETTER";
    case KINGS_OR_BETTER: return "KINGS OR BETTER";
    default: return "HIGH CARD";
    }
}

// The overridable tests find nothing by default, so an evaluator that relies on one has to
// override it.
bool BasePokerHands::IsAllSameSuit(const CardHand&) { return false; }

bool BasePokerHands::IsNumericalSequence(const CardHand&) { return false; }

void BasePokerHands::GetSameNumberMaxCount(const CardHand&) {}

bool BasePokerHands::HasWildCard(const CardHand&) { return false; }

void BasePokerHands::ConvertWildToJoker(CardHand&) {}

} // namespace casino
