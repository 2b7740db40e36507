#include "net/startup_sync.h"

#include <utility>

#include "net/data_mgr.h"
#include "platform/log.h"
#include "state/common_mgr.h"

namespace casino {

namespace {

// The player record is requested by the device registration on the link's own object,
// so the sync waits for its effect: the store is connected, or nothing is in flight any
// more (the registration or the record failed).
bool PlayerRecordSettled() {
    return CommonMgr::Instance().internet_connect || DataMgr::instance() == nullptr || DataMgr::InFlightCount() == 0;
}

} // namespace

StartupSync::StartupSync(std::function<bool()> isReachable, Finished finished)
    : m_isReachable(std::move(isReachable)), m_finished(std::move(finished)) {}

void StartupSync::Start() { StartTask(Sync()); }

Task StartupSync::Sync() {
    CommonMgr& store = CommonMgr::Instance();
    DataMgr* link = DataMgr::instance();
    if (link == nullptr) {
        log::Error("start-up sync: there is no server link");
        Finish(SyncResult::NoLink);
        co_return;
    }
    if (m_isReachable && !m_isReachable()) {
        store.internet_connect = false;
        log::Warn("start-up sync: the network is unreachable; playing with the local balance");
        Finish(SyncResult::Unreachable);
        co_return;
    }
    co_await link->MakeDeviceId();
    co_await Until(PlayerRecordSettled);
    if (!store.internet_connect) {
        log::Warn("start-up sync: the game server did not give the player record; playing with the local balance");
        Finish(SyncResult::Failed);
        co_return;
    }
    // As the lobby does after its first balance refresh; check_version stays raised for
    // the lobby to apply the settings when the player gets there.
    store.SystemInfo_Finish = true;
    link = DataMgr::instance();
    if (link != nullptr) {
        co_await link->Get_QV_SystemInfo();
    }
    Finish(store.check_version ? SyncResult::Synced : SyncResult::PlayerOnly);
}

void StartupSync::Finish(SyncResult result) {
    m_done = true;
    m_result = result;
    if (m_finished) {
        m_finished(result);
    }
}

} // namespace casino
