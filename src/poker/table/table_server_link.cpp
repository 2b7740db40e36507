#include "poker/table/table_server_link.h"

#include "net/data_mgr.h"
#include "platform/engine/component.h"

namespace casino {

void SaveBalanceOnServer(Component& owner, std::int64_t balance) {
    if (DataMgr* link = DataMgr::instance()) {
        owner.StartTask(link->Save_QV_Point(balance));
    }
}

void RequestBankState(Component& owner) {
    if (DataMgr* link = DataMgr::instance()) {
        owner.StartTask(link->Get_QV_BankCash());
    }
}

} // namespace casino
