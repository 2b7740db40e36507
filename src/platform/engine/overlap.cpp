/*
 * Finds the drawn objects that meet a point or a rectangle by walking the object tree the way it
 * is drawn. Each query supplies two tests: one decides whether an object is listed, the other
 * whether the walk goes below a clipping object. The walk multiplies the transforms down from the
 * root, collects hits from back to front, and the list is reversed at the end so that the topmost
 * comes first. Walking sorts children by depth, so a query can reorder the child lists it passes.
 */
#include "platform/engine/overlap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace casino {

namespace {

struct Quad {
    std::array<Vec2, 4> corners;
};

// The rectangle is centred on the object's origin. The corners go round the outline, so an object
// of size 40 by 20 starts at (-20, -10) before its transform.
Quad CornersOf(const Affine& world, Vec2 size) {
    const float hx = size.x * 0.5F;
    const float hy = size.y * 0.5F;
    return {{world.Apply({-hx, -hy}), world.Apply({hx, -hy}), world.Apply({hx, hy}), world.Apply({-hx, hy})}};
}

// Besides empty sizes this turns away transforms that flatten the object, such as a scale of 0,
// which have no usable inverse.
bool HasArea(const Affine& world, Vec2 size) {
    return size.x > 0.0F && size.y > 0.0F && std::fabs(world.Determinant()) > 1e-12F;
}

// Moves the point into the object's own space instead of turning the rectangle, so a plain upright
// check is enough for a turned object. HasArea must come first, because it guards the call to
// Inverse.
bool QuadHoldsPoint(const Affine& world, Vec2 size, Vec2 point) {
    return HasArea(world, size) && Rect{{}, size}.Contains(world.Inverse().Apply(point));
}

// Whether the projections of the quad and the rectangle on `axis` are apart.
bool SeparatedOn(Vec2 axis, const Quad& quad, const Quad& rect) {
    const auto project = [axis](const Quad& shape, float& low, float& high) {
        low = high = shape.corners[0].x * axis.x + shape.corners[0].y * axis.y;
        for (const Vec2 corner : shape.corners) {
            const float value = corner.x * axis.x + corner.y * axis.y;
            low = std::min(low, value);
            high = std::max(high, value);
        }
    };
    float quadLow = 0.0F;
    float quadHigh = 0.0F;
    float rectLow = 0.0F;
    float rectHigh = 0.0F;
    project(quad, quadLow, quadHigh);
    project(rect, rectLow, rectHigh);
    // Strictly less, so shapes that just touch are not apart: ranges 0 to 10 and 10 to 20 still
    // meet. The axis need not have length 1, since both ranges are scaled alike.
    return quadHigh < rectLow || rectHigh < quadLow;
}

bool QuadMeetsRect(const Affine& world, Vec2 size, const Rect& rect, RectOverlap overlap) {
    if (!HasArea(world, size)) {
        return false;
    }
    const Quad quad = CornersOf(world, size);
    if (overlap == RectOverlap::Inside) {
        // A rectangle is convex, so once it holds all four corners it holds the whole quad.
        return std::all_of(quad.corners.begin(), quad.corners.end(), [&](Vec2 corner) { return rect.Contains(corner); });
    }
    const Quad box = CornersOf(Affine{1.0F, 0.0F, 0.0F, 1.0F, rect.center.x, rect.center.y}, rect.size);
    // Two convex quads are apart exactly when one of their edge normals separates them.
    const Vec2 edgeX = world.ApplyVector({1.0F, 0.0F});
    const Vec2 edgeY = world.ApplyVector({0.0F, 1.0F});
    // The first two axes are the normals of the upright query rectangle, the other two those of
    // the object's transformed edges. One axis with a gap settles it; without any gap the shapes
    // meet.
    for (const Vec2 axis : {Vec2{1.0F, 0.0F}, Vec2{0.0F, 1.0F}, Vec2{-edgeX.y, edgeX.x}, Vec2{-edgeY.y, edgeY.x}}) {
        if (SeparatedOn(axis, quad, box)) {
            return false;
        }
    }
    return true;
}

// Visits the active subtree in drawing order, handing each object its canvas transform.
// `enter` says whether a clipping object's descendants can count at all.
template <typename Test, typename Enter>
void Visit(GameObject& object, const Affine& parent, Test test, Enter enter, std::vector<GameObject*>& out) {
    // An inactive object takes its whole subtree out of the result.
    if (!object.IsActive()) {
        return;
    }
    const Affine world = parent * object.LocalTransform();
    if (test(world, object.Size())) {
        // Listed ahead of its children because it is drawn beneath them; the final reversal puts
        // it behind them.
        out.push_back(&object);
    }
    if (object.Clip() == Clipping::ClipChildren && !enter(world, object.Size())) {
        return;
    }
    // The walk must follow the current depths, or the reversed list would not give the topmost
    // object first.
    object.SortChildrenByDepth();
    for (GameObject* child : object.Children()) {
        Visit(*child, world, test, enter, out);
    }
}

template <typename Test, typename Enter>
void VisitEngine(const Engine& engine, Test test, Enter enter, std::vector<GameObject*>& out) {
    out.clear();
    // A scene's root spans the canvas; it is where the objects are, not one of them.
    engine.ForEachSceneRoot([&](GameObject& root) {
        if (!root.IsActive()) {
            return;
        }
        const Affine world = root.LocalTransform();
        root.SortChildrenByDepth();
        for (GameObject* child : root.Children()) {
            Visit(*child, world, test, enter, out);
        }
    });
    std::reverse(out.begin(), out.end());
}

template <typename Test, typename Enter>
void VisitRoot(GameObject& root, Test test, Enter enter, std::vector<GameObject*>& out) {
    out.clear();
    // The root's parents place it on the canvas.
    const Affine parent = root.Parent() != nullptr ? root.Parent()->WorldTransform() : Affine{};
    Visit(root, parent, test, enter, out);
    std::reverse(out.begin(), out.end());
}

} // namespace

void ObjectsAtPoint(GameObject& root, Vec2 point, std::vector<GameObject*>& out) {
    const auto holds = [point](const Affine& world, Vec2 size) { return QuadHoldsPoint(world, size, point); };
    VisitRoot(root, holds, holds, out);
}

// Clipping objects are always tested with Touches, even for an Inside query: a small child can lie
// wholly inside the query rectangle while its larger clipping parent only overlaps it.
void ObjectsInRect(GameObject& root, const Rect& rect, RectOverlap overlap, std::vector<GameObject*>& out) {
    VisitRoot(
        root, [&](const Affine& world, Vec2 size) { return QuadMeetsRect(world, size, rect, overlap); },
        [&](const Affine& world, Vec2 size) { return QuadMeetsRect(world, size, rect, RectOverlap::Touches); }, out);
}

void ObjectsAtPoint(const Engine& engine, Vec2 point, std::vector<GameObject*>& out) {
    const auto holds = [point](const Affine& world, Vec2 size) { return QuadHoldsPoint(world, size, point); };
    VisitEngine(engine, holds, holds, out);
}

void ObjectsInRect(const Engine& engine, const Rect& rect, RectOverlap overlap, std::vector<GameObject*>& out) {
    VisitEngine(
        engine, [&](const Affine& world, Vec2 size) { return QuadMeetsRect(world, size, rect, overlap); },
        [&](const Affine& world, Vec2 size) { return QuadMeetsRect(world, size, rect, RectOverlap::Touches); }, out);
}

} // namespace casino
