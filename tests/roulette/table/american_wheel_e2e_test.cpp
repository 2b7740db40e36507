/*
 * Plays one spin from the lobby to the server: open the table, bet 100 on number 7, spin, leave,
 * and compare the balance held by the game and by the server. The result is not fixed in advance,
 * so the expected amounts are worked out from the number that came up.
 */
#include "platform/engine/paged_list.h"
#include "roulette/rules/bet_layout.h"
#include "roulette/table/american_wheel.h"
#include "state/scene_names.h"
#include "tests/lobby/game_e2e_fixture.h"

namespace casino::test {
namespace {

using AmericanWheelEndToEndTest = GameEndToEndTest;

// The lobby's roulette entry (game 302) opens the table; a spin's balance, win or loss,
// is on the server once the player is back in the lobby.
TEST_F(AmericanWheelEndToEndTest, TheLobbyEntersTheTableAndTheServerKeepsTheSpinsBalance) {
    WaitForTheLobbySync();
    test::Required(Lobby(), "the lobby").m_GamePages->SetPage(0, PageChange::Instant);
    m_driver->Frames(1);
    ASSERT_TRUE(m_driver->Click("RouletteButton"));
    ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded(scene_names::ROULETTE) && Shown("m_TableView"); }))
        << "the roulette table did not open";
    const std::int64_t start = CommonMgr::Instance().Cash();
    ASSERT_GE(start, 100);
    ASSERT_TRUE(m_driver->Click("m_btnRLBet[3]"));
    ASSERT_TRUE(m_driver->Click(AmericanWheel::BetSpaceName(static_cast<std::size_t>(roulette::StraightSpace(7).index))));
    ASSERT_TRUE(m_driver->Click("spinButton"));
    const AmericanWheel& wheel = *m_engine->FindObject("AmericanWheel")->GetComponent<AmericanWheel>();
    // Waiting for open bets as well as a result makes sure that the settlement is over.
    ASSERT_TRUE(WaitFor([&wheel] { return !wheel.History().Recent().empty() && wheel.Book().BetsEnabled(); }));
    const int number = wheel.History().Recent().front();
    // A win returns 100 x 36 = 3600. Chips already back on the table have left the balance, so
    // they are subtracted too.
    EXPECT_EQ(CommonMgr::Instance().Cash(), start - 100 + (number == 7 ? 3600 : 0) - (wheel.Book().TotalBet()));
    ASSERT_TRUE(m_driver->Click("m_exitButton"));
    ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded(scene_names::LOBBY); }));
    // Leaving returns those chips, so the table's bet drops out of the sum.
    const std::int64_t expected = start - 100 + (number == 7 ? 3600 : 0);
    EXPECT_EQ(CommonMgr::Instance().Cash(), expected);
    ASSERT_TRUE(WaitFor([this, expected] { return ServerBalance() == expected; })) << "the server kept " << ServerBalance();
}

} // namespace
} // namespace casino::test
