/*
 * Turns short text into cards, one word per card, so that tests can spell out hands and shoes.
 */
#pragma once

// Cards written as the tools write them ("As", "Td"), for readable test tables.

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "blackjack/rules/card_data.h"

namespace casino::blackjack {

inline CardData ParseCard(const std::string& text) {
    // A letter's position becomes the enum value, so both strings must keep the order of Rank and
    // Suit: "Td" gives rank 9 and suit 1. Text shorter than two characters throws from at().
    const std::string ranks = "A23456789TJQK";
    const std::string suits = "hdsc";
    const auto rank = ranks.find(text.at(0));
    const auto suit = suits.find(text.at(1));
    if (rank == std::string::npos || suit == std::string::npos) {
        throw std::invalid_argument("bad card " + text);
    }
    return {static_cast<Suit>(suit), static_cast<Rank>(rank)};
}

inline std::vector<CardData> ParseCards(const std::string& text) {
    std::vector<CardData> cards;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        cards.push_back(ParseCard(word));
    }
    return cards;
}

} // namespace casino::blackjack
