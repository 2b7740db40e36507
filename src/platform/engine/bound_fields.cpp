/*
 * Runtime side of the binding templates: finds an object by name in a tree, spells the names of
 * array elements, and turns a failed bind or a null pointer into an exception.
 */
#include "platform/engine/bound_fields.h"

#include <fmt/format.h>

namespace casino {

namespace bound_detail {

GameObject* FindBound(GameObject& root, std::string_view name) { return FindInTree(root, name, Preference::Any); }

// An empty `component` means that the object itself was not found. Otherwise the object exists but
// lacks the component, given by Require as its `typeid` name.
void ThrowMissing(std::string_view owner, std::string_view name, std::string_view component) {
    if (component.empty()) {
        throw MissingBoundObject(std::string(name),
                                 fmt::format("{}: the scene has no object \"{}\" to bind", owner, name));
    }
    throw MissingBoundObject(std::string(name), fmt::format("{}: the object \"{}\" has no {} to bind", owner, name,
                                                            component));
}

void ThrowNullShown() { throw std::logic_error("SetShown was handed a null object; bind it with BindFields"); }

// For example, "m_card" and 2 give "m_card[2]".
std::string IndexedName(std::string_view name, std::size_t index) { return fmt::format("{}[{}]", name, index); }

} // namespace bound_detail

void SetShown(GameObject& object, bool shown) { object.SetActive(shown); }

void SetShown(const Component& component, bool shown) { component.Object().SetActive(shown); }

} // namespace casino
