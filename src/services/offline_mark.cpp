/*
 * Shows a text while the shared server_offline flag is set and hides it otherwise, checking the
 * flag on every Update. The component sits on a holder and toggles only the child text.
 */
#include "services/offline_mark.h"

#include "platform/engine/game_object.h"
#include "state/common_mgr.h"

namespace casino {

void OfflineMark::Start() {
    m_mark = Object().FindChild(OBJECT_NAME);
    m_shown = m_mark != nullptr && m_mark->IsActiveSelf();
    Refresh();
}

void OfflineMark::Update(float deltaSeconds) {
    static_cast<void>(deltaSeconds);
    Refresh();
}

// Without a CommonMgr the server counts as reachable. SetActive is called only when the state
// changes, not every frame.
void OfflineMark::Refresh() {
    const bool offline = CommonMgr::Exists() && CommonMgr::Instance().server_offline;
    if (m_mark != nullptr && offline != m_shown) {
        m_mark->SetActive(offline);
        m_shown = offline;
    }
}

OfflineMark& AddOfflineMark(GameObject& parent, const Place& place, int fontSize) {
    GameObject& holder = Spawn(parent, "OfflineMark", place);
    AddText(holder, OfflineMark::OBJECT_NAME, {.size = place.size, .active = Activity::Inactive}, OfflineMark::TEXT,
            TextStyle{.fontSize = fontSize, .weight = FontWeight::Bold, .fit = TextFit::Shrink},
            Color::Rgb255(255, 120, 90));
    return holder.AddComponent<OfflineMark>();
}

} // namespace casino
