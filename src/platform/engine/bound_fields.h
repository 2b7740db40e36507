#pragma once

// Bound fields: a controller declares once which of its members point at which objects of
// its scene, and the scene builder binds them all after building. A missing object stops
// the build with its name, so the controller can trust every bound pointer and never
// null-checks a view.
//
//   const BoundFields<KenoPopupMgr>& KenoPopupMgr::Fields() {
//       static const BoundFields<KenoPopupMgr> fields{
//           {"m_TitleText", &KenoPopupMgr::m_TitleText},
//           {"m_panel", &KenoPopupMgr::m_panel},               // a GameObject*
//           {"m_betSelectionImage", &PokerMgr::m_betSelectionImage},  // "m_betSelectionImage[0]", ...
//       };
//       return fields;
//   }
//   ... at the end of the builder:  BindFields(scene.Root(), manager, KenoPopupMgr::Fields());
//
// Views that a scene may lack (the single-hand table has no extra hands) are a group of
// their own, held in a std::optional or marked by a bool member: the group is bound when
// its first object exists, and then every other object of the group must exist too.

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace casino {

// Thrown by BindFields when the scene lacks a declared object or the object lacks the
// declared component. It is a programmer error in a builder, so it is never caught.
class MissingBoundObject : public std::logic_error {
public:
    MissingBoundObject(std::string objectName, const std::string& what)
        : std::logic_error(what), m_objectName(std::move(objectName)) {}
    const std::string& ObjectName() const { return m_objectName; }

private:
    std::string m_objectName;
};

namespace bound_detail {

// The object called `name` in `root`'s tree, or nullptr.
GameObject* FindBound(GameObject& root, std::string_view name);
[[noreturn]] void ThrowMissing(std::string_view owner, std::string_view name, std::string_view component);
[[noreturn]] void ThrowNullShown();
std::string IndexedName(std::string_view name, std::size_t index);

// What a member of type T* points at on `object`: the object itself or its component.
template <typename T>
T* Resolve(GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return &object;
    } else {
        static_assert(std::is_base_of_v<Component, T>, "a bound field points at a GameObject or a Component");
        return object.GetComponent<T>();
    }
}

template <typename T>
T* Require(GameObject& root, std::string_view owner, std::string_view name) {
    GameObject* object = FindBound(root, name);
    if (object == nullptr) {
        ThrowMissing(owner, name, {});
    }
    T* resolved = Resolve<T>(*object);
    if (resolved == nullptr) {
        ThrowMissing(owner, name, typeid(T).name());
    }
    return resolved;
}

} // namespace bound_detail

// One declared binding: an object name and the member of Owner that points at it.
template <typename Owner>
class BoundField {
public:
    using Binder = std::function<void(GameObject& root, Owner& owner, std::string_view ownerName)>;

    // A single pointer, bound to the object called `name`.
    template <typename T>
    BoundField(std::string_view name, T* Owner::*member)
        : m_name(name), m_anchor(name), m_bind([name, member](GameObject& root, Owner& owner,
                                                               std::string_view ownerName) {
              owner.*member = bound_detail::Require<T>(root, ownerName, name);
          }) {}

    // An array of pointers, element i bound to the object called "name[i]".
    template <typename T, std::size_t N>
    BoundField(std::string_view name, std::array<T*, N> Owner::*member)
        : m_name(name), m_anchor(bound_detail::IndexedName(name, 0)), m_bind([name, member](GameObject& root, Owner& owner, std::string_view ownerName) {
              for (std::size_t i = 0; i < N; ++i) {
                  (owner.*member)[i] =
                      bound_detail::Require<T>(root, ownerName, bound_detail::IndexedName(name, i));
              }
          }) {}

    // An array of pointers named by the game's own numbering: element i is bound to the
    // object called `nameOf(i)`.
    template <typename T, std::size_t N>
    BoundField(std::array<T*, N> Owner::*member, std::string (*nameOf)(std::size_t))
        : m_name{}, m_anchor(nameOf(0)), m_bind([member, nameOf](GameObject& root, Owner& owner,
                                                                   std::string_view ownerName) {
              for (std::size_t i = 0; i < N; ++i) {
                  (owner.*member)[i] = bound_detail::Require<T>(root, ownerName, nameOf(i));
              }
          }) {}

    // An optional group: bound from `fields` when the object of the group's first field
    // exists, left empty otherwise.
    template <typename Group>
    BoundField(std::optional<Group> Owner::*member, std::initializer_list<BoundField<Group>> fields)
        : m_name(fields.size() > 0 ? fields.begin()->Name() : std::string_view{}),
          m_anchor(fields.size() > 0 ? fields.begin()->AnchorName() : std::string{}),
          m_bind([member, group = std::vector<BoundField<Group>>(fields)](GameObject& root, Owner& owner,
                                                                           std::string_view ownerName) {
              std::optional<Group>& slot = owner.*member;
              slot.reset();
              if (group.empty() || bound_detail::FindBound(root, group.front().AnchorName()) == nullptr) {
                  return;
              }
              Group bound{};
              for (const BoundField<Group>& field : group) {
                  field.Bind(root, bound, ownerName);
              }
              slot = bound;
          }) {}

    // An optional group of the owner's own members: bound, and `present` set, when the
    // object of the group's first field exists; every member left null and `present`
    // false otherwise. The controller tests the one flag instead of each pointer.
    BoundField(bool Owner::*present, std::initializer_list<BoundField<Owner>> fields)
        : m_name(fields.size() > 0 ? fields.begin()->Name() : std::string_view{}),
          m_anchor(fields.size() > 0 ? fields.begin()->AnchorName() : std::string{}),
          m_bind([present, group = std::vector<BoundField<Owner>>(fields)](GameObject& root, Owner& owner,
                                                                           std::string_view ownerName) {
              owner.*present = !group.empty() && bound_detail::FindBound(root, group.front().AnchorName()) != nullptr;
              if (owner.*present) {
                  for (const BoundField<Owner>& field : group) {
                      field.Bind(root, owner, ownerName);
                  }
              }
          }) {}

    std::string_view Name() const { return m_name; }
    // The object whose presence decides an optional group: the field's first object.
    const std::string& AnchorName() const { return m_anchor; }
    void Bind(GameObject& root, Owner& owner, std::string_view ownerName) const { m_bind(root, owner, ownerName); }

private:
    std::string_view m_name;
    std::string m_anchor;
    Binder m_bind;

    template <typename>
    friend class BoundField;
};

template <typename Owner>
using BoundFields = std::vector<BoundField<Owner>>;

// Binds every declared field of `owner` to the objects of `root`'s tree. Throws
// MissingBoundObject naming the first object that is missing.
template <typename Owner>
void BindFields(GameObject& root, Owner& owner, const BoundFields<Owner>& fields) {
    for (const BoundField<Owner>& field : fields) {
        field.Bind(root, owner, root.Name());
    }
}

// Shows or hides an object, or the object of a widget or view. A bound pointer is never
// null once its scene is built, so a null one here is a programmer error.
void SetShown(GameObject& object, bool shown);
void SetShown(const Component& component, bool shown);
template <typename T>
void SetShown(T* bound, bool shown) {
    if (bound == nullptr) {
        bound_detail::ThrowNullShown();
    }
    SetShown(*bound, shown);
}

} // namespace casino
