#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace casino {

class KeyValueStore;
class OverlayHost;

// An analytics event: a name and a small map of parameters.
using AnalyticsParameters = std::map<std::string, std::string>;
using AnalyticsSink = std::function<void(std::string_view eventName, const AnalyticsParameters& parameters)>;

// Everything the player state store reaches outside itself. The application fills it
// from its platform services before the first `CommonMgr::Instance()`; every pointer is
// borrowed and must outlive the store.
struct CommonMgrWiring {
    // The device's persistent key-value store. Left empty, the store keeps the player's
    // settings in memory only and logs a warning that they will not persist.
    KeyValueStore* m_keyValueStore = nullptr;
    // Loads the notice popup, bank and ranking overlays. Left empty, the openers log
    // that they cannot open anything.
    OverlayHost* m_overlays = nullptr;
    // Receives the store's analytics events ("Pause").
    AnalyticsSink m_analytics;
    // Asks the server for its settings again; called on the return to the foreground
    // once the lobby has asked the first time (the server link's Get_QV_SystemInfo).
    std::function<void()> m_requestSystemInfo;
    // The operating system's API level (device facts). Left empty, `GetSDKLevel()`
    // reports `CommonMgr::DEFAULT_SDK_LEVEL`.
    std::function<int()> m_osApiLevel;
    // The device's store was found damaged at start and set aside for an empty one, so
    // the player is told what became of the data.
    bool m_keyValueStoreDamaged = false;
};

} // namespace casino
