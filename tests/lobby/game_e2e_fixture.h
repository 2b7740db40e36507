#pragma once

// The whole game in this process against a real casino-server on a free loopback port,
// each on a fresh data folder.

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
#include "tests/support/required.h"

namespace casino::test {

class GameEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerProcess::Options server{m_serverData.Path() / "server"};
        server.config = ServerConfig();
        m_server = std::make_unique<ServerProcess>(std::move(server));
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

    // The settings file of the server under test; empty for the defaults.
    virtual std::string ServerConfig() const { return {}; }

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

    // The round of single-hand play: DEAL, DRAW and the end of the count.
    void PlayRound() {
        ASSERT_TRUE(m_driver->Click("m_dealButton"));
        ASSERT_TRUE(WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); }));
        ASSERT_TRUE(m_driver->Click("m_drawButton"));
        ASSERT_TRUE(WaitFor([this] {
            const PokerMgr* mgr = Table();
            return mgr != nullptr && !mgr->m_isPlayingGame && !mgr->IsInvoking("AddCashByAnimation") &&
                   Enabled("m_dealButton");
        })) << "the round did not end";
    }
    // From the synced lobby to the single-hand Jacks or Better table.
    void EnterTable() {
        ASSERT_TRUE(m_driver->Click("m_btnHandSingle"));
        ASSERT_TRUE(m_driver->Click("Button (1)"));
        ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded("PokerRoom1_Scene") && Enabled("m_dealButton"); }))
            << "the single-hand table did not open";
    }
    void WaitForTheLobbySync() {
        ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
        ASSERT_TRUE(WaitFor([this] {
            const LobbyMgr* lobby = Lobby();
            return CommonMgr::Instance().internet_connect && lobby != nullptr && !lobby->IsLoadingShown();
        })) << "the lobby's sync did not finish";
    }
    PokerMgr* Table() const {
        GameObject* table = m_engine->FindObject("PokerMgr");
        return table != nullptr ? table->GetComponent<PokerMgr>() : nullptr;
    }

    // The balance the server keeps for this device.
    std::int64_t ServerBalance() const {
        const std::string device = Platform::Instance().Device().DeviceIdentifier();
        HttpResult reply = m_server->Post("/Zel/get_point.php", FormOf({{"Device_uid", device}}));
        // A rate-limited server refuses the test's own look too, for a moment.
        for (int attempt = 0; reply.status == 429 && attempt < 40; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            reply = m_server->Post("/Zel/get_point.php", FormOf({{"Device_uid", device}}));
        }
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

    TemporaryFolder m_serverData;
    TemporaryFolder m_clientData;
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<app::PlatformScope> m_platform;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<app::GameConnection> m_connection;
    std::unique_ptr<Driver> m_driver;
};

} // namespace casino::test
