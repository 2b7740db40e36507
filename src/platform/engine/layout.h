#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/engine/panel.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"

namespace casino {

class Button;
class GameObject;
class Image;
class InputField;
class PagedList;
class ScrollList;

enum class Activity { Active, Inactive };

// Where an object sits in its parent: position (y up, from the parent's centre), size,
// depth (smaller is nearer), scale, rotation about z in degrees, and whether it starts
// active. Written with designated initialisers:
//   Spawn(root, "m_SettingPanel", {.position = {0, 0}, .size = {900, 600}, .active = Activity::Inactive});
struct Place {
    Vec2 position;
    Vec2 size;
    float depth = 0.0F;
    Vec2 scale{1.0F, 1.0F};
    float rotation = 0.0F;
    Activity active = Activity::Active;
};

struct ButtonLook {
    std::string caption;
    TextStyle captionStyle{.fontSize = 44, .weight = FontWeight::Bold};
    Color captionColor = Color::White();
    // The face: a sprite, or a rounded rectangle of `fill` when there is none.
    Sprite sprite;
    Color fill = Color::Rgb255(40, 90, 200);
    float cornerRadius = 24.0F;
};

struct InputFieldLook {
    std::string placeholder;
    TextStyle textStyle{.fontSize = 40, .align = TextAlign::Left};
    Color textColor = Color::Black();
    Color placeholderColor = Color{0.0F, 0.0F, 0.0F, 0.4F};
    PanelStyle background{.fill = Color::White(), .cornerRadius = 14.0F, .border = Color::Rgb255(120, 120, 120),
                          .borderWidth = 3.0F};
};

// Small builders for scene layouts. Each creates a named child of `parent` at `place`
// with the component and returns the component (its object is component.Object()).
GameObject& Spawn(GameObject& parent, std::string name, const Place& place);
Image& AddImage(GameObject& parent, std::string name, const Place& place, Sprite sprite = {},
                Color color = Color::White());
Panel& AddPanel(GameObject& parent, std::string name, const Place& place, PanelStyle style = {});
Text& AddText(GameObject& parent, std::string name, const Place& place, std::string text, TextStyle style = {},
              Color color = Color::White());
// A button with a face and, when the caption is not empty, a child "Text" holding it.
Button& AddButton(GameObject& parent, std::string name, const Place& place, const ButtonLook& look = {});
// An input field with the children "Text" and "Placeholder".
InputField& AddInputField(GameObject& parent, std::string name, const Place& place, const InputFieldLook& look = {});
ScrollList& AddScrollList(GameObject& parent, std::string name, const Place& place);
PagedList& AddPagedList(GameObject& parent, std::string name, const Place& place);

} // namespace casino
