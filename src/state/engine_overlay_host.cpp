/*
 * Loads overlay scenes on top of the current one and finds their manager objects by name. While a
 * load's callback runs, m_justLoaded points at the new scene, and every lookup goes through
 * FindObject, which tries that scene before the whole engine. Lookups for a new overlay therefore
 * belong inside its callback.
 */
#include "state/engine_overlay_host.h"

#include <string>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/log.h"

namespace casino {

bool EngineOverlayHost::LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) {
    const bool started = m_engine.Scenes().LoadSceneAsync(
        sceneName, LoadMode::Additive, [this, loaded = std::move(loaded)](Scene& scene) {
            // The earlier value is kept and put back, so a load that completes inside another's
            // callback leaves the outer one still searching its own scene.
            Scene* const previous = std::exchange(m_justLoaded, &scene);
            loaded();
            m_justLoaded = previous;
        });
    if (!started) {
        log::Error("the overlay scene \"{}\" could not be loaded", sceneName);
    }
    // True means only that the load was started; the scene is ready when the callback runs.
    return started;
}

GameObject* EngineOverlayHost::FindObject(std::string_view objectName) const {
    if (m_justLoaded != nullptr) {
        if (GameObject* const own = m_justLoaded->Find(objectName)) {
            return own;
        }
    }
    return m_engine.FindObject(objectName);
}

bool EngineOverlayHost::SetObjectActive(std::string_view objectName, ObjectActive active) {
    GameObject* const object = FindObject(objectName);
    if (object == nullptr) {
        return false;
    }
    object->SetActive(active == ObjectActive::Yes);
    return true;
}

// Null covers both a missing object and one without a component of this interface; the bank and
// ranking lookups do the same.
NoticePopupReceiver* EngineOverlayHost::FindNoticePopup(std::string_view objectName) {
    GameObject* const object = FindObject(objectName);
    return object != nullptr ? object->GetComponent<NoticePopupReceiver>() : nullptr;
}

BankPopupReceiver* EngineOverlayHost::FindBankPopup(std::string_view objectName) {
    GameObject* const object = FindObject(objectName);
    return object != nullptr ? object->GetComponent<BankPopupReceiver>() : nullptr;
}

RankReceiver* EngineOverlayHost::FindRank(std::string_view objectName) {
    GameObject* const object = FindObject(objectName);
    return object != nullptr ? object->GetComponent<RankReceiver>() : nullptr;
}

} // namespace casino
