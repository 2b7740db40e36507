// Rounds of blackjack played through the table's buttons, with seeds that deal the
// situations named in each case. A $100 chip is bet from a balance of $1,000.

#include <string>
#include <vector>

#include "blackjack_fixture.h"
#include "state/money.h"

namespace casino::test {
namespace {

using blackjack::Phase;
using BlackjackTable = BlackjackFixture;

constexpr std::int64_t START = 100'000;
constexpr std::int64_t BET = 10'000;

TEST_F(BlackjackTable, RoundsFromBetToSweepPayEachOutcome) {
    const struct {
        const char* name;
        std::uint64_t seed;
        std::vector<const char*> presses;
        std::int64_t change; // of the balance once the round is paid
        const char* standardLabel;
        const char* title; // of the winnings display, or "" when nothing is paid
    } cases[] = {
        // Q-A against K-9.
        {"a natural", 26, {}, 15'000, "Blackjack", "WIN"},
        // K-10 against 4-A, which draws a 5.
        {"a push", 13, {"standButton"}, 0, "Push", "PUSH"},
        // J-2 draws a king.
        {"a bust", 11, {"dealButton"}, -BET, "Bust", ""},
        // 7-3 doubles on an ace for 21 against 7-7-6.
        {"a double that wins", 12, {"doubleDownButton"}, 2 * BET, "", "WIN"},
        // 9-9 against a 3: the split hand makes soft 20 and wins, the other 16 loses to 17.
        {"a split with one win and one loss", 1, {"splitButton", "standButton", "standButton"}, 0, "You Lose!", "WIN"},
        // 6-2 against A-J, insured: the hand loses and insurance pays 2:1 on its $50.
        {"insurance against a dealer natural", 40, {"YesButton"}, 0, "You Lose!", "INSURANCE"},
        // 10-A against an ace, even money taken.
        {"even money", 752, {"YesButton"}, BET, "Blackjack", "WIN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTable({.m_cash = START, .m_seed = c.seed});
        Press("redChip");
        ASSERT_EQ(Cash(), START - BET);
        // Every change of the balance is booked for the server at once.
        EXPECT_TRUE(CommonMgr::Instance().CashUnsent());
        Press("dealButton");
        for (const char* press : c.presses) {
            Press(press);
        }
        WaitUntilSettled();
        EXPECT_EQ(Cash(), START + c.change);
        EXPECT_EQ(Text("Player/standardHand/outcomeText"), c.standardLabel);
        if (c.title[0] != '\0') {
            EXPECT_TRUE(Shown("gameOverPanel"));
            EXPECT_EQ(Text("m_winTitleText"), c.title);
            EXPECT_EQ(Text("gameOverText"), FormatMoney(Round().LastSettlement().totalWinnings, MoneyStyle::DollarsWithSign));
        } else {
            EXPECT_FALSE(Shown("gameOverPanel"));
        }
        // The chips stay still until the sweep and the hard reset; then the last bet is
        // placed again by itself.
        EXPECT_FALSE(Enabled("redChip"));
        const bool rebet = WaitFor([this] { return Round().CurrentPhase() == Phase::Betting && Round().CurrentBet() > 0; });
        ASSERT_TRUE(rebet) << static_cast<int>(Round().CurrentPhase()) << " bet " << Round().CurrentBet() << " last "
                           << Game().LastBetCredit() << " cash " << Cash();
        EXPECT_EQ(Round().CurrentBet(), BET);
        EXPECT_TRUE(Shown("imgTotalBet")); // back from the tray
        EXPECT_EQ(Cash(), START + c.change - BET);
        EXPECT_FALSE(Shown("Dealer/tableCards/m_Card[0]"));
        EXPECT_TRUE(Enabled("dealButton"));
    }
}

TEST_F(BlackjackTable, TheSplitHandIsPlayedFirstWithItsOwnBet) {
    OpenTable({.m_seed = 1});
    Press("redChip");
    Press("dealButton");
    ASSERT_TRUE(Enabled("splitButton"));
    Press("splitButton");
    EXPECT_EQ(Cash(), START - 2 * BET);
    EXPECT_EQ(Text("SplitBetText"), "$100.00");
    EXPECT_TRUE(Shown("Player/splitHand/splitArrow"));
    EXPECT_FALSE(Shown("Player/standardHand/splitArrow"));
    EXPECT_EQ(Text("Player/splitHand/scoreOutput"), "20");
    EXPECT_FALSE(Enabled("splitButton"));
    Press("standButton");
    EXPECT_TRUE(Shown("Player/standardHand/splitArrow"));
    EXPECT_EQ(Text("Player/standardHand/scoreOutput"), "16");
}

TEST_F(BlackjackTable, TotalsButtonsAndTheHiddenHoleCard) {
    OpenTable({.m_seed = 13}); // K-10 against 4 and a hidden ace
    EXPECT_TRUE(Enabled("redChip"));  // betting opens at once, with no start-up sweep
    EXPECT_FALSE(Enabled("dealButton"));
    EXPECT_FALSE(Shown("clearButton"));
    EXPECT_TRUE(Shown("standButton"));
    EXPECT_FALSE(Enabled("standButton"));
    Press("redChip");
    EXPECT_TRUE(Shown("clearButton"));
    EXPECT_FALSE(Shown("standButton"));
    Press("blueSkyChip");
    EXPECT_EQ(Text("TotalBetText"), "$105.00");
    Press("clearButton");
    EXPECT_EQ(Cash(), START);
    EXPECT_FALSE(Shown("imgTotalBet"));
    Press("redChip");
    Press("dealButton");
    EXPECT_EQ(Text("dealButton/Text"), "Hit");
    EXPECT_EQ(Text("Player/standardHand/scoreOutput"), "20");
    EXPECT_EQ(Text("Dealer/scoreOutput"), "4");
    EXPECT_TRUE(Shown("standButton"));
    EXPECT_FALSE(Shown("clearButton"));
    EXPECT_FALSE(Enabled("redChip"));
    EXPECT_FALSE(Enabled("doubleDownButton")); // 20 is outside 9 to 15
    EXPECT_FALSE(Enabled("splitButton"));      // a king and a ten are no pair
}

TEST_F(BlackjackTable, RefusalsSayNotEnoughCredits) {
    OpenTable({.m_cash = 400});
    Press("blueSkyChip");
    ASSERT_EQ(m_overlays.m_notices.size(), 1U);
    EXPECT_EQ(m_overlays.m_notices[0].m_contents, "Not enough credits.");
    EXPECT_EQ(m_overlays.m_notices[0].m_title, "NOTICE");
    EXPECT_EQ(Round().CurrentBet(), 0);
    EXPECT_EQ(Cash(), 400);

    // 7-3 against a 7 with nothing left to double with.
    OpenTable({.m_cash = BET, .m_seed = 12});
    Press("redChip");
    Press("dealButton");
    Press("doubleDownButton");
    EXPECT_EQ(m_overlays.m_notices.back().m_contents, "Not enough credits.");
    EXPECT_EQ(Round().CurrentBet(), BET);
    EXPECT_EQ(Round().CurrentPhase(), Phase::PlayerTurn);
}

TEST_F(BlackjackTable, LeavingNeverEatsAStake) {
    // A bet with no cards out comes back.
    OpenTable();
    Press("redChip");
    Leave();
    EXPECT_EQ(Cash(), START);

    // A round in play is stood out and paid: K-10 against 4-A-5 pushes.
    OpenTable({.m_seed = 13});
    Press("redChip");
    Press("dealButton");
    Leave();
    EXPECT_EQ(Cash(), START);

    // Leaving during the sweep pays nothing twice: the bust's bet is gone.
    OpenTable({.m_seed = 11});
    Press("redChip");
    Press("dealButton");
    Press("dealButton");
    WaitUntilSettled();
    Drive().Wait(3.0);
    Leave();
    EXPECT_EQ(Cash(), START - BET);

    // Deal without a network gives the bet back before the table is left.
    OpenTable();
    Press("redChip");
    SetOnline(false);
    ASSERT_TRUE(Drive().Click("dealButton"));
    Drive().Frames(2);
    EXPECT_EQ(Cash(), START);
    EXPECT_FALSE(CommonMgr::Instance().internet_connect);
    SetOnline(true);

    // The scene going away with cards out settles the round too.
    OpenTable({.m_seed = 26});
    Press("redChip");
    ASSERT_TRUE(Drive().Click("dealButton"));
    CloseTableKeepingStore();
    EXPECT_EQ(m_cashAfterClose, START + 15'000);
}

TEST_F(BlackjackTable, TheHintShowsTheValueOfEveryMove) {
    OpenTable({.m_seed = 11}); // J-2 against a 10
    EXPECT_FALSE(Enabled("m_hintButton"));
    Press("redChip");
    Press("dealButton");
    ASSERT_TRUE(Enabled("m_hintButton"));
    Press("m_hintButton");
    ASSERT_TRUE(Shown("m_hintPanel"));
    const std::string hint = Text("m_hintText");
    EXPECT_EQ(hint.rfind("BEST: HIT", 0), 0U) << hint;
    EXPECT_NE(hint.find("STAND"), std::string::npos) << hint;
    EXPECT_NE(hint.find("DOUBLE"), std::string::npos) << hint; // 12 may double here
    EXPECT_EQ(Game().LastAdvice().count, 3);
    Drive().PressKey(Key::Escape);
    EXPECT_FALSE(Shown("m_hintPanel"));
    EXPECT_TRUE(m_overlays.m_notices.empty());
    Drive().PressKey(Key::Escape);
    ASSERT_EQ(m_overlays.m_notices.size(), 1U);
    EXPECT_EQ(m_overlays.m_notices[0].m_contents, "Do you want to quit?");
    EXPECT_EQ(m_overlays.m_notices[0].m_title, "POKER");
}

TEST_F(BlackjackTable, EscapeLeavesTheTableAloneWhileAPopupOnTopTakesIt) {
    // Stands for the notice popup, which loads on top of the table and closes on Escape.
    struct PopupOnTop : Component {
        int closed = 0;
        void OnBackKey() override {
            if (GetEngine().TakeBackKey()) {
                ++closed;
            }
        }
    };
    OpenTable();
    PopupOnTop* popup = nullptr;
    SceneRegistry::Register("PopupOnTop", [&popup](Scene& scene) {
        popup = &scene.Root().CreateChild("popup").AddComponent<PopupOnTop>();
    });
    ASSERT_TRUE(m_engine->Scenes().LoadScene("PopupOnTop", LoadMode::Additive));
    Drive().Frames(1);
    ASSERT_NE(popup, nullptr);
    Drive().PressKey(Key::Escape);
    EXPECT_EQ(popup->closed, 1);
    EXPECT_TRUE(m_overlays.m_notices.empty()) << "the quit question opened again under the closing popup";
}

TEST_F(BlackjackTable, TheMistakeWarningIsOffByDefaultAndNamesTheBetterMove) {
    OpenTable({.m_seed = 13}); // K-10 against a 4
    EXPECT_EQ(Text("m_warnButton/Text"), "WARN: OFF");
    Press("m_warnButton");
    EXPECT_EQ(Text("m_warnButton/Text"), "WARN: ON");
    EXPECT_EQ(CommonMgr::Instance().BlackjackMistakeWarning(), 1);
    Press("redChip");
    Press("dealButton");
    ASSERT_TRUE(Drive().Click("dealButton")); // hitting 20
    ASSERT_TRUE(Shown("m_mistakePanel"));
    EXPECT_NE(Text("m_mistakeText").find("STAND is the better move"), std::string::npos) << Text("m_mistakeText");
    Press("m_mistakeCancelButton");
    EXPECT_EQ(Round().CurrentHand().cards.size(), 2U);
    // The best move goes through without a word.
    Press("standButton");
    EXPECT_FALSE(Shown("m_mistakePanel"));
    EXPECT_NE(Round().CurrentPhase(), Phase::PlayerTurn);

    // Played anyway, the costly move is made.
    OpenTable({.m_seed = 11});
    CommonMgr::Instance().SetBlackjackMistakeWarning(1);
    Press("redChip");
    Press("dealButton");
    ASSERT_TRUE(Drive().Click("standButton")); // standing on 12 against a 10
    ASSERT_TRUE(Shown("m_mistakePanel"));
    Press("m_mistakeGoOnButton");
    EXPECT_NE(Round().CurrentPhase(), Phase::PlayerTurn);
}

} // namespace
} // namespace casino::test
