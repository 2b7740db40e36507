#pragma once

// The whole game in this process, headless, against a real casino-server on a free
// loopback port, each on a fresh data folder: the platform from the build's settings,
// the game's connection to the engine and every scene of the game. The server starts
// empty; a test adds its own players.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_wiring.h"
#include "app/scenes.h"
#include "lobby/lobby_mgr.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/services/platform.h"
#include "state/common_mgr.h"
#include "state/scene_names.h"
#include "tests/server/support/server_process.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {

// The server's settings with its rate limit off, for tests that add many players.
inline constexpr const char* NO_RATE_LIMIT = "[rate_limit]\nrequests_per_second = 0\n";

class LiveGameFixture : public ::testing::Test {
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
        EngineOptions options;
        options.display = m_display;
        m_engine = std::make_unique<Engine>(std::move(options));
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

    // Opens the lobby and waits for its start-up sync to end.
    void WaitForTheLobbySync() {
        ASSERT_TRUE(m_driver->LoadScene(scene_names::LOBBY));
        ASSERT_TRUE(WaitFor([this] {
            const LobbyMgr* lobby = Lobby();
            return CommonMgr::Instance().internet_connect && lobby != nullptr && !lobby->IsLoadingShown();
        })) << "the lobby's sync did not finish";
    }
    LobbyMgr* Lobby() const {
        GameObject* object = m_engine->FindObject("LobbyMgr");
        return object != nullptr ? object->GetComponent<LobbyMgr>() : nullptr;
    }

    // The server's reply to one of its scripts, read straight from it; a rate-limited
    // server refuses the test's own look too, for a moment.
    nlohmann::json Ask(const std::string& script, const std::vector<std::pair<std::string, std::string>>& fields) const {
        HttpResult reply = m_server->Post("/Zel/" + script, FormOf(fields));
        for (int attempt = 0; reply.status == 429 && attempt < 40; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            reply = m_server->Post("/Zel/" + script, FormOf(fields));
        }
        EXPECT_EQ(reply.status, 200U) << script << ": " << reply.body;
        return nlohmann::json::parse(reply.body, nullptr, false);
    }

    // A player of the server's own, as another device would have saved it.
    void AddPlayer(const std::string& device, const std::string& name, std::int64_t balance) const {
        Ask("save_long_point_bank2.php", {{"device_uid", device},
                                          {"user_name", name},
                                          {"game_point", std::to_string(balance)},
                                          {"max_win_cash", "0"},
                                          {"max_win_hit", "0"}});
    }

    std::string DeviceId() const { return Platform::Instance().Device().DeviceIdentifier(); }

    // A number the server keeps for this device, from one of its "get" scripts.
    std::optional<std::int64_t> ServerValue(const std::string& script, const std::string& member) const {
        const nlohmann::json body = Ask(script, {{"device_uid", DeviceId()}, {"Device_uid", DeviceId()}});
        if (!body.is_array() || body.empty() || !body[0].contains(member)) {
            return std::nullopt;
        }
        const nlohmann::json& value = body[0][member];
        return value.is_string() ? std::stoll(value.get<std::string>()) : value.get<std::int64_t>();
    }
    // The balance the server keeps for this device; -1, and a failure, when unreadable.
    std::int64_t ServerBalance() const {
        const std::optional<std::int64_t> point = ServerValue("get_point.php", "point");
        if (!point) {
            ADD_FAILURE() << "the server's player record is unreadable";
            return -1;
        }
        return *point;
    }

    CommonMgr& Store() { return CommonMgr::Instance(); }
    bool Shown(std::string_view path) const { return m_driver->IsActive(path); }
    bool Enabled(std::string_view path) const { return m_driver->IsInteractable(path).value_or(false); }
    std::string TextOf(std::string_view path) const { return m_driver->TextOf(path).value_or("<none>"); }
    bool SceneLoaded(std::string_view name) const { return m_engine->Scenes().IsLoaded(name); }

    // Offscreen in a fixture that takes pictures; set before SetUp runs.
    Display m_display = Display::None;
    TemporaryFolder m_serverData;
    TemporaryFolder m_clientData;
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<app::PlatformScope> m_platform;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<app::GameConnection> m_connection;
    std::unique_ptr<Driver> m_driver;
};

} // namespace casino::test
