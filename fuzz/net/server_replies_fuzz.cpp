// Every reply handler of the server link over arbitrary reply bodies: whatever the
// server sends must leave the player state store consistent, without a crash, a
// sanitizer report or an exception. Run with -close_fd_mask=2 to keep the handlers'
// error lines off the terminal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/server_replies.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "platform/memory_key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static casino::MemoryKeyValueStore keyValues;
    static casino::CommonMgr& store = [] () -> casino::CommonMgr& {
        casino::CommonMgrWiring wiring;
        wiring.m_keyValueStore = &keyValues;
        casino::CommonMgr::Wire(std::move(wiring));
        return casino::CommonMgr::Instance();
    }();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    using casino::ReplyAction;
    for (const ReplyAction action :
         {ReplyAction::Point, ReplyAction::SystemInfo, ReplyAction::BonusTime, ReplyAction::BonusCash,
          ReplyAction::SPGameCnt, ReplyAction::JumpGameTime, ReplyAction::DuckGameTime, ReplyAction::BankCash,
          ReplyAction::RankNoWeb}) {
        casino::server_replies::Apply(action, store, body);
    }
    return 0;
}
