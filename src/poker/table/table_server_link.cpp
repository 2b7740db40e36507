#include "poker/table/table_server_link.h"

#include "platform/engine/component.h"
#include "platform/log.h"

#if __has_include("net/data_mgr.h")
#include "net/data_mgr.h"
#define CASINO_TABLE_HAS_DATA_MGR 1
#endif

namespace casino {

#ifdef CASINO_TABLE_HAS_DATA_MGR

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

#else

void SaveBalanceOnServer(Component&, std::int64_t balance) {
    log::Warn("the balance {} stays local: this build has no server link", balance);
}

void RequestBankState(Component&) { log::Warn("the bank cannot be asked: this build has no server link"); }

#endif

} // namespace casino
