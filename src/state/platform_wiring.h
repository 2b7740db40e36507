#pragma once

#include <functional>

namespace casino {

class OverlayHost;
class Platform;

// What the player state needs from the scene side, which the platform does not know.
struct StateSceneHooks {
    // Loads the notice popup, bank and ranking overlays (an engine adapter).
    OverlayHost* m_overlays = nullptr;
    // The server link's settings request, repeated on the return to the foreground.
    std::function<void()> m_requestSystemInfo;
};

// Points the player state store and the sound player at the platform's services: the
// device key-value store, the analytics service, the OS API level, the sound output and
// the clips of its "Sounds" folder. Call it once the platform exists and before the
// first CommonMgr::Instance().
void WireStateToPlatform(Platform& platform, const StateSceneHooks& hooks = {});

// Ends the state singletons and clears their wiring; call it after the quit save and
// before the platform goes, since the state borrows the platform's services.
void UnwireStateFromPlatform();

} // namespace casino
