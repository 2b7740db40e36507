#pragma once

#include <memory>
#include <string>

#include "platform/services/mixer_sound.h"
#include "platform/services/settings.h"

namespace casino {
class Engine;
class StartupSync;
} // namespace casino

namespace casino::app {

// The platform for the length of a run, made from the build's settings. Leaving the
// scope ends the player state first (it borrows the platform's services), then the
// platform. The engine must be gone by then.
class PlatformScope {
public:
    PlatformScope(PlatformSettings settings, AudioOutput audio);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

// The game connected to a running engine: the platform's per-frame update and window
// hooks, the player state store over the platform's store, sound and analytics with
// its overlay openers on the engine's scene loads, the notice popup scene, and the
// persistent objects of the store's notifications and of the server link. It must not
// outlive the engine; when it goes, the store's openers are unhooked.
class GameConnection {
public:
    explicit GameConnection(Engine& engine);
    ~GameConnection();
    GameConnection(const GameConnection&) = delete;
    GameConnection& operator=(const GameConnection&) = delete;

private:
    struct Hosts;
    std::unique_ptr<Hosts> m_hosts;
};

// Runs the start-up sync (device, player record, settings) on a persistent object and
// then loads `sceneName` in place of the loaded scenes, whatever the sync's outcome.
StartupSync& LoadSceneAfterSync(Engine& engine, std::string sceneName);

} // namespace casino::app
