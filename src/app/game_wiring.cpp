/*
 * Ties the game's state, overlays and server link to the platform services and to a running
 * engine, and unties them again. PlatformScope has to exist first, because GameConnection and the
 * reachability check of LoadSceneAfterSync both reach the services through Platform::Instance().
 * GameConnection installs hooks and persistent objects, and its destructor withdraws the ones that
 * would point into its own hosts or its engine.
 */
#include "app/game_wiring.h"

#include <memory>
#include <utility>

#include "net/data_mgr.h"
#include "net/startup_sync.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/log.h"
#include "platform/services/engine_confirm_sheet.h"
#include "platform/services/platform.h"
#include "services/coming_soon_overlays.h"
#include "services/keno_popup_mgr.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/common_mgr_object.h"
#include "state/engine_overlay_host.h"
#include "state/platform_wiring.h"

namespace casino::app {

namespace {

// The object hangs under the persistent scene's root, so replacing the loaded scenes does not
// remove it.
GameObject& PersistentObject(Engine& engine, std::string name) {
    return engine.Scenes().Persistent().Root().CreateChild(std::move(name));
}

} // namespace

// The overlay hosts the store's openers use; they borrow the engine.
struct GameConnection::Hosts {
    explicit Hosts(Engine& engine) : m_engineHost(engine), m_game(m_engineHost) {}
    // Must stay declared before m_game, which is constructed from it; members are initialised in
    // order of declaration.
    EngineOverlayHost m_engineHost;
    ComingSoonOverlays m_game;
};

PlatformScope::PlatformScope(PlatformSettings settings, AudioOutput audio) {
    Platform::Create(std::move(settings), audio);
}

PlatformScope::~PlatformScope() {
    UnwireStateFromPlatform();
    Platform::Destroy();
}

GameConnection::GameConnection(Engine& engine) : m_hosts(std::make_unique<Hosts>(engine)) {
    Platform& platform = Platform::Instance();
    // Each engine frame drives the platform's update with that frame's time step.
    engine.AddFramePoller([&engine] {
        Platform::Instance().Update(static_cast<double>(engine.DeltaTime()));
    });
    // The hooks outlive no engine: they look the running one up when they fire.
    platform.SetWindowHooks(WindowHooks{[] {
                                            if (Engine* running = Engine::Current()) {
                                                running->GoToBackground();
                                            }
                                        },
                                        [] {
                                            if (Engine* running = Engine::Current()) {
                                                running->Quit();
                                            }
                                        }});
    // The sandbox store asks the buyer on a sheet over the game (its "ask" mode).
    platform.SetConfirmSheet(std::make_shared<EngineConfirmSheet>(engine));

    RegisterKenoPopupScene();
    StateSceneHooks hooks;
    // A plain pointer into m_hosts, which is why the destructor has to wire the state anew without
    // it.
    hooks.m_overlays = &m_hosts->m_game;
    hooks.m_requestSystemInfo = [] {
        // The link object is only created at the end of this constructor, so a request may find no
        // instance and is then dropped.
        if (DataMgr* link = DataMgr::instance()) {
            link->RequestSystemInfo();
        }
    };
    WireStateToPlatform(platform, hooks);

    CommonMgrObject::Attach(engine);

    DataMgrWiring link;
    link.m_http = &platform.Http();
    link.m_serverBaseAddress = platform.Settings().m_serverBaseAddress;
    link.m_deviceIdentifier = [] { return Platform::Instance().Device().DeviceIdentifier(); };
    link.m_analytics = [](std::string_view eventName, const AnalyticsParameters& parameters) {
        Platform::Instance().Analytics().LogEvent(eventName, parameters);
    };
    PersistentObject(engine, std::string(DataMgr::OBJECT_NAME)).AddComponent<DataMgr>(std::move(link));
}

// The body runs before the members are destroyed, so m_hosts still exists while the state lets go
// of its overlays.
GameConnection::~GameConnection() {
    // The hosts go with this connection; the store keeps its other services.
    WireStateToPlatform(Platform::Instance());
    // The sheet draws on this connection's engine.
    Platform::Instance().SetConfirmSheet(nullptr);
}

StartupSync& LoadSceneAfterSync(Engine& engine, std::string sceneName) {
    GameObject& object = PersistentObject(engine, "StartupSync");
    // The scene name is moved into the second callback because that runs after this function has
    // returned.
    return object.AddComponent<StartupSync>(
        [] { return Platform::Instance().Network().IsReachable(); },
        [sceneName = std::move(sceneName)](SyncResult) { LoadGameScene(sceneName); });
}

} // namespace casino::app
