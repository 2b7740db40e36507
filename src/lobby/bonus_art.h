#pragma once

// The pictures of the lobby's free bonus games, drawn by the program.

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace casino::bonus_art {

enum class WheelLook { Plain, Halloween };

// The wheel's face, 800 pixels across: twelve sectors, sector i centred
// `WHEEL_SECTOR_ANGLES[i]` degrees counter-clockwise from the top, and a rim of bulbs.
Sprite WheelFace(WheelLook look);
// The pointer above the wheel, its tip down.
Sprite WheelPointer(WheelLook look);
Sprite WheelHub(WheelLook look);
// A wrapped gift box of one of four colours (0 to 3) and its lid with the bow.
Sprite GiftBox(int colour);
Sprite GiftLid(int colour);
// The goal the shoot-out's balls fly into, and the pitch under them.
Sprite Goal();
Sprite Pitch();
Sprite Ball();
// The card match's card back, and the five pictures the program draws when the
// server's cannot be had.
Sprite MatchCardBack();
Sprite MatchFallbackPicture(int picture);
// The bright burst behind a prize.
Sprite PrizeBurst();

} // namespace casino::bonus_art
