#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/http_client.h"

namespace casino {

class CommonMgr;
struct ServerAddresses;


// What the link does with a successful reply. Requests whose replies carry nothing the
// game reads only have their errors logged.
enum class ReplyAction {
    Nothing,
    LogBody,
    StartGetPoint,   // the device is registered: fetch the player record
    Point,           // DispGetQVPoint
    SystemInfo,      // DispGetQVSystemInfo
    BonusTime,       // DispGetQVBonusTime
    BonusTimeSaved,  // the "Free SPin" analytics event
    BonusCash,       // DispGetQVBonusCash
    SPGameCnt,       // DispGetQVSPGameCnt
    JumpGameTime,    // DispGetQVJumpGameTime
    DuckGameTime,    // DispGetQVDuckGameTime
    BankCash,        // the bank reply
    RankNoWeb,       // DispGetQVRankNoWeb
};

// One request of the game server protocol, ready to send: the form is built from the
// store when the request is made, so it carries the values of that moment.
struct ServerRequest {
    std::string_view m_operation;
    HttpMethod m_method = HttpMethod::PostForm;
    std::string m_url;
    FormFields m_fields;
    ReplyAction m_onSuccess = ReplyAction::Nothing;
};

// The request table: one builder per server operation, each giving the script's address,
// the method and the form fields in the order the server expects them. Pure functions of
// the addresses and the store, so every form is testable without a network.
namespace server_requests {

ServerRequest MakeDeviceId(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Get_QV_Point(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Get_QV_SystemInfo(const ServerAddresses& addresses);
ServerRequest Save_QV_Name(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Save_QV_Point(const ServerAddresses& addresses, const CommonMgr& store, std::int64_t point);
ServerRequest Get_QV_BonusTime(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Set_QV_BonusTime(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Get_QV_BonusCash(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Save_QV_MoreGameType(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Save_QV_ReviewType(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Set_QV_BonusSlideTime(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Get_QV_SPGameCntAndTime(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Save_QV_SPGameCnt(const ServerAddresses& addresses, const CommonMgr& store, int nCount);
ServerRequest Get_QV_JumpGameTime(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Set_QV_JumpGameTime(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Get_QV_DuckGameTime(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Set_QV_DuckGameTime(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Get_QV_BankCash(const ServerAddresses& addresses, const CommonMgr& store);
ServerRequest Add_QV_BankCashAndCredits(const ServerAddresses& addresses, const CommonMgr& store, int type,
                                        std::int64_t credit);
ServerRequest Save_QV_BuyItem(const ServerAddresses& addresses, const CommonMgr& store, std::string_view buy_name,
                              std::string_view buy_price);
ServerRequest Get_QV_RankNoWeb(const ServerAddresses& addresses);

} // namespace server_requests

// The device identifier as the log may show it: its first characters and an ellipsis,
// never the whole identifier.
std::string AbbreviatedDeviceId(std::string_view deviceId);

} // namespace casino
