#pragma once

#include "platform/engine/component.h"
#include "platform/engine/input.h"

namespace casino {

class GameObject;

// A vertical list inside the object's rectangle, which clips it. Items go under
// Content(), stacked from the top by Layout(); dragging or the mouse wheel scrolls within
// the content's height.
class ScrollList : public Component, public PointerHandler {
public:
    GameObject& Content() const { return *m_content; }
    // Stacks the active children of the content from the top with `spacing` between them
    // and sets the content's height. Call after adding or removing items.
    void Layout(float spacing = 0.0F);
    // Distance scrolled down from the top, 0 to MaxOffset().
    float Offset() const { return m_offset; }
    void SetOffset(float offset);
    float MaxOffset() const;

    void Awake() override;
    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(float amount) override;

private:
    GameObject* m_content = nullptr;
    float m_offset = 0.0F;
    float m_contentHeight = 0.0F;
};

} // namespace casino
