#pragma once

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::gallery_art {

// The shooting gallery's pictures, drawn by the program: a fairground booth with
// striped awning, wooden rails and tin targets.

inline constexpr Color kGold = Color::Rgb255(250, 206, 80);
inline constexpr Color kCream = Color::Rgb255(252, 244, 224);
inline constexpr Color kRed = Color::Rgb255(214, 48, 48);

Sprite Booth();
Sprite Awning();
Sprite RailPlank();
// A tin duck facing right; a target on a leftward rail is drawn mirrored.
Sprite Duck();
Sprite Bullseye();
Sprite Crosshair();
Sprite ShotMark();
Sprite AmmoRound();
Sprite AmmoEmpty();
Sprite HudPlate();
Sprite ButtonFace(const char* name, Color top, Color bottom);
Sprite ResultPanel();

} // namespace casino::gallery_art
