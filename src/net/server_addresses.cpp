#include "net/server_addresses.h"

#include <fmt/format.h>

namespace casino {

namespace {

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
    addresses.urlMakeDeviceId = Below(base, "/Zel/make_device_id2.php");
    addresses.urlGet_QV_Point = Below(base, "/Zel/get_point.php");
    addresses.urlGet_QV_SystemInfo = Below(base, "/Zel/get_system_info_and.php");
    addresses.urlSave_QV_Name = Below(base, "/Zel/save_name_only.php");
    addresses.urlSave_QV_Point = Below(base, "/Zel/save_long_point_bank2.php");
    addresses.urlGet_QV_BonusTime = Below(base, "/Zel/get_bonus_time.php");
    addresses.urlSave_QV_BonusTime = Below(base, "/Zel/save_bonus_time.php");
    addresses.urlGet_QV_BonusCash = Below(base, "/Zel/get_bonus_point2.php");
    addresses.urlSave_QV_MoreGameType = Below(base, "/Zel/save_moregame_type.php");
    addresses.urlSave_QV_ReviewType = Below(base, "/Zel/save_review_type2.php");
    addresses.urlSave_QV_BonusSlideTime = Below(base, "/Zel/save_slide_time.php");
    addresses.urlGet_QV_SP_Cnt = Below(base, "/Zel/get_slide_count.php");
    addresses.urlSave_QV_SP_Cnt = Below(base, "/Zel/save_slide_count.php");
    addresses.urlGet_QV_JumpGameTime = Below(base, "/Zel/get_jump_time.php");
    addresses.urlSave_QV_JumpGameTime = Below(base, "/Zel/save_jump_time.php");
    addresses.urlGet_QV_DuckGameTime = Below(base, "/Zel/get_duckgame_time.php");
    addresses.urlSave_QV_DuckGameTime = Below(base, "/Zel/save_duckgame_time.php");
    addresses.urlGet_QV_BankCash = Below(base, "/Zel/get_bank_cash.php");
    addresses.urlAdd_QV_BankCashAndCredits = Below(base, "/Zel/add_bankcredits2.php");
    addresses.urlSave_QV_BuyItem = Below(base, "/Zel/save_buy.php");
    addresses.urlRankNoWeb_qv = Below(base, "/Zel/rank_db.php");

    addresses.urlWebMatch1 = Below(base, "/Zel/MatchMini/image_item1.png");
    addresses.urlWebMatch2 = Below(base, "/Zel/MatchMini/image_item2.png");
    addresses.urlWebMatch3 = Below(base, "/Zel/MatchMini/image_item3.png");
    addresses.urlWebMatch4 = Below(base, "/Zel/MatchMini/image_item4.png");
    addresses.urlWebMatch5 = Below(base, "/Zel/MatchMini/image_item5.png");
    addresses.urlWebPopup1 = Below(base, "/Zel/Image/image1_update.jpg");
    addresses.urlWebPopup2 = Below(base, "/Zel/Image/image2_notice.jpg");
    addresses.urlWebPopup3 = Below(base, "/Zel/Image/image3_bonus.jpg");
    addresses.urlWebPopup4 = Below(base, "/Zel/Image/image4_moregame.jpg");
    addresses.FillSlidePictures(base);
    return addresses;
}

void ServerAddresses::FillSlidePictures(std::string_view baseAddress) {
    const std::string_view base = TrimmedBase(baseAddress);
    for (std::size_t index = 0; index < SLIDE_PICTURE_COUNT; ++index) {
        urlWebSlideMini[index] = fmt::format("{}/Zel/SlideMini/{}.jpg", base, index + 1);
    }
}

} // namespace casino
