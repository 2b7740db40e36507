/*
 * Joins the server's base address with the fixed script and picture paths to give the complete set
 * of addresses the game requests. ForBase trims the base, fills the script, card and notice
 * fields, then hands the trimmed base to FillSlidePictures for the numbered slide pictures. The
 * fields own their text, so nothing refers to the caller's base afterwards, and a different base
 * takes effect only when the fields are filled again.
 */
#include "net/server_addresses.h"

#include <fmt/format.h>

#include "net/protocol.h"

namespace casino {

namespace {

// Returns a view into the caller's characters, valid only as long as they are; both callers use it
// up before they return.
std::string_view TrimmedBase(std::string_view baseAddress) {
    while (!baseAddress.empty() && baseAddress.back() == '/') {
        baseAddress.remove_suffix(1);
    }
    return baseAddress;
}

std::string Below(std::string_view base, std::string_view path) { return fmt::format("{}{}", base, path); }

} // namespace

ServerAddresses ServerAddresses::ForBase(std::string_view baseAddress) {
    const std::string_view base = TrimmedBase(baseAddress);
    ServerAddresses addresses;
    addresses.urlMakeDeviceId = Below(base, protocol::MAKE_DEVICE_ID);
    addresses.urlGet_QV_Point = Below(base, protocol::GET_POINT);
    addresses.urlGet_QV_SystemInfo = Below(base, protocol::GET_SYSTEM_INFO);
    addresses.urlSave_QV_Name = Below(base, protocol::SAVE_NAME);
    addresses.urlSave_QV_Point = Below(base, protocol::SAVE_POINT);
    addresses.urlGet_QV_BonusTime = Below(base, protocol::GET_BONUS_TIME);
    addresses.urlSave_QV_BonusTime = Below(base, protocol::SAVE_BONUS_TIME);
    addresses.urlGet_QV_BonusCash = Below(base, protocol::GET_BONUS_POINT);
    addresses.urlSave_QV_MoreGameType = Below(base, protocol::SAVE_MORE_GAME);
    addresses.urlSave_QV_ReviewType = Below(base, protocol::SAVE_REVIEW);
    addresses.urlSave_QV_BonusSlideTime = Below(base, protocol::SAVE_SLIDE_TIME);
    addresses.urlGet_QV_SP_Cnt = Below(base, protocol::GET_SLIDE_COUNT);
    addresses.urlSave_QV_SP_Cnt = Below(base, protocol::SAVE_SLIDE_COUNT);
    addresses.urlGet_QV_JumpGameTime = Below(base, protocol::GET_JUMP_TIME);
    addresses.urlSave_QV_JumpGameTime = Below(base, protocol::SAVE_JUMP_TIME);
    addresses.urlGet_QV_DuckGameTime = Below(base, protocol::GET_DUCK_TIME);
    addresses.urlSave_QV_DuckGameTime = Below(base, protocol::SAVE_DUCK_TIME);
    addresses.urlGet_QV_BankCash = Below(base, protocol::GET_BANK_CASH);
    addresses.urlAdd_QV_BankCashAndCredits = Below(base, protocol::ADD_BANK_CREDITS);
    addresses.urlSave_QV_BuyItem = Below(base, protocol::SAVE_BUY);
    addresses.urlRankNoWeb_qv = Below(base, protocol::RANKING);

    // FOLDER already ends in "/", so the subfolder follows it directly:
    // "/Zel/MatchMini/image_item1.png" below the base.
    addresses.urlWebMatch1 = Below(base, fmt::format("{}MatchMini/image_item{}.png", protocol::FOLDER, 1));
    addresses.urlWebMatch2 = Below(base, fmt::format("{}MatchMini/image_item{}.png", protocol::FOLDER, 2));
    addresses.urlWebMatch3 = Below(base, fmt::format("{}MatchMini/image_item{}.png", protocol::FOLDER, 3));
    addresses.urlWebMatch4 = Below(base, fmt::format("{}MatchMini/image_item{}.png", protocol::FOLDER, 4));
    addresses.urlWebMatch5 = Below(base, fmt::format("{}MatchMini/image_item{}.png", protocol::FOLDER, 5));
    addresses.urlWebPopup1 = Below(base, fmt::format("{}Image/image1_update.jpg", protocol::FOLDER));
    addresses.urlWebPopup2 = Below(base, fmt::format("{}Image/image2_notice.jpg", protocol::FOLDER));
    addresses.urlWebPopup3 = Below(base, fmt::format("{}Image/image3_bonus.jpg", protocol::FOLDER));
    addresses.urlWebPopup4 = Below(base, fmt::format("{}Image/image4_moregame.jpg", protocol::FOLDER));
    addresses.FillSlidePictures(base);
    return addresses;
}

void ServerAddresses::FillSlidePictures(std::string_view baseAddress) {
    // Trimmed here as well, since DataMgr::Awake passes the configured base as it stands; trimming
    // an already trimmed base changes nothing.
    const std::string_view base = TrimmedBase(baseAddress);
    for (std::size_t index = 0; index < SLIDE_PICTURE_COUNT; ++index) {
        // Picture files are numbered from 1 and the array from 0, so slot 0 holds "1.jpg" and slot
        // 24 holds "25.jpg".
        urlWebSlideMini[index] = fmt::format("{}{}SlideMini/{}.jpg", base, protocol::FOLDER, index + 1);
    }
}

} // namespace casino
