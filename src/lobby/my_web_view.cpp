/*
 * Prepares one web address and hands it to the platform's link opener when asked. Start settles
 * whether the component works at all, LoadUrl checks and stores the address in m_loaded, and
 * ShowWebView opens whatever m_loaded then holds, so a page has to be prepared before it can be
 * shown.
 */
#include "lobby/my_web_view.h"

#include <utility>

#include "platform/engine/text.h"
#include "platform/log.h"
#include "platform/services/platform.h"
#include "state/common_mgr.h"

namespace casino {

void MyWebView::Start() {
    // At API level 14 or below m_available stays false, which makes ShowWebView return at once.
    if (CommonMgr::Instance().m_nSDKLevel <= LAST_LEVEL_WITHOUT_WEB_VIEW) {
        return;
    }
    m_available = true;
    m_shown = false;
    if (!Url.empty()) {
        LoadUrl(Url);
    }
}

void MyWebView::LoadUrl(std::string url) {
    // The search resumes at the inserted "%20", which holds no space, so the loop ends: "a b"
    // becomes "a%20b".
    for (std::size_t at = url.find(' '); at != std::string::npos; at = url.find(' ', at)) {
        url.replace(at, 1, "%20");
    }
    if (url.rfind("http", 0) != 0) {
        // Only web addresses are shown; a page of the program's own files is never read
        // from a path the scene or the server gives.
        log::Warn("CallOnError[{}]", url);
        Status("The page cannot be shown.");
        // Dropping the earlier page keeps a refused address from showing the old one.
        m_loaded.clear();
        return;
    }
    m_loaded = std::move(url);
    log::Info("CallOnLoaded[{}]", m_loaded);
}

void MyWebView::ShowWebView(bool bShow) {
    if (!m_available) {
        return;
    }
    m_shown = bShow;
    if (!bShow || m_loaded.empty()) {
        return;
    }
    if (Platform::Instance().Links().ShowWebView(m_loaded)) {
        Status("The page has been opened in your web browser.");
    } else {
        log::Warn("CallOnError[{}]", m_loaded);
        Status("The page could not be opened.");
    }
}

void MyWebView::Status(const std::string& message) {
    if (status != nullptr) {
        status->SetText(message);
    }
}

} // namespace casino
