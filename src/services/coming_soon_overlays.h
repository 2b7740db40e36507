#pragma once

#include <functional>
#include <string_view>

#include "state/overlay_host.h"

namespace casino {

// The overlay openers' host as the game uses it: an overlay scene that is not part of
// this build opens the "Coming soon" notice instead of failing silently; everything
// else goes to the engine's host underneath.
class ComingSoonOverlays final : public OverlayHost {
public:
    explicit ComingSoonOverlays(OverlayHost& engineHost) : m_engineHost(engineHost) {}

    // Returns false for a scene this build lacks, after opening the notice.
    bool LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) override;
    bool SetObjectActive(std::string_view objectName, ObjectActive active) override {
        return m_engineHost.SetObjectActive(objectName, active);
    }
    NoticePopupReceiver* FindNoticePopup(std::string_view objectName) override {
        return m_engineHost.FindNoticePopup(objectName);
    }
    BankPopupReceiver* FindBankPopup(std::string_view objectName) override {
        return m_engineHost.FindBankPopup(objectName);
    }
    RankReceiver* FindRank(std::string_view objectName) override { return m_engineHost.FindRank(objectName); }

private:
    OverlayHost& m_engineHost;
};

} // namespace casino
