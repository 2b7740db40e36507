// The whole game against a real casino-server: a fresh data folder, the lobby's sync,
// one round of single-hand Jacks or Better, and the way back to the lobby.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_wiring.h"
#include "app/scenes.h"
#include "lobby/lobby_mgr.h"
#include "lobby/lobby_rules.h"
#include "platform/engine/button.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/services/platform.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/poker_mgr.h"
#include "state/common_mgr.h"
#include "state/money.h"
#include "tests/server/support/server_process.h"

namespace casino {
namespace {

class LobbyEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = std::make_unique<test::ServerProcess>(test::ServerProcess::Options{m_serverData.Path() / "server"});
        PlatformSettings settings;
        settings.m_serverBaseAddress = "http://127.0.0.1:" + std::to_string(m_server->Port());
        settings.m_dataFolder = m_clientData.Path() / "client";
        CompleteSettings(settings);
        m_platform = std::make_unique<app::PlatformScope>(std::move(settings), AudioOutput::Null);
        m_engine = std::make_unique<Engine>();
        m_connection = std::make_unique<app::GameConnection>(*m_engine);
        app::RegisterScenes();
        m_driver = std::make_unique<Driver>(*m_engine);
    }

    void TearDown() override {
        m_driver.reset();
        if (m_engine) {
            m_engine->Quit();
        }
        m_connection.reset();
        m_engine.reset();
        m_platform.reset();
    }

    // Steps frames, letting real time pass for the server's replies, until the condition
    // holds or 20 s of real time have gone.
    bool WaitFor(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            m_driver->Frames(1);
            // Only a reply on its way needs real time; everything else runs on virtual time.
            if (Platform::Instance().Http().PendingCount() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    // The balance the server keeps for this device.
    std::int64_t ServerBalance() const {
        const std::string device = Platform::Instance().Device().DeviceIdentifier();
        const test::HttpResult reply = m_server->Post("/Zel/get_point.php", test::FormOf({{"Device_uid", device}}));
        const nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
        if (!body.is_array() || body.empty() || !body[0].contains("point")) {
            ADD_FAILURE() << "the server's player record is unreadable: " << reply.body;
            return -1;
        }
        const nlohmann::json& point = body[0]["point"];
        return point.is_string() ? std::stoll(point.get<std::string>()) : point.get<std::int64_t>();
    }

    bool Shown(std::string_view path) const { return m_driver->IsActive(path); }
    bool Enabled(std::string_view path) const { return m_driver->IsInteractable(path).value_or(false); }
    std::string TextOf(std::string_view path) const { return m_driver->TextOf(path).value_or("<none>"); }
    LobbyMgr* Lobby() const {
        GameObject* object = m_engine->FindObject("LobbyMgr");
        return object != nullptr ? object->GetComponent<LobbyMgr>() : nullptr;
    }

    test::TemporaryFolder m_serverData;
    test::TemporaryFolder m_clientData;
    std::unique_ptr<test::ServerProcess> m_server;
    std::unique_ptr<app::PlatformScope> m_platform;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<app::GameConnection> m_connection;
    std::unique_ptr<Driver> m_driver;
};

TEST_F(LobbyEndToEndTest, APlayedRoundReachesTheLobbyAndTheServer) {
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    ASSERT_TRUE(WaitFor([this] {
        const LobbyMgr* lobby = Lobby();
        return CommonMgr::Instance().internet_connect && lobby != nullptr && !lobby->IsLoadingShown();
    })) << "the lobby's sync did not finish";
    const std::int64_t starting = ServerBalance();
    ASSERT_GT(starting, 0);
    EXPECT_EQ(TextOf("m_LobbyCash"), FormatMoney(starting, MoneyStyle::DollarsWithSign));
    EXPECT_EQ(CommonMgr::Instance().Cash(), starting);

    ASSERT_TRUE(m_driver->Click("m_btnHandSingle"));
    ASSERT_TRUE(m_driver->Click("Button (1)"));
    EXPECT_EQ(PokerHandsManager::CurrentMode(), PokerMode::JACKS_OR_BETTER_MODE);
    ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded("PokerRoom1_Scene") && Shown("m_dealButton"); }))
        << "the single-hand table did not open";

    ASSERT_TRUE(m_driver->Click("m_dealButton"));
    ASSERT_TRUE(WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); }));
    EXPECT_LT(CommonMgr::Instance().Cash(), starting) << "the deal takes the bet";
    ASSERT_TRUE(m_driver->Click("m_drawButton"));
    ASSERT_TRUE(WaitFor([this] {
        GameObject* table = m_engine->FindObject("PokerMgr");
        const PokerMgr* mgr = table != nullptr ? table->GetComponent<PokerMgr>() : nullptr;
        return mgr != nullptr && !mgr->m_isPlayingGame && !mgr->IsInvoking("AddCashByAnimation") &&
               Enabled("m_dealButton");
    })) << "the round did not end";
    const std::int64_t afterRound = CommonMgr::Instance().Cash();

    ASSERT_TRUE(m_driver->Click("m_ExitButton"));
    ASSERT_TRUE(WaitFor([this] { return Lobby() != nullptr && m_engine->Scenes().IsLoaded("LobbyScene"); }));
    m_driver->Frames(2);
    EXPECT_EQ(TextOf("m_LobbyCash"), FormatMoney(afterRound, MoneyStyle::DollarsWithSign));
    EXPECT_FALSE(Lobby()->IsLoadingShown());
    EXPECT_TRUE(WaitFor([&] { return ServerBalance() == afterRound; })) << "the server holds " << ServerBalance();
}

TEST_F(LobbyEndToEndTest, EveryVideoPokerButtonOpensAPlayableTableInBothHandModes) {
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    ASSERT_TRUE(WaitFor([this] { return CommonMgr::Instance().internet_connect && !Lobby()->IsLoadingShown(); }));
    struct HandMode {
        const char* switchButton;
        const char* scene;
    };
    for (const HandMode mode : {HandMode{"m_btnHandSingle", "PokerRoom1_Scene"}, HandMode{"m_btnHandMulti", "PokerRoom3_Scene"}}) {
        ASSERT_TRUE(m_driver->Click(mode.switchButton));
        for (int number = 1; number <= LobbyMgr::POKER_BUTTON_COUNT; ++number) {
            const std::string button = "Button (" + std::to_string(number) + ")";
            SCOPED_TRACE(std::string(mode.scene) + " " + button);
            ASSERT_TRUE(m_driver->Click(button));
            ASSERT_EQ(PokerHandsManager::CurrentMode(), PokerModeForButton(button).value());
            const std::string scene = mode.scene;
            ASSERT_TRUE(WaitFor([this, scene] { return m_engine->Scenes().IsLoaded(scene) && Enabled("m_dealButton"); }));
            const std::int64_t before = CommonMgr::Instance().Cash();
            ASSERT_TRUE(m_driver->Click("m_dealButton"));
            ASSERT_TRUE(WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); }));
            EXPECT_LT(CommonMgr::Instance().Cash(), before);
            ASSERT_TRUE(m_driver->Click("m_drawButton"));
            ASSERT_TRUE(WaitFor([this] { return Enabled("m_dealButton") && Enabled("m_ExitButton"); }));
            ASSERT_TRUE(m_driver->Click("m_ExitButton"));
            ASSERT_TRUE(WaitFor([this] { return Lobby() != nullptr && !Lobby()->IsLoadingShown(); }));
            EXPECT_EQ(TextOf("m_LobbyCash"), FormatMoney(CommonMgr::Instance().Cash(), MoneyStyle::DollarsWithSign));
        }
    }
}

TEST_F(LobbyEndToEndTest, TheProgramHeadlessOpensTheLobbyWithTheServersBalance) {
    const std::filesystem::path script = m_clientData.Path() / "lobby.txt";
    {
        std::ofstream out(script);
        out << "expect-text \"m_LobbyCash\" \"" << FormatMoney(100'000, MoneyStyle::DollarsWithSign) << "\"\n"
            << "expect-active \"m_LoadingPanel\" false\n"
            << "click \"Button (1)\"\n"
            << "wait 1\n"
            << "expect-active \"m_dealButton\" true\n";
    }
    const std::string server = "http://127.0.0.1:" + std::to_string(m_server->Port());
    const int status = test::RunCommand({CASINO_BINARY, "--headless", "--server", server, "--data-dir",
                                         (m_clientData.Path() / "program").string(), "--script", script.string()});
    EXPECT_EQ(status, 0) << "the lobby script failed (see the output above)";
}

} // namespace
} // namespace casino
