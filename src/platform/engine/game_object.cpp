/*
 * Keeps the scene tree consistent: lookup by path, parenting, active and destroyed flags,
 * transforms, components and sibling order. The active state is cached in every node, so a change
 * of flag or parent is pushed down through the subtree, while world transforms are not cached and
 * are computed by walking up the parents. A change of depth just marks the parent's child list,
 * which is put in order when SortChildrenByDepth next runs. Creating objects and scheduling their
 * destruction is left to the engine.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <span>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene.h"

namespace casino {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0F;

GameObject* FindBelow(const GameObject& from, std::span<const std::string_view> segments, bool wantActive);

// `node` matched the first segment: the rest must match below it.
GameObject* MatchFrom(GameObject& node, std::span<const std::string_view> segments, bool wantActive) {
    // The active test applies to the last segment alone; that is enough, since IsActive already
    // takes the ancestors into account.
    if (segments.size() == 1) {
        return !wantActive || node.IsActive() ? &node : nullptr;
    }
    // The next segment may lie at any depth below, so "A/B" also finds the B in A/X/B.
    return FindBelow(node, segments.subspan(1), wantActive);
}

// Depth-first, in tree order, below `from`.
GameObject* FindBelow(const GameObject& from, std::span<const std::string_view> segments, bool wantActive) {
    for (GameObject* child : from.Children()) {
        // Marking an object destroyed marks its whole subtree, so nothing below it needs a visit.
        if (child->IsDestroyed()) {
            continue;
        }
        if (child->Name() == segments.front()) {
            if (GameObject* found = MatchFrom(*child, segments, wantActive)) {
                return found;
            }
        }
        // Also reached when the child had the right name but the rest did not match below it; the
        // whole path is then tried again from deeper down.
        if (GameObject* found = FindBelow(*child, segments, wantActive)) {
            return found;
        }
    }
    return nullptr;
}

// The segments are views into `path`, whose text must outlive them. "A/B/" gives A and B, while
// "A//B" gives an empty segment in the middle. At most 16 segments are taken.
std::size_t SplitPath(std::string_view path, std::string_view (&segments)[16]) {
    std::size_t count = 0;
    while (!path.empty() && count < std::size(segments)) {
        const std::size_t slash = path.find('/');
        segments[count++] = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return count;
}

} // namespace

GameObject* FindInTree(GameObject& root, std::string_view path, Preference preference) {
    std::string_view segments[16];
    const std::size_t count = SplitPath(path, segments);
    if (count == 0 || root.IsDestroyed()) {
        return nullptr;
    }
    const std::span<const std::string_view> all(segments, count);
    const bool wantActive = preference == Preference::ActiveOnly;
    // The root itself may be the first segment here, whereas GameObject::Find looks strictly below
    // its object.
    if (root.Name() == all.front()) {
        if (GameObject* found = MatchFrom(root, all, wantActive)) {
            return found;
        }
    }
    return FindBelow(root, all, wantActive);
}

GameObject::GameObject(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::CreateChild(std::string name) { return m_engine.CreateObject(std::move(name), this); }

void GameObject::Destroy() {
    // Covers a second call as well as a call on a descendant of a destroyed object, so neither is
    // scheduled again.
    if (m_destroyed) {
        return;
    }
    m_engine.ScheduleDestruction(*this);
    MarkDestroyed();
}

void GameObject::MarkDestroyed() {
    m_destroyed = true;
    // Cleared directly rather than through RefreshActive, so code that tests IsActive skips the
    // object at once.
    m_activeInHierarchy = false;
    for (GameObject* child : m_children) {
        child->MarkDestroyed();
    }
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    // Under an inactive parent this changes the object's own flag but leaves IsActive false until
    // the parent becomes active.
    RefreshActive(m_parent == nullptr || m_parent->IsActive());
}

// Recomputes the cached state downward. The children's own flags are untouched, so a child
// switched off by itself stays off when its parent is switched on again.
void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf && !m_destroyed;
    m_activeInHierarchy = now;
    for (GameObject* child : m_children) {
        child->RefreshActive(now);
    }
}

void GameObject::DetachFromParent() {
    if (m_parent == nullptr) {
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void GameObject::SetParent(GameObject& parent) {
    assert(&parent != this && "an object cannot be its own parent");
    // The walk starts at the new parent and goes up to its root; meeting this object there would
    // close a loop. Where asserts are compiled out, the move is refused and nothing changes.
    for (const GameObject* up = &parent; up != nullptr; up = up->m_parent) {
        assert(up != this && "SetParent would make a cycle");
        if (up == this) {
            return;
        }
    }
    // Detaching first keeps the object in one child list at a time. Setting the same parent again
    // therefore moves it to the end.
    DetachFromParent();
    m_parent = &parent;
    parent.m_children.push_back(this);
    // It was appended without regard to its depth.
    parent.m_childOrderDirty = true;
    RefreshActive(parent.IsActive());
}

// The scene is read from the topmost object, so moving a subtree needs no update in its nodes.
Scene* GameObject::OwnerScene() const {
    const GameObject* top = this;
    while (top->m_parent != nullptr) {
        top = top->m_parent;
    }
    return top->m_rootOf;
}

std::string GameObject::Path() const {
    std::string path = m_name;
    for (const GameObject* up = m_parent; up != nullptr; up = up->m_parent) {
        path.insert(0, up->m_name + "/");
    }
    return path;
}

GameObject* GameObject::Find(std::string_view path) const {
    std::string_view segments[16];
    const std::size_t count = SplitPath(path, segments);
    if (count == 0) {
        return nullptr;
    }
    const std::span<const std::string_view> all(segments, count);
    // Two full passes: an active match anywhere below wins over an inactive one that comes earlier
    // in tree order.
    if (GameObject* active = FindBelow(*this, all, true)) {
        return active;
    }
    return FindBelow(*this, all, false);
}

// Looks at direct children and compares the whole name, slashes included. One pass is enough,
// because the first inactive match is remembered while the search for an active one goes on.
GameObject* GameObject::FindChild(std::string_view name) const {
    GameObject* inactive = nullptr;
    for (GameObject* child : m_children) {
        if (!child->IsDestroyed() && child->Name() == name) {
            if (child->IsActive()) {
                return child;
            }
            if (inactive == nullptr) {
                inactive = child;
            }
        }
    }
    return inactive;
}

void GameObject::SetLocalPosition(Vec3 position) {
    // Depth alone decides the order, so moving in x and y costs no sort.
    if (position.z != m_position.z) {
        MarkParentOrderDirty();
    }
    m_position = position;
}

void GameObject::MarkParentOrderDirty() {
    if (m_parent != nullptr) {
        m_parent->m_childOrderDirty = true;
    }
}

Affine GameObject::LocalTransform() const {
    const float angle = m_rotation.z * kDegrees;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    // Turning about y by 60 degrees halves the width; past 90 the factor is negative and the
    // picture is mirrored.
    const float scaleX = m_scale.x * std::cos(m_rotation.y * kDegrees);
    const float scaleY = m_scale.y * std::cos(m_rotation.x * kDegrees);
    return {cosine * scaleX, sine * scaleX, -sine * scaleY, cosine * scaleY, m_position.x, m_position.y};
}

Affine GameObject::WorldTransform() const {
    Affine world = LocalTransform();
    for (const GameObject* up = m_parent; up != nullptr; up = up->m_parent) {
        // Each ancestor multiplies from the left, so a point passes through the object's own
        // transform first and the root's last.
        world = up->LocalTransform() * world;
    }
    return world;
}

Vec2 GameObject::WorldPosition() const { return WorldTransform().Apply({}); }

void GameObject::SetWorldPosition(Vec2 position) {
    const Affine parent = m_parent != nullptr ? m_parent->WorldTransform() : Affine{};
    // With a parent at x = 100 and scale 2, world x 300 becomes local x (300 - 100) / 2 = 100. The
    // depth is kept.
    const Vec2 local = parent.Inverse().Apply(position);
    SetLocalPosition(Vec3{local.x, local.y, m_position.z});
}

bool GameObject::ContainsWorldPoint(Vec2 point) const {
    const Affine world = WorldTransform();
    // A scale of zero leaves no area and no inverse to map the point with.
    if (std::fabs(world.Determinant()) < 1e-12F) {
        return false;
    }
    return Rect{{}, m_size}.Contains(world.Inverse().Apply(point));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The owner must be set before Awake, which may already use Object(). The reference stays
    // valid after the move below, since the component itself stays where it is on the heap.
    added.m_object = this;
    if (auto* graphic = dynamic_cast<Graphic*>(&added)) {
        assert(m_graphic == nullptr && "an object has at most one graphic (image, text or panel)");
        m_graphic = graphic;
    }
    m_components.push_back(std::move(component));
    m_engine.RegisterComponent(added);
    added.Awake();
}

void GameObject::SortChildrenByDepth() {
    if (!m_childOrderDirty) {
        return;
    }
    m_childOrderDirty = false;
    // Insertion sort: stable, allocation-free, and quick on the nearly sorted lists that
    // scenes have.
    for (std::size_t i = 1; i < m_children.size(); ++i) {
        GameObject* moving = m_children[i];
        std::size_t j = i;
        // The strict comparison leaves equal depths in their order: depths 0, 5, 0 become 5, 0, 0
        // with the two zeros as they were.
        while (j > 0 && m_children[j - 1]->m_position.z < moving->m_position.z) {
            m_children[j] = m_children[j - 1];
            --j;
        }
        m_children[j] = moving;
    }
}

} // namespace casino
