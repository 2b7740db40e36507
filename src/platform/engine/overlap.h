#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace casino {

class Engine;
class GameObject;

// How an object's rectangle must meet a query rectangle to count.
enum class RectOverlap { Touches, Inside };

// Overlap queries against the object tree, in canvas coordinates, for games that aim at
// what is drawn (a shooting gallery's targets) rather than at physics bodies.
//
// Each fills `out` (cleared first, so a kept vector does not allocate again) with the
// active objects of non-zero size whose rectangles, turned and scaled as they are drawn,
// meet the point or rectangle, topmost first: the order in which they are drawn,
// reversed. A clipping object's descendants count only where they meet its rectangle
// (for a rectangle query: only when the query rectangle meets it). Input blocking plays
// no part: an object counts whether or not it takes presses.

// Below `root` (which counts too).
void ObjectsAtPoint(GameObject& root, Vec2 point, std::vector<GameObject*>& out);
void ObjectsInRect(GameObject& root, const Rect& rect, RectOverlap overlap, std::vector<GameObject*>& out);
// In every loaded scene, below the scene roots.
void ObjectsAtPoint(const Engine& engine, Vec2 point, std::vector<GameObject*>& out);
void ObjectsInRect(const Engine& engine, const Rect& rect, RectOverlap overlap, std::vector<GameObject*>& out);

} // namespace casino
