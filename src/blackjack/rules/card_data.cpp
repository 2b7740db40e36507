/*
 * Spells out a card as a picture name or a two-letter text by using its rank and suit as indices
 * into the tables below, so each table must keep the order of its enum.
 */
#include "blackjack/rules/card_data.h"

#include <array>

namespace casino::blackjack {
namespace {

constexpr std::array<const char*, RANK_COUNT> RANK_NAMES{
    "ace", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "ten", "jack", "queen", "king"};
constexpr std::array<const char*, SUIT_COUNT> SUIT_NAMES{"hearts", "diamonds", "spades", "clubs"};
constexpr std::array<char, RANK_COUNT> RANK_LETTERS{'A', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', 'T', 'J', 'Q', 'K'};
constexpr std::array<char, SUIT_COUNT> SUIT_LETTERS{'h', 'd', 's', 'c'};

} // namespace

std::string CardData::GetAssetName() const {
    return std::string(RANK_NAMES.at(static_cast<std::size_t>(rank))) +
           SUIT_NAMES.at(static_cast<std::size_t>(suit));
}

std::string CardText(CardData card) {
    // The braces build the string from two characters, rank first; at() throws std::out_of_range
    // for a value outside the enum.
    return {RANK_LETTERS.at(static_cast<std::size_t>(card.rank)),
            SUIT_LETTERS.at(static_cast<std::size_t>(card.suit))};
}

} // namespace casino::blackjack
