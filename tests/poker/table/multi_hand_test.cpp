// The ten-hand table driven headless: the hand count and its covers, the charge for every
// hand in play, hold copying, the reveal, the badges, the lucky cards and double pay.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "poker/rules/base_poker_hands.h"
#include "platform/engine/image.h"
#include "platform/engine/text.h"
#include "poker/table/card_object.h"
#include "poker/table/multi_hand_deal.h"
#include "table_fixture.h"

namespace casino::test {
namespace {

constexpr TableSetup kTenHands{.m_scene = POKER_MULTI_HAND_SCENE};

// Hands are numbered as the table counts them: 0 is the main hand, kept in m_cardInfoDatas, and 1
// to 9 are the extra hands. With a count of n, the main hand and extra hands 1 to n - 1 are in
// play.
class MultiHandTest : public TableFixture {
protected:
    void OpenTenHands(TableSetup setup = kTenHands) {
        setup.m_scene = POKER_MULTI_HAND_SCENE;
        OpenTable(setup);
    }

    void SetHandCount(int count) {
        // Ends only when the button reaches the count or a click fails, so ask for 1 to 10. A
        // failed ASSERT leaves this helper alone; the calling test goes on.
        while (Mgr().m_bHandMultiCount != count) {
            ASSERT_TRUE(Drive().Click("m_HandButton"));
        }
    }

    // Takes the hand number, from 1, while the array starts at 0: Extra(1) is element 0. The
    // reference lets a test write cards straight into the table.
    CardHand& Extra(int k) { return Mgr().m_HandInfoDatas[static_cast<std::size_t>(k - 1)]; }

    // The pay of one hand's row at the current bet, in credits.
    std::int64_t RowPay(int code) {
        // The code must belong to a paying hand: a row below zero would become a huge index in the
        // cast further down.
        const int row = PokerHandsManager::GetHandCategoryIndex(code);
        const HandCategories rows = PokerHandsManager::GetHandCategories();
        // The column is picked by name, "bet3" at bet 3. The result is in credits, so tests
        // multiply it by m_realBetCash before comparing it with cash.
        return std::stoll(rows[static_cast<std::size_t>(row)].at(fmt::format("bet{}", Mgr().m_currentBetCount)));
    }

    // Grades the hands as the draw does before the reveal.
    void GradeAll() {
        // Slot 0 of the codes and rows belongs to the main hand, slot k to extra hand k. Call this
        // after the cards are placed and before JudgeGameMulti, or the judging works from codes
        // that do not match the cards.
        Mgr().m_handCodes[0] = PokerHandsManager::FindHands(Mgr().m_cardInfoDatas);
        Mgr().m_handRows[0] = PokerHandsManager::GetHandCategoryIndex(Mgr().m_handCodes[0]);
        Mgr().FindAllHands();
    }

    void SetLucky(CardInfoData first, CardInfoData second) {
        // Writes the lucky cards directly in place of a random draw, so a test decides whether
        // they are found and the expected pay does not hang on the seed.
        Mgr().m_nLuckyCardType1 = first.type;
        Mgr().m_nLuckyCardNum1 = first.number;
        Mgr().m_nLuckyCardType2 = second.type;
        Mgr().m_nLuckyCardNum2 = second.number;
    }
};

// Five different ranks in mixed suits with gaps between them, so no pair, straight or flush. The
// suits and ranks also matter to the lucky card tests, which pick cards from these hands or avoid
// them.
const CardHand kNothing{CardInfoData(1, 2), CardInfoData(2, 5), CardInfoData(3, 7), CardInfoData(4, 9), CardInfoData(1, 12)};
const CardHand kTwoPair{CardInfoData(1, 4), CardInfoData(2, 4), CardInfoData(3, 8), CardInfoData(4, 8), CardInfoData(1, 13)};
const CardHand kJacks{CardInfoData(1, 11), CardInfoData(2, 11), CardInfoData(3, 3), CardInfoData(4, 6), CardInfoData(2, 9)};

TEST_F(MultiHandTest, StartsWithTenHandsAndNoNotice) {
    OpenTenHands();
    EXPECT_TRUE(Mgr().m_bHandMulti);
    EXPECT_EQ(Text("m_HandCountText"), "HAND 10");
    EXPECT_TRUE(Shown("m_HandButton"));
    EXPECT_FALSE(Shown("m_noticeContainerImage"));
    // The second look comes after five seconds so that a notice opened by a delayed call would be
    // caught too.
    Drive().Wait(5.0);
    EXPECT_FALSE(Shown("m_noticeContainerImage"));
    EXPECT_EQ(Text("m_txtPayTitle[0]"), "ROYAL FLUSH");
    EXPECT_EQ(Text("m_txtPayNum[0]"), "250");
    // Jacks or Better has nine rows; the frames of the others are hidden.
    EXPECT_TRUE(Shown("m_objPayRect[8]"));
    EXPECT_FALSE(Shown("m_objPayRect[9]"));
    for (int k = 0; k < PokerMgr::EXTRA_HAND_COUNT; ++k) {
        EXPECT_FALSE(Shown(fmt::format("m_objDeadHandCover[{}]", k)));
    }
    EXPECT_FALSE(Shown("m_LevelUpPanel"));
}

// The room decides the play: a ten-hand room opened while one hand is stored (or the
// other way round) still plays the hands it shows, rather than leaving its views idle.
TEST_F(MultiHandTest, EachRoomPlaysTheHandsItShowsWhateverChoiceIsStored) {
    struct Case {
        std::string_view scene;
        int stored;
        bool multi;
    };
    for (const Case& c : {Case{POKER_MULTI_HAND_SCENE, 0, true}, Case{POKER_SINGLE_HAND_SCENE, 1, false}}) {
        SCOPED_TRACE(c.scene);
        OpenTable({.m_scene = c.scene, .m_storedMultiHand = c.stored});
        EXPECT_EQ(Mgr().m_bHandMulti, c.multi);
        EXPECT_EQ(Drive().IsActive("m_HandButton"), c.multi);
        ASSERT_TRUE(Drive().Click("m_dealButton"));
        Drive().Wait(3.0);
        // An active draw button is the sign that the room ran its own deal to the end; a play that
        // did not match the views would not get there.
        EXPECT_EQ(Drive().IsActive("m_drawButton"), true) << "the deal went through";
    }
}

TEST_F(MultiHandTest, HandButtonCyclesAndCoversTheHandsOutOfPlay) {
    OpenTenHands();
    struct Step {
        int count;
        // Cover k lies over extra hand k + 1. With 3 hands, extra hands 1 and 2 play, so covers 2
        // to 8 show; with 10 hands the first covered index is 9, past the last cover, and none
        // shows.
        int firstCovered;
    };
    // The table opens at 10, so the first step also proves that the button gets from the highest
    // count back to 1.
    for (const Step step : {Step{1, 0}, Step{2, 1}, Step{3, 2}, Step{9, 8}, Step{10, 9}}) {
        SetHandCount(step.count);
        EXPECT_EQ(Text("m_HandCountText"), fmt::format("HAND {}", step.count));
        for (int k = 0; k < PokerMgr::EXTRA_HAND_COUNT; ++k) {
            EXPECT_EQ(Shown(fmt::format("m_objDeadHandCover[{}]", k)), k >= step.firstCovered)
                << "count " << step.count << " cover " << k;
        }
    }
}

TEST_F(MultiHandTest, BetOneAndBetMaxRefreshThePayAmounts) {
    OpenTenHands();
    // One click takes the bet from 1 to 2, so the top row goes from 250 to 500; the maximum bet of
    // 5 makes it 1250.
    ASSERT_TRUE(Drive().Click("m_betButton"));
    EXPECT_EQ(Text("m_txtPayNum[0]"), "500");
    EXPECT_EQ(Text("m_txtPayNum[8]"), "2");
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    EXPECT_EQ(Text("m_txtPayNum[0]"), "1250");
    EXPECT_EQ(Text("m_txtPayNum[8]"), "5");
}

TEST_F(MultiHandTest, EachPayTableSetsItsTitlesAndAmountsInOneSize) {
    for (const PokerMode mode : {PokerMode::JACKS_OR_BETTER_MODE, PokerMode::DOUBLE_DOUBLE_BONUS_POKER_MODE,
                                 PokerMode::BONUS_DEUCES_WILD_MODE}) {
        OpenTenHands({.m_mode = mode, .m_scene = POKER_MULTI_HAND_SCENE});
        // The first title sets the measure for the whole table, amounts included, so one row
        // shrunk to fit its text alone would fail.
        const int size = Mgr().m_txtPayTitle[0]->FontSize();
        for (int row = 0; row < Mgr().m_CurrentCategoryCount; ++row) {
            const auto index = static_cast<std::size_t>(row);
            EXPECT_EQ(Mgr().m_txtPayTitle[index]->FontSize(), size) << GetModeName(mode) << " row " << row;
            EXPECT_EQ(Mgr().m_txtPayNum[index]->FontSize(), size) << GetModeName(mode) << " row " << row;
        }
    }
}

TEST_F(MultiHandTest, TheTotalStakeShowsBesideTheBetWhenMoreThanOneHandPlays) {
    OpenTenHands();
    EXPECT_EQ(Text("m_betCountByBET"), "BET 1  TOTAL 10");
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    EXPECT_EQ(Text("m_betCountByBET"), "BET 5  TOTAL 50");
    SetHandCount(1);
    // With one hand the total would equal the bet, so the label leaves it out.
    EXPECT_EQ(Text("m_betCountByBET"), "BET 5");
    SetHandCount(3);
    EXPECT_EQ(Text("m_betCountByBET"), "BET 5  TOTAL 15");
    // From the maximum of 5 the bet button wraps round to 1, and the total follows: 1 x 3 hands.
    ASSERT_TRUE(Drive().Click("m_betButton"));
    EXPECT_EQ(Text("m_betCountByBET"), "BET 1  TOTAL 3");
}

TEST_F(MultiHandTest, TheChargeIsTheBetTimesTheHandsInPlay) {
    struct Case {
        int hands;
        std::int64_t cash;
        bool charged;
    };
    // A cent a credit, bet 5: 5 cents a hand.
    for (const Case c : {Case{3, 1'000, true}, Case{10, 50, true}, Case{10, 49, false}, Case{1, 5, true}}) {
        OpenTenHands({.m_cash = c.cash, .m_chipUnit = 1});
        SetHandCount(c.hands);
        // The cases share one notice list, and the refused case adds to it. Clearing it makes the
        // counts below speak for this case alone.
        m_overlays.m_notices.clear();
        ASSERT_TRUE(Drive().Click("m_betMaxButton"));
        ASSERT_TRUE(Drive().Click("m_dealButton"));
        // Ten hands at 5 cents cost 50: a balance of exactly 50 is accepted and falls to 0, while
        // 49 is refused whole, with no part of it taken.
        const std::int64_t cost = Mgr().m_realBetCash * 5 * c.hands;
        if (c.charged) {
            EXPECT_EQ(Cash(), c.cash - cost) << c.hands << " hands";
            EXPECT_TRUE(m_overlays.m_notices.empty());
        } else {
            EXPECT_EQ(Cash(), c.cash);
            ASSERT_EQ(m_overlays.m_notices.size(), 1U);
            EXPECT_EQ(m_overlays.m_notices[0].m_contents, PokerMgr::NOT_ENOUGH_CASH);
            EXPECT_TRUE(Enabled("m_dealButton"));
        }
    }
}

TEST_F(MultiHandTest, HoldingCopiesTheCardAndReleasingBringsBackEachHandsOwn) {
    OpenTenHands({.m_seed = 4});
    SetHandCount(5);
    Deal();
    CardObject& third = *Mgr().m_cardObjects[2];
    // The deal may already hold this card by itself. It is released first, so that the click under
    // test sets a hold rather than removing one.
    if (third.IsHoldActive()) {
        Drive().Wait(0.25);
        ASSERT_TRUE(Drive().Click("m_cardObjects[2]"));
    }
    // A copy of each extra hand's own cards as dealt, kept to compare with after the hold, the
    // release and the draw.
    const std::array<CardHand, PokerMgr::EXTRA_HAND_COUNT> dealt = Mgr().m_HandtempInfoDatas;
    Drive().Wait(0.25);
    ASSERT_TRUE(Drive().Click("m_cardObjects[2]"));
    ASSERT_TRUE(third.IsHoldActive());
    // The data of all nine extra hands takes the held card, covered hands included; only the views
    // depend on the count. With 5 in play, hands 1 to 4 turn it up.
    for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
        EXPECT_EQ(Extra(k)[2], Mgr().m_cardInfoDatas[2]) << "hand " << k;
        // Only the hands in play show the copied card.
        EXPECT_EQ(Mgr().ExtraHandViews(k)[2]->IsShowFront(), k < 5) << "hand " << k;
    }
    Drive().Wait(0.25);
    ASSERT_TRUE(Drive().Click("m_cardObjects[2]"));
    for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
        EXPECT_EQ(Extra(k)[2], dealt[static_cast<std::size_t>(k - 1)][2]) << "hand " << k;
        EXPECT_FALSE(Mgr().ExtraHandViews(k)[2]->IsShowFront()) << "hand " << k;
    }
    // Cards and holds are read before the draw, because the draw replaces the main hand's released
    // cards and the check below needs those the holds were made on.
    const CardHand main = Mgr().m_cardInfoDatas;
    CardMarks held{};
    for (std::size_t i = 0; i < held.size(); ++i) {
        held[i] = Mgr().m_cardObjects[i]->IsHoldActive();
    }
    Draw();
    for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
        const CardInfoData& own = dealt[static_cast<std::size_t>(k - 1)][2];
        // A hand's own third card may equal a card held elsewhere in the main hand. The draw has
        // to replace it then, or the hand would contain it twice, so such a hand is left out of
        // the check.
        bool repeatsAHold = false;
        for (std::size_t i = 0; i < held.size(); ++i) {
            repeatsAHold = repeatsAHold || (held[i] && IsSameDeckCard(main[i], own));
        }
        if (!repeatsAHold) {
            EXPECT_EQ(Extra(k)[2], own) << "hand " << k << " keeps its own third card through the draw";
        }
    }
}

TEST_F(MultiHandTest, AHoldSetWhileTheCardsTurnUpReachesTheExtraHands) {
    for (const std::uint64_t seed : {1U, 2U, 3U, 4U}) {
        OpenTenHands({.m_seed = seed});
        ASSERT_TRUE(Drive().Click("m_dealButton"));
        // By now the first card is face up but the deal has not finished, so the click lands in
        // the middle of the reveal.
        Drive().Wait(0.25);
        ASSERT_TRUE(Mgr().m_cardObjects[0]->IsShowFront());
        ASSERT_TRUE(Drive().Click("m_cardObjects[0]"));
        // Holds are compared only once the draw can be made, since the end of the deal may still
        // change the early hold.
        ASSERT_TRUE(WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); }));
        // Whatever the dealt hand made of the early hold, every extra hand holds what the
        // main hand holds, and only that.
        for (std::size_t p = 0; p < Mgr().m_cardObjects.size(); ++p) {
            const bool held = Mgr().m_cardObjects[p]->IsHoldActive();
            for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
                const CardInfoData expected =
                    held ? Mgr().m_cardInfoDatas[p] : Mgr().m_HandtempInfoDatas[static_cast<std::size_t>(k - 1)][p];
                EXPECT_EQ(Extra(k)[p], expected) << "seed " << seed << " position " << p << " hand " << k;
                // All ten hands are in play here, so whether a view is face up depends on the hold
                // alone.
                EXPECT_EQ(Mgr().ExtraHandViews(k)[p]->IsShowFront(), held);
            }
        }
    }
}

TEST_F(MultiHandTest, NoHandEverHoldsTheSameCardTwice) {
    OpenTenHands({.m_cash = 10'000'000, .m_seed = 12});
    // A generator of its own keeps the hold pattern the same from run to run and apart from the
    // table's seed.
    Random holds(99);
    for (int round = 0; round < 6; ++round) {
        Deal();
        for (int i = 0; i < casino::CARD_COUNT; ++i) {
            const bool wanted = holds.Range(0, 2) == 1;
            // The deal can set holds itself, so a card is clicked only where its state differs
            // from the wanted one; a blind click would undo such a hold.
            if (Mgr().m_cardObjects[static_cast<std::size_t>(i)]->IsHoldActive() != wanted) {
                Drive().Wait(0.25);
                ASSERT_TRUE(Drive().Click(fmt::format("m_cardObjects[{}]", i)));
            }
        }
        Draw();
        for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
            const CardHand& hand = Extra(k);
            for (std::size_t a = 0; a < hand.size(); ++a) {
                for (std::size_t b = a + 1; b < hand.size(); ++b) {
                    ASSERT_FALSE(IsSameDeckCard(hand[a], hand[b])) << "round " << round << " hand " << k;
                }
            }
        }
    }
}

TEST_F(MultiHandTest, AllFiveHeldMakesTenEqualHandsAndTheBadgeCountsThem) {
    OpenTenHands({.m_cash = 1'000'000, .m_seed = 2});
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    Deal();
    const CardHand flush{CardInfoData(2, 2), CardInfoData(2, 6), CardInfoData(2, 8), CardInfoData(2, 11),
                         CardInfoData(2, 13)};
    // The flush has to go into the hand data and the card views alike. ClickedCaraObject comes
    // last for each card, as it passes the held card on to the extra hands and so needs both card
    // and hold in place.
    Mgr().m_cardInfoDatas = flush;
    for (int i = 0; i < casino::CARD_COUNT; ++i) {
        CardObject& card = *Mgr().m_cardObjects[static_cast<std::size_t>(i)];
        card.SetCardInfoData(flush[static_cast<std::size_t>(i)]);
        card.SetHoldActive(true, HoldAnimation::Off);
        Mgr().ClickedCaraObject(i);
    }
    const std::int64_t before = Cash();
    Draw();
    for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
        EXPECT_EQ(Extra(k), flush) << "hand " << k;
        EXPECT_TRUE(Shown(fmt::format("m_ImgHandMultiWin[{}]", k - 1)));
        EXPECT_EQ(Text(fmt::format("m_TextHandMultiWin[{}]", k - 1)), "FLUSH");
    }
    EXPECT_EQ(Text("m_TextHandMultiWinBig"), "FLUSH");
    const int row = PokerHandsManager::GetHandCategoryIndex(PokerHandsManager::FindHands(flush));
    EXPECT_EQ(Text(fmt::format("m_txtPayNumCircle[{}]", row)), "10");
    EXPECT_EQ(Mgr().m_WinHandCountSum[static_cast<std::size_t>(row)], 10);
    // The draw picks its lucky cards at random, and both may happen to be in the flush. The
    // expected total follows the sign instead of assuming a single pay.
    const std::int64_t multiplier = Shown("m_objDoublePay") ? 2 : 1;
    const std::int64_t total = RowPay(PokerHandsManager::FindHands(flush)) * 10 * multiplier;
    EXPECT_EQ(Text("m_totalWinAmountLabel"), fmt::format("WIN {}", total));
    EXPECT_EQ(Cash(), before + total * Mgr().m_realBetCash);
    EXPECT_TRUE(Enabled("m_DoubleUpButton"));
    // One for each extra hand at least; the bound is left open upwards so that a further play of
    // the sound does no harm.
    EXPECT_GE(m_sound.Count("vp_hand_win"), 9);
}

TEST_F(MultiHandTest, OneHandInPlayIsJudgedAloneAndTheCoveredHandsStayDown) {
    OpenTenHands({.m_cash = 100'000, .m_seed = 8});
    SetHandCount(1);
    Deal();
    const double drawStart = m_engine->Time();
    Draw();
    // Nine empty hand slots still take their pause each (0.08 s, the last 0.3 s).
    EXPECT_GE(m_engine->Time() - drawStart, 0.2 + 8 * 0.08 + 0.3);
    int badges = 0;
    for (int row = 0; row < PokerMgr::CATEGORY_ROW_MAX; ++row) {
        badges += Mgr().m_WinHandCountSum[static_cast<std::size_t>(row)];
    }
    // Only the main hand can count, and the seed decides whether it pays: a row of 0 or more gives
    // one badge, a negative row none.
    EXPECT_EQ(badges, Mgr().m_handRows[0] >= 0 ? 1 : 0);
    for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
        EXPECT_FALSE(Shown(fmt::format("m_ImgHandMultiWin[{}]", k - 1)));
        for (CardObject* card : Mgr().ExtraHandViews(k)) {
            EXPECT_FALSE(card->IsShowFront()) << "hand " << k;
        }
    }
}

TEST_F(MultiHandTest, JudgingAddsThePaysOfTheHandsInPlayOnly) {
    OpenTenHands({.m_cash = 100'000});
    // Three hands are the main hand and extra hands 1 and 2, so the hand written to Extra(3) lies
    // under a cover.
    SetHandCount(3);
    ASSERT_TRUE(Drive().Click("m_betButton"));
    ASSERT_TRUE(Drive().Click("m_betButton"));
    Mgr().m_cardInfoDatas = kTwoPair;
    Extra(1) = kJacks;
    Extra(2) = kNothing;
    // A covered hand's royal flush is not paid.
    Extra(3) = CardHand{CardInfoData(1, 1), CardInfoData(1, 10), CardInfoData(1, 11), CardInfoData(1, 12),
                        CardInfoData(1, 13)};
    GradeAll();
    // Neither card is in a hand set above, so the pay stays single and the total is the plain sum.
    SetLucky(CardInfoData(3, 1), CardInfoData(4, 2));
    const std::int64_t before = Cash();
    Mgr().JudgeGameMulti();
    // Extra hand 2 has no pay row, so it is left out of the sum; asking RowPay for it would break
    // the index.
    const std::int64_t total = RowPay(Mgr().m_handCodes[0]) + RowPay(Mgr().m_handCodes[1]);
    EXPECT_EQ(Text("m_totalWinAmountLabel"), fmt::format("WIN {}", total));
    EXPECT_EQ(Cash(), before + total * Mgr().m_realBetCash);
    EXPECT_EQ(Text(fmt::format("m_txtPayNumCircle[{}]", Mgr().m_handRows[0])), "1");
    EXPECT_EQ(Text(fmt::format("m_txtPayNumCircle[{}]", Mgr().m_handRows[1])), "1");
    EXPECT_FALSE(Shown("m_objPayCircle[0]")) << "the covered royal flush";
    EXPECT_EQ(m_sound.Count("card_half_win"), 1);
    EXPECT_FALSE(Shown("m_objDoublePay"));
}

TEST_F(MultiHandTest, NothingPaidInPlayShowsAndSavesNothing) {
    OpenTenHands({.m_cash = 100'000});
    SetHandCount(2);
    Mgr().m_cardInfoDatas = kNothing;
    Extra(1) = kNothing;
    // With two hands in play this one is covered. Its two pair would pay, so any win shown below
    // would mean that a covered hand was judged.
    Extra(2) = kTwoPair;
    GradeAll();
    SetLucky(CardInfoData(3, 1), CardInfoData(4, 3));
    Mgr().JudgeGameMulti();
    EXPECT_FALSE(Shown("m_totalWinAmountLabel"));
    // The judging is called directly, without a deal, so no stake was taken and the opening
    // balance must be intact.
    EXPECT_EQ(Cash(), 100'000);
    EXPECT_FALSE(Enabled("m_DoubleUpButton"));
}

// ---- lucky cards ------------------------------------------------------------------------

TEST_F(MultiHandTest, LuckyCardsAreFoundOnlyAmongTheHandsInPlay) {
    OpenTenHands();
    SetHandCount(5);
    const CardInfoData aceOfSpades(1, 1);
    const CardInfoData kingOfHearts(2, 13);
    SetLucky(aceOfSpades, kingOfHearts);
    struct Case {
        int aceHand;
        bool first;
        bool both;
    };
    for (const Case c : {Case{4, true, true}, Case{7, false, false}}) {
        Mgr().m_cardInfoDatas = kNothing;
        // The king goes into the main hand, which is always in play, so the second lucky card is
        // found in both cases and only the ace's place makes the difference.
        Mgr().m_cardInfoDatas[4] = kingOfHearts;
        for (int k = 1; k <= PokerMgr::EXTRA_HAND_COUNT; ++k) {
            // Clears the ace left by the case before; otherwise hand 4 would still hold it when
            // hand 7 is tried.
            Extra(k) = kNothing;
        }
        Extra(c.aceHand)[0] = aceOfSpades;
        EXPECT_EQ(Mgr().IsFindResultLuckyCard(), c.both) << "ace in hand " << c.aceHand;
        // The second case also shows that a new search puts out a mark lit by the last one.
        EXPECT_EQ(Shown("m_objLuckyJokerMark1"), c.first);
        EXPECT_TRUE(Shown("m_objLuckyJokerMark2"));
    }
}

TEST_F(MultiHandTest, BothLuckyCardsDoubleTheRoundAndTheSignBlinks) {
    OpenTenHands({.m_cash = 100'000});
    SetHandCount(3);
    Mgr().m_cardInfoDatas = kTwoPair;
    Extra(1) = kJacks;
    Extra(2) = kNothing;
    GradeAll();
    // The king of spades is in the main hand and the seven of diamonds in extra hand 2, which pays
    // nothing: the two cards may lie in different hands, and a losing hand in play still counts.
    SetLucky(kTwoPair[4], kNothing[2]);
    const std::int64_t before = Cash();
    Mgr().JudgeGameMulti();
    // The doubling applies to the sum of all paying hands, not just to those with a lucky card.
    const std::int64_t total = 2 * (RowPay(Mgr().m_handCodes[0]) + RowPay(Mgr().m_handCodes[1]));
    EXPECT_EQ(Text("m_totalWinAmountLabel"), fmt::format("WIN {}", total));
    EXPECT_EQ(Cash(), before + total * Mgr().m_realBetCash);
    EXPECT_EQ(m_sound.Count("card_half_win_high"), 1);
    // Shown, hidden, shown, hidden, shown, 0.25 s apart, then it stays.
    std::vector<bool> looks;
    // The sixth look, 1.25 s in, falls where a blink that went on would be hidden, so it tells a
    // steady sign from a blinking one.
    for (int step = 0; step < 6; ++step) {
        looks.push_back(Shown("m_objDoublePay"));
        Drive().Wait(0.25);
    }
    EXPECT_EQ(looks, (std::vector<bool>{true, false, true, false, true, true}));
    EXPECT_FALSE(Mgr().IsInvoking("DobulePayRepeat"));
}

TEST_F(MultiHandTest, BothLuckyCardsWithNoPayBlinkAndPayNothing) {
    OpenTenHands({.m_cash = 100'000});
    SetHandCount(2);
    Mgr().m_cardInfoDatas = kNothing;
    Extra(1) = kNothing;
    GradeAll();
    // Both cards are in the main hand, which pays nothing. The sign depends on the find alone, and
    // twice nothing leaves the cash as it was.
    SetLucky(kNothing[0], kNothing[1]);
    Mgr().JudgeGameMulti();
    EXPECT_TRUE(Shown("m_objDoublePay"));
    EXPECT_TRUE(Mgr().IsInvoking("DobulePayRepeat"));
    EXPECT_EQ(Cash(), 100'000);
}

TEST_F(MultiHandTest, TheDrawShowsTwoLuckyCardsAndTheDealResetsThem) {
    OpenTenHands({.m_cash = 100'000, .m_seed = 6});
    EXPECT_TRUE(Shown("m_objLuckyMark1"));
    Deal();
    // The button is clicked directly so that the lucky cards can be looked at right as the draw
    // starts, before the round is over.
    ASSERT_TRUE(Drive().Click("m_drawButton"));
    EXPECT_FALSE(Shown("m_objLuckyMark1"));
    EXPECT_FALSE(Shown("m_objLuckyMark2"));
    EXPECT_NE(Mgr().m_nLuckyCardNum1, Mgr().m_nLuckyCardNum2);
    EXPECT_NE(Mgr().m_ImgLuckyCard1->GetSprite(), Mgr().m_sprLuckyCardBack);
    // The round has to finish before the next deal, which is what turns the lucky cards back over
    // and clears the marks and the sign.
    ASSERT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame; }));
    Deal();
    EXPECT_TRUE(Shown("m_objLuckyMark1"));
    EXPECT_FALSE(Shown("m_objLuckyJokerMark1"));
    EXPECT_FALSE(Shown("m_objDoublePay"));
    EXPECT_EQ(Mgr().m_ImgLuckyCard1->GetSprite(), Mgr().m_sprLuckyCardBack);
}

} // namespace
} // namespace casino::test
