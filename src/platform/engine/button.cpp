/*
 * Turns pointer events into a look and into calls of the click handlers. Each event or setter that
 * changes the pressed, hovered or interactable state or the colours stores it first and then calls
 * ApplyLook, which works out the tint afresh from that stored state. The caption is not stored: it
 * is searched for among the children at each use, and a button without one ignores caption
 * changes.
 */
#include "platform/engine/button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/text.h"

namespace casino {

void Button::Awake() {
    Object().SetInputBlocking(InputBlocking::Block);
    ApplyLook();
}

void Button::SetInteractable(bool interactable) {
    m_interactable = interactable;
    // Forgets a press in progress, so that enabling the button again does not bring back the
    // pressed colour. The hover flag is kept, since the pointer may still be over it.
    if (!interactable) {
        m_pressed = false;
    }
    if (Text* caption = Caption()) {
        caption->SetAlpha(interactable ? 1.0F : 0.5F);
    }
    ApplyLook();
}

void Button::SetColors(const ButtonColors& colors) {
    m_colors = colors;
    ApplyLook();
}

void Button::SetNormalColors(Color color) {
    m_colors.normal = color;
    m_colors.highlighted = color;
    ApplyLook();
}

Text* Button::Caption() const {
    for (const GameObject* child : Object().Children()) {
        if (auto* text = child->GetComponentInChildren<Text>()) {
            return text;
        }
    }
    return nullptr;
}

Color Button::CaptionColor() const {
    const Text* caption = Caption();
    return caption != nullptr ? caption->GetColor() : Color::White();
}

void Button::SetCaptionColor(Color color) {
    if (Text* caption = Caption()) {
        caption->SetColor(color);
    }
}

void Button::SetCaption(std::string_view text) {
    if (Text* caption = Caption()) {
        caption->SetText(text);
    }
}

void Button::AddClickHandler(ClickHandler handler) { m_handlers.push_back(std::move(handler)); }

void Button::Click() {
    // A handler may add handlers or destroy the scene (deferred); run over a copy of the
    // count and by index.
    GameObject& object = Object();
    const std::size_t count = m_handlers.size();
    // With three handlers, one added by the first waits for the next click, as `count` stays 3; if
    // the first clears the list, the size test ends the loop.
    for (std::size_t i = 0; i < count && i < m_handlers.size(); ++i) {
        // Held as a copy because a handler that adds to or clears the list would otherwise destroy
        // the function while it runs.
        const ClickHandler handler = m_handlers[i];
        handler(object);
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    m_pressed = true;
    ApplyLook();
}

void Button::OnPointerUp(const PointerEvent&) {
    m_pressed = false;
    ApplyLook();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::OnPointerEnter() {
    m_hovered = true;
    ApplyLook();
}

void Button::OnPointerExit() {
    m_hovered = false;
    ApplyLook();
}

void Button::ApplyLook() {
    Graphic* graphic = Object().GetGraphic();
    if (graphic == nullptr) {
        return;
    }
    Color tint = m_colors.normal;
    // The order sets the priority: disabled hides pressed, and pressed hides hovered.
    if (!m_interactable) {
        tint = m_colors.disabled;
    } else if (m_pressed) {
        tint = m_colors.pressed;
    } else if (m_hovered) {
        tint = m_colors.highlighted;
    }
    graphic->SetTint(tint);
}

} // namespace casino
