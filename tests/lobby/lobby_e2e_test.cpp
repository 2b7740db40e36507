// The whole game against a real casino-server: a fresh data folder, the lobby's sync,
// one round of single-hand Jacks or Better, and the way back to the lobby.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "lobby/lobby_rules.h"
#include "poker/rules/poker_hands_manager.h"
#include "tests/lobby/game_e2e_fixture.h"
#include "tests/server/support/process.h"

namespace casino {
namespace {

// The empty subclass only gives these tests a suite name of their own; the server, the driver and
// the waiting helpers are inherited.
class LobbyEndToEndTest : public test::GameEndToEndTest {};

TEST_F(LobbyEndToEndTest, APlayedRoundReachesTheLobbyAndTheServer) {
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    // The lobby is looked up anew at each try and may still be null. Balances are compared only
    // after this wait, because before the sync ends the label need not show the server's amount.
    ASSERT_TRUE(WaitFor([this] {
        const LobbyMgr* lobby = Lobby();
        return CommonMgr::Instance().internet_connect && lobby != nullptr && !lobby->IsLoadingShown();
    })) << "the lobby's sync did not finish";
    // The expected amount is read from the server itself, so the test does not depend on a fixed
    // starting balance. It must be above zero, or the deal could not lower it.
    const std::int64_t starting = ServerBalance();
    ASSERT_GT(starting, 0);
    EXPECT_EQ(TextOf("m_LobbyCash"), FormatMoney(starting, MoneyStyle::DollarsWithSign));
    EXPECT_EQ(CommonMgr::Instance().Cash(), starting);

    ASSERT_TRUE(m_driver->Click("m_btnHandSingle"));
    ASSERT_TRUE(m_driver->Click("Button (1)"));
    // This is checked without a wait, so the mode has to be chosen by the time Click returns, not
    // once the table has opened.
    EXPECT_EQ(PokerHandsManager::CurrentMode(), PokerMode::JACKS_OR_BETTER_MODE);
    ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded("PokerRoom1_Scene") && Shown("m_dealButton"); }))
        << "the single-hand table did not open";

    ASSERT_TRUE(m_driver->Click("m_dealButton"));
    ASSERT_TRUE(WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); }));
    EXPECT_LT(CommonMgr::Instance().Cash(), starting) << "the deal takes the bet";
    ASSERT_TRUE(m_driver->Click("m_drawButton"));
    // The end of play alone is not enough: while AddCashByAnimation is still scheduled the cash
    // can change, and the balance read below would be too early.
    ASSERT_TRUE(WaitFor([this] {
        GameObject* table = m_engine->FindObject("PokerMgr");
        const PokerMgr* mgr = table != nullptr ? table->GetComponent<PokerMgr>() : nullptr;
        return mgr != nullptr && !mgr->m_isPlayingGame && !mgr->IsInvoking("AddCashByAnimation") &&
               Enabled("m_dealButton");
    })) << "the round did not end";
    // Taken before leaving the table, so the lobby's label and the server are both held to the
    // same figure.
    const std::int64_t afterRound = CommonMgr::Instance().Cash();

    ASSERT_TRUE(m_driver->Click("m_ExitButton"));
    ASSERT_TRUE(WaitFor([this] { return Lobby() != nullptr && m_engine->Scenes().IsLoaded("LobbyScene"); }));
    // The wait ends as soon as the lobby exists; two more frames give it a chance to fill in its
    // label.
    m_driver->Frames(2);
    EXPECT_EQ(TextOf("m_LobbyCash"), FormatMoney(afterRound, MoneyStyle::DollarsWithSign));
    EXPECT_FALSE(Lobby()->IsLoadingShown());
    // The server is polled because the result of the round may reach it later than the lobby shows
    // it.
    EXPECT_TRUE(WaitFor([&] { return ServerBalance() == afterRound; })) << "the server holds " << ServerBalance();
}

TEST_F(LobbyEndToEndTest, EveryVideoPokerButtonOpensAPlayableTableInBothHandModes) {
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    ASSERT_TRUE(WaitFor([this] { return CommonMgr::Instance().internet_connect && !Lobby()->IsLoadingShown(); }));
    struct HandMode {
        const char* switchButton;
        const char* scene;
    };
    // The hand mode is clicked once per pass, not once per table. The later buttons of a pass open
    // the expected scene only if the choice survives each return to the lobby.
    for (const HandMode mode : {HandMode{"m_btnHandSingle", "PokerRoom1_Scene"}, HandMode{"m_btnHandMulti", "PokerRoom3_Scene"}}) {
        ASSERT_TRUE(m_driver->Click(mode.switchButton));
        for (int number = 1; number <= LobbyMgr::POKER_BUTTON_COUNT; ++number) {
            const std::string button = "Button (" + std::to_string(number) + ")";
            SCOPED_TRACE(std::string(mode.scene) + " " + button);
            ASSERT_TRUE(m_driver->Click(button));
            // value() throws for a name without a mode, so a button that maps to nothing fails the
            // test here.
            ASSERT_EQ(PokerHandsManager::CurrentMode(), PokerModeForButton(button).value());
            const std::string scene = mode.scene;
            ASSERT_TRUE(WaitFor([this, scene] { return m_engine->Scenes().IsLoaded(scene) && Enabled("m_dealButton"); }));
            // Read again for every table, since the rounds before have already changed the cash.
            const std::int64_t before = CommonMgr::Instance().Cash();
            ASSERT_TRUE(m_driver->Click("m_dealButton"));
            ASSERT_TRUE(WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); }));
            EXPECT_LT(CommonMgr::Instance().Cash(), before);
            ASSERT_TRUE(m_driver->Click("m_drawButton"));
            // The exit button is part of the condition because it is clicked next.
            ASSERT_TRUE(WaitFor([this] { return Enabled("m_dealButton") && Enabled("m_ExitButton"); }));
            ASSERT_TRUE(m_driver->Click("m_ExitButton"));
            ASSERT_TRUE(WaitFor([this] { return Lobby() != nullptr && !Lobby()->IsLoadingShown(); }));
            EXPECT_EQ(TextOf("m_LobbyCash"), FormatMoney(CommonMgr::Instance().Cash(), MoneyStyle::DollarsWithSign));
        }
    }
}

TEST_F(LobbyEndToEndTest, TheProgramHeadlessOpensTheLobbyWithTheServersBalance) {
    // The inner block closes the stream, so the whole script is on disk before the program starts.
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
    // The program runs as a separate process with its own data subfolder, apart from the
    // in-process client. Its exit status is the test's only view of the script's outcome.
    const int status = test::RunCommand({CASINO_BINARY, "--headless", "--server", server, "--data-dir",
                                         (m_clientData.Path() / "program").string(), "--script", script.string()});
    EXPECT_EQ(status, 0) << "the lobby script failed (see the output above)";
}

} // namespace
} // namespace casino
