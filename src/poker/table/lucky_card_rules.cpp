/*
 * Draws two lucky cards of different ranks, then reports which of them turn up among the hands in
 * play.
 */
#include "poker/table/lucky_card_rules.h"

#include "platform/random.h"

namespace casino {

namespace {

// Stops at the first match; with no hands it returns false.
bool Contains(const std::span<const CardHand> hands, const CardInfoData& wanted) {
    for (const CardHand& hand : hands) {
        for (const CardInfoData& card : hand) {
            if (card.IsEqualObject(wanted)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

LuckyCards DrawLuckyCards(Random& random) {
    LuckyCards lucky;
    // Range leaves out its upper bound, hence the + 1 here and 14 for a top rank of 13.
    lucky.first.type = random.Range(1, CardInfoData::TYPE_COUNT + 1);
    lucky.first.number = random.Range(1, 14);
    lucky.second.type = random.Range(1, CardInfoData::TYPE_COUNT + 1);
    // Just the rank is redrawn, so the two cards may share a suit.
    do {
        lucky.second.number = random.Range(1, 14);
    } while (lucky.second.number == lucky.first.number);
    return lucky;
}

LuckyCardsFound FindLuckyCards(const LuckyCards& lucky, const std::span<const CardHand> handsInPlay) {
    // A lucky card's rank is 1 to 13, so a joker (rank 20) can never equal it.
    return LuckyCardsFound{Contains(handsInPlay, lucky.first), Contains(handsInPlay, lucky.second)};
}

} // namespace casino
