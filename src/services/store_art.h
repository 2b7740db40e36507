#pragma once

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::store_art {

// The store overlay's pictures, drawn by the program at the size of the object that
// shows them.

inline constexpr Vec2 kPanelSize{1640.0F, 980.0F};
inline constexpr Vec2 kPackSize{480.0F, 330.0F};
inline constexpr Vec2 kCoinsSize{200.0F, 120.0F};
inline constexpr Vec2 kRibbonSize{190.0F, 64.0F};
inline constexpr Vec2 kPricePillSize{300.0F, 66.0F};

inline constexpr Color kGold = Color::Rgb255(246, 204, 82);
inline constexpr Color kPaleGold = Color::Rgb255(255, 236, 160);
inline constexpr Color kCream = Color::Rgb255(250, 244, 226);
inline constexpr Color kSaleRed = Color::Rgb255(228, 44, 52);

// The store's frame: a deep red felt with a gold trim and a title band.
Sprite Panel();
// The face of a pack button.
Sprite PackFace();
// Coins heaped higher for a larger pack (`size` 1 to 6).
Sprite Coins(int size);
// The corner ribbon of a pack during a sale ("2X") and outside one.
Sprite SaleRibbon();
Sprite PlainRibbon();
// The dark pill behind a pack's price.
Sprite PricePill();

} // namespace casino::store_art
