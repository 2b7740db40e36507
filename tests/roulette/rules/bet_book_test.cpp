/*
 * Follows stakes through the bet book and the wallet beside it. Place takes cents off the balance
 * at once, Undo and ClearBets give them back, StartSpin closes the bets, and SetResult pays the
 * winners and empties the table. EnableBets must then reopen it before Place or Rebet is accepted.
 * Both sides are checked together, so a stake that is lost or paid twice shows up as a wrong
 * balance.
 */
#include <gtest/gtest.h>

#include "layout_lookup.h"
#include "roulette/rules/bet_book.h"
#include "roulette/rules/pocket_detectors.h"
#include "roulette/rules/roulette_numbers.h"

namespace casino::roulette {
namespace {

class PlainWallet final : public Wallet {
public:
    explicit PlainWallet(std::int64_t cents) : m_cents(cents) {}
    std::int64_t Balance() const override { return m_cents; }
    void SetBalance(std::int64_t cents) override {
        m_cents = cents;
        ++m_changes;
    }
    int Changes() const { return m_changes; }

private:
    std::int64_t m_cents;
    int m_changes = 0;
};

class BetBookTest : public ::testing::Test {
protected:
    // Spaces are looked up by the numbers they cover, so the tests do not depend on the order of
    // the layout.
    int Straight(int number) const { return StraightSpace(number).index; }
    int Red() const { return SpaceCovering({1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36}).index; }

    // The wallet is declared before the book because members are built in declaration order and
    // the book is constructed from it.
    PlainWallet wallet{1000};
    BetBook book{AmericanLayout(), wallet};
};

TEST_F(BetBookTest, ChipsLeaveTheBalanceWhenPlacedAndComeBackOnUndo) {
    ASSERT_EQ(book.Place(Straight(17), 1), BetRefusal::None);
    ASSERT_EQ(book.Place(Straight(17), 10), BetRefusal::None);
    EXPECT_EQ(book.Stake(Straight(17)), 11);
    EXPECT_EQ(wallet.Balance(), 989);
    EXPECT_EQ(book.TotalBet(), 11);

    // Undo takes back one placement, not the whole space: the 10 goes back, the 1 stays, and the
    // balance rises from 989 to 999.
    EXPECT_TRUE(book.Undo());
    EXPECT_EQ(book.Stake(Straight(17)), 1);
    EXPECT_EQ(wallet.Balance(), 999);
    EXPECT_EQ(book.TotalBet(), 1);
}

// Equal chips on one space still count as separate placements. Three tens bring 1000 down to 970,
// and two undos bring it up to 990, with one ten left to spin on.
TEST_F(BetBookTest, ThreeChipsAndTwoUndosLeaveOne) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(book.Place(Red(), 10), BetRefusal::None);
    }
    EXPECT_TRUE(book.Undo());
    EXPECT_TRUE(book.Undo());
    EXPECT_EQ(book.Stake(Red()), 10);
    EXPECT_EQ(book.TotalBet(), 10);
    EXPECT_EQ(wallet.Balance(), 990);
    EXPECT_EQ(book.StartSpin(), BetRefusal::None);
}

TEST_F(BetBookTest, ClearGivesEveryChipBack) {
    book.Place(Straight(0), 100);
    book.Place(Red(), 50);
    book.Place(Straight(0), 10);
    EXPECT_TRUE(book.ClearBets());
    EXPECT_EQ(wallet.Balance(), 1000);
    EXPECT_EQ(book.TotalBet(), 0);
    EXPECT_EQ(book.Stake(Straight(0)), 0);
    EXPECT_TRUE(book.Placements().empty());
    EXPECT_FALSE(book.Undo());
    // With an empty table and no earlier spin to repeat, StartSpin refuses and gives this reason.
    EXPECT_EQ(book.StartSpin(), BetRefusal::NothingToRepeat);
}

TEST_F(BetBookTest, RefusalsPlaceNothing) {
    // Nine cents are one short of a 10 chip, yet a stake of exactly 9 is accepted later and leaves
    // 0: the balance may be used up but not exceeded.
    PlainWallet poor(9);
    BetBook poorBook(AmericanLayout(), poor);
    EXPECT_EQ(poorBook.Place(Straight(5), 10), BetRefusal::BalanceTooLow);
    EXPECT_EQ(poor.Balance(), 9);
    EXPECT_EQ(poorBook.Stake(Straight(5)), 0);
    // -1 and size() lie just outside the valid indexes on either side; both must be refused before
    // they are used to reach a space.
    EXPECT_EQ(poorBook.Place(-1, 1), BetRefusal::UnknownSpace);
    EXPECT_EQ(poorBook.Place(static_cast<int>(AmericanLayout().size()), 1), BetRefusal::UnknownSpace);
    EXPECT_EQ(poorBook.Place(Straight(5), 9), BetRefusal::None);
    EXPECT_EQ(poor.Balance(), 0);
}

TEST_F(BetBookTest, WhileTheBallRollsNothingMovesOnTheTable) {
    book.Place(Straight(3), 10);
    ASSERT_EQ(book.StartSpin(), BetRefusal::None);
    EXPECT_EQ(book.Place(Straight(3), 10), BetRefusal::BetsClosed);
    EXPECT_FALSE(book.Undo());
    EXPECT_FALSE(book.ClearBets());
    EXPECT_EQ(book.Stake(Straight(3)), 10);
    EXPECT_EQ(wallet.Balance(), 990);
    // A second start during a spin is refused as well, so the stakes cannot be taken twice.
    EXPECT_EQ(book.StartSpin(), BetRefusal::BetsClosed);
}

TEST_F(BetBookTest, SettlementPaysWinnersOnceAndKeepsTheBetsForRebet) {
    book.Place(Straight(3), 10);
    book.Place(Red(), 50);
    book.Place(Straight(DOUBLE_ZERO), 100);
    ASSERT_EQ(book.StartSpin(), BetRefusal::None);
    ASSERT_EQ(wallet.Balance(), 840);

    const auto settlement = book.SetResult(3);
    ASSERT_TRUE(settlement.has_value());
    // The 160 staked left 840. Number 3 is red, so the straight returns 10 x 36 = 360 and red
    // returns 50 x 2 = 100, both with the stake included; the 100 on 00 is lost.
    EXPECT_EQ(settlement->totalStake, 160);
    EXPECT_EQ(settlement->totalWin, 360 + 100);
    EXPECT_EQ(wallet.Balance(), 840 + 460);
    // The settled wins and stakes are indexed by space and outlive the settlement, while the live
    // stakes checked below are already zero.
    EXPECT_EQ(book.SettledWins()[static_cast<std::size_t>(Straight(3))], 360);
    EXPECT_EQ(book.SettledWins()[static_cast<std::size_t>(Straight(DOUBLE_ZERO))], 0);
    EXPECT_EQ(book.SettledStakes()[static_cast<std::size_t>(Straight(DOUBLE_ZERO))], 100);
    EXPECT_EQ(book.Stake(Straight(3)), 0);
    EXPECT_EQ(book.TotalBet(), 0);
    EXPECT_EQ(book.LastSpinPlacements().size(), 3U);
    EXPECT_TRUE(book.Placements().empty());

    // A second report of the same spin pays nothing.
    EXPECT_FALSE(book.SetResult(3).has_value());
    EXPECT_EQ(wallet.Balance(), 1300);
    // The result stays on show until bets open again.
    EXPECT_EQ(book.Place(Red(), 1), BetRefusal::BetsClosed);
    // Without this call the book goes on refusing chips, even though the spin has been settled.
    book.EnableBets();
    EXPECT_EQ(book.Place(Red(), 1), BetRefusal::None);
}

TEST_F(BetBookTest, DoubleZeroPaysOnlyTheSpacesCoveringIt) {
    book.Place(Straight(DOUBLE_ZERO), 10);
    book.Place(SpaceCovering({0, DOUBLE_ZERO, 1, 2, 3}).index, 10);
    book.Place(Straight(0), 10);
    book.Place(Red(), 10);
    book.StartSpin();
    const auto settlement = book.SetResult(DOUBLE_ZERO);
    ASSERT_TRUE(settlement.has_value());
    // The straight on 00 returns 10 x 36 and the five-number space 10 x 7. Single 0 and red return
    // nothing, so 00 is not treated as another 0.
    EXPECT_EQ(settlement->totalWin, 360 + 70);
}

TEST_F(BetBookTest, RebetRepeatsTheLastSpinOrDropsItWhole) {
    book.Place(Straight(7), 50);
    book.Place(Red(), 100);
    book.StartSpin();
    book.SetResult(2); // both lose: 850 left
    book.EnableBets();
    // The repeat is charged like new chips: 850 less 50 and 100 leaves 700.
    ASSERT_EQ(book.Rebet(), BetRefusal::None);
    EXPECT_EQ(book.Stake(Straight(7)), 50);
    EXPECT_EQ(book.Stake(Red()), 100);
    EXPECT_EQ(book.TotalBet(), 150);
    EXPECT_EQ(wallet.Balance(), 700);

    // Undo works on repeated chips like on placed ones.
    EXPECT_TRUE(book.Undo());
    // The last repeated placement was the 100 on red, so undoing it lifts 700 to 800 and leaves
    // the 50 in place.
    EXPECT_EQ(wallet.Balance(), 800);
}

TEST(BetBookRebet, ABalanceShortOfTheWholeRepeatPlacesNothingAndForgetsIt) {
    PlainWallet wallet(299);
    BetBook book(AmericanLayout(), wallet);
    book.Place(StraightSpace(7).index, 50);
    book.Place(StraightSpace(8).index, 100);
    book.StartSpin();
    book.SetResult(1); // 149 left, the repeat needs 150
    book.EnableBets();
    // The repeat is all or nothing: 149 would cover the first 50, but no part of it is placed. The
    // refusal also drops the remembered spin, so the next Rebet has nothing to repeat.
    EXPECT_EQ(book.Rebet(), BetRefusal::BalanceTooLow);
    EXPECT_EQ(wallet.Balance(), 149);
    EXPECT_EQ(book.TotalBet(), 0);
    EXPECT_TRUE(book.LastSpinPlacements().empty());
    EXPECT_EQ(book.Rebet(), BetRefusal::NothingToRepeat);
}

TEST_F(BetBookTest, AnAbandonedSpinGivesEveryStakeBack) {
    book.Place(Straight(9), 100);
    book.Place(Red(), 10);
    book.StartSpin();
    book.AbandonSpin();
    EXPECT_EQ(wallet.Balance(), 1000);
    EXPECT_FALSE(book.Spinning());
    // The stakes are already back, so a late result pays nothing, even on the 9 that was covered.
    EXPECT_FALSE(book.SetResult(9).has_value());
    EXPECT_EQ(wallet.Balance(), 1000);
}

// Two detectors finishing in the same step: the table is settled once, by the first.
TEST_F(BetBookTest, TwoDetectorsFinishingTogetherSettleOnce) {
    PocketDetectors detectors(DetectorTiming::ForStepRate(60.0));
    book.Place(Straight(WHEEL_NUMBERS[4]), 10);
    book.Place(Straight(WHEEL_NUMBERS[5]), 10);
    book.StartSpin();
    // Both detectors are switched on before the first step, so their counts run level and end in
    // the same step.
    detectors.SetHitting(4, true);
    detectors.SetHitting(5, true);
    int settlements = 0;
    for (int step = 0; step < 300; ++step) {
        // Passing Spinning() ties the detectors to the book: once the first result is settled,
        // later steps are told that no spin is in play.
        const auto report = detectors.Step(book.Spinning());
        if (report.settledDetector < 0) {
            continue;
        }
        settlements += book.SetResult(PocketDetectors::NumberOf(report.settledDetector)).has_value() ? 1 : 0;
        // The other detector finished in the same step; its report must pay nothing.
        settlements += book.SetResult(PocketDetectors::NumberOf(5)).has_value() ? 1 : 0;
    }
    EXPECT_EQ(settlements, 1);
    EXPECT_EQ(book.LastResult(), WHEEL_NUMBERS[4]);
    // Two stakes of 10 leave 980, and only the first number returns 360. Paying both would give
    // 1700.
    EXPECT_EQ(wallet.Balance(), 980 + 360);
}

} // namespace
} // namespace casino::roulette
