#include "app/game_wiring.h"

#include <utility>

#include "net/data_mgr.h"
#include "net/startup_sync.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/log.h"
#include "platform/services/platform.h"
#include "services/engine_overlay_host.h"
#include "services/keno_popup_mgr.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/platform_wiring.h"

namespace casino::app {

namespace {

// Hands the application's notifications to the player state store, which saves on the
// way to the background and on quitting.
class CommonMgrEvents final : public Component {
public:
    void OnApplicationPause(bool paused) override {
        CommonMgr::Instance().OnApplicationPause(paused ? AppFocus::Background : AppFocus::Foreground);
    }
    void OnApplicationQuit() override { CommonMgr::Instance().OnApplicationQuit(); }
};

EngineOverlayHost& Overlays() {
    static EngineOverlayHost host;
    return host;
}

GameObject& PersistentObject(Engine& engine, std::string name) {
    return engine.Scenes().Persistent().Root().CreateChild(std::move(name));
}

} // namespace

PlatformScope::PlatformScope(PlatformSettings settings, AudioOutput audio) {
    Platform::Create(std::move(settings), audio);
}

PlatformScope::~PlatformScope() {
    UnwireStateFromPlatform();
    Platform::Destroy();
}

void ConnectGame(Engine& engine) {
    Platform& platform = Platform::Instance();
    engine.AddFramePoller([&engine] {
        if (Platform::HasInstance()) {
            Platform::Instance().Update(static_cast<double>(engine.DeltaTime()));
        }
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

    RegisterKenoPopupScene();
    StateSceneHooks hooks;
    hooks.m_overlays = &Overlays();
    hooks.m_requestSystemInfo = [] {
        if (DataMgr* link = DataMgr::instance()) {
            link->RequestSystemInfo();
        }
    };
    WireStateToPlatform(platform, hooks);

    PersistentObject(engine, "CommonMgr").AddComponent<CommonMgrEvents>();

    DataMgrWiring link;
    link.m_http = &platform.Http();
    link.m_serverBaseAddress = platform.Settings().m_serverBaseAddress;
    link.m_deviceIdentifier = [] { return Platform::Instance().Device().DeviceIdentifier(); };
    link.m_analytics = [](std::string_view eventName, const AnalyticsParameters& parameters) {
        if (Platform::HasInstance()) {
            Platform::Instance().Analytics().LogEvent(eventName, parameters);
        }
    };
    PersistentObject(engine, std::string(DataMgr::OBJECT_NAME)).AddComponent<DataMgr>(std::move(link));
}

StartupSync& LoadSceneAfterSync(Engine& engine, std::string sceneName) {
    GameObject& object = PersistentObject(engine, "StartupSync");
    return object.AddComponent<StartupSync>(
        [] { return !Platform::HasInstance() || Platform::Instance().Network().IsReachable(); },
        [sceneName = std::move(sceneName)](SyncResult) { LoadGameScene(sceneName); });
}

} // namespace casino::app
