#pragma once

// The video poker cabinet's own art, drawn by the program: the cabinet background, the
// pay-table board and its highlights, the button faces, the HELD sign, the notice bar
// and the loading mark. The cards themselves are in card_art.h.

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::table_art {

inline constexpr Color kGold = Color::Rgb255(255, 206, 54);
inline constexpr Color kPayYellow = Color::Rgb255(255, 226, 40);
inline constexpr Color kCream = Color::Rgb255(252, 246, 226);
inline constexpr Color kDeepBlue = Color::Rgb255(12, 22, 120);

Sprite Background();
// The pay-table board: deep blue with a gold frame and the rules between the columns.
// The title column ends at `titleColumnEnd` (0..1 of the width); the `betColumns` bet
// columns share the rest equally.
Sprite PayTableBoard(int width, int height, float titleColumnEnd, int betColumns);
Sprite BetColumnHighlight(int width, int height);
Sprite WinRowHighlight(int width, int height);
// A glossy rounded button face between two colours.
Sprite ButtonFace(int width, int height, Color top, Color bottom, Color rim);
Sprite HeldSign(int width, int height);
Sprite NoticeBar(int width, int height);
Sprite LoadingMark(int size);
// The face of a denomination button: a cream token with a gold rim.
Sprite DenominationFace(int width, int height);

} // namespace casino::table_art
