#pragma once

#include <string_view>

#include "platform/engine/animation.h"
#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::tiles_art {

// The memory-tiles scene's pictures and its board animation, drawn by the program.

inline constexpr Color kGold = Color::Rgb255(246, 204, 82);
inline constexpr Color kCream = Color::Rgb255(250, 244, 226);
inline constexpr Color kCyan = Color::Rgb255(120, 230, 255);
inline constexpr Color kWrongSelectionColor = Color::Rgb255(255, 70, 70);
// The board is drawn at this scale of its 420-unit layout.
inline constexpr float kBoardScale = 1.75F;

inline constexpr std::string_view SHAKING_CLIP = "Shaking";
// The board's shake on a wrong tap: a few quick swings about its place, easing off.
AnimationClip Shaking(Vec3 home);

Sprite Background();
Sprite BoardPanel();
// A covered tile and a lit (or found) one; square, so they scale to any grid.
Sprite CoveredTile();
Sprite OpenedTile();
Sprite CheckMark();
Sprite SidePanel();
Sprite GreenButton();
Sprite RedButton();
Sprite GearButton();
Sprite ResultPanel();

} // namespace casino::tiles_art
