/*
 * Shows pages in a row on one content object and moves that object sideways, so page i is in view
 * when the content stands at -i times the width. A drag moves the content directly; letting go
 * either turns one page through SetPage or slides back. Both end in MoveContentTo, which keeps at
 * most one slide running by way of m_slide. Awake must have run before pages are added or turned,
 * as it creates the content object.
 */
#include "platform/engine/paged_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace casino {

namespace {
// A swipe turns the page when it covers this share of the width, or when it is a flick
// faster than kFlickSpeed canvas units a second over at least kFlickDistance.
constexpr float kTurnShare = 0.2F;
constexpr float kFlickSpeed = 900.0F;
constexpr float kFlickDistance = 30.0F;
constexpr float kSlideSeconds = 0.3F;
} // namespace

void PagedList::Awake() {
    GameObject& object = Object();
    object.SetInputBlocking(InputBlocking::Block);
    object.SetClipping(Clipping::ClipChildren);
    m_content = &object.CreateChild("Content");
}

// Size and place are taken from the list's size at this moment, so the list should have its final
// size before pages are added. With a width of 400, page 2 stands at x = 800.
GameObject& PagedList::AddPage() {
    const int index = PageCount();
    GameObject& page = m_content->CreateChild("Page[" + std::to_string(index) + "]");
    page.SetSize(Object().Size());
    page.SetLocalPosition(Vec2{static_cast<float>(index) * Object().Size().x, 0.0F});
    m_pages.push_back(&page);
    return page;
}

void PagedList::SetPage(int page, PageChange change) {
    if (m_pages.empty()) {
        return;
    }
    // Out-of-range pages end at the nearest one, which lets NextPage and PreviousPage be called at
    // either end.
    const int target = std::clamp(page, 0, PageCount() - 1);
    const bool changed = target != m_current;
    m_current = target;
    MoveContentTo(target, change);
    if (changed) {
        // A copy is walked, so a handler may add further handlers without upsetting the loop.
        // Handlers run when the slide starts, with m_current already set.
        const std::vector<PageHandler> handlers = m_handlers;
        for (const PageHandler& handler : handlers) {
            handler(target);
        }
    }
}

void PagedList::MoveContentTo(int page, PageChange change) {
    Tweens& tweens = GetTweens();
    // A slide still running would go on moving the content against the new target.
    tweens.Cancel(m_slide);
    const Vec3 position = m_content->LocalPosition();
    const Vec3 target{-static_cast<float>(page) * Object().Size().x, position.y, position.z};
    if (change == PageChange::Instant) {
        m_content->SetLocalPosition(target);
        return;
    }
    m_slide = tweens.MoveTo(*m_content, target, kSlideSeconds, {.ease = Ease::OutCubic});
}

void PagedList::OnBeginDrag(const PointerEvent&) {
    // Catches a page in mid-slide: the drag goes on from where the content is now, not from where
    // it was heading.
    GetTweens().Cancel(m_slide);
    m_dragStartX = m_content->LocalPosition().x;
    m_dragStartTime = GetEngine().Time();
}

void PagedList::OnDrag(const PointerEvent& event) {
    const float width = Object().Size().x;
    const float travelled = event.position.x - event.pressPosition.x;
    float x = m_dragStartX + travelled;
    // Past the first and the last page the list follows at a third of the pointer's
    // movement, so the end is felt.
    const float first = 0.0F;
    // With three pages of width 400 this is -800, and a drag that would reach -890 shows the
    // content at -830.
    const float last = -static_cast<float>(std::max(0, PageCount() - 1)) * width;
    if (x > first) {
        x = first + (x - first) / 3.0F;
    } else if (x < last) {
        x = last + (x - last) / 3.0F;
    }
    const Vec3 position = m_content->LocalPosition();
    m_content->SetLocalPosition(Vec3{x, position.y, position.z});
}

void PagedList::OnEndDrag(const PointerEvent& event) {
    const float width = Object().Size().x;
    const float travelled = event.position.x - event.pressPosition.x;
    // The floor of a millisecond keeps the division sound when a drag begins and ends at the same
    // time.
    const double seconds = std::max(1e-3, GetEngine().Time() - m_dragStartTime);
    const float speed = static_cast<float>(static_cast<double>(travelled) / seconds);
    int target = m_current;
    // The speed is the average over the whole drag: 60 units in 0.05 s make 1200 a second and
    // count as a flick, 60 units in 0.1 s do not.
    const bool flick = std::fabs(travelled) >= kFlickDistance && std::fabs(speed) >= kFlickSpeed;
    if (travelled <= -width * kTurnShare || (flick && travelled < 0.0F)) {
        target = m_current + 1;
    } else if (travelled >= width * kTurnShare || (flick && travelled > 0.0F)) {
        target = m_current - 1;
    }
    // A swipe past either end falls back to the current page and so only slides back.
    target = std::clamp(target, 0, std::max(0, PageCount() - 1));
    if (target == m_current) {
        MoveContentTo(m_current, PageChange::Animated);
    } else {
        SetPage(target, PageChange::Animated);
    }
}

} // namespace casino
