#include "poker/rules/base_poker_hands.h"

namespace casino {

int BasePokerHands::FindHands(const CardHand& cardData) {
    BeginFindHands(cardData);
    return HIGH_CARD;
}

int BasePokerHands::FindHandsByRules(const CardHand& cardData) { return FindHands(cardData); }

void BasePokerHands::BuildNaturalLookup() {
    m_lookup.fill(LOOKUP_BY_RULES);
    // Grades one hand by the rules and keeps its code and the kind of its marks. A mark
    // pattern that is none of the three kinds leaves the entry to the rules.
    const auto entryOf = [this](const CardHand& hand) -> std::uint16_t {
        const int code = FindHandsByRules(hand);
        bool all = true;
        bool none = true;
        bool groups = true;
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            const bool marked = m_winningCardIndexes[slot];
            int same = 0;
            for (const CardInfoData& other : hand) {
                same += other.number == hand[slot].number ? 1 : 0;
            }
            all = all && marked;
            none = none && !marked;
            groups = groups && marked == (same > 1);
        }
        if (code < 0 || code > 0xFF) {
            return LOOKUP_BY_RULES;
        }
        if (!all && !none && !groups) {
            return LOOKUP_BY_RULES;
        }
        const unsigned marks = all ? 1U << MARK_ALL_SHIFT : (none ? 0U : 1U << MARK_GROUPS_SHIFT);
        return static_cast<std::uint16_t>(static_cast<unsigned>(code) | marks);
    };

    // Five distinct ranks: no sequence, a sequence, the ace-high sequence; each off-suit
    // and suited.
    constexpr std::array<std::array<int, CARD_COUNT>, 3> RUNS = {{{1, 3, 5, 7, 9}, {2, 3, 4, 5, 6}, {1, 10, 11, 12, 13}}};
    for (std::size_t flush = 0; flush < 2; ++flush) {
        for (std::size_t run = 0; run < RUNS.size(); ++run) {
            CardHand hand;
            for (std::size_t slot = 0; slot < hand.size(); ++slot) {
                const int suit = flush == 1 || slot != 1 ? CardInfoData::SPADE_TYPE : CardInfoData::HEART_TYPE;
                hand[slot] = CardInfoData(suit, RUNS[run][slot]);
            }
            m_lookup[flush * 3 + run] = entryOf(hand);
        }
    }

    // Repeated ranks: one hand for every reachable index. A group takes the suits from the
    // first up, so it always holds two suits and the hand is never a flush.
    for (int lowCount = 2; lowCount <= 4; ++lowCount) {
        for (const int highCount : {0, 2, 3}) {
            if (lowCount + highCount > CARD_COUNT) {
                continue;
            }
            for (int low = 1; low <= 13; ++low) {
                for (int second = 1; second <= 13; ++second) {
                    if (second == low || (highCount != 0 && second < low)) {
                        continue;
                    }
                    CardHand hand;
                    std::size_t slot = 0;
                    const auto add = [&hand, &slot](const int rank, const int count) {
                        for (int suit = 1; suit <= count; ++suit) {
                            hand[slot++] = CardInfoData(suit, rank);
                        }
                    };
                    add(low, lowCount);
                    add(second, highCount == 0 ? 1 : highCount);
                    // The remaining singles sit above the lowest single when only one rank
                    // repeats, and anywhere else beside two groups.
                    int next = highCount == 0 ? second + 1 : 1;
                    int suit = 2;
                    while (slot < hand.size() && next <= 13) {
                        if (next != low && next != second) {
                            hand[slot++] = CardInfoData(suit, next);
                            suit = suit % CardInfoData::TYPE_COUNT + 1;
                        }
                        ++next;
                    }
                    if (slot < hand.size()) {
                        continue;
                    }
                    const auto index = static_cast<std::size_t>(((lowCount * 4 + highCount) * 16 + low) * 16 + second);
                    m_lookup[DISTINCT_ENTRIES + index] = entryOf(hand);
                }
            }
        }
    }
    m_lookupBuilt = true;
}

int BasePokerHands::GetHandCategoryIndex(int) const { return -1; }

HandCategories BasePokerHands::GetHandCategories() const { return ToHandCategories(GetPayTable()); }

PayTable BasePokerHands::GetPayTable() const { return {}; }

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

bool BasePokerHands::IsAllSameSuit(const CardHand&) { return false; }

bool BasePokerHands::IsNumericalSequence(const CardHand&) { return false; }

void BasePokerHands::GetSameNumberMaxCount(const CardHand&) {}

bool BasePokerHands::HasWildCard(const CardHand&) { return false; }

void BasePokerHands::ConvertWildToJoker(CardHand&) {}

} // namespace casino
