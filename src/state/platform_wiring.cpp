#include "state/platform_wiring.h"

#include <string>
#include <vector>

#include "platform/services/platform.h"
#include "platform/services/sqlite_key_value_store.h"
#include "state/common2_mgr.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "state/global_var_manager.h"
#include "state/js_audio_manager.h"

namespace casino {

namespace {

// The clips the output can play: the mixer knows its own; any other output plays the
// clips of the configured asset folder.
std::vector<std::string> ClipNamesOf(Platform& platform) {
    casino::Sound& sound = platform.Sound();
    if (const auto* mixer = dynamic_cast<const MixerSound*>(&sound)) {
        return mixer->ClipNames();
    }
    const std::filesystem::path folder =
        FindAssetFolder(platform.Settings().m_assetFolder) / std::string(JSAudioManager::SOUND_DIRECTORY);
    return JSAudioManager::ListClips(folder.string());
}

} // namespace

void WireStateToPlatform(Platform& platform, const StateSceneHooks& hooks) {
    CommonMgrWiring wiring;
    wiring.m_keyValueStore = &platform.Store();
    wiring.m_overlays = hooks.m_overlays;
    wiring.m_requestSystemInfo = hooks.m_requestSystemInfo;
    // The hooks look the platform up when they run, so one that outlives it does nothing.
    wiring.m_analytics = [](std::string_view eventName, const AnalyticsParameters& parameters) {
        Platform::Instance().Analytics().LogEvent(eventName, parameters);
    };
    wiring.m_osApiLevel = [] {
        return Platform::Instance().Device().ApiLevel();
    };
    if (const auto* sqlite = dynamic_cast<const SqliteKeyValueStore*>(&platform.Store())) {
        wiring.m_keyValueStoreDamaged = !sqlite->MovedAsideFile().empty();
    }
    JSAudioManager::Wire(&platform.Sound(), ClipNamesOf(platform));
    CommonMgr::Wire(wiring);
}

void UnwireStateFromPlatform() {
    CommonMgr::Destroy();
    JSAudioManager::Destroy();
    Common2Mgr::Destroy();
    GlobalVarManager::Destroy();
    CommonMgr::Wire(CommonMgrWiring{});
    JSAudioManager::Wire(nullptr, {});
}

} // namespace casino
