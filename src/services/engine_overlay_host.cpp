/*
 * Carries out overlay requests on the engine that is current at the time of the call, holding no
 * engine or object between calls. Object and receiver lookups all go through FindLive, so a
 * missing engine and an unknown name look the same to the caller: null or false.
 */
#include "services/engine_overlay_host.h"

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/log.h"
#include "services/scene_loading.h"

namespace casino {

namespace {

GameObject* FindLive(std::string_view objectName) {
    Engine* const engine = Engine::Current();
    return engine == nullptr ? nullptr : engine->FindObject(objectName);
}

// The object is checked before its component is asked for, so an overlay that is not loaded gives
// null.
template <typename Receiver>
Receiver* FindReceiver(std::string_view objectName) {
    GameObject* const object = FindLive(objectName);
    return object == nullptr ? nullptr : object->GetComponent<Receiver>();
}

} // namespace

void EngineOverlayHost::LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) {
    Engine* const engine = Engine::Current();
    if (engine == nullptr) {
        log::Error("no engine runs, so the overlay \"{}\" cannot open", sceneName);
        return;
    }
    // Comes after the engine check, so without an engine the error is logged and no notice is
    // tried.
    if (!SceneRegistry::Has(sceneName)) {
        ShowComingSoon(sceneName);
        return;
    }
    engine->Scenes().LoadSceneAsync(sceneName, LoadMode::Additive,
                                    [loaded = std::move(loaded)](Scene&) {
                                        // Calling an empty std::function throws, so this lets a
                                        // caller pass no callback.
                                        if (loaded) {
                                            loaded();
                                        }
                                    });
}

bool EngineOverlayHost::SetObjectActive(std::string_view objectName, ObjectActive active) {
    GameObject* const object = FindLive(objectName);
    if (object == nullptr) {
        return false;
    }
    object->SetActive(active == ObjectActive::Yes);
    return true;
}

NoticePopupReceiver* EngineOverlayHost::FindNoticePopup(std::string_view objectName) {
    return FindReceiver<NoticePopupReceiver>(objectName);
}

BankPopupReceiver* EngineOverlayHost::FindBankPopup(std::string_view objectName) {
    return FindReceiver<BankPopupReceiver>(objectName);
}

RankReceiver* EngineOverlayHost::FindRank(std::string_view objectName) { return FindReceiver<RankReceiver>(objectName); }

} // namespace casino
