// The blackjack table entered from the lobby of the whole game, against a real
// casino-server: every balance change of a round reaches the server, and a bet left on
// the table when leaving comes back.

#include <gtest/gtest.h>

#include "blackjack/blackjack_game.h"
#include "platform/engine/paged_list.h"
#include "state/scene_names.h"
#include "tests/lobby/game_e2e_fixture.h"
#include "tests/support/required.h"

namespace casino {
namespace {

using blackjack::Phase;

class BlackjackEndToEndTest : public test::GameEndToEndTest {
protected:
    blackjack::BlackjackGame* Game() const {
        GameObject* object = m_engine->FindObject("BlackjackGame");
        return object != nullptr ? object->GetComponent<blackjack::BlackjackGame>() : nullptr;
    }
    std::int64_t SettledBalance() {
        EXPECT_TRUE(WaitFor([] { return !CommonMgr::Instance().CashUnsent(); })) << "the balance never reached the server";
        return CommonMgr::Instance().Cash();
    }
};

TEST_F(BlackjackEndToEndTest, ARoundFromTheLobbyIsBookedOnTheServer) {
    WaitForTheLobbySync();
    test::Required(Lobby(), "the lobby's LobbyMgr").m_GamePages->SetPage(0, PageChange::Instant);
    m_driver->Frames(1);
    ASSERT_TRUE(m_driver->Click("BlackjackButton"));
    ASSERT_TRUE(WaitFor([this] { return m_engine->Scenes().IsLoaded(scene_names::BLACKJACK) && Enabled("blueSkyChip"); }))
        << "the table did not open";
    const std::int64_t start = SettledBalance();
    ASSERT_GE(start, 500) << "the new player's balance cannot cover a $5 chip";

    ASSERT_TRUE(m_driver->Click("blueSkyChip"));
    EXPECT_EQ(SettledBalance(), start - 500);
    EXPECT_EQ(ServerBalance(), start - 500);
    ASSERT_TRUE(m_driver->Click("dealButton"));
    // Whatever is dealt, insurance is declined and every hand stands.
    ASSERT_TRUE(WaitFor([this] {
        blackjack::BlackjackGame* game = Game();
        if (game == nullptr || game->IsBusy()) {
            return false;
        }
        if (Shown("insurancePanel")) {
            m_driver->Click("NoButton");
        } else if (game->Round().CurrentPhase() == Phase::PlayerTurn) {
            m_driver->Click("standButton");
        }
        return game->Round().CurrentPhase() == Phase::Settled;
    })) << "the round did not settle";
    const std::int64_t paid = SettledBalance();
    EXPECT_EQ(ServerBalance(), paid);

    // The same bet is placed again after the sweep; leaving gives it back.
    ASSERT_TRUE(WaitFor([this] {
        const blackjack::BlackjackGame* game = Game();
        return game != nullptr && game->Round().CurrentBet() == 500;
    }));
    ASSERT_TRUE(m_driver->Click("m_exitButton"));
    ASSERT_TRUE(WaitFor([this] { return Lobby() != nullptr && !Lobby()->IsLoadingShown(); }));
    EXPECT_EQ(SettledBalance(), paid);
    EXPECT_EQ(ServerBalance(), paid);
}

} // namespace
} // namespace casino
