/*
 * Builds scene objects from a Place and a look. Spawn creates and positions the child, and the
 * other builders add components to what it returns; buttons and input fields also get named
 * children of their own, spawned inside the new object. The returned references point to parts of
 * the object tree, not to copies.
 */
#include "platform/engine/layout.h"

#include <cmath>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/paged_list.h"
#include "platform/engine/scroll_list.h"

namespace casino {

// Depth becomes the z position, while z scale stays 1 and rotation turns about z alone, so the
// object remains flat.
GameObject& Spawn(GameObject& parent, std::string name, const Place& place) {
    GameObject& object = parent.CreateChild(std::move(name));
    object.SetLocalPosition(Vec3{place.position.x, place.position.y, place.depth});
    object.SetSize(place.size);
    object.SetLocalScale(Vec3{place.scale.x, place.scale.y, 1.0F});
    object.SetLocalRotation(Vec3{0.0F, 0.0F, place.rotation});
    object.SetActive(place.active == Activity::Active);
    return object;
}

Image& AddImage(GameObject& parent, std::string name, const Place& place, Sprite sprite, Color color) {
    Image& image = Spawn(parent, std::move(name), place).AddComponent<Image>(std::move(sprite));
    image.SetColor(color);
    return image;
}

Panel& AddPanel(GameObject& parent, std::string name, const Place& place, PanelStyle style) {
    return Spawn(parent, std::move(name), place).AddComponent<Panel>(style);
}

Text& AddText(GameObject& parent, std::string name, const Place& place, std::string text, TextStyle style,
              Color color) {
    Text& added = Spawn(parent, std::move(name), place).AddComponent<Text>(std::move(text), style);
    added.SetColor(color);
    return added;
}

Button& AddButton(GameObject& parent, std::string name, const Place& place, const ButtonLook& look) {
    GameObject& object = Spawn(parent, std::move(name), place);
    Sprite face = look.sprite;
    if (!face) {
        // Rounds the size to whole pixels and keeps each side at least 1: 299.6 gives 300, and 0.2
        // gives 1 instead of 0.
        face = shapes::RoundedRect(std::max(1, static_cast<int>(std::lround(place.size.x))),
                                   std::max(1, static_cast<int>(std::lround(place.size.y))), look.cornerRadius,
                                   Color::White());
    }
    Image& image = object.AddComponent<Image>(std::move(face));
    // Asks look.sprite because face has been moved from. A given sprite keeps its own colours
    // under white; the generated white shape takes its colour from fill.
    image.SetColor(look.sprite ? Color::White() : look.fill);
    if (!look.caption.empty()) {
        AddText(object, "Text", {.size = place.size}, look.caption, look.captionStyle, look.captionColor);
    }
    return object.AddComponent<Button>();
}

InputField& AddInputField(GameObject& parent, std::string name, const Place& place, const InputFieldLook& look) {
    GameObject& object = Spawn(parent, std::move(name), place);
    object.AddComponent<Panel>(look.background);
    // Centred in the field, so the 40 units are split into a margin of 20 on each side: a width of
    // 400 leaves 360.
    const Place inner{.size = {place.size.x - 40.0F, place.size.y}};
    AddText(object, "Placeholder", inner, look.placeholder, look.textStyle, look.placeholderColor);
    AddText(object, "Text", inner, "", look.textStyle, look.textColor);
    // Added after both children, which InputField looks up by the names "Text" and "Placeholder"
    // when it refreshes.
    return object.AddComponent<InputField>();
}

ScrollList& AddScrollList(GameObject& parent, std::string name, const Place& place) {
    return Spawn(parent, std::move(name), place).AddComponent<ScrollList>();
}

PagedList& AddPagedList(GameObject& parent, std::string name, const Place& place) {
    return Spawn(parent, std::move(name), place).AddComponent<PagedList>();
}

} // namespace casino
