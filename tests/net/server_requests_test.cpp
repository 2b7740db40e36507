/*
 * Checks, from one table of cases, that each request to the server has the right method, address,
 * form fields and reply action. A row is used twice: its free builder function makes a
 * ServerRequest that is compared directly, then the matching DataMgr task sends through a fake
 * HTTP client whose record is compared with the same expected values. Builder and link therefore
 * cannot drift apart unnoticed. The player state has to be filled in before either half runs,
 * since the expected fields are spelled out from it. Two plain tests at the end cover the address
 * table and the shortened device id.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "net/server_addresses.h"
#include "net/server_request.h"
#include "link_fixture.h"
#include "net/data_mgr.h"

namespace casino {
namespace {

// One row of the table. m_build and m_send must stand for the same call with the same arguments,
// as with -5 in both halves of the Save_QV_Point row, because both are held to one set of expected
// values.
struct FormCase {
    const char* m_name;
    // Builders that take just the addresses and the store are named directly; the others are
    // wrapped in a lambda that drops the unused store or supplies the extra arguments.
    std::function<ServerRequest(const ServerAddresses&, const CommonMgr&)> m_build;
    // The lambdas capture nothing and merely pass on the member function's Task, so the task does
    // not depend on the lambda that returned it.
    std::function<Task(DataMgr&)> m_send;
    HttpMethod m_method;
    // Begins with a slash and is appended to kBase as it stands, so kBase has to end without one.
    const char* m_path;
    // Names are compared with their case: Get_QV_Point expects "Device_uid" where the other rows
    // have "device_uid". Values are the plain text before any form encoding, so the ampersand in
    // the user name stays as it is.
    FormFields m_fields;
    // Compared on the built request only; the fake client's record is checked for method, address
    // and fields.
    ReplyAction m_onSuccess;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const FormCase& formCase, std::ostream* out) { *out << formCase.m_name; }

namespace sr = server_requests;

// The store below holds: device "dev-1", name "Ann & Bob", balance 4200, best win
// 3000000000 (beyond 32 bits) with 7 hits.
const FormCase kFormCases[] = {
    {"MakeDeviceId", sr::MakeDeviceId, [](DataMgr& l) { return l.MakeDeviceId(); },
     HttpMethod::PostForm, "/Zel/make_device_id2.php",
     {{"device_uid", "dev-1"}, {"user_name", "Ann & Bob"}}, ReplyAction::StartGetPoint},
    {"Get_QV_Point", sr::Get_QV_Point, [](DataMgr& l) { return l.Get_QV_Point(); },
     HttpMethod::PostForm, "/Zel/get_point.php", {{"Device_uid", "dev-1"}},
     ReplyAction::Point},
    {"Get_QV_SystemInfo", [](const ServerAddresses& a, const CommonMgr&) { return sr::Get_QV_SystemInfo(a); },
     [](DataMgr& l) { return l.Get_QV_SystemInfo(); },
     HttpMethod::Get, "/Zel/get_system_info_and.php", {}, ReplyAction::SystemInfo},
    {"Save_QV_Name", sr::Save_QV_Name, [](DataMgr& l) { return l.Save_QV_Name(); },
     HttpMethod::PostForm, "/Zel/save_name_only.php",
     {{"device_uid", "dev-1"}, {"user_name", "Ann & Bob"}}, ReplyAction::LogBody},
    {"Save_QV_Point",
     [](const ServerAddresses& a, const CommonMgr& s) { return sr::Save_QV_Point(a, s, -5); },
     [](DataMgr& l) { return l.Save_QV_Point(-5); },
     HttpMethod::PostForm, "/Zel/save_long_point_bank2.php",
     {{"device_uid", "dev-1"},
      {"user_name", "Ann & Bob"},
      {"game_point", "-5"},
      {"max_win_cash", "3000000000"},
      {"max_win_hit", "7"}},
     ReplyAction::LogBody},
    {"Save_QV_PointBeyondThirtyTwoBits",
     [](const ServerAddresses& a, const CommonMgr& s) { return sr::Save_QV_Point(a, s, 123456789012345); },
     [](DataMgr& l) { return l.Save_QV_Point(123456789012345); },
     HttpMethod::PostForm, "/Zel/save_long_point_bank2.php",
     {{"device_uid", "dev-1"},
      {"user_name", "Ann & Bob"},
      {"game_point", "123456789012345"},
      {"max_win_cash", "3000000000"},
      {"max_win_hit", "7"}},
     ReplyAction::LogBody},
    {"Get_QV_BonusTime", sr::Get_QV_BonusTime, [](DataMgr& l) { return l.Get_QV_BonusTime(); },
     HttpMethod::PostForm, "/Zel/get_bonus_time.php",
     {{"device_uid", "dev-1"}}, ReplyAction::BonusTime},
    {"Set_QV_BonusTime", sr::Set_QV_BonusTime, [](DataMgr& l) { return l.Set_QV_BonusTime(); },
     HttpMethod::PostForm, "/Zel/save_bonus_time.php",
     {{"device_uid", "dev-1"}}, ReplyAction::BonusTimeSaved},
    {"Get_QV_BonusCash", sr::Get_QV_BonusCash, [](DataMgr& l) { return l.Get_QV_BonusCash(); },
     HttpMethod::PostForm, "/Zel/get_bonus_point2.php",
     {{"device_uid", "dev-1"}}, ReplyAction::BonusCash},
    {"Save_QV_MoreGameType", sr::Save_QV_MoreGameType, [](DataMgr& l) { return l.Save_QV_MoreGameType(); },
     HttpMethod::PostForm, "/Zel/save_moregame_type.php",
     {{"device_uid", "dev-1"}}, ReplyAction::Nothing},
    {"Save_QV_ReviewType", sr::Save_QV_ReviewType, [](DataMgr& l) { return l.Save_QV_ReviewType(); },
     HttpMethod::PostForm, "/Zel/save_review_type2.php",
     {{"device_uid", "dev-1"}}, ReplyAction::Nothing},
    {"Set_QV_BonusSlideTime", sr::Set_QV_BonusSlideTime, [](DataMgr& l) { return l.Set_QV_BonusSlideTime(); },
     HttpMethod::PostForm, "/Zel/save_slide_time.php",
     {{"device_uid", "dev-1"}}, ReplyAction::Nothing},
    {"Get_QV_SPGameCntAndTime", sr::Get_QV_SPGameCntAndTime, [](DataMgr& l) { return l.Get_QV_SPGameCntAndTime(); },
     HttpMethod::PostForm, "/Zel/get_slide_count.php",
     {{"device_uid", "dev-1"}}, ReplyAction::SPGameCnt},
    {"Save_QV_SPGameCnt",
     [](const ServerAddresses& a, const CommonMgr& s) { return sr::Save_QV_SPGameCnt(a, s, 12); },
     [](DataMgr& l) { return l.Save_QV_SPGameCnt(12); },
     HttpMethod::PostForm, "/Zel/save_slide_count.php", {{"device_uid", "dev-1"}, {"sp_count", "12"}},
     ReplyAction::Nothing},
    {"Get_QV_JumpGameTime", sr::Get_QV_JumpGameTime, [](DataMgr& l) { return l.Get_QV_JumpGameTime(); },
     HttpMethod::PostForm, "/Zel/get_jump_time.php",
     {{"device_uid", "dev-1"}}, ReplyAction::JumpGameTime},
    {"Set_QV_JumpGameTime", sr::Set_QV_JumpGameTime, [](DataMgr& l) { return l.Set_QV_JumpGameTime(); },
     HttpMethod::PostForm, "/Zel/save_jump_time.php",
     {{"device_uid", "dev-1"}}, ReplyAction::Nothing},
    {"Get_QV_DuckGameTime", sr::Get_QV_DuckGameTime, [](DataMgr& l) { return l.Get_QV_DuckGameTime(); },
     HttpMethod::PostForm, "/Zel/get_duckgame_time.php",
     {{"device_uid", "dev-1"}}, ReplyAction::DuckGameTime},
    {"Set_QV_DuckGameTime", sr::Set_QV_DuckGameTime, [](DataMgr& l) { return l.Set_QV_DuckGameTime(); },
     HttpMethod::PostForm, "/Zel/save_duckgame_time.php",
     {{"device_uid", "dev-1"}}, ReplyAction::Nothing},
    {"Get_QV_BankCash", sr::Get_QV_BankCash, [](DataMgr& l) { return l.Get_QV_BankCash(); },
     HttpMethod::PostForm, "/Zel/get_bank_cash.php",
     {{"device_uid", "dev-1"}}, ReplyAction::BankCash},
    {"Add_QV_BankCashAndCredits",
     [](const ServerAddresses& a, const CommonMgr& s) { return sr::Add_QV_BankCashAndCredits(a, s, 2, 5000000000); },
     [](DataMgr& l) { return l.Add_QV_BankCashAndCredits(2, 5000000000); },
     HttpMethod::PostForm, "/Zel/add_bankcredits2.php",
     {{"device_uid", "dev-1"}, {"game_point", "5000000000"}, {"bank_type", "2"}}, ReplyAction::Nothing},
    {"Save_QV_BuyItem",
     [](const ServerAddresses& a, const CommonMgr& s) { return sr::Save_QV_BuyItem(a, s, "bank_3", "$4.99"); },
     [](DataMgr& l) { return l.Save_QV_BuyItem("bank_3", "$4.99"); },
     HttpMethod::PostForm, "/Zel/save_buy.php",
     {{"device_uid", "dev-1"},
      {"user_name", "Ann & Bob"},
      {"game_point", "4200"},
      {"buy_name", "bank_3"},
      {"buy_price", "$4.99"}},
     ReplyAction::LogBody},
    {"Get_QV_RankNoWeb", [](const ServerAddresses& a, const CommonMgr&) { return sr::Get_QV_RankNoWeb(a); },
     [](DataMgr& l) { return l.Get_QV_RankNoWeb(); },
     HttpMethod::Get, "/Zel/rank_db.php", {}, ReplyAction::RankNoWeb},
};

// LinkFixture supplies the store, the link and the fake client, and WithParamInterface adds
// GetParam for the current row.
class FormTableTest : public test::LinkFixture, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormTableTest, SendsTheFieldsInOrder) {
    const FormCase& formCase = GetParam();
    CommonMgr& store = Store();
    store.DEVICE_UUID = "dev-1";
    store.USER_NAME = "Ann & Bob";
    // Shows up only in the Save_QV_BuyItem row, as game_point "4200". The Save_QV_Point rows
    // expect the amount passed in, so sending the stored balance there by mistake would fail.
    store.SetCash(4200);
    // Larger than 2147483647, so passing through a signed 32-bit integer on the way to text would
    // change the digits.
    store.MAX_WIN_CASH = 3000000000;
    store.MAX_WIN_HIT = 7;
    const ServerAddresses addresses = ServerAddresses::ForBase(test::LinkFixture::kBase);
    // Building must not send anything; the request count checked further down would otherwise be
    // two.
    const ServerRequest request = formCase.m_build(addresses, store);
    EXPECT_EQ(request.m_method, formCase.m_method);
    EXPECT_EQ(request.m_url, std::string(kBase) + formCase.m_path);
    EXPECT_EQ(request.m_fields, formCase.m_fields);
    EXPECT_EQ(request.m_onSuccess, formCase.m_onSuccess);

    // The same request as the link sends it over HTTP.
    Start(formCase.m_send(Link()));
    // Stops the test here if nothing was sent, because the lines below read the last request. It
    // also catches a call that sends twice.
    ASSERT_EQ(m_http.Requests().size(), 1U);
    const test::FakeHttpClient::Sent& sent = m_http.Last();
    EXPECT_EQ(sent.m_method, formCase.m_method);
    EXPECT_EQ(sent.m_url, std::string(kBase) + formCase.m_path);
    EXPECT_EQ(sent.m_fields, formCase.m_fields);
}

// The row name becomes the last part of the test name, so it must be unique and made of letters,
// digits and underscores. That is why the second Save_QV_Point row carries a longer name.
INSTANTIATE_TEST_SUITE_P(Requests, FormTableTest, ::testing::ValuesIn(kFormCases),
                         [](const ::testing::TestParamInfo<FormCase>& param) { return param.param.m_name; });

TEST(ServerAddressesTest, PicturesAndTrailingSlash) {
    // The base ends in a slash here, unlike kBase, and the results must still have a single slash
    // before "Zel".
    const ServerAddresses addresses = ServerAddresses::ForBase("http://pics.test/");
    EXPECT_EQ(addresses.urlGet_QV_Point, "http://pics.test/Zel/get_point.php");
    EXPECT_EQ(addresses.urlWebMatch1, "http://pics.test/Zel/MatchMini/image_item1.png");
    EXPECT_EQ(addresses.urlWebMatch5, "http://pics.test/Zel/MatchMini/image_item5.png");
    // The array counts from 0 but the picture files from 1, so index 0 is 1.jpg and index 24 is
    // 25.jpg.
    EXPECT_EQ(addresses.urlWebSlideMini[0], "http://pics.test/Zel/SlideMini/1.jpg");
    EXPECT_EQ(addresses.urlWebSlideMini[24], "http://pics.test/Zel/SlideMini/25.jpg");
    EXPECT_EQ(addresses.urlWebPopup1, "http://pics.test/Zel/Image/image1_update.jpg");
    EXPECT_EQ(addresses.urlWebPopup2, "http://pics.test/Zel/Image/image2_notice.jpg");
    EXPECT_EQ(addresses.urlWebPopup3, "http://pics.test/Zel/Image/image3_bonus.jpg");
    EXPECT_EQ(addresses.urlWebPopup4, "http://pics.test/Zel/Image/image4_moregame.jpg");
}

TEST(DeviceIdLogTest, ShowsOnlyTheFirstEightCharacters) {
    // Twenty characters go in; the first eight and an ellipsis come out.
    EXPECT_EQ(AbbreviatedDeviceId("0123456789abcdef0123"), "01234567\u2026");
    // Fewer than eight characters are kept whole, and the ellipsis is added even though nothing
    // was cut.
    EXPECT_EQ(AbbreviatedDeviceId("abc"), "abc\u2026");
}

} // namespace
} // namespace casino
