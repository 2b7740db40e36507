#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace casino {

class GameObject;
class Graphic;
class Text;

// The state colours multiply the look of the button's graphic.
struct ButtonColors {
    Color normal = Color::White();
    Color highlighted = Color::Rgb255(235, 235, 235);
    Color pressed = Color::Rgb255(200, 200, 200);
    Color disabled = Color{1.0F, 1.0F, 1.0F, 0.5F};
};

// A pressable control: its object's graphic takes the state colours, its caption is the
// first text among its descendants. A click (press and release on it) calls the click
// handlers with the button's object.
class Button : public Component, public PointerHandler {
public:
    using ClickHandler = std::function<void(GameObject& pressed)>;

    bool IsInteractable() const override { return m_interactable; }
    // Sets whether the button takes presses and its look with it: the normal colour when
    // enabled, the disabled colour (white at half opacity by default) when not, and the
    // caption at full or half opacity.
    void SetInteractable(bool interactable);

    const ButtonColors& Colors() const { return m_colors; }
    void SetColors(const ButtonColors& colors);
    // The normal and highlighted colours at once, as the tables' enable operations set
    // them.
    void SetNormalColors(Color color);
    Color CaptionColor() const;
    void SetCaptionColor(Color color);
    Text* Caption() const;
    void SetCaption(std::string_view caption);

    void AddClickHandler(ClickHandler handler);
    void ClearClickHandlers() { m_handlers.clear(); }
    // Runs the handlers as a click would (even when not interactable).
    void Click();

    void Awake() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerEnter() override;
    void OnPointerExit() override;

private:
    void ApplyLook();

    ButtonColors m_colors;
    std::vector<ClickHandler> m_handlers;
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace casino
