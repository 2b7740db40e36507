#include "poker/table/table_server_link.h"

#include "net/data_mgr.h"
#include "platform/engine/component.h"

namespace casino {

void SaveBalanceOnServer() {
    // The save runs on the link's own persistent object, not the table's: leaving the
    // table right after a win must not cancel the request that books it on the server,
    // or the next start-up sync would bring the old balance back.
    BookCashChange();
}

void RequestBankState(Component& owner) {
    if (DataMgr* link = DataMgr::instance()) {
        owner.StartTask(link->Get_QV_BankCash());
    }
}

} // namespace casino
