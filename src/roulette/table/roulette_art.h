#pragma once

// The roulette table's art, drawn by the program: the felt, the betting layout, the eight
// chips, the wheel's bowl and rotor seen from above, the ball and the highlights.

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::roulette_art {

inline constexpr Color kGold = Color::Rgb255(232, 190, 80);
inline constexpr Color kRed = Color::Rgb255(178, 18, 24);
inline constexpr Color kBlack = Color::Rgb255(22, 22, 24);
inline constexpr Color kGreen = Color::Rgb255(12, 120, 52);
inline constexpr Color kFelt = Color::Rgb255(14, 92, 48);

// The size of one number cell of the layout on screen.
inline constexpr float CELL_WIDTH = 100.0F;
inline constexpr float CELL_HEIGHT = 96.0F;
// The drawn wheel: screen pixels per centimetre of the physical wheel.
inline constexpr float WHEEL_PIXELS_PER_CM = 11.0F;

Sprite Felt();
// The betting layout, every cell drawn with its colour, number or label.
Sprite LayoutBoard();
// Chip `index` 0 to 7, each with its own colours and its value.
Sprite Chip(int index);
Sprite ChipSelectedRing();
// The wheel's static bowl, its rotor (pockets, frets and turret, pocket 0 of the wheel's
// order at angle 0) and the ball, all at WHEEL_PIXELS_PER_CM.
Sprite Bowl();
// Their sizes in pixels (square).
int BowlPixels();
int RotorPixels();
int BallPixels();
Sprite Rotor();
Sprite Ball();
// The light over a winning number's cell, and the faint one over a space under the
// pointer.
Sprite ResultHighlight();
Sprite ButtonFace(int width, int height, Color top, Color bottom);
Sprite Panel(int width, int height);

} // namespace casino::roulette_art
