// No result is lost to the server going away, the game being killed or the server's rate
// limit: the whole game against a real casino-server.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/lobby/game_e2e_fixture.h"
#include "tests/server/support/process.h"

namespace casino {
namespace {

class MoneyEndToEndTest : public test::GameEndToEndTest {
protected:
    // Saves made from now on reach the server only once it is back.
    std::int64_t SettledBalance() {
        EXPECT_TRUE(WaitFor([] { return !CommonMgr::Instance().CashUnsent(); })) << "the balance never reached the server";
        return CommonMgr::Instance().Cash();
    }
};

TEST_F(MoneyEndToEndTest, RoundsPlayedWhileTheServerIsDownReachItWhenItIsBack) {
    WaitForTheLobbySync();
    EnterTable();
    PlayRound();
    const std::int64_t beforeOutage = SettledBalance();
    ASSERT_EQ(ServerBalance(), beforeOutage);

    m_server->Stop();
    // A paying pair gives the bet back, so rounds are played until the balance has moved.
    for (int round = 0; round < 8 && CommonMgr::Instance().Cash() == beforeOutage; ++round) {
        PlayRound();
    }
    ASSERT_TRUE(WaitFor([] { return CommonMgr::Instance().server_offline; })) << "the failed saves were not noticed";
    m_driver->Frames(1);
    EXPECT_TRUE(Shown("m_OfflineMark")) << "the table says it plays offline";
    const std::int64_t offline = CommonMgr::Instance().Cash();
    ASSERT_NE(offline, beforeOutage) << "eight rounds left the balance where it was";

    m_server->RestartOnSamePort();
    EXPECT_EQ(SettledBalance(), offline);
    EXPECT_EQ(ServerBalance(), offline);
    EXPECT_FALSE(CommonMgr::Instance().server_offline);
    m_driver->Frames(1);
    EXPECT_FALSE(Shown("m_OfflineMark"));

    // The lobby's next sync keeps it.
    ASSERT_TRUE(m_driver->Click("m_ExitButton"));
    ASSERT_TRUE(WaitFor([this] { return Lobby() != nullptr && !Lobby()->IsLoadingShown(); }));
    EXPECT_EQ(TextOf("m_LobbyCash"), FormatMoney(offline, MoneyStyle::DollarsWithSign));
}

TEST_F(MoneyEndToEndTest, AStakeOpenInTheDoubleUpWhenLeavingReachesTheServer) {
    WaitForTheLobbySync();
    EnterTable();
    PlayRound();
    const std::int64_t before = SettledBalance();
    // A win of $5.00 taken into the double-up, as its button does after a paying hand.
    PokerMgr& table = test::Required(Table(), "the table's PokerMgr");
    table.m_CurrentWinCash = 500;
    table.DoubleUpButtonClicked();
    ASSERT_TRUE(Shown("m_DoubleUpPanel"));
    ASSERT_EQ(SettledBalance(), before - 500);
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    EXPECT_EQ(CommonMgr::Instance().Cash(), before);
    EXPECT_TRUE(WaitFor([&] { return ServerBalance() == before; })) << "the server holds " << ServerBalance();
}

// A new player's free bonus is ready: the wheel pays, and the prize reaches the server once
// although the lobby is left while the wheel still turns.
TEST_F(MoneyEndToEndTest, AFortuneWheelPrizeReachesTheServerWhenTheLobbyIsLeftMidSpin) {
    WaitForTheLobbySync();
    const std::int64_t before = SettledBalance();
    ASSERT_TRUE(m_driver->Click("m_TopSpinButton"));
    ASSERT_TRUE(WaitFor([this] { return Shown("m_SpinPanel"); })) << "the wheel did not open";
    ASSERT_TRUE(m_driver->Click("SpinGoButton"));
    ASSERT_TRUE(WaitFor([before] { return CommonMgr::Instance().Cash() != before; })) << "the wheel did not turn";
    ASSERT_TRUE(Lobby()->m_wheelPanel);
    EXPECT_TRUE(Shown("m_SpinPanel"));
    const std::int64_t booked = CommonMgr::Instance().Cash();
    EXPECT_GE(booked - before, 2000);
    EXPECT_LE(booked - before, 20000);
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    EXPECT_EQ(SettledBalance(), booked);
    EXPECT_EQ(ServerBalance(), booked);
}

TEST_F(MoneyEndToEndTest, ANewDataFolderTakesTheNameTheServerKeeps) {
    const std::string device = Platform::Instance().Device().DeviceIdentifier();
    ASSERT_EQ(m_server->Post("/Zel/save_name_only.php", test::FormOf({{"device_uid", device}, {"user_name", "Ann"}})).status,
              200U);
    WaitForTheLobbySync();
    EXPECT_EQ(CommonMgr::Instance().USER_NAME, "Ann");
    EXPECT_EQ(TextOf("m_TextName"), "Ann");
    const test::HttpResult record = m_server->Post("/Zel/get_point.php", test::FormOf({{"Device_uid", device}}));
    EXPECT_NE(record.body.find("\"name\":\"Ann\""), std::string::npos) << record.body;
}

TEST_F(MoneyEndToEndTest, TheLobbysBankSaysAtOnceThatTheServerIsGone) {
    WaitForTheLobbySync();
    m_server->Stop();
    ASSERT_TRUE(m_driver->Click("BankButton"));
    const double pressed = m_engine->Time();
    ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded("KenoPopupScene"); })) << "nothing was said";
    EXPECT_LT(m_engine->Time() - pressed, 1.0) << "the failure waited for the overlay's time limit";
    EXPECT_EQ(TextOf("m_ContentsText"), "Internet connection failed.\nPlease, check internet and try again.");
    EXPECT_FALSE(Lobby()->IsLoadingShown());
    m_driver->Frames(2);
    EXPECT_TRUE(Shown("m_OfflineMark"));
}

class DamagedStoreEndToEndTest : public MoneyEndToEndTest {
protected:
    void SetUp() override {
        const std::filesystem::path folder = m_clientData.Path() / "client";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "prefs.sqlite", std::ios::binary) << "this is not a database, it was cut short";
        MoneyEndToEndTest::SetUp();
    }
};

TEST_F(DamagedStoreEndToEndTest, ThePlayerIsToldTheDataWasRestoredFromTheServer) {
    WaitForTheLobbySync();
    ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded("KenoPopupScene"); })) << "nothing was said";
    EXPECT_EQ(TextOf("m_ContentsText"), "The game's data on this device was damaged.\nIt has been restored from the server.");
    EXPECT_EQ(CommonMgr::Instance().Cash(), ServerBalance());
}

class RateLimitedEndToEndTest : public MoneyEndToEndTest {
protected:
    std::string ServerConfig() const override { return "[rate_limit]\nrequests_per_second = 2\nburst = 12\n"; }
};

TEST_F(RateLimitedEndToEndTest, TheLastBalanceReachesTheServerThoughSavesAreRefused) {
    WaitForTheLobbySync();
    EnterTable();
    PlayRound();
    // Every token of this address is spent just before the last round, so its saves are
    // refused at first.
    for (int i = 0; i < 20; ++i) {
        m_server->Get("/ping");
    }
    PlayRound();
    const std::int64_t last = CommonMgr::Instance().Cash();
    EXPECT_EQ(SettledBalance(), last);
    EXPECT_EQ(ServerBalance(), last);
}

// The game as its own process: killed with SIGKILL after some acknowledged rounds, then
// started again while the server refuses every connection.
TEST_F(MoneyEndToEndTest, AKilledGameStartedWithoutTheServerLosesNoAcknowledgedResult) {
    const std::filesystem::path folder = m_clientData.Path() / "killed";
    const std::filesystem::path played = folder / "played.png";
    const std::filesystem::path playScript = folder / "play.txt";
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(playScript);
        out << "click \"m_btnHandSingle\"\nclick \"Button (1)\"\nsettle\nwait 1\nsettle\n";
        for (int round = 0; round < 3; ++round) {
            out << "click \"m_betMaxButton\"\nclick \"m_dealButton\"\nwait 2\nclick \"m_drawButton\"\nwait 6\nsettle\n";
        }
        out << "screenshot \"" << played.string() << "\"\n"
            << "wait 86400\n";
    }
    const std::string server = "http://127.0.0.1:" + std::to_string(m_server->Port());
    const std::string data = (folder / "data").string();
    test::Process game({CASINO_BINARY, "--headless", "--server", server, "--data-dir", data, "--script",
                        playScript.string()},
                       test::Process::Output::Inherit);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(played) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(std::filesystem::exists(played)) << "the rounds were not played";
    game.Signal(SIGKILL);
    game.Wait(std::chrono::seconds(10));

    // What the server acknowledged for this device (the game's identifier is the same
    // machine's, so the fixture's own device identifier names the record).
    const std::int64_t acknowledged = ServerBalance();
    m_server->Stop();

    const std::filesystem::path checkScript = folder / "check.txt";
    {
        std::ofstream out(checkScript);
        out << "expect-text \"m_LobbyCash\" \"" << FormatMoney(acknowledged, MoneyStyle::DollarsWithSign) << "\"\n";
    }
    EXPECT_EQ(test::RunCommand({CASINO_BINARY, "--headless", "--server", server, "--data-dir", data, "--script",
                                checkScript.string()}),
              0)
        << "the offline lobby does not show the last acknowledged balance (see the output above)";
}

} // namespace
} // namespace casino
