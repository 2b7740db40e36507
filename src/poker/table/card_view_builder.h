#pragma once

// Builds a card view without a HELD sign: the small cards of the extra hands and the
// double-up result card. The view starts face down.

#include <string>

#include "platform/engine/math.h"

namespace casino {

class CardObject;
class GameObject;
class PokerMgr;

CardObject& BuildCardView(GameObject& parent, std::string name, Vec2 position, Vec2 size, PokerMgr& mgr);

} // namespace casino
