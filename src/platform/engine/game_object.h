#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace casino {

class Component;
class Engine;
class Graphic;
class Scene;

// Whether an object catches pointer presses at its rectangle. A blocking object that has
// no interactable handler swallows the press, which is how an overlay shields the scene
// below it.
enum class InputBlocking { Pass, Block };
// Whether an object's rectangle clips the drawing and hit testing of its descendants.
enum class Clipping { None, ClipChildren };

enum class Preference { ActiveOnly, Any };

// The first object in tree order, `root` included, that is called `path` or, for "A/B",
// a B below an A. With ActiveOnly, only an object active in the hierarchy matches.
GameObject* FindInTree(GameObject& root, std::string_view path, Preference preference);

// A named node of a scene: an active flag, a local transform (position with depth in z,
// rotation in degrees about x, y and z, scale), a rectangle size centred on the position,
// and components. Objects are created and destroyed through the engine, never by new.
class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    ObjectHandle Handle() const { return m_handle; }
    Engine& GetEngine() const { return m_engine; }

    // Creates a child at the end of this object's children.
    GameObject& CreateChild(std::string name);
    // Marks this object and its subtree for destruction at the end of the frame. From
    // now on its handles resolve to nothing and it is neither drawn nor hit.
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

    // The active flag of this object itself, and whether it and all its parents are active.
    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActive() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return m_parent; }
    const std::vector<GameObject*>& Children() const { return m_children; }
    // Moves this object under another parent, keeping its local transform.
    void SetParent(GameObject& parent);
    // The scene this object belongs to (through its root).
    Scene* OwnerScene() const;
    // "Scene/Parent/Child" from the scene root down.
    std::string Path() const;

    // The first descendant called `path`, or at the end of the path "A/B" a B below an A,
    // preferring an active one. nullptr if there is none.
    GameObject* Find(std::string_view path) const;
    GameObject* FindChild(std::string_view name) const;

    Vec3 LocalPosition() const { return m_position; }
    void SetLocalPosition(Vec3 position);
    void SetLocalPosition(Vec2 position) { SetLocalPosition(Vec3{position.x, position.y, m_position.z}); }
    Vec3 LocalRotation() const { return m_rotation; }
    void SetLocalRotation(Vec3 degrees) { m_rotation = degrees; }
    Vec3 LocalScale() const { return m_scale; }
    void SetLocalScale(Vec3 scale) { m_scale = scale; }
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size) { m_size = size; }

    // Local to parent. A rotation about x or y (a card turning over) shows as a shrinking
    // height or width: the canvas is flat.
    Affine LocalTransform() const;
    // Local to the 1920x1080 canvas (origin at the centre, y up).
    Affine WorldTransform() const;
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 position);
    // The object's rectangle contains the canvas point.
    bool ContainsWorldPoint(Vec2 point) const;

    InputBlocking Blocking() const { return m_blocking; }
    void SetInputBlocking(InputBlocking blocking) { m_blocking = blocking; }
    Clipping Clip() const { return m_clipping; }
    void SetClipping(Clipping clipping) { m_clipping = clipping; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    // This object's component of type T or, failing that, the first in its descendants.
    template <typename T>
    T* GetComponentInChildren() const {
        if (auto* own = GetComponent<T>()) {
            return own;
        }
        for (const GameObject* child : m_children) {
            if (auto* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    // The one drawing component of the object (image, text, panel), if any.
    Graphic* GetGraphic() const { return m_graphic; }

    // Siblings are drawn in tree order, sorted by depth (larger z first). The engine calls
    // this before drawing; it does not allocate.
    void SortChildrenByDepth();

private:
    friend class Engine;
    friend class SceneManager;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void MarkDestroyed();
    void DetachFromParent();
    void MarkParentOrderDirty();

    Engine& m_engine;
    std::string m_name;
    ObjectHandle m_handle;
    GameObject* m_parent = nullptr;
    Scene* m_rootOf = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Graphic* m_graphic = nullptr;
    Vec3 m_position;
    Vec3 m_rotation;
    Vec3 m_scale{1.0F, 1.0F, 1.0F};
    Vec2 m_size;
    InputBlocking m_blocking = InputBlocking::Pass;
    Clipping m_clipping = Clipping::None;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    bool m_childOrderDirty = false;
};

} // namespace casino
