// One break of the bank against a real casino-server: the pot the server saved from the
// player's losses moves into the balance on the server, and the next opening costs the
// next tier.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bank_fixture.h"
#include "tests/server/support/server_process.h"

namespace casino::test {
namespace {

using Json = nlohmann::json;

constexpr const char* kServerConfig = "[rate_limit]\nrequests_per_second = 0\n[bank]\nshare_percent = 10\n";

class BankServerTest : public BankFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(CASINO_SERVER_BINARY)) {
            GTEST_SKIP() << "casino-server is not built at " << CASINO_SERVER_BINARY;
        }
        m_server = std::make_unique<ServerProcess>(ServerProcess::Options{m_serverFolder.Path(), {}, kServerConfig, {}});
        Begin({.m_mode = PurchaseTestMode::Approve,
               .m_serverBaseAddress = fmt::format("http://127.0.0.1:{}", m_server->Port())});
    }

    void TearDown() override {
        End();
        if (m_server) {
            m_server->Stop();
        }
    }

    // The server's answer to one script, read straight from it.
    Json Ask(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields) const {
        const auto reply = m_server->Post(path, FormOf(fields));
        EXPECT_EQ(reply.status, 200U) << path << ": " << reply.body;
        return Json::parse(reply.body, nullptr, false);
    }

    // Steps frames until the condition holds; the replies come in real time while the
    // virtual clock only moves with the frames.
    bool FramesUntil(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            Drive().Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Asks the server for the bank through the client's link and opens it, as the table's
    // bank button and per-frame handler do.
    void OpenFromTheServer() {
        GameObject* caller = m_engine->FindObject("Caller");
        ASSERT_NE(caller, nullptr);
        caller->GetComponent<Component>()->StartTask(DataMgr::instance()->Get_QV_BankCash());
        ASSERT_TRUE(FramesUntil([this] { return Store().ShowBankPannel; }));
        Store().ShowBankPannel = false;
        Store().ShowKenoBankCoroutine(Store().BankCash, Store().BankStep);
        Drive().Frames(2);
        WaitForStore();
    }

    TemporaryFolder m_serverFolder;
    std::unique_ptr<ServerProcess> m_server;
};

TEST_F(BankServerTest, BreakingMovesThePotIntoTheBalanceOnTheServer) {
    const std::pair<std::string, std::string> device{"device_uid", kDeviceId};
    Ask("/Zel/make_device_id2.php", {device, {"user_name", "PLAYER"}});
    // A loss of $400.00 puts a tenth of it into the bank.
    for (const char* balance : {"100000", "60000"}) {
        Ask("/Zel/save_long_point_bank2.php",
            {device, {"user_name", "PLAYER"}, {"game_point", balance}, {"max_win_cash", "0"}, {"max_win_hit", "0"}});
    }
    Store().SetCash(60000);

    OpenFromTheServer();
    EXPECT_EQ(Store().BankCash, 4000);
    EXPECT_EQ(Store().BankStep, 0);
    EXPECT_EQ(Text("m_BagCashText"), "40.00");
    EXPECT_EQ(Text("m_PriceText"), "$2.99");

    ASSERT_TRUE(Drive().Click("m_ButtonOpen"));
    ASSERT_TRUE(FramesUntil([this] { return Store().reflash_cash && DataMgr::InFlightCount() == 0; }));
    EXPECT_EQ(Store().Cash(), 64000);
    EXPECT_EQ(Text("m_BagCashText"), "0");

    const Json player = Ask("/Zel/get_point.php", {{"Device_uid", kDeviceId}});
    ASSERT_TRUE(player.is_array() && !player.empty()) << player.dump();
    EXPECT_EQ(player[0]["point"], 64000);
    const Json bank = Ask("/Zel/get_bank_cash.php", {device});
    ASSERT_TRUE(bank.is_array() && !bank.empty()) << bank.dump();
    EXPECT_EQ(bank[0]["bank_cash"], 0);
    EXPECT_EQ(bank[0]["bank_step"], 1);

    // The next opening finds the emptied pot and the next tier's price.
    ASSERT_TRUE(Drive().Click("m_ButtonExit"));
    Drive().Frames(1);
    OpenFromTheServer();
    EXPECT_EQ(Text("m_BagCashText"), "0.00");
    EXPECT_EQ(Text("m_PriceText"), "$5.99");
}

} // namespace
} // namespace casino::test
