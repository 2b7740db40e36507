#pragma once

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::slide_art {

// The slide puzzle's pictures, drawn by the program.

inline constexpr Color kGold = Color::Rgb255(246, 204, 82);
inline constexpr Color kCream = Color::Rgb255(250, 244, 226);
inline constexpr Color kTeal = Color::Rgb255(90, 220, 210);

Sprite Background();
// A rounded card for the menu's two offers and the play screen's side column.
Sprite Card(int width, int height);
// The frame behind the grid of tiles.
Sprite GridFrame(int side);
// Button faces of the given size.
Sprite GreenButton(int width, int height);
Sprite BlueButton(int width, int height);
Sprite OrangeButton(int width, int height);

} // namespace casino::slide_art
