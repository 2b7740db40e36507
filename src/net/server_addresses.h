#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace casino {

// The full addresses of the game server's scripts and pictures, each the server's base
// address followed by a fixed path. The field names are the settings the rest of the
// game refers to (for example `urlWebSlideMini[i]` in the slide puzzle).
struct ServerAddresses {
    static constexpr std::size_t SLIDE_PICTURE_COUNT = 25;

    // The scripts.
    std::string urlMakeDeviceId;
    std::string urlGet_QV_Point;
    std::string urlGet_QV_SystemInfo;
    std::string urlSave_QV_Name;
    std::string urlSave_QV_Point;
    std::string urlGet_QV_BonusTime;
    std::string urlSave_QV_BonusTime;
    std::string urlGet_QV_BonusCash;
    std::string urlSave_QV_MoreGameType;
    std::string urlSave_QV_ReviewType;
    std::string urlSave_QV_BonusSlideTime;
    std::string urlGet_QV_SP_Cnt;
    std::string urlSave_QV_SP_Cnt;
    std::string urlGet_QV_JumpGameTime;
    std::string urlSave_QV_JumpGameTime;
    std::string urlGet_QV_DuckGameTime;
    std::string urlSave_QV_DuckGameTime;
    std::string urlGet_QV_BankCash;
    std::string urlAdd_QV_BankCashAndCredits;
    std::string urlSave_QV_BuyItem;
    std::string urlRankNoWeb_qv;

    // The pictures: card-match items, slide puzzle pictures and web notice pictures.
    std::string urlWebMatch1;
    std::string urlWebMatch2;
    std::string urlWebMatch3;
    std::string urlWebMatch4;
    std::string urlWebMatch5;
    std::array<std::string, SLIDE_PICTURE_COUNT> urlWebSlideMini;
    std::string urlWebPopup1;
    std::string urlWebPopup2;
    std::string urlWebPopup3;
    std::string urlWebPopup4;

    // Every address below `baseAddress` (scheme and host, a trailing "/" is dropped).
    static ServerAddresses ForBase(std::string_view baseAddress);

    // The slide puzzle picture of number 1 to 25 below the base, as the link fills them
    // when it starts.
    void FillSlidePictures(std::string_view baseAddress);
};

} // namespace casino
