#pragma once

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"

namespace casino::bank_art {

// The bank overlay's pictures, drawn by the program. Each is made at the pixel size of
// the object that shows it, so nothing is stretched.

inline constexpr Color kGold = Color::Rgb255(246, 204, 82);
inline constexpr Color kPaleGold = Color::Rgb255(255, 236, 160);
inline constexpr Color kDeepGold = Color::Rgb255(168, 116, 24);
inline constexpr Color kCream = Color::Rgb255(250, 244, 226);
inline constexpr Color kInk = Color::Rgb255(52, 28, 4);

// The gold-on-brown heading that the overlays and the small games title their panels with.
inline TextStyle Heading(int size) {
    return {.fontSize = size,
            .weight = FontWeight::Bold,
            .shadow = Color::Rgb255(0, 0, 0, 180),
            .outline = Color::Rgb255(90, 50, 0, 220),
            .outlineWidth = 3};
}

inline constexpr Vec2 kPanelSize{1260.0F, 980.0F};
inline constexpr Vec2 kPiggySize{560.0F, 380.0F};
inline constexpr Vec2 kLockSize{150.0F, 190.0F};
inline constexpr Vec2 kCashSize{640.0F, 200.0F};
inline constexpr Vec2 kPlateSize{920.0F, 150.0F};
inline constexpr Vec2 kCoinSize{96.0F, 96.0F};
inline constexpr Vec2 kBreakButtonSize{560.0F, 150.0F};
inline constexpr Vec2 kExitButtonSize{104.0F, 104.0F};

// The vault panel: a steel-green body with riveted gold trim and a title band.
Sprite Panel();
// The piggy bank with its coin slot.
Sprite Piggy();
// The padlock that keeps the pot in.
Sprite Lock();
// The coins and notes that came out of the broken bank.
Sprite CashPile();
// The dark display plate under the pot's digits.
Sprite Plate();
// A gold coin, the mark of play credits.
Sprite Coin();
// The faces of the break and exit buttons.
Sprite BreakButton();
Sprite ExitButton();

} // namespace casino::bank_art
