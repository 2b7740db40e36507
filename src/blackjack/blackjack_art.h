#pragma once

// The blackjack table's own art, drawn by the program: the green felt with its printed
// rules, the chips, the button faces, the total badges and the panels. The cards come
// from the shared card art.

#include <string_view>

#include "blackjack/rules/card_data.h"
#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::blackjack_art {

inline constexpr Color kGold = Color::Rgb255(240, 200, 90);
inline constexpr Color kFeltText = Color::Rgb255(226, 236, 200);

Sprite Felt();
// A casino chip: a disc of `colour` with white edge spots and the value in its centre.
Sprite Chip(int size, Color colour, std::string_view label);
Sprite ButtonFace(int width, int height, Color top, Color bottom);
// The round plate that holds a hand's total.
Sprite TotalBadge(int size);
// A dark, gold-rimmed plate for panels and labels.
Sprite Plate(int width, int height);
// The outline of a card place printed on the felt.
Sprite CardPlace(int width, int height);
// The marker above the hand in play during a split.
Sprite SplitArrow(int size);
// The shoe the cards slide out of.
Sprite Shoe(int width, int height);

// The shared art of a card's face, and its back.
Sprite CardFace(blackjack::CardData card);
Sprite CardBack();

} // namespace casino::blackjack_art
