/*
 * Builds the requests of the game server protocol as plain values and sends nothing itself. Each
 * builder joins an address from ServerAddresses with form fields taken from the store or its
 * arguments, and names the ReplyAction that is to follow success. That action links a request to
 * its reply: Apply in server_replies uses it to choose the handler. Nearly all builders go through
 * Post, which puts the device identifier first; the two that need no player data use PlainGet.
 */
#include "net/server_request.h"

#include <utility>

#include "net/protocol.h"
#include "net/server_addresses.h"
#include "state/common_mgr.h"

namespace casino {

namespace {


// The operation name ends up in the request as a string_view, so it must outlive the request; the
// builders here pass string literals.
ServerRequest Post(std::string_view operation, const std::string& url, const CommonMgr& store,
                   ReplyAction onSuccess, FormFields more = {}) {
    // Initialised by position, so the values must follow the member order of ServerRequest. The
    // empty braces are the form fields, filled in below.
    ServerRequest request{operation, HttpMethod::PostForm, url, {}, onSuccess};
    request.m_fields.reserve(1 + more.size());
    // The device identifier comes before the operation's own fields, which keep the order in which
    // the builder lists them.
    request.m_fields.emplace_back(std::string(protocol::DEVICE_FIELD), store.DEVICE_UUID);
    // `more` is taken by value, so its strings belong to this call and can be moved instead of
    // copied.
    for (auto& field : more) {
        request.m_fields.push_back(std::move(field));
    }
    return request;
}

// Takes no store and sends no fields, so the request is the same for every player.
ServerRequest PlainGet(std::string_view operation, const std::string& url, ReplyAction onSuccess) {
    return ServerRequest{operation, HttpMethod::Get, url, {}, onSuccess};
}

// Copies the name into a string of its own, because a form field owns its text while the protocol
// names are only views.
std::pair<std::string, std::string> Field(std::string_view name, std::string value) {
    return {std::string(name), std::move(value)};
}

} // namespace

namespace server_requests {

// Sends the device and the player's name. Success leads to StartGetPoint, so the player record is
// asked for only after the registration went through.
ServerRequest MakeDeviceId(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("MakeDeviceId", addresses.urlMakeDeviceId, store, ReplyAction::StartGetPoint,
                {Field(protocol::USER_NAME_FIELD, store.USER_NAME)});
}

ServerRequest Get_QV_Point(const ServerAddresses& addresses, const CommonMgr& store) {
    // Built by hand because Post would send the identifier under DEVICE_FIELD, while this
    // operation uses PLAYER_RECORD_DEVICE_FIELD.
    ServerRequest request{"Get_QV_Point", HttpMethod::PostForm, addresses.urlGet_QV_Point, {}, ReplyAction::Point};
    request.m_fields.push_back(Field(protocol::PLAYER_RECORD_DEVICE_FIELD, store.DEVICE_UUID));
    return request;
}

ServerRequest Get_QV_SystemInfo(const ServerAddresses& addresses) {
    return PlainGet("Get_QV_SystemInfo", addresses.urlGet_QV_SystemInfo, ReplyAction::SystemInfo);
}

ServerRequest Save_QV_Name(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Save_QV_Name", addresses.urlSave_QV_Name, store, ReplyAction::LogBody,
                {Field(protocol::USER_NAME_FIELD, store.USER_NAME)});
}

// The balance is the caller's `point`, not store.Cash(), whereas the name and the best win are
// read from the store at the time of the call.
ServerRequest Save_QV_Point(const ServerAddresses& addresses, const CommonMgr& store, std::int64_t point) {
    return Post("Save_QV_Point", addresses.urlSave_QV_Point, store, ReplyAction::LogBody,
                {Field(protocol::USER_NAME_FIELD, store.USER_NAME), Field(protocol::GAME_POINT_FIELD, std::to_string(point)),
                 Field(protocol::MAX_WIN_CASH_FIELD, std::to_string(store.MAX_WIN_CASH)),
                 Field(protocol::MAX_WIN_HIT_FIELD, std::to_string(store.MAX_WIN_HIT))});
}

ServerRequest Get_QV_BonusTime(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Get_QV_BonusTime", addresses.urlGet_QV_BonusTime, store, ReplyAction::BonusTime);
}

// The form holds the device identifier and no time value. Its address member begins with urlSave,
// as do those of the other Set_ builders.
ServerRequest Set_QV_BonusTime(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Set_QV_BonusTime", addresses.urlSave_QV_BonusTime, store, ReplyAction::BonusTimeSaved);
}

ServerRequest Get_QV_BonusCash(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Get_QV_BonusCash", addresses.urlGet_QV_BonusCash, store, ReplyAction::BonusCash);
}

ServerRequest Save_QV_MoreGameType(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Save_QV_MoreGameType", addresses.urlSave_QV_MoreGameType, store, ReplyAction::Nothing);
}

ServerRequest Save_QV_ReviewType(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Save_QV_ReviewType", addresses.urlSave_QV_ReviewType, store, ReplyAction::Nothing);
}

ServerRequest Set_QV_BonusSlideTime(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Set_QV_BonusSlideTime", addresses.urlSave_QV_BonusSlideTime, store, ReplyAction::Nothing);
}

// One reply brings both the count and the slide time, which DispGetQVSPGameCnt stores.
ServerRequest Get_QV_SPGameCntAndTime(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Get_QV_SPGameCntAndTime", addresses.urlGet_QV_SP_Cnt, store, ReplyAction::SPGameCnt);
}

// The count is sent exactly as given, with no range check, so limits are up to the caller.
ServerRequest Save_QV_SPGameCnt(const ServerAddresses& addresses, const CommonMgr& store, int nCount) {
    return Post("Save_QV_SPGameCnt", addresses.urlSave_QV_SP_Cnt, store, ReplyAction::Nothing,
                {Field(protocol::SLIDE_COUNT_FIELD, std::to_string(nCount))});
}

ServerRequest Get_QV_JumpGameTime(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Get_QV_JumpGameTime", addresses.urlGet_QV_JumpGameTime, store, ReplyAction::JumpGameTime);
}

ServerRequest Set_QV_JumpGameTime(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Set_QV_JumpGameTime", addresses.urlSave_QV_JumpGameTime, store, ReplyAction::Nothing);
}

ServerRequest Get_QV_DuckGameTime(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Get_QV_DuckGameTime", addresses.urlGet_QV_DuckGameTime, store, ReplyAction::DuckGameTime);
}

ServerRequest Set_QV_DuckGameTime(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Set_QV_DuckGameTime", addresses.urlSave_QV_DuckGameTime, store, ReplyAction::Nothing);
}

ServerRequest Get_QV_BankCash(const ServerAddresses& addresses, const CommonMgr& store) {
    return Post("Get_QV_BankCash", addresses.urlGet_QV_BankCash, store, ReplyAction::BankCash);
}

ServerRequest Add_QV_BankCashAndCredits(const ServerAddresses& addresses, const CommonMgr& store, int type,
                                        std::int64_t credit) {
    // The form lists the credit before the type, the reverse of the parameters. The credit travels
    // under GAME_POINT_FIELD, the name that Save_QV_Point uses for the balance.
    return Post("Add_QV_BankCashAndCredits", addresses.urlAdd_QV_BankCashAndCredits, store, ReplyAction::Nothing,
                {Field(protocol::GAME_POINT_FIELD, std::to_string(credit)), Field(protocol::BANK_TYPE_FIELD, std::to_string(type))});
}

ServerRequest Save_QV_BuyItem(const ServerAddresses& addresses, const CommonMgr& store, std::string_view buy_name,
                              std::string_view buy_price) {
    // The item name and price arrive as views and are copied into strings, so the request stays
    // valid after the caller's text is gone. The balance sent along is store.Cash() at this
    // moment.
    return Post("Save_QV_BuyItem", addresses.urlSave_QV_BuyItem, store, ReplyAction::LogBody,
                {Field(protocol::USER_NAME_FIELD, store.USER_NAME), Field(protocol::GAME_POINT_FIELD, std::to_string(store.Cash())),
                 Field(protocol::BUY_NAME_FIELD, std::string(buy_name)), Field(protocol::BUY_PRICE_FIELD, std::string(buy_price))});
}

ServerRequest Get_QV_RankNoWeb(const ServerAddresses& addresses) {
    return PlainGet("Get_QV_RankNoWeb", addresses.urlRankNoWeb_qv, ReplyAction::RankNoWeb);
}

} // namespace server_requests

std::string AbbreviatedDeviceId(std::string_view deviceId) {
    constexpr std::size_t kShown = 8;
    // Counts bytes, not characters: "0123456789" becomes "01234567" and the ellipsis. An empty
    // identifier gives the ellipsis alone, since substr accepts position 0 of an empty view.
    return std::string(deviceId.substr(0, kShown)) + "\u2026";
}

} // namespace casino
