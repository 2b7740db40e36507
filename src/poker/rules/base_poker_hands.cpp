#include "poker/rules/base_poker_hands.h"

#include <bit>
#include <cstdint>

namespace casino {

namespace {

// Ranks live in one bit each of a 32-bit word. Masking the shift keeps an out-of-range
// rank (an empty slot's -1) well defined; such a hand is never graded for real.
constexpr std::uint32_t RankBit(const std::int32_t number) {
    return std::uint32_t{1} << (static_cast<std::uint32_t>(number) & 31U);
}

constexpr std::uint32_t RanksBits(std::initializer_list<int> ranks) {
    std::uint32_t bits = 0;
    for (const int rank : ranks) {
        bits |= RankBit(rank);
    }
    return bits;
}

constexpr std::uint32_t HIGH_ROYAL_BITS = RanksBits({10, 11, 12, 13, 14});
constexpr std::uint32_t LOW_ROYAL_BITS = RanksBits({1, 10, 11, 12, 13});

// Per-rank counts of up to five cards as bit planes: bit r of atLeast[k] says that rank r
// occurs more than k times.
struct RankPlanes {
    std::uint32_t atLeast[CARD_COUNT]{};
    int skipped = 0;

    void Add(const std::uint32_t bit) {
        atLeast[4] |= atLeast[3] & bit;
        atLeast[3] |= atLeast[2] & bit;
        atLeast[2] |= atLeast[1] & bit;
        atLeast[1] |= atLeast[0] & bit;
        atLeast[0] |= bit;
    }

    int CountOf(const int rankBit) const {
        int count = 0;
        for (const std::uint32_t plane : atLeast) {
            count += static_cast<int>((plane >> rankBit) & 1U);
        }
        return count;
    }
};

RankPlanes PlanesOf(const CardHand& cardData, const bool skipJokers) {
    RankPlanes planes;
    for (const CardInfoData& card : cardData) {
        if (skipJokers && card.number == BasePokerHands::JOKER_NUMBER) {
            ++planes.skipped;
            continue;
        }
        planes.Add(RankBit(card.number));
    }
    return planes;
}

std::uint32_t MaskOf(const CardHand& cardData) {
    std::uint32_t mask = 0;
    for (const CardInfoData& card : cardData) {
        mask |= RankBit(card.number);
    }
    return mask;
}

} // namespace

int BasePokerHands::FindHands(const CardHand&) {
    BeginFindHands();
    return HIGH_CARD;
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

void BasePokerHands::BeginFindHands() { SetAllWinningCardIndexes(false); }

void BasePokerHands::SetAllWinningCardIndexes(const bool value) { m_winningCardIndexes.fill(value); }

void BasePokerHands::SetWinningCardIndexesWithWinningNumbers(const CardHand& cardData) {
    for (int group = 0; group < m_sameNumberList.Size(); ++group) {
        const int rank = m_sameNumberList[group];
        for (std::size_t slot = 0; slot < cardData.size(); ++slot) {
            if (cardData[slot].number == rank) {
                m_winningCardIndexes[slot] = true;
            }
        }
    }
}

std::optional<CardHand> BasePokerHands::ConvertATo14(const CardHand& cardData) {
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

bool BasePokerHands::HasCardWithNumber(const CardHand& cardData, const int number) {
    for (const CardInfoData& card : cardData) {
        if (card.number == number) {
            return true;
        }
    }
    return false;
}

// --- The shared bodies of the overridable tests ---------------------------------------

bool BasePokerHands::NaturalSameSuit(const CardHand& cardData) {
    const std::int32_t suit = cardData[0].type;
    for (const CardInfoData& card : cardData) {
        if (card.type != suit) {
            return false;
        }
    }
    return true;
}

bool BasePokerHands::NaturalSequence(const CardHand& cardData) {
    // Five ranks that each follow the one before are five distinct bits in a row.
    const std::uint32_t mask = MaskOf(cardData);
    return std::popcount(mask) == CARD_COUNT && (mask >> std::countr_zero(mask)) == 0x1FU;
}

void BasePokerHands::NaturalGroupCount(const CardHand& cardData) {
    m_sameNumberCountList.Clear();
    m_sameNumberList.Clear();
    const RankPlanes planes = PlanesOf(cardData, false);
    for (std::uint32_t groups = planes.atLeast[1]; groups != 0; groups &= groups - 1) {
        const int rank = std::countr_zero(groups);
        m_sameNumberList.Add(rank);
        m_sameNumberCountList.Add(planes.CountOf(rank));
    }
    m_sameNumberCountList.SortAscending();
}

bool BasePokerHands::WildSameSuit(const CardHand& cardData) {
    std::int32_t suit = CardInfoData::TYPE_NONE;
    for (const CardInfoData& card : cardData) {
        if (card.number != JOKER_NUMBER) {
            suit = card.type;
            break;
        }
    }
    for (const CardInfoData& card : cardData) {
        if (card.number != JOKER_NUMBER && card.type != suit) {
            return false;
        }
    }
    return true;
}

bool BasePokerHands::WildSequence(const CardHand& cardData) {
    // The natural cards must be distinct, and the wild cards must fill every gap between
    // them. With five cards in all that holds exactly when the naturals span at most five
    // ranks; leftover wild cards extend the run at either end.
    const RankPlanes planes = PlanesOf(cardData, true);
    if (planes.atLeast[1] != 0) {
        return false;
    }
    const std::uint32_t naturals = planes.atLeast[0];
    if (naturals == 0) {
        return true;
    }
    const int lowest = std::countr_zero(naturals);
    const int highest = 31 - std::countl_zero(naturals);
    return highest - lowest <= CARD_COUNT - 1;
}

void BasePokerHands::WildGroupCount(const CardHand& cardData) {
    m_sameNumberCountList.Clear();
    m_sameNumberList.Clear();
    const RankPlanes planes = PlanesOf(cardData, true);
    for (std::uint32_t groups = planes.atLeast[1]; groups != 0; groups &= groups - 1) {
        const int rank = std::countr_zero(groups);
        m_sameNumberList.Add(rank);
        m_sameNumberCountList.Add(planes.CountOf(rank));
    }
    m_sameNumberCountList.SortAscending();

    const int wildCount = planes.skipped;
    if (wildCount == 0) {
        return;
    }
    if (!m_sameNumberCountList.Empty()) {
        // The wild cards join the largest natural group, which the sort put last.
        m_sameNumberCountList.Last() += wildCount;
        return;
    }
    // With no natural group the wild cards pair up with the ace, or else the highest card.
    m_sameNumberCountList.Add(wildCount + 1);
    const std::uint32_t naturals = planes.atLeast[0];
    if ((naturals & RankBit(1)) != 0) {
        m_sameNumberList.Add(1);
    } else if (naturals != 0) {
        m_sameNumberList.Add(31 - std::countl_zero(naturals));
    }
}

// --- Predicates --------------------------------------------------------------------------

bool BasePokerHands::IsRoyalStraightFlush(const CardHand& cardData) {
    if (HasWildCard(cardData) || !IsAllSameSuit(cardData) || MaskOf(cardData) != LOW_ROYAL_BITS) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

bool BasePokerHands::IsWildRoyalStraightFlush(const CardHand& cardData) {
    if (!IsAllSameSuit(cardData)) {
        return false;
    }
    CardHand copy = ConvertATo14(cardData).value_or(cardData);
    ConvertWildToJoker(copy);
    int wildCount = 0;
    for (const CardInfoData& card : copy) {
        wildCount += card.number == JOKER_NUMBER ? 1 : 0;
    }
    const int missing = std::popcount(HIGH_ROYAL_BITS & ~MaskOf(copy));
    if (missing > wildCount) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

bool BasePokerHands::IsStraightFlush(const CardHand& cardData) {
    if (!IsAllSameSuit(cardData) || !IsStraight(cardData)) {
        return false;
    }
    return true;
}

bool BasePokerHands::IsStraight(const CardHand& cardData) {
    bool sequence = IsNumericalSequence(cardData);
    if (!sequence) {
        const std::optional<CardHand> aceHigh = ConvertATo14(cardData);
        sequence = aceHigh.has_value() && IsNumericalSequence(*aceHigh);
    }
    if (!sequence) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

bool BasePokerHands::IsFlush(const CardHand& cardData) {
    if (!IsAllSameSuit(cardData)) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

bool BasePokerHands::IsFiveKind(const CardHand&) {
    if (!m_sameNumberCountList.IsExactly(5)) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

bool BasePokerHands::IsFourKind(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFullHouse(const CardHand&) {
    if (!m_sameNumberCountList.IsExactly(2, 3)) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

bool BasePokerHands::IsThreeKind(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(3)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsTwoPair(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(2, 2)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsOnePair(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(2)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsJacksOrBetter(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(2) || !(rank == 1 || rank > 10)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsKingsOrBetter(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(2) || !(rank == 1 || rank >= 13)) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFiveKindWith1Deuce(const CardHand& cardData) {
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

bool BasePokerHands::IsFiveAces(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(5) || GroupRank() != 1) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFive3Thru5(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(5) || rank < 3 || rank > 5) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFive6ThruKing(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(5) || GroupRank() < 6) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFourDeuces(const CardHand& cardData) {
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

bool BasePokerHands::IsFourDeucesWithAce(const CardHand& cardData) {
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

bool BasePokerHands::IsFourAces(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4) || GroupRank() != 1) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFour2s3s4s(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(4) || rank < 2 || rank > 4) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFour5sThruKings(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4) || GroupRank() < 5) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFourJsQsKs(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4) || GroupRank() <= 10) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFour2sThru10s(const CardHand& cardData) {
    const int rank = GroupRank();
    if (!m_sameNumberCountList.IsExactly(4) || rank < 2 || rank > 10) {
        return false;
    }
    SetWinningCardIndexesWithWinningNumbers(cardData);
    return true;
}

bool BasePokerHands::IsFourAcesWith234(const CardHand& cardData) {
    if (!m_sameNumberCountList.IsExactly(4) || GroupRank() != 1) {
        return false;
    }
    if (!(HasCardWithNumber(cardData, 2) || HasCardWithNumber(cardData, 3) || HasCardWithNumber(cardData, 4))) {
        return false;
    }
    SetAllWinningCardIndexes(true);
    return true;
}

bool BasePokerHands::IsFour2s3s4sWithAce234(const CardHand& cardData) {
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
