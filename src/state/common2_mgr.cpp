/*
 * Keeps a lazily created instance in a function-local slot, and the last page in a file-level
 * variable that Destroy leaves alone.
 */
#include "state/common2_mgr.h"

#include <memory>

namespace casino {

namespace {

int s_scrollLastPage = Common2Mgr::DEFAULT_SCROLL_LAST_PAGE;

std::unique_ptr<Common2Mgr>& Slot() {
    static std::unique_ptr<Common2Mgr> instance;
    return instance;
}

} // namespace

Common2Mgr& Common2Mgr::Instance() {
    std::unique_ptr<Common2Mgr>& slot = Slot();
    if (!slot) {
        slot.reset(new Common2Mgr());
    }
    return *slot;
}

bool Common2Mgr::Exists() { return static_cast<bool>(Slot()); }

void Common2Mgr::Destroy() { Slot().reset(); }

Common2Mgr::Common2Mgr() = default;
Common2Mgr::~Common2Mgr() = default;

int Common2Mgr::g_ScrollLastPage() const { return s_scrollLastPage; }

void Common2Mgr::SetG_ScrollLastPage(int page) { s_scrollLastPage = page; }

void Common2Mgr::OnPageChanged(int page) {
    // Compared before the new page is stored, otherwise no turn would be noticed. Repeating the
    // same page leaves SlideSound as it was.
    if (page != s_scrollLastPage) {
        SlideSound = true;
    }
    s_scrollLastPage = page;
}

} // namespace casino
