#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "poker/rules/card_info_data.h"

namespace casino {

// The short text form of cards: a rank (A 2 3 4 5 6 7 8 9 T J Q K) and a suit (s h d c),
// such as "As" or "Td", and "JK" for the joker. Reading accepts either case and "10" for
// the ten; writing always gives the canonical form.

// Reads one card, or nothing when the text is not a card.
std::optional<CardInfoData> ParseCard(std::string_view text);

// "As", "Td", "JK"; "--" for an empty slot and "??" for anything that is not a card.
std::string CardText(const CardInfoData& card);

// The five cards separated by single spaces.
std::string HandText(const CardHand& hand);

enum class DeckKind { Standard, WithJoker };

// Why five cards cannot be one hand of the given deck (a repeated card, a joker outside
// the joker deck, two jokers, an empty slot), or nothing when they can.
std::optional<std::string> FindHandProblem(const CardHand& hand, DeckKind deck);

// Reads five card texts into a hand. On failure it returns nothing and, when error is
// given, says which argument was wrong.
std::optional<CardHand> ParseHand(std::span<const std::string_view> texts, DeckKind deck,
                                  std::string* error = nullptr);

} // namespace casino
