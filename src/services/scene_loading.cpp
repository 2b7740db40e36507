/*
 * Loads scenes by name through the running engine, puts up a notice popup for names that are not
 * registered, and unloads older loaded copies of a scene.
 */
#include "services/scene_loading.h"

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/log.h"
#include "services/keno_popup_mgr.h"
#include "state/common_mgr.h"

namespace casino {

void ShowComingSoon(std::string_view sceneName) {
    log::Warn("the scene \"{}\" is not part of this build; the player is told it is coming", sceneName);
    // The notice is itself a scene, so without its registration nothing could be shown and the log
    // is the only trace.
    if (!SceneRegistry::Has(KenoPopupMgr::SCENE_NAME)) {
        log::Error("the notice popup scene is not registered, so the player cannot be told");
        return;
    }
    CommonMgr::Instance().ShowKenoPopupCoroutine(COMING_SOON_TEXT, COMING_SOON_TITLE);
}

void UnloadOlderCopies(const Component& newest) {
    const Scene* const own = newest.Object().OwnerScene();
    if (own == nullptr) {
        return;
    }
    SceneManager& scenes = newest.Scenes();
    // The copies are gathered first and unloaded in a second loop, so that the list from Loaded()
    // is not walked while scenes are being unloaded.
    std::vector<Scene*> older;
    for (const auto& scene : scenes.Loaded()) {
        if (scene.get() != own && scene->Name() == own->Name()) {
            older.push_back(scene.get());
        }
    }
    for (Scene* scene : older) {
        scenes.UnloadScene(*scene);
    }
}

bool LoadGameScene(std::string_view sceneName) {
    Engine* const engine = Engine::Current();
    if (engine == nullptr) {
        log::Error("no engine runs, so the scene \"{}\" cannot load", sceneName);
        return false;
    }
    if (!SceneRegistry::Has(sceneName)) {
        ShowComingSoon(sceneName);
        return false;
    }
    return engine->Scenes().LoadScene(sceneName);
}

} // namespace casino
