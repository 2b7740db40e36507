// The advisor at the table: the HINT button after the deal, the best hold marked on the
// cards and the five best holds with their values, for one hand and for ten.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "platform/memory_key_value_store.h"
#include "poker/rules/card_text.h"
#include "poker/table/card_object.h"
#include "poker/table/hold_value_store.h"
#include "poker/table/poker_advisor.h"
#include "poker/table/round_advice_worker.h"
#include "poker/table/true_odds.h"
#include "table_fixture.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {
namespace {

class AdvisorTest : public TableFixture {
protected:
    void SetUp() override {
        m_directory = std::filesystem::temp_directory_path() /
                      fmt::format("casino-advisor-{}-{}", ::getpid(),
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_directory);
        HoldValueStore::Destroy();
        HoldValueStore::Instance().SetCacheDirectory(m_directory);
    }
    void TearDown() override {
        CloseTable();
        HoldValueStore::Destroy();
        std::filesystem::remove_all(m_directory);
    }

    PokerAdvisor& Advisor() { return *m_engine->FindObject("PokerAdvisor")->GetComponent<PokerAdvisor>(); }

    // Deals, then puts `cards` ("As Ks Qs Js 3s") in place of the dealt hand, none held.
    void DealHand(std::string_view cards) {
        Deal();
        for (std::size_t slot = 0; slot < Mgr().m_cardObjects.size(); ++slot) {
            const std::optional<CardInfoData> card = ParseCard(cards.substr(slot * 3, 2));
            ASSERT_TRUE(card.has_value()) << cards;
            Mgr().m_cardInfoDatas[slot] = *card;
            Mgr().m_cardObjects[slot]->SetCardInfoData(*card);
            Mgr().m_cardObjects[slot]->SetHoldActive(false, HoldAnimation::Off);
        }
        // The HINT button follows the round from the frame after the deal ends.
        Drive().Frames(1);
    }

    // The hold values are built on a worker thread in real time, so this waits on the clock.
    void OpenHintAndWait() {
        ASSERT_TRUE(Drive().Click("m_HintButton"));
        ASSERT_TRUE(Shown("m_AdvicePanel")) << Text("m_AdvicePanel/m_AdviceTitle");
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (Text("m_AdvicePanel/m_AdviceTitle") == PokerAdvisor::WORKING_TEXT) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the hold values never arrived";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Drive().Frames(1);
        }
    }

    CardMarks MarkedCards() {
        CardMarks marked{};
        for (std::size_t slot = 0; slot < marked.size(); ++slot) {
            marked[slot] = Mgr().m_cardObjects[slot]->Object().FindChild(fmt::format("m_HintMark[{}]", slot))->IsActiveSelf();
        }
        return marked;
    }

    CardMarks HeldCards() {
        CardMarks held{};
        for (std::size_t slot = 0; slot < held.size(); ++slot) {
            held[slot] = Mgr().m_cardObjects[slot]->IsHoldActive();
        }
        return held;
    }

    std::string HandOf() { return HandText(Mgr().m_cardInfoDatas); }

    std::filesystem::path m_directory;
};

struct ClassicHand {
    PokerMode mode;
    std::string_view cards;
    // The best hold and its value in credits at BET 5, as "vpoker advise --bet 5 --deck game"
    // prints them.
    CardMarks best;
    std::string_view credits;
};

constexpr bool H = true;
constexpr bool o = false;

const ClassicHand kClassicHands[] = {
    // Four to the royal over a pat flush; a low pair over four to an outside straight and
    // over two unsuited high cards; nothing worth keeping at all.
    {PokerMode::JACKS_OR_BETTER_MODE, "Ah Kh Qh Jh 9h", {H, H, H, H, o}, "33.62"},
    {PokerMode::JACKS_OR_BETTER_MODE, "5d 5c 9h Ts Jd", {H, H, o, o, o}, "4.05"},
    {PokerMode::JACKS_OR_BETTER_MODE, "Js Ts 9s 8h 2c", {H, H, H, H, o}, "3.72"},
    {PokerMode::JACKS_OR_BETTER_MODE, "3h 4d 8s 9c Tc", {o, o, o, o, o}, "1.78"},
    // Two deuces alone; a deuce with four to a straight flush; the natural royal with a deuce
    // is kept whole.
    {PokerMode::DEUCES_WILD_MODE, "2s 2h Ks Qd 7c", {H, H, o, o, o}, "16.22"},
    {PokerMode::DEUCES_WILD_MODE, "2d 8h 9h Th Js", {H, H, H, H, o}, "11.06"},
    {PokerMode::DEUCES_WILD_MODE, "2c Ts Js Qs As", {H, H, H, H, H}, "125.00"},
    // The joker with two suited high cards; two pair kept; three to the royal.
    {PokerMode::JOKERS_WILD_MODE, "JK Ks Qs 5h 3d", {H, H, H, o, o}, "10.03"},
    {PokerMode::JOKERS_WILD_MODE, "Ks Kd 6c 6h 9s", {H, H, H, H, o}, "9.71"},
    {PokerMode::JOKERS_WILD_MODE, "Ah Kh Qh 4c 7s", {H, H, H, o, o}, "9.42"},
};

TEST_F(AdvisorTest, HintMarksTheBestHoldOfClassicHandsAndNeverHolds) {
    for (const ClassicHand& hand : kClassicHands) {
        SCOPED_TRACE(hand.cards);
        OpenTable({.m_mode = hand.mode});
        ASSERT_TRUE(Drive().Click("m_betMaxButton"));
        DealHand(hand.cards);
        ASSERT_FALSE(HasFatalFailure());
        OpenHintAndWait();
        EXPECT_EQ(MarkedCards(), hand.best);
        EXPECT_EQ(HeldCards(), CardMarks{});
        EXPECT_EQ(Text("m_AdvicePanel/m_AdviceValue[0]"), hand.credits);
        EXPECT_NE(Text("m_AdvicePanel/m_AdviceValue[4]"), "");
    }
}

TEST_F(AdvisorTest, HintIsAvailableFromTheDealUntilTheDraw) {
    OpenTable();
    EXPECT_TRUE(Shown("m_HintButton"));
    EXPECT_FALSE(Enabled("m_HintButton"));
    DealHand("Ah Kh Qh Jh 9h");
    EXPECT_TRUE(Enabled("m_HintButton"));
    OpenHintAndWait();
    EXPECT_TRUE(Shown("m_AdvicePanel"));
    // A second press puts the advice away.
    ASSERT_TRUE(Drive().Click("m_HintButton"));
    EXPECT_FALSE(Shown("m_AdvicePanel"));
    // The back key closes it too, and asks nothing.
    OpenHintAndWait();
    Drive().PressKey(Key::Escape);
    EXPECT_FALSE(Shown("m_AdvicePanel"));
    EXPECT_TRUE(m_overlays.m_notices.empty());
    OpenHintAndWait();
    Draw();
    EXPECT_FALSE(Shown("m_AdvicePanel"));
    EXPECT_EQ(MarkedCards(), CardMarks{});
    EXPECT_FALSE(Enabled("m_HintButton"));
}

TEST_F(AdvisorTest, TheSettingHidesTheHintButton) {
    MemoryKeyValueStore store;
    store.SetInt(CommonMgr::VIDEOPOKER_HINTS_KEY, 0);
    OpenTable({.m_keyValueStore = &store});
    DealHand("Ah Kh Qh Jh 9h");
    EXPECT_FALSE(Shown("m_HintButton"));
    Advisor().HintButtonClicked();
    EXPECT_FALSE(Shown("m_AdvicePanel"));
    // The dealt hand is settled into the device store as the table closes.
    CloseTable();
}

// The values are the whole round's: each extra hand draws from its own deck, and the round
// pays double when both lucky cards turn up, which ten times one hand's 33.62 leaves out.
TEST_F(AdvisorTest, MultiHandValuesCountEveryHandInPlay) {
    OpenTable({.m_scene = POKER_MULTI_HAND_SCENE});
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    DealHand("Ah Kh Qh Jh 9h");
    OpenHintAndWait();
    EXPECT_EQ(MarkedCards(), (CardMarks{H, H, H, H, o}));
    EXPECT_EQ(Text("m_AdvicePanel/m_AdviceValue[0]"), "355.77");
    EXPECT_EQ(Text("m_AdvicePanel/m_AdviceTitle"), "BEST HOLDS \u00b7 CREDITS BACK FOR 10 HANDS AT BET 5");
    EXPECT_EQ(Text("m_AdvicePanel/m_AdviceNote"), PokerAdvisor::LUCKY_NOTE);
}

// Ten hands that each draw four cards find both lucky cards far more often than ten that
// draw three, so the ace alone beats the king and ace that one hand would keep.
TEST_F(AdvisorTest, TheDoublePayChangesTheBestHoldOfTenHands) {
    struct Table {
        std::string_view scene;
        CardMarks best;
    };
    for (const Table table : {Table{POKER_SINGLE_HAND_SCENE, {o, o, H, o, H}}, Table{POKER_MULTI_HAND_SCENE, {o, o, o, o, H}}}) {
        SCOPED_TRACE(table.scene);
        OpenTable({.m_scene = table.scene});
        ASSERT_TRUE(Drive().Click("m_betMaxButton"));
        DealHand("9d 6c Kc 3s Ah");
        OpenHintAndWait();
        EXPECT_EQ(MarkedCards(), table.best);
    }
}

struct HoldChoice {
    std::string_view name;
    std::string_view cards;
    CardMarks held;
    bool warned;
};

const HoldChoice kHoldChoices[] = {
    {"a pat flush kept over four to the royal", "Ah Kh Qh Jh 9h", {H, H, H, H, H}, true},
    {"nothing held with a low pair dealt", "5d 5c 9h Ts Jd", {o, o, o, o, o}, true},
    {"the best hold itself", "Ah Kh Qh Jh 9h", {H, H, H, H, o}, false},
    // The kicker of four of a kind pays nothing, so dropping it is worth exactly as much.
    {"a hold worth the same as the best", "7h 7d 7s 7c 2h", {H, H, H, H, o}, false},
};

// At ten hands the lucky cards' double pay makes the ace alone better than the king and ace
// that one hand would keep.
const HoldChoice kTenHandChoices[] = {
    {"the king and ace that one hand would keep", "9d 6c Kc 3s Ah", {o, o, H, o, H}, true},
    {"the ace alone", "9d 6c Kc 3s Ah", {o, o, o, o, H}, false},
};

class MistakeWarningTest : public AdvisorTest {
protected:
    void OpenWarningTable(const bool warning, const std::string_view scene = POKER_SINGLE_HAND_SCENE) {
        m_store.SetInt(CommonMgr::VIDEOPOKER_MISTAKE_WARNING_KEY, warning ? 1 : 0);
        OpenTable({.m_keyValueStore = &m_store, .m_scene = scene});
        ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    }

    // Deals the cards, holds `held` through the cards' own touch and asks for the hint once,
    // so that the hold values are ready when DRAW is pressed.
    void DealAndHold(std::string_view cards, const CardMarks& held) {
        DealHand(cards);
        OpenHintAndWait();
        ASSERT_TRUE(Drive().Click("m_HintButton"));
        for (std::size_t slot = 0; slot < held.size(); ++slot) {
            if (held[slot]) {
                ASSERT_TRUE(Drive().Click(Mgr().m_bHandMulti ? fmt::format("m_cardObjects[{}]", slot)
                                                             : fmt::format("m_CardsSingleBigPanel/m_cardObjects[{}]", slot)));
                ASSERT_TRUE(WaitFor([this, slot] { return !Mgr().m_cardObjects[slot]->m_isHoldAnimation; }));
            }
        }
        ASSERT_EQ(HeldCards(), held);
    }

    MemoryKeyValueStore m_store;
};

TEST_F(MistakeWarningTest, FiresForAWorseHoldOnly) {
    for (const HoldChoice& choice : kHoldChoices) {
        SCOPED_TRACE(choice.name);
        OpenWarningTable(true);
        DealAndHold(choice.cards, choice.held);
        ASSERT_FALSE(HasFatalFailure());
        const std::int64_t before = Cash();
        ASSERT_TRUE(Drive().Click("m_drawButton"));
        EXPECT_EQ(Shown("m_MistakePanel"), choice.warned);
        if (choice.warned) {
            // The draw waits for the player's choice.
            Drive().Wait(2.0);
            EXPECT_TRUE(Mgr().m_isPlayingGame);
            EXPECT_EQ(HandOf(), std::string(choice.cards));
            EXPECT_EQ(Cash(), before);
        } else {
            EXPECT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame; }));
        }
    }
}

// On the ten-hand table the warning weighs the whole round, lucky cards included: the hold
// that is best for one hand is the mistake there.
TEST_F(MistakeWarningTest, WeighsTheWholeRoundOnTheTenHandTable) {
    for (const HoldChoice& choice : kTenHandChoices) {
        SCOPED_TRACE(choice.name);
        OpenWarningTable(true, POKER_MULTI_HAND_SCENE);
        DealAndHold(choice.cards, choice.held);
        ASSERT_FALSE(HasFatalFailure());
        const std::optional<HoldAdvice> advice = Advisor().CurrentAdvice();
        ASSERT_TRUE(advice.has_value());
        ASSERT_TRUE(Drive().Click("m_drawButton"));
        EXPECT_EQ(Shown("m_MistakePanel"), choice.warned);
        if (choice.warned) {
            const std::string text = Text("m_MistakePanel/Frame/m_MistakeText");
            EXPECT_NE(text.find(fmt::format("{:.2f}", static_cast<double>(advice->CostOf(MaskOf(choice.held))))),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("all 10 hands in play"), std::string::npos) << text;
            EXPECT_TRUE(Mgr().m_isPlayingGame);
        } else {
            EXPECT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame; }));
        }
    }
}

// The round's values of a ten-hand deal take a moment on their worker. A player who draws
// before they are in is still warned: the draw waits for them, then warns or goes ahead.
TEST_F(MistakeWarningTest, ADrawBeforeTheRoundsValuesAreInWaitsForThem) {
    for (const HoldChoice& choice : kTenHandChoices) {
        SCOPED_TRACE(choice.name);
        OpenWarningTable(true, POKER_MULTI_HAND_SCENE);
        DealHand(choice.cards);
        for (std::size_t slot = 0; slot < choice.held.size(); ++slot) {
            if (choice.held[slot]) {
                Mgr().m_cardObjects[slot]->SetHoldActive(true, HoldAnimation::Off);
                Mgr().ClickedCaraObject(static_cast<int>(slot));
            }
        }
        ASSERT_TRUE(Drive().Click("m_drawButton"));
        // The walk runs in real time while the frames go on.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        const auto drawStarted = [this] { return Mgr().m_revealing || !Mgr().m_isPlayingGame; };
        while (!Shown("m_MistakePanel") && Advisor().CurrentAdvice() == std::nullopt && !drawStarted()) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the round's values never arrived";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Drive().Frames(1);
        }
        Drive().Frames(2);
        EXPECT_EQ(Shown("m_MistakePanel"), choice.warned);
        if (choice.warned) {
            EXPECT_EQ(HandOf(), std::string(choice.cards)) << "the draw waits for the player's choice";
        } else {
            EXPECT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame; })) << "the draw went ahead";
        }
    }
}

TEST_F(MistakeWarningTest, ChangeLeavesTheHoldToThePlayerAndKeepDrawsWithIt) {
    OpenWarningTable(true);
    DealAndHold("Ah Kh Qh Jh 9h", {H, H, H, H, H});
    ASSERT_TRUE(Drive().Click("m_drawButton"));
    EXPECT_NE(Text("m_MistakePanel/Frame/m_MistakeText").find("3.62"), std::string::npos)
        << Text("m_MistakePanel/Frame/m_MistakeText");
    ASSERT_TRUE(Drive().Click("m_MistakePanel/Frame/m_btnChangeHold"));
    EXPECT_FALSE(Shown("m_MistakePanel"));
    EXPECT_EQ(MarkedCards(), (CardMarks{H, H, H, H, o}));
    EXPECT_EQ(HeldCards(), (CardMarks{H, H, H, H, H}));
    EXPECT_TRUE(Enabled("m_drawButton"));

    // Asked again, the player keeps the pat flush and is paid for it.
    ASSERT_TRUE(Drive().Click("m_drawButton"));
    ASSERT_TRUE(Shown("m_MistakePanel"));
    ASSERT_TRUE(Drive().Click("m_MistakePanel/Frame/m_btnKeepHold"));
    EXPECT_FALSE(Shown("m_MistakePanel"));
    ASSERT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame; }));
    EXPECT_EQ(HandOf(), "Ah Kh Qh Jh 9h");
    EXPECT_EQ(Text("m_winCategoryNameText"), "FLUSH");
}

TEST_F(MistakeWarningTest, OffByDefault) {
    OpenTable({.m_keyValueStore = &m_store});
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    DealAndHold("5d 5c 9h Ts Jd", {});
    ASSERT_TRUE(Drive().Click("m_drawButton"));
    EXPECT_FALSE(Shown("m_MistakePanel"));
    EXPECT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame; }));
}

TEST_F(AdvisorTest, TheTableDrawsTheDeckInTheStoredColours) {
    for (const int fourColours : {1, 0}) {
        MemoryKeyValueStore store;
        store.SetInt(CommonMgr::FOUR_COLOUR_DECK_KEY, fourColours);
        OpenTable({.m_keyValueStore = &store});
        EXPECT_EQ(Mgr().m_Card_c[6]->name.find("-4c") != std::string::npos, fourColours == 1);
        EXPECT_EQ(Mgr().m_Card_d_wild->name.find("-4c") != std::string::npos, fourColours == 1);
    }
}

TEST_F(AdvisorTest, TheOddsPanelShowsTheExactReturnTheMachinesReturnAndTheSession) {
    // A figure the machine's simulation kept earlier is read, not measured again.
    WriteMachineReturn(MachineReturnFile(m_directory, ToInt(PokerMode::JACKS_OR_BETTER_MODE), 5, 1),
                       {.rounds = TrueOddsPanel::MACHINE_ROUNDS, .returnRate = 0.9712L, .confidenceLow = 0.9702L,
                        .confidenceHigh = 0.9722L});
    OpenTable();
    m_engine->FindObject("TrueOddsPanel")->GetComponent<TrueOddsPanel>()->SetCacheDirectory(m_directory);
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    Deal();
    Draw();
    ASSERT_TRUE(Drive().Click("m_OddsButton"));
    ASSERT_TRUE(Shown("m_OddsPanel"));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Text("m_OddsPanel/Frame/m_MachineReturnText").find(TrueOddsPanel::MEASURING_TEXT) != std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the odds never arrived";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Drive().Frames(1);
    }
    // As "vpoker analyze --mode 0 --bet 5" prints it.
    EXPECT_EQ(Text("m_OddsPanel/Frame/m_FairReturnText"), "Best play on a fair deck returns 97.1921%");
    EXPECT_EQ(Text("m_OddsPanel/Frame/m_MachineReturnText"),
              "This machine's dealing, best play, one hand: 97.12% (95% between 97.02% and 97.22%)");
    EXPECT_EQ(Text("m_OddsPanel/Frame/m_OddsRowTitle[0]"), "ROYAL FLUSH");
    EXPECT_EQ(Text("m_OddsPanel/Frame/m_OddsRowChance[0]"), "1 in 50613");
    EXPECT_NE(Text("m_OddsPanel/Frame/m_SessionText").find("1 round \u00b7 1 hand \u00b7 bet 5"), std::string::npos)
        << Text("m_OddsPanel/Frame/m_SessionText");
    Drive().PressKey(Key::Escape);
    EXPECT_FALSE(Shown("m_OddsPanel"));
}

// The session adds up what each round paid, so a losing round after a winning one adds
// nothing, at one hand and at ten; and it counts every round, also one dealt in the frame
// right after the last one ended (a player tapping DRAW and DEAL where both sit).
TEST_F(AdvisorTest, TheSessionAddsUpWhatEachRoundPaid) {
    constexpr int kRounds = 12;
    for (const std::string_view room : {POKER_SINGLE_HAND_SCENE, POKER_MULTI_HAND_SCENE}) {
        for (const double pause : {0.5, 0.0}) {
            SCOPED_TRACE(fmt::format("{}, {} s between rounds", room, pause));
            const int hands = room == POKER_SINGLE_HAND_SCENE ? 1 : PokerMgr::HAND_COUNT_MAX;
            // A figure kept earlier, so that opening the panel measures nothing.
            WriteMachineReturn(MachineReturnFile(m_directory, ToInt(PokerMode::JACKS_OR_BETTER_MODE), 5, hands),
                               {.rounds = TrueOddsPanel::MACHINE_ROUNDS, .returnRate = 0.97L, .confidenceLow = 0.96L,
                                .confidenceHigh = 0.98L});
            OpenTable({.m_cash = 10'000'000, .m_seed = 4, .m_scene = room});
            m_engine->FindObject("TrueOddsPanel")->GetComponent<TrueOddsPanel>()->SetCacheDirectory(m_directory);
            ASSERT_TRUE(Drive().Click("m_betMaxButton"));
            std::int64_t bet = 0;
            std::int64_t won = 0;
            bool lastPaid = false;
            bool lossAfterWin = false;
            for (int round = 0; round < kRounds; ++round) {
                const std::int64_t before = Cash();
                Deal();
                const std::int64_t stake = before - Cash();
                Draw();
                if (pause > 0) {
                    Drive().Wait(pause);
                }
                const std::int64_t paid = (Cash() - before + stake) / Mgr().m_realBetCash;
                lossAfterWin = lossAfterWin || (lastPaid && paid == 0);
                lastPaid = paid > 0;
                bet += stake / Mgr().m_realBetCash;
                won += paid;
            }
            ASSERT_TRUE(lossAfterWin) << "the seed gives a losing round after a winning one";
            Drive().Frames(1);
            ASSERT_TRUE(Drive().Click("m_OddsButton"));
            const std::string expected =
                fmt::format("{} rounds \u00b7 {} hands \u00b7 bet {} \u00b7 won {} ", kRounds, kRounds * hands, bet, won);
            EXPECT_NE(Text("m_OddsPanel/Frame/m_SessionText").find(expected), std::string::npos)
                << Text("m_OddsPanel/Frame/m_SessionText") << ", played: " << expected;
            CloseTable();
        }
    }
}

// The table asks for the round on show every frame; a round asked for later replaces the one
// being walked, and only the round last asked for is ever answered.
TEST(RoundAdviceWorkerTest, AnswersOnlyTheRoundLastAskedFor) {
    const auto hand = [](std::string_view text) {
        CardHand cards{};
        for (std::size_t slot = 0; slot < cards.size(); ++slot) {
            cards[slot] = ParseCard(text.substr(slot * 3, 2)).value_or(CardInfoData{});
        }
        return cards;
    };
    const auto waitFor = [](const auto& ready) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!ready() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ready();
    };
    const AdvisedRound first{.mode = PokerMode::JACKS_OR_BETTER_MODE, .bet = 5, .hands = 10,
                             .dealt = hand("9d 6c Kc 3s Ah")};
    const AdvisedRound royal{.mode = PokerMode::JACKS_OR_BETTER_MODE, .bet = 5, .hands = 3,
                             .dealt = hand("Ah Kh Qh Jh Th")};
    RoundAdviceWorker worker;
    worker.Request(first);
    worker.Request(royal);
    ASSERT_TRUE(waitFor([&] { return worker.Advice(royal).has_value(); }));
    EXPECT_EQ(worker.Advice(royal)->Best().mask, 0b11111U);
    EXPECT_FALSE(worker.Advice(first).has_value());
    EXPECT_FALSE(worker.Failed(royal));

    // Cards that are no hand of the deck get no advice, and say so.
    const AdvisedRound twice{.mode = PokerMode::JACKS_OR_BETTER_MODE, .bet = 5, .hands = 10,
                             .dealt = hand("Ah Ah Qh Jh Th")};
    worker.Request(twice);
    ASSERT_TRUE(waitFor([&] { return worker.Failed(twice); }));
    EXPECT_FALSE(worker.Advice(twice).has_value());
    EXPECT_FALSE(worker.Advice(royal).has_value());
}

TEST(MachineReturnFileTest, KeepsAFigureAndRefusesAnythingElse) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / fmt::format("casino-machine-return-{}", ::getpid());
    std::filesystem::remove_all(directory);
    const std::filesystem::path file = MachineReturnFile(directory, 2, 5, 10);
    EXPECT_FALSE(ReadMachineReturn(file).has_value());
    WriteMachineReturn(file, {.rounds = TrueOddsPanel::MACHINE_ROUNDS, .returnRate = 0.651L, .confidenceLow = 0.65L,
                              .confidenceHigh = 0.652L});
    const std::optional<MachineReturn> read = ReadMachineReturn(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_NEAR(static_cast<double>(read->returnRate), 0.651, 1e-9);
    for (const std::string_view text : {"casino machine return 1\n10000000 0.65", "casino machine return 1\n100 0.65 0.6 0.7\n",
                                        "something else\n10000000 0.65 0.6 0.7\n",
                                        "casino machine return 1\n10000000 0.9 0.6 0.7\n"}) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(ReadMachineReturn(file).has_value()) << text;
    }
    std::filesystem::remove_all(directory);
}

// Pictures for looking at by eye, written only when CASINO_TABLE_SCREENSHOTS names a folder.
TEST_F(AdvisorTest, Screenshots) {
    const auto shots = ScreenshotFolder("CASINO_TABLE_SCREENSHOTS");
    if (!shots) {
        GTEST_SKIP() << "set CASINO_TABLE_SCREENSHOTS to a folder to write the pictures";
    }
    const std::string folder = shots->string();
    struct Shot {
        std::string_view m_file;
        std::string_view m_scene;
        PokerMode m_mode;
        std::string_view m_cards;
    };
    for (const Shot shot : {Shot{"hint_single", POKER_SINGLE_HAND_SCENE, PokerMode::JACKS_OR_BETTER_MODE, "Js Ts 9s 8h 2c"},
                            Shot{"hint_multi", POKER_MULTI_HAND_SCENE, PokerMode::DEUCES_WILD_MODE, "2d 8h 9h Th Js"}}) {
        OpenTable({.m_mode = shot.m_mode, .m_cash = 1'234'500, .m_display = Display::Offscreen, .m_scene = shot.m_scene});
        ASSERT_TRUE(Drive().Click("m_betMaxButton"));
        DealHand(shot.m_cards);
        OpenHintAndWait();
        Drive().Wait(0.5);
        Drive().Screenshot(fmt::format("{}/{}.png", folder, shot.m_file));
    }
    MemoryKeyValueStore store;
    store.SetInt(CommonMgr::VIDEOPOKER_MISTAKE_WARNING_KEY, 1);
    OpenTable({.m_cash = 1'234'500, .m_display = Display::Offscreen, .m_keyValueStore = &store});
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    DealHand("5d 5c 9h Ts Jd");
    OpenHintAndWait();
    ASSERT_TRUE(Drive().Click("m_HintButton"));
    ASSERT_TRUE(Drive().Click("m_drawButton"));
    Drive().Wait(0.5);
    Drive().Screenshot(fmt::format("{}/mistake_warning.png", folder));
    ASSERT_TRUE(Drive().Click("m_MistakePanel/Frame/m_btnKeepHold"));
    ASSERT_TRUE(WaitFor([this] { return !Mgr().m_isPlayingGame; }));
    ASSERT_TRUE(Drive().Click("m_OddsButton"));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Text("m_OddsPanel/Frame/m_OddsRowTitle[0]").empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), limit);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Drive().Frames(1);
    }
    Drive().Screenshot(fmt::format("{}/odds.png", folder));
    OpenTable({.m_cash = 1'234'500, .m_display = Display::Offscreen, .m_keyValueStore = &store,
               .m_scene = POKER_MULTI_HAND_SCENE});
    ASSERT_TRUE(Drive().Click("m_betMaxButton"));
    DealHand("9d 6c Kc 3s Ah");
    OpenHintAndWait();
    Drive().Wait(0.5);
    Drive().Screenshot(fmt::format("{}/hint_ten_hands.png", folder));
    ASSERT_TRUE(Drive().Click("m_HintButton"));
    for (const int slot : {2, 4}) {
        ASSERT_TRUE(Drive().Click(fmt::format("m_cardObjects[{}]", slot)));
    }
    Drive().Wait(0.5);
    ASSERT_TRUE(Drive().Click("m_drawButton"));
    Drive().Wait(0.5);
    Drive().Screenshot(fmt::format("{}/mistake_warning_ten_hands.png", folder));
    for (const Shot shot : {Shot{"four_colour_single", POKER_SINGLE_HAND_SCENE, PokerMode::DEUCES_WILD_MODE, "2d 8h 9c Th Js"},
                            Shot{"four_colour_multi", POKER_MULTI_HAND_SCENE, PokerMode::JACKS_OR_BETTER_MODE, "Ad Kh 9c Th Js"}}) {
        store.SetInt(CommonMgr::FOUR_COLOUR_DECK_KEY, 1);
        OpenTable({.m_mode = shot.m_mode, .m_cash = 1'234'500, .m_display = Display::Offscreen,
                   .m_keyValueStore = &store, .m_scene = shot.m_scene});
        DealHand(shot.m_cards);
        Drive().Wait(0.5);
        Drive().Screenshot(fmt::format("{}/{}.png", folder, shot.m_file));
    }
    // The dealt hand is settled into the device store as the table closes, while it exists.
    CloseTable();
}

} // namespace
} // namespace casino::test
