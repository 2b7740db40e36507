#pragma once

#include "state/overlay_host.h"

namespace casino {

class Engine;
class GameObject;
class Scene;

// The overlay openers' view of the engine: overlay scenes load additively through its
// scene manager, and manager objects are found by name, first in the scene that has just
// loaded and then in every loaded scene, topmost first. The receivers are components of
// those objects that also implement NoticePopupReceiver, BankPopupReceiver or
// RankReceiver. The host must live as long as the engine, whose pending loads call it.
class EngineOverlayHost final : public OverlayHost {
public:
    explicit EngineOverlayHost(Engine& engine) : m_engine(engine) {}

    bool LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) override;
    bool SetObjectActive(std::string_view objectName, ObjectActive active) override;
    NoticePopupReceiver* FindNoticePopup(std::string_view objectName) override;
    BankPopupReceiver* FindBankPopup(std::string_view objectName) override;
    RankReceiver* FindRank(std::string_view objectName) override;

private:
    GameObject* FindObject(std::string_view objectName) const;

    Engine& m_engine;
    // The scene whose completion is running, so its own objects win over namesakes in
    // scenes loaded before it.
    Scene* m_justLoaded = nullptr;
};

} // namespace casino
