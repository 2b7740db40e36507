#pragma once

// The game server's protocol as both ends see it: the script paths under the server's
// base address and the names of the form fields they take. The client link builds its
// requests from these and casino-server routes and reads them by the same names, so the
// two cannot drift apart. Header only, with no dependencies, for the server's sake.

#include <string_view>

namespace casino::protocol {

// The folder that holds every script and picture.
inline constexpr std::string_view FOLDER = "/Zel/";

// ---- scripts ----------------------------------------------------------------------------
inline constexpr std::string_view MAKE_DEVICE_ID = "/Zel/make_device_id2.php";
inline constexpr std::string_view GET_POINT = "/Zel/get_point.php";
inline constexpr std::string_view GET_SYSTEM_INFO = "/Zel/get_system_info_and.php";
inline constexpr std::string_view SAVE_NAME = "/Zel/save_name_only.php";
inline constexpr std::string_view SAVE_POINT = "/Zel/save_long_point_bank2.php";
inline constexpr std::string_view GET_BONUS_TIME = "/Zel/get_bonus_time.php";
inline constexpr std::string_view SAVE_BONUS_TIME = "/Zel/save_bonus_time.php";
inline constexpr std::string_view GET_BONUS_POINT = "/Zel/get_bonus_point2.php";
inline constexpr std::string_view SAVE_MORE_GAME = "/Zel/save_moregame_type.php";
inline constexpr std::string_view SAVE_REVIEW = "/Zel/save_review_type2.php";
inline constexpr std::string_view SAVE_SLIDE_TIME = "/Zel/save_slide_time.php";
inline constexpr std::string_view GET_SLIDE_COUNT = "/Zel/get_slide_count.php";
inline constexpr std::string_view SAVE_SLIDE_COUNT = "/Zel/save_slide_count.php";
inline constexpr std::string_view GET_JUMP_TIME = "/Zel/get_jump_time.php";
inline constexpr std::string_view SAVE_JUMP_TIME = "/Zel/save_jump_time.php";
inline constexpr std::string_view GET_DUCK_TIME = "/Zel/get_duckgame_time.php";
inline constexpr std::string_view SAVE_DUCK_TIME = "/Zel/save_duckgame_time.php";
inline constexpr std::string_view GET_BANK_CASH = "/Zel/get_bank_cash.php";
inline constexpr std::string_view ADD_BANK_CREDITS = "/Zel/add_bankcredits2.php";
inline constexpr std::string_view SAVE_BUY = "/Zel/save_buy.php";
inline constexpr std::string_view RANKING = "/Zel/rank_db.php";

// ---- form fields ------------------------------------------------------------------------
inline constexpr std::string_view DEVICE_FIELD = "device_uid";
// The player record script alone spells its device field with a capital letter.
inline constexpr std::string_view PLAYER_RECORD_DEVICE_FIELD = "Device_uid";
inline constexpr std::string_view USER_NAME_FIELD = "user_name";
inline constexpr std::string_view GAME_POINT_FIELD = "game_point";
inline constexpr std::string_view MAX_WIN_CASH_FIELD = "max_win_cash";
inline constexpr std::string_view MAX_WIN_HIT_FIELD = "max_win_hit";
inline constexpr std::string_view SLIDE_COUNT_FIELD = "sp_count";
inline constexpr std::string_view BANK_TYPE_FIELD = "bank_type";
inline constexpr std::string_view BUY_NAME_FIELD = "buy_name";
inline constexpr std::string_view BUY_PRICE_FIELD = "buy_price";

} // namespace casino::protocol
