#include "poker/table/table_server_link.h"

#include "net/data_mgr.h"
#include "platform/engine/component.h"

namespace casino {

void SaveBalanceOnServer(Component& owner, std::int64_t balance) {
    static_cast<void>(owner);
    // The save runs on the link's own persistent object, not the table's: leaving the
    // table right after a win must not cancel the request that books it on the server,
    // or the next start-up sync would bring the old balance back. Its reply is only
    // logged, so it touches no scene.
    if (DataMgr* link = DataMgr::instance()) {
        link->StartTask(link->Save_QV_Point(balance));
    }
}

void RequestBankState(Component& owner) {
    if (DataMgr* link = DataMgr::instance()) {
        owner.StartTask(link->Get_QV_BankCash());
    }
}

} // namespace casino
