#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/tween.h"

namespace casino {

class GameObject;

enum class PageChange { Animated, Instant };

// Pages side by side, one the width of the object's rectangle (which clips them). A swipe
// of a fifth of the width, or a quick flick, turns one page; shorter drags spring back.
// The page-change handlers get the new page index.
class PagedList : public Component, public PointerHandler {
public:
    using PageHandler = std::function<void(int page)>;

    // Adds a page named "Page[i]" and returns its object to fill.
    GameObject& AddPage();
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    GameObject& Page(int index) const { return *m_pages.at(static_cast<std::size_t>(index)); }
    int CurrentPage() const { return m_current; }
    void SetPage(int page, PageChange change = PageChange::Animated);
    void NextPage() { SetPage(m_current + 1); }
    void PreviousPage() { SetPage(m_current - 1); }
    void AddPageChangedHandler(PageHandler handler) { m_handlers.push_back(std::move(handler)); }

    void Awake() override;
    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    void MoveContentTo(int page, PageChange change);

    GameObject* m_content = nullptr;
    std::vector<GameObject*> m_pages;
    std::vector<PageHandler> m_handlers;
    TweenId m_slide;
    int m_current = 0;
    float m_dragStartX = 0.0F;
    double m_dragStartTime = 0.0;
};

} // namespace casino
