// The back key closes the topmost panel or popup, one a press, and asks to quit only
// where nothing else is open: the whole game with its real overlay scenes.

#include <string>

#include <gtest/gtest.h>

#include "tests/lobby/game_e2e_fixture.h"

namespace casino {
namespace {

class BackKeyTest : public test::GameEndToEndTest {
protected:
    // Counts instead of answering yes or no, so that two questions stacked on each other show up
    // as 2.
    int Loaded(std::string_view scene) const {
        int count = 0;
        for (const auto& loaded : m_engine->Scenes().Loaded()) {
            count += loaded->Name() == scene ? 1 : 0;
        }
        return count;
    }
    int Popups() const { return Loaded("KenoPopupScene"); }
    void Escape() {
        m_engine->NotifyBackKey();
        // A few frames let the popup's scene load or unload before the test looks at it.
        m_driver->Frames(3);
    }
};

TEST_F(BackKeyTest, TheLobbyAsksOnceAndTheNextPressClosesTheQuestion) {
    WaitForTheLobbySync();
    ASSERT_EQ(Popups(), 0);
    Escape();
    ASSERT_EQ(Popups(), 1);
    EXPECT_EQ(TextOf("m_ContentsText"), "Do you want to quit?");
    Escape();
    EXPECT_EQ(Popups(), 0) << "the second press closes the question instead of stacking another";
    // The third press shows that closing the question leaves the lobby able to ask again.
    Escape();
    EXPECT_EQ(Popups(), 1);
}

// Each part opens one thing, presses once, and then checks both that it closed and that no quit
// question came with it.
TEST_F(BackKeyTest, AnOpenPanelClosesFirst) {
    WaitForTheLobbySync();
    ASSERT_TRUE(m_driver->Click("MenuButton"));
    ASSERT_TRUE(Shown("m_SettingPanel"));
    Escape();
    EXPECT_FALSE(Shown("m_SettingPanel"));
    EXPECT_EQ(Popups(), 0);

    EnterTable();
    ASSERT_TRUE(m_driver->Click("m_chipsButton"));
    ASSERT_TRUE(Shown("m_BetChipSelectPanel"));
    Escape();
    EXPECT_FALSE(Shown("m_BetChipSelectPanel"));
    EXPECT_EQ(Popups(), 0);

    PlayRound();
    const std::int64_t before = CommonMgr::Instance().Cash();
    PokerMgr& table = test::Required(Table(), "the table's PokerMgr");
    // The win is set by hand, so the double-up opens whatever cards the round dealt.
    table.m_CurrentWinCash = 500;
    table.DoubleUpButtonClicked();
    ASSERT_TRUE(Shown("m_DoubleUpPanel"));
    Escape();
    EXPECT_FALSE(Shown("m_DoubleUpPanel"));
    // The cash was read before the double-up opened; equality means that leaving neither loses the
    // stake nor adds it twice.
    EXPECT_EQ(CommonMgr::Instance().Cash(), before) << "leaving the double-up collects its stake";
    EXPECT_EQ(Popups(), 0);

    ASSERT_TRUE(m_driver->Click("m_BankButton"));
    // Also waits for the exit button, so the press meets a bank that is ready to close.
    ASSERT_TRUE(WaitFor([this] { return Loaded("KenoBankScene") == 1 && Enabled("m_ButtonExit"); }))
        << "the bank did not open";
    Escape();
    EXPECT_EQ(Loaded("KenoBankScene"), 0);
    EXPECT_EQ(Popups(), 0);

    Escape();
    EXPECT_EQ(Popups(), 1) << "the bare table asks to quit";
}

} // namespace
} // namespace casino
