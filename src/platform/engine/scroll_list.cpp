/*
 * Stacks the active children of a content object from top to bottom and scrolls by moving that
 * object. Dragging and the wheel both go through SetOffset, which keeps the offset within the
 * content. Layout must run again when items or sizes change.
 */
#include "platform/engine/scroll_list.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace casino {

namespace {
// Canvas units scrolled per notch of the mouse wheel.
constexpr float kWheelStep = 80.0F;
} // namespace

void ScrollList::Awake() {
    GameObject& object = Object();
    object.SetInputBlocking(InputBlocking::Block);
    object.SetClipping(Clipping::ClipChildren);
    m_content = &object.CreateChild("Content");
}

// Positions are measured from the centre with y upwards. In a list 300 high with spacing 10, items
// of 100 and 50 get y 100 and 15, and the content is 160 high.
void ScrollList::Layout(float spacing) {
    const float top = Object().Size().y * 0.5F;
    float used = 0.0F;
    bool first = true;
    for (GameObject* item : m_content->Children()) {
        if (!item->IsActiveSelf() || item->IsDestroyed()) {
            continue;
        }
        if (!first) {
            used += spacing;
        }
        first = false;
        const float height = item->Size().y;
        const Vec3 position = item->LocalPosition();
        item->SetLocalPosition(Vec3{position.x, top - used - height * 0.5F, position.z});
        used += height;
    }
    m_contentHeight = used;
    m_content->SetSize({Object().Size().x, used});
    // Clamps the old offset again, as the content may have become shorter.
    SetOffset(m_offset);
}

// Zero when the content fits, which pins the list to its top.
float ScrollList::MaxOffset() const { return std::max(0.0F, m_contentHeight - Object().Size().y); }

void ScrollList::SetOffset(float offset) {
    m_offset = std::clamp(offset, 0.0F, MaxOffset());
    const Vec3 position = m_content->LocalPosition();
    m_content->SetLocalPosition(Vec3{position.x, m_offset, position.z});
}

void ScrollList::OnBeginDrag(const PointerEvent&) {}

void ScrollList::OnDrag(const PointerEvent& event) { SetOffset(m_offset + event.delta.y); }

void ScrollList::OnEndDrag(const PointerEvent&) {}

void ScrollList::OnScroll(float amount) { SetOffset(m_offset - amount * kWheelStep); }

} // namespace casino
