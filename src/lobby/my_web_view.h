#pragma once

#include <string>

#include "platform/engine/component.h"

namespace casino {

class Text;

// The lobby's web view for the privacy page. The desktop has no web view of its own: the
// platform's link opener shows the page in the user's browser, and this component keeps
// the state the lobby's panel shows (the page, whether it is shown, the last message).
class MyWebView : public Component {
public:
    // The page prepared when the component starts; http and https addresses only.
    std::string Url;
    // Shows the view's messages in the lobby's panel.
    Text* status = nullptr;

    // Devices at this API level or below have no web view.
    static constexpr int LAST_LEVEL_WITHOUT_WEB_VIEW = 14;

    void Start() override;
    // Shows the prepared page (in the browser on the desktop) or hides the view.
    void ShowWebView(bool bShow);
    // Prepares another page; spaces are written as %20.
    void LoadUrl(std::string url);
    bool IsAvailable() const { return m_available; }
    bool IsShown() const { return m_shown; }
    const std::string& LoadedUrl() const { return m_loaded; }

private:
    void Status(const std::string& message);

    std::string m_loaded;
    bool m_available = false;
    bool m_shown = false;
};

} // namespace casino
