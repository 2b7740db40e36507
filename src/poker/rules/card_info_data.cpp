/*
 * Fills a card from two random draws, suit first and then rank.
 */
#include "poker/rules/card_info_data.h"

#include "platform/random.h"

namespace casino {

void CardInfoData::Shuffle(const int numberCount, Random& random) {
    type = random.Range(1, TYPE_COUNT + 1);
    number = random.Range(1, numberCount + 1);
}

} // namespace casino
