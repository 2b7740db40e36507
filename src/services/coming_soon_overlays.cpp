/*
 * Checks the scene registry before an overlay opens; for a missing scene the notice appears and
 * `loaded` is dropped without being called.
 */
#include "services/coming_soon_overlays.h"

#include <utility>

#include "platform/engine/scene.h"
#include "services/scene_loading.h"

namespace casino {

bool ComingSoonOverlays::LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) {
    if (!SceneRegistry::Has(sceneName)) {
        ShowComingSoon(sceneName);
        return false;
    }
    return m_engineHost.LoadSceneAdditive(sceneName, std::move(loaded));
}

} // namespace casino
