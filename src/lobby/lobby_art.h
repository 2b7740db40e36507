#pragma once

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::lobby_art {

// The lobby's palette: velvet reds, brass and cream, with blue for multi-hand play.
inline constexpr Color kGold = Color::Rgb255(244, 203, 92);
inline constexpr Color kDeepGold = Color::Rgb255(176, 122, 34);
inline constexpr Color kCream = Color::Rgb255(252, 244, 222);
inline constexpr Color kVelvet = Color::Rgb255(92, 10, 26);
inline constexpr Color kVelvetDark = Color::Rgb255(34, 4, 12);
inline constexpr Color kNight = Color::Rgb255(12, 10, 24);
inline constexpr Color kEmerald = Color::Rgb255(18, 120, 70);

// The room behind everything: a lit velvet wall, a brass frame and the two bars.
Sprite Background();
// A lit face for buttons and tiles: a vertical gradient in a brass-rimmed rounded box.
Sprite Tile(std::string_view name, int width, int height, Color top, Color bottom, Color rim);
// A game tile with a large glyph (suits, a wheel, a puzzle piece...) above its caption area.
Sprite GameTile(std::string_view name, int width, int height, Color top, Color bottom, std::string_view glyph,
                Color glyphColor);
Sprite CheckMark();
Sprite ProfileFrame();
Sprite DefaultProfile();
Sprite Pumpkin();
Sprite Bats();
Sprite Snowfall();
Sprite SparkleRow();
Sprite SoccerBall();
Sprite SaleBadge();
Sprite ArrowLeft();
Sprite ArrowRight();

} // namespace casino::lobby_art
