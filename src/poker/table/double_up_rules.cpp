/*
 * Turns random draws into double-up outcomes. For the guess game, the Draw functions only fetch
 * numbers and pass them to the matching Result function, which depends on its arguments alone.
 * Range excludes its upper bound, so Range(0, 100) gives 0 to 99.
 */
#include "poker/table/double_up_rules.h"

#include <cassert>
#include <utility>

#include "platform/random.h"
#include "poker/rules/card_info_data.h"

namespace casino {

namespace {

constexpr int kColourWinBelow = 50;
constexpr int kSuitWinBelow = 25;
constexpr int kDealerRankLow = 4;
constexpr int kDealerRankSpan = 7;

} // namespace

DoubleUpResult ColourGuessResult(const ColourGuess guess, const int chance, const int pick) {
    const bool won = chance < kColourWinBelow;
    // The card is black when a black guess wins or a red guess loses. Red with chance 70 and pick
    // 1 loses, so the result is clubs.
    const bool black = (guess == ColourGuess::Black) == won;
    if (black) {
        return {pick == 1 ? CardInfoData::CLOVER_TYPE : CardInfoData::SPADE_TYPE, won};
    }
    return {pick == 1 ? CardInfoData::DIAMOND_TYPE : CardInfoData::HEART_TYPE, won};
}

DoubleUpResult DrawColourGuess(const ColourGuess guess, Random& random) {
    const int chance = random.Range(0, 100);
    const int pick = random.Range(0, 2);
    return ColourGuessResult(guess, chance, pick);
}

DoubleUpResult SuitGuessResult(const int suit, const int chance, const int other) {
    assert(suit >= CardInfoData::SPADE_TYPE && suit <= CardInfoData::CLOVER_TYPE && "a suit guess names suit 1 to 4");
    if (chance < kSuitWinBelow) {
        return {suit, true};
    }
    // The other three suits in ascending order: skip the guessed one.
    const int result = other + 1 >= suit ? other + 2 : other + 1;
    // With suit 2 guessed, other 0, 1 and 2 give suits 1, 3 and 4.
    return {result, false};
}

DoubleUpResult DrawSuitGuess(const int suit, Random& random) {
    const int chance = random.Range(0, 100);
    if (chance < kSuitWinBelow) {
        // A win needs no third draw, so the 0 is ignored.
        return SuitGuessResult(suit, chance, 0);
    }
    return SuitGuessResult(suit, chance, random.Range(0, 3));
}

void PushDoubleUpHistory(DoubleUpHistory& history, const int suit) {
    if (suit == 0) {
        return;
    }
    // Shifts left from the front, so each value is copied before it is overwritten: 1 2 3 4 1 with
    // 3 pushed becomes 2 3 4 1 3.
    for (std::size_t i = 0; i + 1 < history.size(); ++i) {
        history[i] = history[i + 1];
    }
    history.back() = suit;
}

HighCardDeal DealHighCardGame(Random& random) {
    HighCardDeal deal;
    deal.dealerSuit = random.Range(0, 4) + 1;
    // Gives 4 to 10, which leaves at least three ranks on either side.
    deal.dealerRank = random.Range(0, kDealerRankSpan) + kDealerRankLow;
    deal.suits = {1, 2, 3, 4};
    // Two ranks below the dealer's (1 to dealer - 1) and two above (dealer + 1 to 13).
    deal.ranks[0] = random.Range(0, deal.dealerRank - 1) + 1;
    // For dealer rank 7 the low draws span 1 to 6 and the high ones 8 to 13. The two draws of a
    // side may be equal.
    deal.ranks[1] = random.Range(0, deal.dealerRank - 1) + 1;
    deal.ranks[2] = random.Range(deal.dealerRank, 13) + 1;
    deal.ranks[3] = random.Range(deal.dealerRank, 13) + 1;
    // Ranks and suits are shuffled separately, so a card's position or suit does not tell whether
    // it is high.
    ShuffleArray(deal.ranks, random);
    ShuffleArray(deal.suits, random);
    return deal;
}

void ShuffleArray(const std::span<int> array, Random& random) {
    const int length = static_cast<int>(array.size());
    for (int i = 0; i < length; ++i) {
        const auto first = static_cast<std::size_t>(random.Range(0, length));
        const auto second = static_cast<std::size_t>(random.Range(0, length));
        std::swap(array[first], array[second]);
    }
}

// Picks 0 to 3 give 2 3 4, 1 3 4, 1 2 4 and 1 2 3.
std::array<int, 3> HighCardRevealViews(const int picked) {
    return {picked == 0 ? 2 : 1, picked >= 2 ? 2 : 3, picked == 3 ? 3 : 4};
}

} // namespace casino
