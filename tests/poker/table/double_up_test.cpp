// Both double-up games driven headless: the colour-or-suit ladder of the single-hand table
// with its history, and the high-card ladder of the ten-hand table.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/engine/image.h"
#include "poker/table/card_object.h"
#include "state/balance_codec.h"
#include "platform/memory_key_value_store.h"
#include "state/money.h"
#include "table_fixture.h"

namespace casino::test {
namespace {

// Seconds to wait after a guess. The pick settles once the card has turned, so results read
// earlier would still be the old ones.
constexpr double kRevealWait = 0.85;

// Adds what the single-hand panel tests share: opening the panel on a chosen win and reading the
// saved history.
class DoubleUpTest : public TableFixture {
protected:
    // Opens the colour-or-suit panel on a win of `win` cents.
    void OpenPanel(std::int64_t win) {
        // The win is written straight into the manager, so no winning hand has to be played first.
        // Calling the handler itself also works where the table has its button disabled, which
        // lets a test open the panel repeatedly.
        Mgr().m_CurrentWinCash = win;
        Mgr().DoubleUpButtonClicked();
        ASSERT_TRUE(Shown("m_DoubleUpPanel"));
    }

    DoubleUpHistory History() const { return PokerMgr::LoadDoubleUpHistory(); }
};

TEST_F(DoubleUpTest, OpeningTakesTheStakeAndWritesTheStakeTexts) {
    OpenTable({.m_cash = 10'000});
    OpenPanel(200);
    // Opening takes the win out of the balance as the stake: 10,000 - 200 = 9,800 cents. The two
    // texts below show what a colour win (twice) and a suit win (four times) would give.
    EXPECT_EQ(Cash(), 9'800);
    EXPECT_EQ(Text("m_textBetDU"), "2.00");
    EXPECT_EQ(Text("m_text2WinDU"), "4.00");
    EXPECT_EQ(Text("m_text4WinDU"), "8.00");
    EXPECT_EQ(Text("m_textCashDU"), "98.00");
    EXPECT_EQ(Text("m_textGameResultDU"), "");
    EXPECT_FALSE(Shown("m_CardsSingleBigPanel"));
    EXPECT_FALSE(Mgr().m_CardBigDU->IsShowFront());
    for (const char* button : {"m_btnBlackDU", "m_btnRedDU", "m_btnSpadeDU", "m_btnHeartDU", "m_btnDiamondDU",
                               "m_btnClovaDU", "m_btnExitDU", "m_btnTakeDU"}) {
        EXPECT_TRUE(Enabled(button)) << button;
    }
    EXPECT_FALSE(Enabled("m_dealButton")) << "the table waits while the panel is open";
    EXPECT_EQ(m_sound.Count("RedeemCash"), 1);
}

TEST_F(DoubleUpTest, TheColourLadderDoublesOnEveryWinAndALossLeavesNothing) {
    OpenTable({.m_cash = 100'000, .m_seed = 3});
    OpenPanel(200);
    std::int64_t stake = 200;
    // Kept apart from the stake, because after a loss m_BetDU goes to 0 while the texts still show
    // the last amount staked.
    std::int64_t shownStake = stake;
    DoubleUpHistory expected = History();
    int wins = 0;
    for (int guess = 0; guess < 12 && stake > 0; ++guess) {
        ASSERT_TRUE(Drive().Click(guess % 2 == 0 ? "m_btnRedDU" : "m_btnBlackDU"));
        // While the card turns, every pick and the exits are refused.
        EXPECT_FALSE(Enabled("m_btnRedDU"));
        EXPECT_FALSE(Enabled("m_btnSpadeDU"));
        EXPECT_FALSE(Enabled("m_btnExitDU"));
        // The result card is already decided when the pick is clicked; the wait only turns it
        // over. Reading it here tells the test which outcome to expect.
        const CardInfoData shown = Mgr().m_CardBigDU->m_cardInfoData;
        EXPECT_EQ(shown.number, 1) << "the result card is an ace";
        const bool red = shown.type == CardInfoData::HEART_TYPE || shown.type == CardInfoData::DIAMOND_TYPE;
        // Even guesses are red and odd ones black, so a guess wins when both sides agree. A spade
        // on guess 0 compares false with true and loses.
        const bool won = red == (guess % 2 == 0);
        Drive().Wait(kRevealWait);
        PushDoubleUpHistory(expected, shown.type);
        EXPECT_EQ(History(), expected);
        EXPECT_TRUE(Enabled("m_btnExitDU"));
        if (won) {
            stake *= 2;
            EXPECT_EQ(Text("m_textGameResultDU"), "YOU WIN");
            // The label counts credits, not cents: with a 100-cent bet, a stake of 400 reads "WIN
            // 4".
            EXPECT_EQ(Text("m_totalWinAmountLabel"), fmt::format("WIN {}", stake / Mgr().m_realBetCash));
            EXPECT_TRUE(Enabled("m_btnRedDU"));
            ++wins;
            EXPECT_EQ(m_sound.Count("Scratch_win"), wins);
        } else {
            stake = 0;
            EXPECT_EQ(Text("m_textGameResultDU"), "YOU LOSE");
            EXPECT_EQ(Text("m_totalWinAmountLabel"), "WIN 0");
            EXPECT_FALSE(Enabled("m_btnRedDU"));
            EXPECT_FALSE(Enabled("m_btnBlackDU"));
            EXPECT_EQ(m_sound.Count("p1_DoubleUpFail"), 1);
        }
        EXPECT_EQ(Mgr().m_BetDU, stake);
        if (won) {
            shownStake = stake;
        }
        // The stake texts follow every win, and keep the last stake after a loss.
        EXPECT_EQ(Text("m_textBetDU"), FormatMoney(shownStake, MoneyStyle::DollarsWithoutSign));
        EXPECT_EQ(Text("m_text2WinDU"), FormatMoney(2 * shownStake, MoneyStyle::DollarsWithoutSign));
        EXPECT_EQ(Text("m_text4WinDU"), FormatMoney(4 * shownStake, MoneyStyle::DollarsWithoutSign));
    }
    const std::int64_t before = Cash();
    ASSERT_TRUE(Drive().Click("m_btnTakeDU"));
    // This holds however the ladder ended: after a loss the stake is 0 and nothing is added, after
    // twelve wins the whole stake is paid.
    EXPECT_EQ(Cash(), before + stake);
    EXPECT_FALSE(Shown("m_DoubleUpPanel"));
    EXPECT_TRUE(Shown("m_CardsSingleBigPanel"));
    EXPECT_FALSE(Enabled("m_DoubleUpButton")) << "one double-up per round";
    EXPECT_TRUE(Enabled("m_dealButton"));
}

TEST_F(DoubleUpTest, ASuitGuessPaysFourTimesAndTheSuitButtonsStayOffered) {
    OpenTable({.m_cash = 100'000, .m_seed = 5});
    OpenPanel(300);
    int wins = 0;
    int losses = 0;
    // The loop runs until it has seen both a win and a loss. The limit of 30 ends it should one of
    // them never come, and the checks after the loop then fail.
    for (int round = 0; round < 30 && (wins == 0 || losses == 0); ++round) {
        // A loss leaves no stake to guess with, so the panel is closed and opened on a new 300.
        // After a win the larger stake is guessed again: 300 becomes 1,200.
        if (Mgr().m_BetDU == 0) {
            ASSERT_TRUE(Drive().Click("m_btnExitDU"));
            OpenPanel(300);
        }
        const std::int64_t stake = Mgr().m_BetDU;
        ASSERT_TRUE(Enabled("m_btnHeartDU"));
        ASSERT_TRUE(Drive().Click("m_btnHeartDU"));
        const CardInfoData shown = Mgr().m_CardBigDU->m_cardInfoData;
        EXPECT_EQ(shown.number, 1);
        Drive().Wait(kRevealWait);
        if (shown.type == CardInfoData::HEART_TYPE) {
            ++wins;
            EXPECT_EQ(Mgr().m_BetDU, stake * 4);
        } else {
            ++losses;
            EXPECT_EQ(Mgr().m_BetDU, 0);
        }
        // The newest suit sits at the end of the five, at index 4.
        EXPECT_EQ(History()[4], shown.type);
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

TEST_F(DoubleUpTest, ALossThenLeavingAddsNothing) {
    OpenTable({.m_cash = 50'000, .m_seed = 1});
    for (int attempt = 0; attempt < 20; ++attempt) {
        OpenPanel(500);
        const std::int64_t afterStake = Cash();
        ASSERT_TRUE(Drive().Click("m_btnBlackDU"));
        Drive().Wait(kRevealWait);
        const bool lost = Mgr().m_BetDU == 0;
        ASSERT_TRUE(Drive().Click("m_btnExitDU"));
        // The first loss ends the test. A win pays the doubled stake on leaving, 2 * 500 = 1,000,
        // and the next attempt starts over.
        if (lost) {
            EXPECT_EQ(Cash(), afterStake);
            EXPECT_EQ(Text("m_totalWinAmountLabel"), "WIN 0");
            return;
        }
        EXPECT_EQ(Cash(), afterStake + 1'000);
    }
    FAIL() << "twenty colour guesses in a row won";
}

TEST_F(DoubleUpTest, AHistoryRecordOutsideTheSuitsLeavesItsPicture) {
    OpenTable({.m_cash = 10'000});
    // 9 is not one of the suits 1 to 4. Such a record must leave its own picture unchanged without
    // stopping the update of the others, as the second card shows.
    CommonMgr::Instance().SetVPCard3RecordDU(9);
    const Sprite before = Mgr().m_Card3DU->GetSprite();
    Mgr().DUCardUpdate();
    EXPECT_EQ(Mgr().m_Card3DU->GetSprite(), before);
    EXPECT_EQ(Mgr().m_Card2DU->GetSprite(), Mgr().AceSprite(2));
}

TEST_F(DoubleUpTest, AColourWinWritesTheDoubledStakeAndWhatItPays) {
    OpenTable({.m_cash = 100'000});
    bool won = false;
    // Each attempt opens on a fresh 200, so the texts after the first win are the same whichever
    // attempt wins: 4.00 staked, 8.00 and 16.00 offered.
    for (int attempt = 0; attempt < 20 && !won; ++attempt) {
        OpenPanel(200);
        ASSERT_TRUE(Drive().Click("m_btnRedDU"));
        Drive().Wait(kRevealWait);
        won = Text("m_textGameResultDU") == "YOU WIN";
        if (!won) {
            ASSERT_TRUE(Drive().Click("m_btnExitDU"));
        }
    }
    ASSERT_TRUE(won) << "twenty colour guesses all lost";
    EXPECT_EQ(Text("m_textBetDU"), "4.00");
    EXPECT_EQ(Text("m_text2WinDU"), "8.00");
    EXPECT_EQ(Text("m_text4WinDU"), "16.00");
}

TEST_F(DoubleUpTest, OpeningWhileAWinCountsUpShowsOneBalanceEverywhere) {
    OpenTable({.m_cash = 10'000});
    Mgr().UpdateCashByAnimation(2'000);
    // Two frames let the count begin but not end, so the stake is taken from a balance still on
    // its way up.
    Drive().Frames(2);
    ASSERT_TRUE(Mgr().IsInvoking("AddCashByAnimation")) << "the win is still counting";
    OpenPanel(2'000);
    // This gives a count that was still running time to finish, so money added late would show.
    // The result is 10,000 + 2,000 won - 2,000 staked = 10,000.
    Drive().Wait(2.0);
    EXPECT_EQ(Cash(), 10'000);
    EXPECT_EQ(Text("m_CreditsText"), "$100.00");
    EXPECT_EQ(Text("m_textCashDU"), "100.00");
}

TEST_F(DoubleUpTest, AStakeStillOpenWhenTheTableCloseIsBookedBack) {
    OpenTable({.m_cash = 10'000, .m_seed = 2});
    OpenPanel(400);
    ASSERT_EQ(Cash(), 9'600);
    // The table is torn down with no exit pressed. Closing has to give the open stake back by
    // itself: 9,600 + 400 = 10,000.
    m_driver.reset();
    m_engine.reset();
    EXPECT_EQ(CommonMgr::Instance().Cash(), 10'000);
}

TEST_F(DoubleUpTest, AStakeStillOpenOnEveryWayOutIsKeptOnTheDeviceForTheServer) {
    // A way of leaving, with its name for the failure trace. The lambdas capture nothing, which is
    // what lets them convert to a plain function pointer.
    struct WayOut {
        const char* name;
        void (*leave)(Engine& engine, Driver& driver);
    };
    const WayOut ways[] = {
        {"quitting or closing the window", [](Engine& engine, Driver&) { engine.Quit(); }},
        {"another scene", [](Engine&, Driver& driver) { ASSERT_TRUE(driver.LoadScene(POKER_SINGLE_HAND_SCENE)); }},
    };
    // The colour-or-suit game of one hand and the high-card game of ten.
    for (const std::string_view room : {POKER_SINGLE_HAND_SCENE, POKER_MULTI_HAND_SCENE}) {
        for (const WayOut& way : ways) {
            SCOPED_TRACE(std::string(room) + ", " + way.name);
            // Declared before the table opens and outliving it: CloseTable runs at the end of the
            // pass, while the store is still there to be written to.
            MemoryKeyValueStore device;
            OpenTable({.m_cash = 10'000, .m_seed = 2, .m_keyValueStore = &device, .m_scene = room});
            Mgr().m_CurrentWinCash = 400;
            Mgr().DoubleUpButtonClicked();
            ASSERT_TRUE(Shown(room == POKER_SINGLE_HAND_SCENE ? "m_DoubleUpPanel" : "m_DoubleUpHighPanel"));
            ASSERT_EQ(Cash(), 9'600);
            way.leave(*m_engine, *m_driver);
            EXPECT_EQ(CommonMgr::Instance().Cash(), 10'000);
            EXPECT_TRUE(CommonMgr::Instance().CashUnsent()) << "the next sync would bring the lower balance back";
            // The stored balance is encoded, so it is decoded before comparing. With the memory
            // check above, this shows that the returned stake also reached the device.
            EXPECT_EQ(DecodeBalance(device.GetString(CommonMgr::CREDITS_KEY)), 10'000);
            CloseTable();
        }
    }
}

// A hand in play on the way out is played out with the holds it has and paid: quitting
// after the deal, or while the draw turns over, ends with the balance a pressed DRAW
// gives, and quitting during the deal's reveal still keeps the stake's worth of play.
TEST_F(DoubleUpTest, AHandInPlayWhenTheGameQuitsIsPlayedOutAndPaid) {
    enum class Moment { AfterTheDeal, DuringTheDraw };
    for (const std::string_view room : {POKER_SINGLE_HAND_SCENE, POKER_MULTI_HAND_SCENE}) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            // The balance that the round reaches when it is played to its end.
            OpenTable({.m_cash = 100'000, .m_seed = seed, .m_scene = room});
            ASSERT_TRUE(Drive().Click("m_betMaxButton"));
            Deal();
            Draw();
            // The yardstick: the same seed, bet and lack of holds give the same cards, so a round
            // cut short below must end on exactly this balance.
            const std::int64_t played = Cash();
            CloseTable();
            for (const Moment moment : {Moment::AfterTheDeal, Moment::DuringTheDraw}) {
                SCOPED_TRACE(fmt::format("{}, seed {}, {}", room, seed,
                                         moment == Moment::AfterTheDeal ? "after the deal" : "during the draw"));
                MemoryKeyValueStore device;
                OpenTable({.m_cash = 100'000, .m_seed = seed, .m_keyValueStore = &device, .m_scene = room});
                ASSERT_TRUE(Drive().Click("m_betMaxButton"));
                Deal();
                ASSERT_LT(Cash(), 100'000) << "the stake is out";
                if (moment == Moment::DuringTheDraw) {
                    ASSERT_TRUE(Drive().Click("m_drawButton"));
                    // Three frames are enough to start the draw but not to finish it; the
                    // assertion below stops the test if the round has already ended.
                    Drive().Frames(3);
                    ASSERT_TRUE(Mgr().m_isPlayingGame) << "the draw is still turning over";
                }
                // Quit has to settle the hand before it returns, since no frame runs between it
                // and the balance checks.
                m_engine->Quit();
                EXPECT_EQ(CommonMgr::Instance().Cash(), played);
                EXPECT_EQ(DecodeBalance(device.GetString(CommonMgr::CREDITS_KEY)), played);
                CloseTable();
            }
        }
    }
}

// ---- high card ------------------------------------------------------------------------

class HighCardTest : public TableFixture {
protected:
    void Open(std::int64_t cash, std::uint64_t seed) {
        OpenTable({.m_cash = cash, .m_seed = seed, .m_scene = POKER_MULTI_HAND_SCENE});
    }

    // The index (0 to 3) of a face-down card that beats the dealer, or loses to it.
    int Pick(bool higher) {
        // One comparison serves both wishes: it is true for a card above the dealer's, and the
        // first card whose answer equals `higher` is taken. A rank equal to the dealer's would
        // count as lower, but the deal makes no ties.
        for (int j = 0; j < HIGH_CARD_PLAYER_CARDS; ++j) {
            if ((Mgr().m_HighCardPlayerNumber[static_cast<std::size_t>(j)] > Mgr().m_nHighCardDealerNumber) == higher) {
                return j;
            }
        }
        // Not reached with two cards above the dealer and two below. PlayAndClose still asserts on
        // it before building a button name.
        return -1;
    }

    void PlayAndClose(bool higher) {
        const int j = Pick(higher);
        ASSERT_GE(j, 0);
        // j counts from 0, the button names from 1.
        ASSERT_TRUE(Drive().Click(fmt::format("Button HighCard{}", j + 1)));
        // Only the pick carries the tag, so the revealed cards read at a glance.
        for (int k = 0; k < HIGH_CARD_PLAYER_CARDS; ++k) {
            EXPECT_EQ(Shown(fmt::format("m_DoubleUpHighPanel/{}", fmt::format(PokerMgr::HIGH_CARD_PICK_TAG_PATTERN, k + 1))),
                      k == j);
        }
        // A second pick while the game is resolved is refused.
        const int other = (j + 1) % HIGH_CARD_PLAYER_CARDS;
        ASSERT_TRUE(Drive().Click(fmt::format("Button HighCard{}", other + 1)));
        EXPECT_EQ(Mgr().m_nSelectOpenCardIndex, j);
        // Nothing is pressed to close the panel; it hides itself once the cards are revealed, so
        // the test waits for that for up to five seconds.
        ASSERT_TRUE(WaitFor([this] { return !Shown("m_DoubleUpHighPanel"); }, 5.0));
    }
};

TEST_F(HighCardTest, TheDealLeavesTwoCardsAboveTheOpenDealerCard) {
    Open(100'000, 4);
    Mgr().m_CurrentWinCash = 300;
    Mgr().DoubleUpButtonClicked();
    EXPECT_TRUE(Shown("m_DoubleUpHighPanel"));
    EXPECT_EQ(Cash(), 99'700);
    EXPECT_EQ(Text("TextTopTitle"), "SELECT HIGH CARD");
    EXPECT_GE(Mgr().m_nHighCardDealerNumber, 4);
    EXPECT_LE(Mgr().m_nHighCardDealerNumber, 10);
    // Card 0 is the dealer's and lies open. The player's four are cards 1 to 4, hence the j + 1
    // below.
    EXPECT_TRUE(Mgr().m_cardObjects[0]->IsShowFront());
    EXPECT_EQ(Mgr().m_cardObjects[0]->m_cardInfoData.number, Mgr().m_nHighCardDealerNumber);
    int higher = 0;
    for (int j = 0; j < HIGH_CARD_PLAYER_CARDS; ++j) {
        EXPECT_FALSE(Mgr().m_cardObjects[static_cast<std::size_t>(j + 1)]->IsShowFront());
        higher += Mgr().m_HighCardPlayerNumber[static_cast<std::size_t>(j)] > Mgr().m_nHighCardDealerNumber ? 1 : 0;
    }
    EXPECT_EQ(higher, 2);
    EXPECT_FALSE(Enabled("m_dealButton"));
}

TEST_F(HighCardTest, TheLadderStakesWhatAWinPaidBackUntilALoss) {
    Open(100'000, 9);
    constexpr std::int64_t kWin = 300;
    Mgr().m_CurrentWinCash = kWin;
    Mgr().DoubleUpButtonClicked();
    PlayAndClose(true);
    EXPECT_EQ(Text("TextTopTitle"), "YOU WIN");
    // The stake of 300 went out on opening and 600 came back, so the balance ends 300 above where
    // it started.
    EXPECT_EQ(Cash(), 100'000 + kWin);
    EXPECT_EQ(Mgr().m_nHighWinMulti, 2);
    for (int view = 0; view < casino::CARD_COUNT; ++view) {
        EXPECT_TRUE(Mgr().m_cardObjects[static_cast<std::size_t>(view)]->IsShowFront()) << view;
    }
    EXPECT_TRUE(Enabled("m_DoubleUpButton"));
    EXPECT_TRUE(Enabled("m_dealButton"));

    // The real button is pressed here, not its handler, because a win has to leave it enabled for
    // the next step of the ladder.
    ASSERT_TRUE(Drive().Click("m_DoubleUpButton"));
    EXPECT_EQ(Mgr().m_BetDU, 2 * kWin);
    // The second stake is the 600 just paid: 100,300 - 600 = 99,700. The loss adds nothing, so the
    // balance stays there and the ladder costs the original win.
    EXPECT_EQ(Cash(), 100'000 - kWin);
    PlayAndClose(false);
    EXPECT_EQ(Text("TextTopTitle"), "YOU LOSE");
    EXPECT_EQ(Text("m_totalWinAmountLabel"), "WIN 0");
    EXPECT_EQ(Cash(), 100'000 - kWin);
    // The loss puts the multiplier back to 1 from the 2 the win had left.
    EXPECT_EQ(Mgr().m_nHighWinMulti, 1);
    EXPECT_FALSE(Enabled("m_DoubleUpButton"));

    // The next Deal gives the title back.
    Deal();
    EXPECT_EQ(Text("TextTopTitle"), std::string(PokerHandsManager::GetModeName()));
}

} // namespace
} // namespace casino::test
