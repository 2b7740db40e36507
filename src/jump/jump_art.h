#pragma once

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::jump_art {

// The jump runner's pictures, drawn by the program: a dusk sky, three layers of
// landscape that tile every 16 units, stone pillars and a round little flyer.

inline constexpr Color kGold = Color::Rgb255(255, 210, 80);
inline constexpr Color kCream = Color::Rgb255(255, 248, 232);

Sprite Sky();
Sprite Mountains();
Sprite Hills();
Sprite Ground();
// A column, its cap at the top of the picture.
Sprite Column();
Sprite Flyer();
Sprite Flash();
Sprite Plate();
Sprite ButtonFace(const char* name, Color top, Color bottom);

} // namespace casino::jump_art
