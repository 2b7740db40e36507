#pragma once

#include <functional>
#include <string_view>

#include "state/overlay_host.h"

namespace casino {

// The player state store's overlay openers carried out by the running engine: scenes
// load on top of the current ones and objects are looked up in every loaded scene.
class EngineOverlayHost final : public OverlayHost {
public:
    // A scene name nobody registered shows the "Coming soon" notice instead of loading.
    void LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) override;
    bool SetObjectActive(std::string_view objectName, ObjectActive active) override;
    NoticePopupReceiver* FindNoticePopup(std::string_view objectName) override;
    BankPopupReceiver* FindBankPopup(std::string_view objectName) override;
    RankReceiver* FindRank(std::string_view objectName) override;
};

} // namespace casino
