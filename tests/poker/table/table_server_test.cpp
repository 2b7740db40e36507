// The table against the real game server: the game starts as `casino --mode` does (the
// start-up sync, then the table), plays rounds, and the balance the server keeps
// afterwards is the one the table shows.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "app/game_wiring.h"
#include "net/startup_sync.h"
#include "platform/engine/clock.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/random.h"
#include "platform/services/platform.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/poker_mgr.h"
#include "poker/table/poker_table_scene.h"
#include "state/common_mgr.h"
#include "state/money.h"
#include "tests/server/support/server_process.h"

namespace casino::test {
namespace {

// Frames on the virtual clock while real time passes, so that replies can arrive.
template <typename Predicate>
bool StepUntil(Driver& driver, Predicate done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        driver.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::int64_t StoredPoint(const ServerProcess& server, const std::string& device) {
    const HttpResult reply = server.Post("/Zel/get_point.php", FormOf({{"Device_uid", device}}));
    std::smatch match;
    static const std::regex kPoint(R"re("point"\s*:\s*"?(-?\d+))re");
    if (reply.status != 200 || !std::regex_search(reply.body, match, kPoint)) {
        ADD_FAILURE() << "no point in the server's reply: " << reply.status << " " << reply.body;
        return -1;
    }
    return std::stoll(match[1].str());
}

TEST(TableAgainstTheServer, TheServerHoldsTheBalanceTheTableShows) {
    if (!std::filesystem::exists(CASINO_SERVER_BINARY)) {
        GTEST_SKIP() << "casino-server is not built";
    }
    TemporaryFolder folder;
    ServerProcess server({.dataDir = folder.Path() / "server"});

    PlatformSettings settings;
    settings.m_dataFolder = folder.Path() / "client";
    settings.m_serverBaseAddress = "http://127.0.0.1:" + std::to_string(server.Port());
    settings.m_probePage = settings.m_serverBaseAddress + "/ping";
    std::string device;
    std::int64_t shown = -1;
    {
        const app::PlatformScope platform(settings, AudioOutput::Null);
        EngineOptions options;
        options.clock = std::make_shared<VirtualClock>();
        Engine engine(std::move(options));
        const app::GameConnection connection(engine);
        Driver driver(engine);
        PokerHandsManager::SetCurrentMode(PokerMode::JACKS_OR_BETTER_MODE);
        Random::Instance().Seed(77);
        RegisterPokerTableScenes();
        SceneRegistry::Register("LobbyScene", [](Scene&) {});
        const StartupSync& sync = app::LoadSceneAfterSync(engine, std::string(POKER_SINGLE_HAND_SCENE));
        ASSERT_TRUE(StepUntil(driver, [&] { return sync.IsDone(); }));
        ASSERT_TRUE(StepUntil(driver, [&] { return engine.FindObject("PokerMgr") != nullptr; }));
        driver.Frames(2);
        PokerMgr& mgr = *engine.FindObject("PokerMgr")->GetComponent<PokerMgr>();
        device = Platform::Instance().Device().DeviceIdentifier();
        ASSERT_GT(CommonMgr::Instance().Cash(), 0) << "the server gives a new player a balance";

        // In play a second passes between the charge's save and the win's; on the virtual
        // clock they would race, so each save is let through before the next step.
        const auto saved = [] { return Platform::Instance().Http().PendingCount() == 0; };
        driver.Click("m_betMaxButton");
        const std::int64_t start = CommonMgr::Instance().Cash();
        bool won = false;
        for (int round = 0; round < 30 && !won; ++round) {
            ASSERT_TRUE(driver.Click("m_dealButton"));
            ASSERT_TRUE(StepUntil(driver, saved));
            ASSERT_TRUE(StepUntil(driver, [&] { return driver.IsActive("m_drawButton"); }));
            ASSERT_TRUE(driver.Click("m_drawButton"));
            // No real time passes from here to the exit below, so a winning round's save
            // is still on its way when the table goes.
            while (mgr.m_isPlayingGame) {
                driver.Frames(1);
            }
            won = driver.IsActive("m_totalWinAmountLabel");
            if (!won) {
                ASSERT_TRUE(StepUntil(driver, saved));
            }
        }
        ASSERT_TRUE(won);
        EXPECT_NE(CommonMgr::Instance().Cash(), start);
        shown = CommonMgr::Instance().Cash();
        // Leaving at once, with the win's save still on its way, does not lose it.
        ASSERT_TRUE(driver.Click("m_ExitButton"));
        driver.Frames(1);
        EXPECT_TRUE(engine.Scenes().IsLoaded("LobbyScene"));
        ASSERT_TRUE(StepUntil(driver, saved));
        PokerHandsManager::ResetState();
    }
    EXPECT_EQ(StoredPoint(server, device), shown);
}

} // namespace
} // namespace casino::test
