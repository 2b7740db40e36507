// The single-hand table played headless: the scene's objects, whole rounds paid by the
// pay table at several denominations, the funds checks, the counting display, the
// notice ticker, the bet controls, speed, the back key and the pay-table layout.

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/image.h"
#include "platform/engine/overlap.h"
#include "platform/engine/text.h"
#include "poker/rules/pay_table.h"
#include "poker/table/card_object.h"
#include "poker/table/hands_object.h"
#include "poker/table/pay_table_layout.h"
#include "state/denomination.h"
#include "state/money.h"
#include "table_fixture.h"
#include "tests/support/required.h"

namespace casino::test {
namespace {

using PokerTableTest = TableFixture;

// Returns the hand by value, so a test can keep the dealt cards and compare them after the draw
// has overwritten the controller's own array.
CardHand HandOf(PokerMgr& mgr) { return mgr.m_cardInfoDatas; }

// Copies the hold state of each card into a mark array that compares directly with
// GetWinningCardIndexes. Index i is the same card in both, and the controller needs at least as
// many card objects as the array has entries.
CardMarks HeldOf(PokerMgr& mgr) {
    CardMarks held{};
    for (std::size_t i = 0; i < held.size(); ++i) {
        held[i] = mgr.m_cardObjects[i]->IsHoldActive();
    }
    return held;
}

// ---- the scene ---------------------------------------------------------------------

TEST_F(PokerTableTest, TheSceneNamesItsObjectsAsTheControllerFields) {
    // 1'234'567 cents at 25 cents a credit is 49382.68, so the credit line below must drop the
    // fraction and show 49382, while the cash line keeps every cent.
    OpenTable({.m_cash = 1'234'567, .m_chipUnit = 3});
    for (const std::string_view name :
         {"m_dealButton", "m_betButton", "m_betMaxButton", "m_chipsButton", "m_ExitButton", "m_SpeedButton",
          "m_DoubleUpButton", "m_CreditsText", "m_RoomCredit", "m_betCountByBET", "m_betCountLabel",
          "m_SpeedText", "TextTopTitle", "m_noticeContainerImage", "m_noticeLabel", "m_handCategoriesPanel",
          "m_CardsSingleBigPanel", "m_cardObjects[0]/m_holdObject", "m_cardObjects[4]/m_frontObject",
          "m_handCategoryObjects[12]", "m_handCategoryObjects[0]/m_bet5Label", "m_betSelectionImage[4]",
          "Bet6 Select Button (1)", "Bet6 Select Button (16)", "m_BetChipSelectPanel", "m_LoadingPanel"}) {
        EXPECT_NE(Drive().Find(name), nullptr) << name;
    }
    EXPECT_EQ(Text("TextTopTitle"), "JACKS OR BETTER");
    EXPECT_EQ(Text("m_CreditsText"), "$12,345.67");
    EXPECT_EQ(Text("m_RoomCredit"), "CREDIT 49382");
    EXPECT_EQ(Text("m_betCountByBET"), "BET 1");
    EXPECT_EQ(Text("m_betCountLabel"), "0.25");
    EXPECT_EQ(Text("m_SpeedText"), "SLOW");
    EXPECT_TRUE(Shown("m_dealButton"));
    EXPECT_TRUE(Enabled("m_dealButton"));
    // Deal and draw take turns on screen. Before a round the draw button is hidden, and nothing
    // from an earlier win (amount, hand name, row mark) may show.
    EXPECT_FALSE(Shown("m_drawButton"));
    EXPECT_FALSE(Shown("m_HandButton"));
    EXPECT_FALSE(Enabled("m_DoubleUpButton"));
    EXPECT_FALSE(Shown("m_totalWinAmountLabel"));
    EXPECT_FALSE(Shown("m_winCategoryNameText"));
    EXPECT_FALSE(Shown("m_winMarkOnHandCategoriesImage"));
    EXPECT_EQ(Text("m_noticeLabel"), "GOOD LUCK!");
    for (CardObject* card : Mgr().m_cardObjects) {
        EXPECT_FALSE(card->IsShowFront());
        EXPECT_FALSE(card->IsHoldActive());
    }
}

TEST_F(PokerTableTest, DisabledControlsLookHalfTransparent) {
    OpenTable();
    const GameObject& doubleUpObject = test::Required(Drive().Find("m_DoubleUpButton"), "m_DoubleUpButton");
    const Button* doubleUp = &test::Required(doubleUpObject.GetComponent<Button>(), "m_DoubleUpButton's button");
    EXPECT_FALSE(doubleUp->IsInteractable());
    // The same half alpha is read from two places: the graphic's tint here, and the caption colour
    // for the deal button below.
    EXPECT_FLOAT_EQ(test::Required(doubleUpObject.GetGraphic(), "m_DoubleUpButton's face").Tint().a, 0.5F);
    const Button* deal =
        &test::Required(test::Required(Drive().Find("m_dealButton"), "m_dealButton").GetComponent<Button>(),
                        "m_dealButton's button");
    EXPECT_FLOAT_EQ(deal->CaptionColor().a, 1.0F);

    ASSERT_TRUE(Drive().Click("m_dealButton"));
    // DEAL stays pressable while the cards turn up (a press turns up the rest), so it
    // keeps its full look; the other controls wait for the round.
    EXPECT_TRUE(deal->IsInteractable());
    EXPECT_FLOAT_EQ(deal->CaptionColor().a, 1.0F);
    // These five are locked from the charge until the round ends, so neither the bet nor the
    // denomination can change under a round already paid for. The exit button is among them, yet
    // the back key still asks to quit during a round.
    for (const std::string_view name : {"m_betButton", "m_betMaxButton", "m_chipsButton", "m_ExitButton", "m_SpeedButton"}) {
        EXPECT_FALSE(Enabled(name)) << name;
        EXPECT_FLOAT_EQ(Drive().Find(name)->GetGraphic()->Tint().a, 0.5F) << name;
    }
}

// ---- whole rounds ------------------------------------------------------------------

struct RoundCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and use only
    // letters, digits and underscores.
    std::string_view m_name;
    PokerMode m_mode;
    // An index into the denominations, not an amount. ChipUnitCents turns it into cents; 3, for
    // example, stands for 25 cents.
    int m_chipUnit;
    // Bet One presses from the bet of 1; 5 and more means Bet Max instead.
    int m_bet;
    // In cents, and large enough for 40 losing rounds, or Deal would run into the funds notice.
    // Three credits at 25 cents cost 75 a round, so 40 rounds take 3'000 of the 5'000 given. The
    // largest value does not fit in 32 bits.
    std::int64_t m_cash;
    // Fixes the shuffles, so a failing case deals the same cards on every run.
    std::uint64_t m_seed;
};

// Joins the table fixture to a RoundCase parameter. Each case runs the body below once, on a table
// opened with that case's settings.
class PokerRoundTest : public TableFixture, public testing::WithParamInterface<RoundCase> {};

// Every round: the charge, the automatic holds of a dealt paying hand, the draw that
// never brings a discarded card back, and the pay of the final hand from the pay table,
// counted up on screen to exactly the new balance.
TEST_P(PokerRoundTest, RoundsPayThePayTableTimesTheDenomination) {
    const RoundCase& round = GetParam();
    OpenTable({.m_mode = round.m_mode, .m_cash = round.m_cash, .m_chipUnit = round.m_chipUnit, .m_seed = round.m_seed});
    if (round.m_bet >= 5) {
        ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    } else {
        // Counting starts at 1 because a fresh table already stands at a bet of 1; a bet of 3
        // takes two presses.
        for (int press = 1; press < round.m_bet; ++press) {
            ASSERT_TRUE(Drive().Click("m_betButton"));
        }
    }
    const int bet = std::min(round.m_bet, 5);
    ASSERT_EQ(Mgr().m_currentBetCount, bet);
    const std::int64_t unit = ChipUnitCents(round.m_chipUnit);
    // GetPayTable takes no mode and answers for the current variant, so it has to be asked after
    // OpenTable has set that variant.
    const PayTable table = PokerHandsManager::GetPayTable();

    int wins = 0;
    int rounds = 0;
    // Stops after two wins, or gives up after 40 rounds. One win is enough to pass, but with none
    // the pay checks would never have run, which the last expectation reports.
    for (; rounds < 40 && wins < 2; ++rounds) {
        const std::int64_t before = Cash();
        // The sound counter runs on across rounds, so each round compares with the count taken
        // before its own deal.
        const int finalWinSounds = m_sound.Count("vp_final_win");
        Deal();
        // The bet is taken at the deal, not at the draw: from 5'000 cents, three credits at 25
        // cents leave 4'925.
        const std::int64_t charged = before - unit * bet;
        ASSERT_EQ(Cash(), charged);
        EXPECT_EQ(Text("m_CreditsText"), FormatMoney(charged, MoneyStyle::DollarsWithSign));
        EXPECT_FALSE(Shown("m_noticeContainerImage"));

        const CardHand dealt = HandOf(Mgr());
        const int dealtCode = PokerHandsManager::FindHands(dealt);
        // This takes no hand; it reports on the one last given to FindHands. It must follow that
        // call directly and be read before Draw, which puts a new hand in play.
        const CardMarks marks = PokerHandsManager::GetWinningCardIndexes();
        // Taken before the draw, because afterwards the hold signs are reused to mark the winning
        // cards.
        const CardMarks held = HeldOf(Mgr());
        // HIGH_CARD stands for a hand that pays nothing. Such a deal holds no card and leaves the
        // win sound silent, while any other code holds exactly the cards that form the hand.
        if (dealtCode == BasePokerHands::HIGH_CARD) {
            EXPECT_EQ(held, CardMarks{}) << "round " << rounds;
            EXPECT_EQ(m_sound.Count("vp_final_win"), finalWinSounds);
        } else {
            EXPECT_EQ(held, marks) << "round " << rounds;
            EXPECT_EQ(m_sound.Count("vp_final_win"), finalWinSounds + 1);
            EXPECT_EQ(Text("m_winCategoryNameText"), PokerHandsManager::GetHandCategoryName(dealtCode));
            EXPECT_TRUE(Shown("m_winMarkOnHandCategoriesImage"));
        }

        Draw();
        const CardHand drawn = HandOf(Mgr());
        // A held card must stay in its own position. A replaced card is compared with all five
        // dealt cards, not just the one it replaced, so a discard returning in another position is
        // caught too.
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (held[i]) {
                EXPECT_EQ(drawn[i], dealt[i]);
                continue;
            }
            for (const CardInfoData& discarded : dealt) {
                EXPECT_FALSE(drawn[i] == discarded) << "a discarded card came back";
            }
        }
        // The final hand is judged afresh, whatever the dealt hand was worth. The table's pay is
        // in credits and becomes cents through the unit: 3 credits at 25 cents turn 4'925 back
        // into 5'000.
        const int code = PokerHandsManager::FindHands(drawn);
        const std::int64_t pay = table.Pay(code, bet);
        EXPECT_EQ(Cash(), charged + pay * unit) << "round " << rounds;
        EXPECT_EQ(Text("m_CreditsText"), FormatMoney(Cash(), MoneyStyle::DollarsWithSign));
        EXPECT_EQ(Text("m_RoomCredit"), CreditsText(Cash(), round.m_chipUnit));
        // m_currentCash is the amount on display and m_lastCash the one it counts towards. They
        // are equal here only because Draw returns after the count has ended.
        EXPECT_EQ(Mgr().m_currentCash, Mgr().m_lastCash);
        if (pay > 0) {
            ++wins;
            // The label counts credits while m_CurrentWinCash holds cents. A pay of 15 at 25 cents
            // reads WIN 15 and is stored as 375.
            EXPECT_EQ(Text("m_totalWinAmountLabel"), fmt::format("WIN {}", pay));
            EXPECT_TRUE(Shown("m_totalWinAmountLabel"));
            EXPECT_EQ(Text("m_winCategoryNameText"), PokerHandsManager::GetHandCategoryName(code));
            EXPECT_TRUE(Enabled("m_DoubleUpButton"));
            EXPECT_EQ(Mgr().m_CurrentWinCash, pay * unit);
        } else {
            EXPECT_FALSE(Shown("m_totalWinAmountLabel"));
            EXPECT_EQ(Text("m_winCategoryNameText"), "GAME OVER");
            EXPECT_FALSE(Enabled("m_DoubleUpButton"));
        }
        // The table is back in its state before the deal, which the next turn of the loop depends
        // on.
        EXPECT_TRUE(Shown("m_dealButton"));
        EXPECT_TRUE(Enabled("m_dealButton"));
        EXPECT_FALSE(Shown("m_drawButton"));
        EXPECT_TRUE(Enabled("m_betButton"));
        EXPECT_TRUE(Enabled("m_ExitButton"));
    }
    EXPECT_GE(wins, 1) << "no winning round in " << rounds << " rounds";
}

// The cases spread over four variants, bets of 1, 2, 3 and 5, and denominations from the lowest
// index, 1, up to 16. The lambda names each test after its case instead of its number.
INSTANTIATE_TEST_SUITE_P(
    Denominations, PokerRoundTest,
    testing::Values(RoundCase{"JacksMaxAtOneDollar", PokerMode::JACKS_OR_BETTER_MODE, 4, 5, 100'000, 11},
                    RoundCase{"JacksThreeAtQuarter", PokerMode::JACKS_OR_BETTER_MODE, 3, 3, 5'000, 12},
                    RoundCase{"DeucesOneAtPenny", PokerMode::DEUCES_WILD_MODE, 1, 1, 200, 13},
                    RoundCase{"DeucesMaxAtThousand", PokerMode::DEUCES_WILD_MODE, 9, 5, 900'000'000, 14},
                    RoundCase{"BonusTwoAtFive", PokerMode::DOUBLE_BONUS_POKER_MODE, 5, 2, 1'000'000, 15},
                    RoundCase{"JokerMaxAtMillion", PokerMode::JOKERS_WILD_MODE, 16, 5, 60'000'000'000, 16}),
    [](const testing::TestParamInfo<RoundCase>& param) { return std::string(param.param.m_name); });

TEST_F(PokerTableTest, DoubleUpTakesOnlyAWinTheBalanceCovers) {
    OpenTable({.m_cash = 10'000});
    // Calls the handler directly, because the button is disabled until a win and a click would not
    // get through. The handler therefore has to make its own checks.
    Mgr().DoubleUpButtonClicked();
    EXPECT_TRUE(m_overlays.m_notices.empty()) << "no win on record";
    EXPECT_FALSE(Shown("m_DoubleUpPanel"));
    // A win of 20'000 against a balance of 10'000 is refused silently: no panel, no notice and no
    // change to the balance. The next step relies on that untouched 10'000.
    Mgr().m_CurrentWinCash = 20'000;
    Mgr().DoubleUpButtonClicked();
    EXPECT_TRUE(m_overlays.m_notices.empty()) << "the balance no longer covers the win";
    EXPECT_FALSE(Shown("m_DoubleUpPanel"));
    EXPECT_EQ(Cash(), 10'000);
    // A win of 500 is covered, so the stake is taken as the panel opens: 10'000 becomes 9'500.
    Mgr().m_CurrentWinCash = 500;
    Mgr().DoubleUpButtonClicked();
    EXPECT_TRUE(Shown("m_DoubleUpPanel"));
    EXPECT_EQ(Cash(), 9'500) << "the stake leaves the balance while the game runs";
}

TEST_F(PokerTableTest, TouchingAHeldCardReleasesItAndDrawReplacesIt) {
    OpenTable({.m_seed = 21});
    Deal();
    const CardHand dealt = HandOf(Mgr());
    CardObject& first = *Mgr().m_cardObjects[0];
    // The deal may already have held this card, so the test follows the change from whatever state
    // it finds instead of expecting a fixed one.
    const bool wasHeld = first.IsHoldActive();
    ASSERT_TRUE(Drive().Click("m_cardObjects[0]"));
    EXPECT_EQ(first.IsHoldActive(), !wasHeld);
    EXPECT_EQ(Shown("m_cardObjects[0]/m_holdObject"), !wasHeld);
    // A second touch during the press animation is ignored.
    ASSERT_TRUE(Drive().Click("m_cardObjects[0]"));
    EXPECT_EQ(first.IsHoldActive(), !wasHeld);
    // Long enough for the press animation to finish, after which the card takes touches again.
    Drive().Wait(0.25);
    ASSERT_TRUE(Drive().Click("m_cardObjects[0]"));
    EXPECT_EQ(first.IsHoldActive(), wasHeld);
    // Three touches were made but one fell within the animation, so two sounds are expected. The
    // other hold sound must not play at all.
    EXPECT_EQ(m_sound.Count("poker_held_2"), 2);
    EXPECT_EQ(m_sound.Count("poker_held"), 0);

    // Release everything: the draw replaces all five cards.
    for (std::size_t i = 0; i < Mgr().m_cardObjects.size(); ++i) {
        // A touch toggles, so only held cards are pressed; touching a free one would hold it. The
        // wait comes first because card 0 may still be animating from the touch above.
        if (Mgr().m_cardObjects[i]->IsHoldActive()) {
            Drive().Wait(0.25);
            ASSERT_TRUE(Drive().Click(fmt::format("m_cardObjects[{}]", i)));
        }
    }
    // Confirms that all five cards are free before the draw. A card left held would stay in the
    // hand and fail the comparison below for the wrong reason.
    ASSERT_EQ(HeldOf(Mgr()), CardMarks{});
    Draw();
    for (const CardInfoData& card : HandOf(Mgr())) {
        for (const CardInfoData& discarded : dealt) {
            EXPECT_FALSE(card == discarded);
        }
    }
    // Holding is off once the round is over.
    ASSERT_TRUE(Drive().Click("m_cardObjects[2]"));
    // The click still lands on the card, but outside a round it must change nothing.
    EXPECT_FALSE(Mgr().m_cardObjects[2]->IsHoldActive());
}

// ---- funds checks ------------------------------------------------------------------

struct FundsCase {
    std::string_view m_name;
    // In cents. The cost it is held against is the bet times the denomination's cents, with
    // equality counting as covered.
    std::int64_t m_cash;
    int m_chipUnit;
    bool m_betMax;
    // What the denomination label must read before the deal, which is not in every case the stored
    // denomination.
    std::string_view m_denominationLabel;
    bool m_dealt;
};

class PokerFundsTest : public TableFixture, public testing::WithParamInterface<FundsCase> {};

TEST_P(PokerFundsTest, TheBetMustBeCoveredAtTheStoredDenomination) {
    const FundsCase& funds = GetParam();
    OpenTable({.m_cash = funds.m_cash, .m_chipUnit = funds.m_chipUnit});
    if (funds.m_betMax) {
        ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    }
    EXPECT_EQ(Text("m_betCountLabel"), funds.m_denominationLabel);
    const CardHand before = HandOf(Mgr());
    ASSERT_TRUE(Drive().Click("m_dealButton"));
    // Longer than the slowest deal of 0.7 seconds, so a covered bet has reached the draw button.
    // For a refused bet it shows that no deal starts late.
    Drive().Wait(1.0);
    if (funds.m_dealt) {
        EXPECT_TRUE(m_overlays.m_notices.empty());
        EXPECT_TRUE(Shown("m_drawButton"));
        return;
    }
    ASSERT_EQ(m_overlays.m_notices.size(), 1U);
    EXPECT_EQ(m_overlays.m_notices[0].m_contents, "Cash is not enough.\nPlease, wait for Free cash.");
    EXPECT_EQ(m_overlays.m_notices[0].m_title, "NOTICE");
    EXPECT_EQ(m_sound.Count("Notice_Show"), 1);
    EXPECT_EQ(Cash(), funds.m_cash);
    // A refusal must leave no trace: the balance is not charged, no cards are dealt and the table
    // stays ready for another deal.
    EXPECT_EQ(HandOf(Mgr()), before);
    EXPECT_TRUE(Shown("m_dealButton"));
    EXPECT_TRUE(Enabled("m_dealButton"));
    EXPECT_FALSE(Shown("m_drawButton"));
    EXPECT_FALSE(Enabled("m_drawButton"));
    // Had the refused deal locked these, the player could not lower the bet or the denomination,
    // or leave the table.
    for (const std::string_view name : {"m_betButton", "m_betMaxButton", "m_chipsButton", "m_ExitButton", "m_SpeedButton"}) {
        EXPECT_TRUE(Enabled(name)) << name;
    }
    EXPECT_FALSE(Enabled("m_DoubleUpButton"));
}

// The cases sit on both sides of the limit. At one cent, Bet Max costs 5, so 4 is refused and 5 is
// dealt. With denomination 5 a credit costs 500: at 499 the label reads 0.01 but the deal is still
// refused, since the check uses the stored denomination; at 500 it goes through.
INSTANTIATE_TEST_SUITE_P(
    Balances, PokerFundsTest,
    testing::Values(FundsCase{"EmptyBalance", 0, 4, false, "1", false},
                    FundsCase{"NoCreditAtTheStoredDenomination", 499, 5, false, "0.01", false},
                    FundsCase{"BetMaxAboveTheBalance", 4, 1, true, "0.01", false},
                    FundsCase{"BetMaxExactlyCovered", 5, 1, true, "0.01", true},
                    FundsCase{"OneCreditExactlyCovered", 500, 5, false, "5", true}),
    [](const testing::TestParamInfo<FundsCase>& param) { return std::string(param.param.m_name); });

// ---- counting display --------------------------------------------------------------

TEST_F(PokerTableTest, TheCountingDisplayClosesTheGapInShrinkingStepsAndEndsExactly) {
    // Each pair is the amount added and the part of it that the first frame must show.
    struct Gap {
        std::int64_t m_plus;
        std::int64_t m_firstStep;
    };
    // The first step is a share of the gap, rounded down, and the share depends on the size: 225
    // gives a tenth, 22; 99 gives a fifth, 19; 9 is closed in one go; the largest gap gives a
    // hundredth. The last amounts are far beyond 32 bits.
    for (const Gap gap : {Gap{225, 22}, Gap{99, 19}, Gap{9, 9}, Gap{1'000'000, 100'000},
                          Gap{40'000'000'000'000, 400'000'000'000}}) {
        OpenTable({.m_cash = 1'000});
        // The argument is an amount to add, not a new balance. Only the display lags behind, so
        // leaving during the count loses no money.
        Mgr().UpdateCashByAnimation(gap.m_plus);
        EXPECT_EQ(Cash(), 1'000 + gap.m_plus) << "the balance is booked at once";
        // One frame makes exactly one step, which lets the first step be checked on its own.
        Drive().Frames(1);
        EXPECT_EQ(Mgr().m_currentCash, 1'000 + gap.m_firstStep) << gap.m_plus;
        std::int64_t shown = Mgr().m_currentCash;
        // The condition runs again and again while the wait lasts, so it also checks that the
        // shown amount does not move backwards. The count is over once its repeating call is no
        // longer scheduled.
        ASSERT_TRUE(WaitFor([&] {
            EXPECT_GE(Mgr().m_currentCash, shown);
            shown = Mgr().m_currentCash;
            return !Mgr().IsInvoking("AddCashByAnimation");
        }));
        // Rounding down at each step must not leave a cent uncounted at the end.
        EXPECT_EQ(Mgr().m_currentCash, 1'000 + gap.m_plus);
        EXPECT_EQ(Text("m_CreditsText"), FormatMoney(1'000 + gap.m_plus, MoneyStyle::DollarsWithSign));
    }
}

TEST_F(PokerTableTest, ANewDealFinishesARunningCount) {
    OpenTable({.m_cash = 10'000});
    Mgr().UpdateCashByAnimation(5'000'000);
    Drive().Frames(2);
    // Makes sure the count is still running after two frames; had it finished already, the checks
    // after the deal would prove nothing.
    ASSERT_NE(Mgr().m_currentCash, Mgr().m_lastCash);
    // The deal ends the count and also charges the bet, so the display must land on the balance
    // after the charge, not on the amount the count was heading for.
    Deal();
    EXPECT_EQ(Mgr().m_currentCash, Mgr().m_lastCash);
    EXPECT_FALSE(Mgr().IsInvoking("AddCashByAnimation"));
    EXPECT_EQ(Text("m_CreditsText"), FormatMoney(Cash(), MoneyStyle::DollarsWithSign));
}


// ---- after the draw ----------------------------------------------------------------

TEST_F(PokerTableTest, AfterTheDrawOnlyTheWinningCardsAreMarked) {
    bool sawWin = false;
    bool sawLoss = false;
    // Tries seeds until one win and one loss have been seen, opening a new table each time so
    // nothing carries over from the round before.
    for (std::uint64_t seed = 1; seed < 60 && !(sawWin && sawLoss); ++seed) {
        OpenTable({.m_seed = seed});
        Deal();
        // A held card that ends up outside the win must lose its sign.
        ASSERT_TRUE(Drive().Click("m_cardObjects[4]"));
        // The touch above toggles, so card 4 goes into the draw either newly held or released from
        // an automatic hold. The marks afterwards must not depend on which.
        Draw();
        const int code = PokerHandsManager::FindHands(Mgr().m_cardInfoDatas);
        // Reads the result of the FindHands call on the line before, so no other hand may be
        // evaluated between the two.
        const CardMarks winning = PokerHandsManager::GetWinningCardIndexes();
        const bool won = code != BasePokerHands::HIGH_CARD;
        sawWin = sawWin || won;
        sawLoss = sawLoss || !won;
        // After the draw the hold state no longer tells what the player kept. It equals the
        // winning cards, and after a loss it is clear on all five.
        EXPECT_EQ(HeldOf(Mgr()), won ? winning : CardMarks{}) << "seed " << seed;
        for (std::size_t i = 0; i < winning.size(); ++i) {
            EXPECT_EQ(Shown(fmt::format("m_cardObjects[{}]/m_holdObject", i)), won && winning[i]) << seed;
        }
    }
    EXPECT_TRUE(sawWin && sawLoss);
}

TEST_F(PokerTableTest, ADenominationChangeClearsTheLastWin) {
    // Searches for a seed whose round pays. The break leaves that table open with its win showing,
    // and the steps after the loop work on it.
    for (std::uint64_t seed = 1; seed < 200; ++seed) {
        OpenTable({.m_seed = seed});
        Deal();
        Draw();
        if (Shown("m_totalWinAmountLabel")) {
            break;
        }
    }
    ASSERT_TRUE(Shown("m_totalWinAmountLabel"));
    ASSERT_TRUE(Drive().Click("m_chipsButton"));
    // The chips button opens the choice of denominations, and the pattern with 2 filled in names
    // the button to press.
    ASSERT_TRUE(Drive().Click(fmt::format(PokerMgr::BET_SELECT_BUTTON_PATTERN, 2)));
    // The win label counts credits, whose worth has just changed, so the old figure would mislead.
    EXPECT_FALSE(Shown("m_totalWinAmountLabel"));
}

// A press during the reveal turns up the rest at once; the round is paid exactly as the
// full reveal pays it.
class RevealSkipTest : public TableFixture, public testing::WithParamInterface<std::string_view> {
protected:
    // What one round leaves behind, for comparing a skipped reveal with a full one. m_win is empty
    // when nothing was won, and m_seconds covers the draw and the counting but not the deal.
    struct Outcome {
        std::int64_t m_cash = 0;
        std::string m_win;
        CardHand m_hand{};
        double m_seconds = 0.0;
    };

    // How the reveal is cut short: not at all, by pressing the draw button again, or by the Enter
    // key.
    enum class Press { None, Button, Enter };

    // Plays one Bet Max round at the slowest speed. The same seed gives the same cards, so two
    // calls that differ only in the press must agree on hand, win and balance.
    Outcome Play(std::uint64_t seed, Press press) {
        OpenTable({.m_cash = 100'000, .m_speed = 0, .m_seed = seed, .m_scene = GetParam()});
        Drive().Click("m_betMaxButton");
        Deal();
        // Read after the deal, so only the time from the draw onwards is compared.
        const double start = m_engine->Time();
        Drive().Click("m_drawButton");
        // Two frames put the second press inside the reveal, where the draw button must still
        // accept it.
        Drive().Frames(2);
        if (press == Press::Button) {
            EXPECT_TRUE(Enabled("m_drawButton"));
            Drive().Click("m_drawButton");
        } else if (press == Press::Enter) {
            Drive().PressKey(Key::Enter);
        }
        // Waits for the round and for the count, since the display may still be counting when the
        // round is over. Both belong to the measured time.
        EXPECT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame && !Mgr().IsInvoking("AddCashByAnimation"); }));
        // The label is read only while it shows; a hidden one counts as no win, whatever text it
        // still holds.
        return {Cash(), Shown("m_totalWinAmountLabel") ? Text("m_totalWinAmountLabel") : "", Mgr().m_cardInfoDatas,
                m_engine->Time() - start};
    }
};

TEST_P(RevealSkipTest, ASkippedDrawPaysAsTheFullReveal) {
    bool sawWin = false;
    // Each seed is played three times, with the full reveal as the measure for both kinds of
    // press. A skip must be strictly faster, or the press did nothing.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const Outcome full = Play(seed, Press::None);
        for (const Press press : {Press::Button, Press::Enter}) {
            const Outcome skipped = Play(seed, press);
            EXPECT_EQ(skipped.m_cash, full.m_cash) << "seed " << seed;
            EXPECT_EQ(skipped.m_win, full.m_win) << "seed " << seed;
            EXPECT_TRUE(skipped.m_hand == full.m_hand) << "seed " << seed;
            EXPECT_LT(skipped.m_seconds, full.m_seconds) << "seed " << seed;
        }
        sawWin = sawWin || !full.m_win.empty();
    }
    EXPECT_TRUE(sawWin) << "no seed paid; the test shows nothing about the pay";
}

TEST_P(RevealSkipTest, ASecondDealPressTurnsTheDealtCardsUpAtOnce) {
    OpenTable({.m_speed = 0, .m_scene = GetParam()});
    ASSERT_TRUE(Drive().Click("m_dealButton"));
    Drive().Frames(2);
    EXPECT_TRUE(Enabled("m_dealButton"));
    // Read while the cards are still turning, by which time the bet must have been taken. A charge
    // at the end of the deal would fail the later comparison just as a second charge would.
    const std::int64_t charged = Cash();
    ASSERT_TRUE(Drive().Click("m_dealButton"));
    // The full deal at SLOW takes 0.7 s; a skip ends it once the wait in progress is over.
    Drive().Wait(0.3);
    EXPECT_TRUE(Shown("m_drawButton"));
    EXPECT_EQ(Cash(), charged) << "the skip must not deal or charge again";
    for (const CardObject* card : Mgr().m_cardObjects) {
        EXPECT_TRUE(card->IsShowFront());
    }
}

// Runs both tests above on each of the two scenes. Without a naming function the instances are
// told apart by number, 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothTables, RevealSkipTest,
                         testing::Values(POKER_SINGLE_HAND_SCENE, POKER_MULTI_HAND_SCENE));

// ---- the rules page ----------------------------------------------------------------

TEST_F(PokerTableTest, HelpShowsTheVariantsRulesAndPayTableAndTheBackKeyClosesIt) {
    for (const std::string_view scene : {POKER_SINGLE_HAND_SCENE, POKER_MULTI_HAND_SCENE}) {
        OpenTable({.m_mode = PokerMode::BONUS_DEUCES_WILD_MODE, .m_scene = scene});
        // Fetched after the table is open, because the rows belong to the variant that is then
        // current.
        const HandCategories rows = PokerHandsManager::GetHandCategories();
        ASSERT_TRUE(Drive().Click("m_HelpButton")) << scene;
        EXPECT_TRUE(Shown("m_HelpPanel"));
        EXPECT_EQ(Text("m_HelpTitleText"), "HOW TO PLAY BONUS DEUCES WILD");
        // Looks for fragments that only fitting rules would hold, so the wording around them can
        // change without breaking the test.
        EXPECT_NE(Text("m_HelpRulesText").find("deuces) are wild"), std::string::npos);
        EXPECT_NE(Text("m_HelpRulesText").find("\"- DS\""), std::string::npos);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(Text(fmt::format("m_HelpPayTitle[{}]", i)), rows[i].at("title"));
            EXPECT_EQ(Text(fmt::format("m_HelpPayBet5[{}]", i)), rows[i].at("bet5"));
        }
        // The page sits over the table: a press on it reaches nothing below.
        EXPECT_FALSE(Drive().Click("m_dealButton") && Mgr().m_isPlayingGame);
        // The same key asks to quit when no page is open, so the page must take the key first.
        Drive().PressKey(Key::Escape);
        EXPECT_FALSE(Shown("m_HelpPanel")) << scene;
        EXPECT_TRUE(m_overlays.m_notices.empty()) << "the back key closes the page and asks nothing";
    }
}

TEST_F(PokerTableTest, NoControlCoversTheLongestPayTable) {
    struct Table {
        std::string_view m_scene;
        std::string_view m_payTable;
    };
    for (const Table table : {Table{POKER_SINGLE_HAND_SCENE, "m_handCategoriesPanel"},
                              Table{POKER_MULTI_HAND_SCENE, "m_handMultiCategoriesPanel"}}) {
        // This variant stands for the longest pay table, the one that reaches furthest towards the
        // controls in either scene.
        OpenTable({.m_mode = PokerMode::DOUBLE_DOUBLE_BONUS_POKER_MODE, .m_scene = table.m_scene});
        GameObject& payTable = test::Required(Drive().Find(table.m_payTable), "the pay table");
        for (const std::string_view control : {"m_HelpButton", "m_HintButton", "m_OddsButton", "m_HandButton", "m_BankButton"}) {
            // The two scenes do not have to hold the same controls. One that is missing or
            // switched off covers nothing and is passed over.
            GameObject* const object = Drive().Find(control);
            if (object == nullptr || !object->IsActive()) {
                continue;
            }
            std::vector<GameObject*> met;
            // Collects the objects that the control's rectangle touches and looks for the pay
            // table among them, so the test follows the real positions and not a copy of the
            // layout numbers.
            ObjectsInRect(*m_engine, Rect{object->WorldPosition(), object->Size()}, RectOverlap::Touches, met);
            EXPECT_EQ(std::find(met.begin(), met.end(), &payTable), met.end()) << control << " on " << table.m_scene;
        }
    }
}

// ---- timing ------------------------------------------------------------------------

TEST_F(PokerTableTest, TheDealTakesTheSpeedsPerCardDelay) {
    // The setting and the length of the whole deal: a lead-in of 0.2 seconds plus five waits, one
    // per card.
    struct Speed {
        int m_setting;
        double m_dealSeconds;
    };
    // The three deals take 0.7, 0.575 and 0.45 seconds. Six waits may each run over by up to one 5
    // ms frame, 30 ms in all; the seven frames allowed after the nominal end cover that with one
    // to spare.
    for (const Speed speed : {Speed{0, 0.2 + 5 * 0.1}, Speed{1, 0.2 + 5 * 0.075}, Speed{2, 0.2 + 5 * 0.05}}) {
        OpenTable({.m_speed = speed.m_setting, .m_frameSeconds = 0.005});
        ASSERT_TRUE(Drive().Click("m_dealButton"));
        // Stops 10 ms short of the nominal end, where the deal must still be going on.
        Drive().Wait(speed.m_dealSeconds - 0.01);
        EXPECT_FALSE(Shown("m_drawButton")) << speed.m_setting;
        EXPECT_TRUE(Mgr().m_isPlayingGame);
        // Each of the six waits ends in the first frame at or after its time.
        Drive().Wait(0.01 + 7 * 0.005);
        EXPECT_TRUE(Shown("m_drawButton")) << speed.m_setting;
    }
}

TEST_F(PokerTableTest, TheNoticeReturnsTwoSecondsAfterARoundAndThenAlternates) {
    OpenTable({.m_frameSeconds = 0.01});
    EXPECT_TRUE(Shown("m_noticeContainerImage"));
    Deal();
    EXPECT_FALSE(Shown("m_noticeContainerImage"));
    ASSERT_TRUE(Drive().Click("m_drawButton"));
    // Waits only for the end of the round, because the two seconds count from that moment and any
    // further waiting here would shift every time below.
    ASSERT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame; }));
    struct Moment {
        double m_after;
        bool m_shown;
        std::string_view m_text;
    };
    // The moments are counted from the end of the round, so each wait is the difference from the
    // one before: 1.9, then 0.2, then 3.8 seconds.
    double elapsed = 0.0;
    // The pairs close in on each change from 0.1 seconds either side. The notice appears at 2 and
    // keeps its first text for four seconds, until 6; from then on the texts change every two
    // seconds, at 8 and 10.
    for (const Moment moment : {Moment{1.9, false, ""}, Moment{2.1, true, "GOOD LUCK!"}, Moment{5.9, true, "GOOD LUCK!"},
                                Moment{6.1, true, "BET 5 CREDITS"}, Moment{7.9, true, "BET 5 CREDITS"},
                                Moment{8.1, true, "GOOD LUCK!"}, Moment{10.1, true, "BET 5 CREDITS"}}) {
        Drive().Wait(moment.m_after - elapsed);
        elapsed = moment.m_after;
        EXPECT_EQ(Shown("m_noticeContainerImage"), moment.m_shown) << moment.m_after;
        if (moment.m_shown) {
            EXPECT_EQ(Text("m_noticeLabel"), moment.m_text) << moment.m_after;
        }
    }
}

// ---- bet controls, speed and the back key ------------------------------------------

TEST_F(PokerTableTest, BetOneCyclesAndBetMaxSetsFiveWithoutDealing) {
    OpenTable();
    // Six presses go once round and one further, so the step from 5 back to 1 is covered as well
    // as the start of the next round of bets.
    for (const int expected : {2, 3, 4, 5, 1, 2}) {
        ASSERT_TRUE(Drive().Click("m_betButton"));
        EXPECT_EQ(Mgr().m_currentBetCount, expected);
        EXPECT_EQ(Text("m_betCountByBET"), fmt::format("BET {}", expected));
        // PokerHandsManager keeps the bet as well as the controller. The two must agree after each
        // press.
        EXPECT_EQ(PokerHandsManager::CurrentBetCount(), expected);
        // Columns count from 0 and bets from 1, so a bet of 3 lights column 2 and the other four
        // stay dark.
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(Shown(fmt::format("m_betSelectionImage[{}]", column)), column == expected - 1);
        }
    }
    // Pressed from a bet of 2, so it must jump straight to 5. The checks after it show that no
    // round starts and the balance is untouched.
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    EXPECT_EQ(Mgr().m_currentBetCount, 5);
    EXPECT_TRUE(Shown("m_betSelectionImage[4]"));
    EXPECT_FALSE(Mgr().m_isPlayingGame);
    EXPECT_TRUE(Shown("m_dealButton"));
    EXPECT_EQ(Cash(), 100'000);
}

TEST_F(PokerTableTest, TheSpeedSwitchOffersTheSettingsThreeSpeedsAndStoresThem) {
    struct Case {
        int m_stored;
        std::string_view m_shown;
        int m_next;
        std::string_view m_nextShown;
    };
    // A stored value from outside the three (an old or damaged record) reads as the
    // nearest end and steps back to SLOW.
    for (const Case c : {Case{0, "SLOW", 1, "NORMAL"}, Case{1, "NORMAL", 2, "FAST"}, Case{2, "FAST", 0, "SLOW"},
                         Case{7, "FAST", 0, "SLOW"}, Case{-1, "SLOW", 0, "SLOW"}}) {
        // The stored speed is set before the table opens, so the text tested first comes from
        // reading the record and not from a press.
        OpenTable({.m_speed = c.m_stored});
        EXPECT_EQ(Text("m_SpeedText"), c.m_shown) << c.m_stored;
        ASSERT_TRUE(Drive().Click("m_SpeedButton"));
        // The new speed is written to the store on the press itself. From -1, shown as SLOW, the
        // next value is 0 and not 1, so the first press only repairs the record.
        EXPECT_EQ(CommonMgr::Instance().VideoPokerSpeed(), c.m_next) << c.m_stored;
        EXPECT_EQ(Text("m_SpeedText"), c.m_nextShown) << c.m_stored;
    }
}

TEST_F(PokerTableTest, TheBackKeyAsksToQuitAlsoDuringARound) {
    OpenTable();
    Drive().PressKey(Key::Escape);
    ASSERT_EQ(m_overlays.m_notices.size(), 1U);
    EXPECT_EQ(m_overlays.m_notices[0].m_contents, "Do you want to quit?");
    EXPECT_EQ(m_overlays.m_notices[0].m_title, "POKER");
    EXPECT_EQ(m_sound.Count("Notice_Show"), 1);
    // The overlays record the first question without blocking the table, so a round can start
    // while it is unanswered. The second question then comes with the exit button disabled.
    ASSERT_TRUE(Drive().Click("m_dealButton"));
    Drive().PressKey(Key::Escape);
    ASSERT_EQ(m_overlays.m_notices.size(), 2U);
    EXPECT_EQ(m_overlays.m_notices[1].m_title, "POKER");
}

TEST_F(PokerTableTest, StoreFlagsRefreshTheBalanceAndOpenTheBank) {
    OpenTable({.m_cash = 500});
    CommonMgr& store = CommonMgr::Instance();
    // The new balance reaches the screen through the flag set next to it; the table picks up both
    // flags in its frame update.
    store.SetCash(123'456);
    store.reflash_cash = true;
    store.BankCash = 7'700;
    store.BankStep = 3;
    store.ShowBankPannel = true;
    // One frame must handle both flags and clear them, or the bank would open again on every
    // following frame.
    Drive().Frames(1);
    EXPECT_FALSE(store.reflash_cash);
    EXPECT_FALSE(store.ShowBankPannel);
    EXPECT_EQ(Text("m_CreditsText"), "$1,234.56");
    // 123'456 cents at one dollar a credit is 1234 whole credits; the 56 cents over are dropped.
    EXPECT_EQ(Text("m_RoomCredit"), "CREDIT 1234");
    ASSERT_EQ(m_overlays.m_bankShown.size(), 1U);
    EXPECT_EQ(m_overlays.m_bankShown[0], (std::pair<std::int64_t, int>{7'700, 3}));
}

// ---- pay table and card faces ------------------------------------------------------

TEST(PayTableLayout, NineToThirteenRowsHaveTheirOwnLayout) {
    struct Row {
        int m_rows;
        PayTableLayout m_layout;
    };
    // Counts from 9 to 13 have fixed layouts that ignore the font size of 40 and the top of 250
    // passed in. With 8 or 14 rows those two come back unchanged, and the row step is 1.1 times
    // the font: 44.
    for (const Row row : {Row{9, {64, 290, 72, 1.0F}}, Row{10, {58, 290, 64, 0.9F}}, Row{11, {52, 290, 58, 0.8F}},
                          Row{12, {46, 291.5F, 53, 0.74F}}, Row{13, {42, 294, 49, 0.68F}}, Row{8, {40, 250, 44, 1.0F}},
                          Row{14, {40, 250, 44, 1.0F}}}) {
        const PayTableLayout layout = PayTableLayoutFor(row.m_rows, 40, 250.0F);
        EXPECT_EQ(layout.fontSize, row.m_layout.fontSize) << row.m_rows;
        EXPECT_FLOAT_EQ(layout.topY, row.m_layout.topY) << row.m_rows;
        EXPECT_FLOAT_EQ(layout.rowStep, row.m_layout.rowStep) << row.m_rows;
        EXPECT_FLOAT_EQ(layout.highlightScale, row.m_layout.highlightScale) << row.m_rows;
    }
}

// Checks the fixed layouts by geometry, so a changed number that makes rows collide or leave the
// frame fails here.
TEST(PayTableLayout, EveryRowKeepsClearOfTheFrameAndOfItsNeighbours) {
    for (int rows = 9; rows <= 13; ++rows) {
        const PayTableLayout layout = PayTableLayoutFor(rows, 68, 290.0F);
        // Rows are placed by their centres, so half a step is added at each end. Nine rows run
        // from 290 down to 290 - 8 * 72 = -286, which with the 36 on either side spans 326 to
        // -322. Ten rows are the tightest for the letters: 58 * 1.1 = 63.8 against a step of 64.
        const float half = layout.rowStep * 0.5F;
        EXPECT_LE(RowY(layout, 0) + half, PAY_TABLE_INNER_HALF_HEIGHT) << rows << " rows";
        EXPECT_GE(RowY(layout, rows - 1) - half, -PAY_TABLE_INNER_HALF_HEIGHT) << rows << " rows";
        // At least a tenth of the font between one row's letters and the next's.
        EXPECT_GE(layout.rowStep, static_cast<float>(layout.fontSize) * 1.1F) << rows << " rows";
    }
}

TEST_F(PokerTableTest, EveryVariantLaysItsPayTableOut) {
    // Walks the variants by number, which needs the enum's values to run from 0 to 15 without a
    // gap.
    for (int value = 0; value < 16; ++value) {
        const auto mode = static_cast<PokerMode>(value);
        OpenTable({.m_mode = mode});
        const HandCategories rows = PokerHandsManager::GetHandCategories();
        const int count = static_cast<int>(rows.size());
        // Outside 9 to 13 rows the layout falls back to the values passed in, so a variant of
        // another length would need a layout of its own first.
        ASSERT_GE(count, 9) << GetModeName(mode);
        ASSERT_LE(count, 13) << GetModeName(mode);
        const PayTableLayout layout = PayTableLayoutFor(count, 68, 290.0F);
        EXPECT_EQ(Mgr().m_CurrentCategoryCount, count);
        EXPECT_EQ(Text("TextTopTitle"), GetModeName(mode));
        for (int i = 0; i < PokerMgr::CATEGORY_ROW_MAX; ++i) {
            const std::string name = fmt::format("m_handCategoryObjects[{}]", i);
            // Rows past the variant's count must be hidden, not merely empty, or a longer table
            // shown earlier could leave lines behind.
            ASSERT_EQ(Shown(name), i < count) << name;
            if (i >= count) {
                continue;
            }
            const HandsObject& row = *Mgr().m_handCategoryObjects[static_cast<std::size_t>(i)];
            // Positions grow upwards, so each row sits one step lower than the one before.
            EXPECT_FLOAT_EQ(row.Object().LocalPosition().y, layout.topY - static_cast<float>(i) * layout.rowStep);
            EXPECT_EQ(Text(name + "/m_titleLabel"), rows[static_cast<std::size_t>(i)].at("title"));
            EXPECT_EQ(Text(name + "/m_bet5Label"), rows[static_cast<std::size_t>(i)].at("bet5"));
            EXPECT_EQ(row.m_bet1Label->FontSize(), layout.fontSize);
        }
        EXPECT_FLOAT_EQ(Mgr().m_winMarkOnHandCategoriesImage->Object().LocalScale().y, layout.highlightScale);
        // The last row is the furthest from the top, where a wrong step would show the most. The
        // mark must sit at the height of the row itself.
        Mgr().UpdateWinMark(count - 1);
        EXPECT_TRUE(Shown("m_winMarkOnHandCategoriesImage"));
        EXPECT_FLOAT_EQ(Mgr().m_winMarkOnHandCategoriesImage->Object().LocalPosition().y,
                        Mgr().m_handCategoryObjects[static_cast<std::size_t>(count - 1)]->Object().LocalPosition().y);
    }
}

TEST_F(PokerTableTest, DeucesShowWildFacesOnlyInTheDeucesFamily) {
    // One expected face. Exactly one of m_single and m_set is given; m_index counts only with
    // m_set and is then the card's number less one.
    struct Face {
        PokerMode m_mode;
        CardInfoData m_card;
        Sprite PokerMgr::*m_single;
        std::array<Sprite, 13> PokerMgr::*m_set;
        int m_index;
    };
    // The same card, suit 4 and number 2, shows m_Card_c_wild in a deuces variant and m_Card_c[1]
    // in jacks or better. A deuce in jokers wild and a three in deuces wild keep their plain
    // faces, and number 20 gives the joker.
    const std::array<Face, 7> faces{{
        {PokerMode::DEUCES_WILD_MODE, {4, 2}, &PokerMgr::m_Card_c_wild, nullptr, 0},
        {PokerMode::SUPER_BONUS_DEUCES_WILD_MODE, {2, 2}, &PokerMgr::m_Card_h_wild, nullptr, 0},
        {PokerMode::DOUBLE_DEUCES_WILD_MODE, {3, 2}, &PokerMgr::m_Card_d_wild, nullptr, 0},
        {PokerMode::JACKS_OR_BETTER_MODE, {4, 2}, nullptr, &PokerMgr::m_Card_c, 1},
        {PokerMode::JOKERS_WILD_MODE, {1, 2}, nullptr, &PokerMgr::m_Card_s, 1},
        {PokerMode::DEUCES_WILD_MODE, {1, 3}, nullptr, &PokerMgr::m_Card_s, 2},
        {PokerMode::JOKERS_WILD_MODE, {1, 20}, &PokerMgr::m_joker, nullptr, 0},
    }};
    for (const Face& face : faces) {
        OpenTable({.m_mode = face.m_mode});
        const Sprite expected = face.m_single != nullptr ? Mgr().*face.m_single
                                                         : (Mgr().*face.m_set)[static_cast<std::size_t>(face.m_index)];
        // An empty sprite would equal another empty one, so a picture that failed to load must
        // stop the test here.
        ASSERT_TRUE(expected);
        CardObject& card = *Mgr().m_cardObjects[0];
        card.SetCardInfoData(face.m_card);
        EXPECT_EQ(card.m_frontObject->GetSprite(), expected) << GetModeName(face.m_mode);
        // A card without a suit leaves the face as it was.
        card.SetCardInfoData(CardInfoData{});
        EXPECT_EQ(card.m_frontObject->GetSprite(), expected);
    }
}

TEST_F(PokerTableTest, TheDoubleUpFlipTurnsTheBackAwayThenTheFaceIn) {
    OpenTable({.m_frameSeconds = 0.01});
    CardObject& card = *Mgr().m_cardObjects[0];
    card.SetCardInfoData({CardInfoData::HEART_TYPE, 1});
    // Set so that the flip has something to clear; the hold must go at once, before the card has
    // turned.
    card.SetHoldActive(true, HoldAnimation::Off);
    card.ShowFrontDoubleUpCard();
    // The card counts as face up from the start of the flip, although the back is still the side
    // in view.
    EXPECT_TRUE(card.IsShowFront());
    EXPECT_FALSE(card.IsHoldActive());
    EXPECT_FALSE(Shown("m_cardObjects[0]/m_holdObject"));
    Drive().Wait(0.1);
    EXPECT_TRUE(Shown("m_cardObjects[0]/m_backObject"));
    EXPECT_FALSE(Shown("m_cardObjects[0]/m_frontObject"));
    // At 0.1 seconds the back is still visible and well turned. By 0.2 the sides have changed
    // over, and by 0.4 the face must lie exactly flat.
    EXPECT_GT(Drive().Find("m_cardObjects[0]/m_backObject")->LocalRotation().y, 30.0F);
    Drive().Wait(0.1);
    EXPECT_FALSE(Shown("m_cardObjects[0]/m_backObject"));
    EXPECT_TRUE(Shown("m_cardObjects[0]/m_frontObject"));
    Drive().Wait(0.2);
    EXPECT_FLOAT_EQ(Drive().Find("m_cardObjects[0]/m_frontObject")->LocalRotation().y, 0.0F);
    EXPECT_EQ(card.m_frontObject->GetSprite(), Mgr().m_Card_h[0]);
    // Turned face down again, the back is upright.
    card.ShowBack();
    // The flip left the back turned away, so ShowBack has to reset its rotation or the card would
    // be seen at an angle.
    EXPECT_FLOAT_EQ(Drive().Find("m_cardObjects[0]/m_backObject")->LocalRotation().y, 0.0F);
}

TEST_F(PokerTableTest, ShowBackClearsTheHold) {
    OpenTable();
    CardObject& card = *Mgr().m_cardObjects[1];
    card.ShowFront();
    card.SetHoldActive(true, HoldAnimation::Off);
    // Confirms that the sign was really on, so its absence after ShowBack means something. With
    // the animation off it can be checked without waiting.
    ASSERT_TRUE(Shown("m_cardObjects[1]/m_holdObject"));
    card.ShowBack();
    EXPECT_FALSE(card.IsHoldActive());
    EXPECT_FALSE(Shown("m_cardObjects[1]/m_holdObject"));
    EXPECT_FALSE(Shown("m_cardObjects[1]/m_frontObject"));
    EXPECT_TRUE(Shown("m_cardObjects[1]/m_backObject"));
}

} // namespace
} // namespace casino::test
