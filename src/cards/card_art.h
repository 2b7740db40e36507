#pragma once

// The playing-card art of every card game of the collection, drawn by the program: white
// rounded faces with large rank indices and suit glyphs, court cards, wild deuces, the
// joker and the card backs. Pure drawing: it knows suits and ranks as numbers, not the
// card types of any one game.

#include <string_view>

#include "platform/engine/sprite.h"

namespace casino::card_art {

// Suits as the games number them: 1 spades, 2 hearts, 3 diamonds, 4 clubs.
inline constexpr int SUIT_SPADES = 1;
inline constexpr int SUIT_HEARTS = 2;
inline constexpr int SUIT_DIAMONDS = 3;
inline constexpr int SUIT_CLUBS = 4;

// The size the art is drawn at, in pixels; views stretch it to their own size, so keep
// their aspect ratio at 5:7.
inline constexpr int CARD_WIDTH = 300;
inline constexpr int CARD_HEIGHT = 420;

enum class BackStyle { Blue, Red };

// "\u2660" and so on; "" for a suit outside 1 to 4.
std::string_view SuitGlyph(int suit);
// "A", "2" ... "10", "J", "Q", "K" for ranks 1 to 13; "" otherwise.
std::string_view RankText(int rank);
bool IsRedSuit(int suit);

// With the four-colour deck, spades are black, hearts red, diamonds blue and clubs green;
// otherwise hearts and diamonds are red and the rest black. A table sets it as it is built,
// before it asks for its faces; faces of both kinds are kept apart.
void SetFourColourDeck(bool fourColours);
bool IsFourColourDeck();

// Each returns the same shared sprite on every call (they are made once and kept in the
// sprite library). A suit or rank out of range gives an empty sprite.
Sprite Face(int suit, int rank);
// The deuce of a suit as a wild card: the normal two with a gold field and a "WILD" band.
Sprite WildDeuce(int suit);
Sprite Joker();
Sprite Back(BackStyle style = BackStyle::Blue);

} // namespace casino::card_art
