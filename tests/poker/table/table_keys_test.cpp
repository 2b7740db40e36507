// The keyboard at the tables: each key does what its control does, exactly when a touch on
// the control would.

#include <fmt/format.h>

#include "platform/engine/input.h"
#include "poker/table/card_object.h"
#include "table_fixture.h"

namespace casino::test {
namespace {

using TableKeysTest = TableFixture;

// One row of the key table: an optional set-up step, the key to press, and a check that returns
// whether the table ended up as expected.
struct KeyCase {
    std::string_view name;
    Key key;
    // Set up before the key, then what the key must have done (or left alone).
    std::function<void()> before;
    // May run frames itself through WaitFor, so a check can cover an effect that takes game time,
    // such as dealing the cards.
    std::function<bool()> done;
};

TEST_F(TableKeysTest, EachKeyActsAsItsControlWould) {
    const auto bet = [this] { return Text("m_betCountByBET"); };
    // Dealing is over only when the draw button is both shown and enabled, the same condition
    // Deal() waits for.
    const auto dealt = [this] {
        return WaitFor([this] { return Shown("m_drawButton") && Enabled("m_drawButton"); });
    };
    // The expected values rest on the TableSetup defaults: a fresh table stands at BET 1, so one B
    // gives BET 2 and an ignored B leaves BET 1, and the cash stays at 100'000 when R does
    // nothing.
    const KeyCase cases[] = {
        {"B is BET ONE when idle", Key::B, {}, [&] { return bet() == "BET 2"; }},
        {"M is BET MAX when idle", Key::M, {}, [&] { return bet() == "BET 5"; }},
        {"Enter deals when idle", Key::Enter, {}, dealt},
        {"Space deals when idle", Key::Space, {}, dealt},
        {"B does nothing while the cards are dealt", Key::B, [this] { Deal(); },
         [&] { return bet() == "BET 1"; }},
        {"1 holds the first card after the deal", Key::Digit1, [this] { Deal(); },
         [this] { return Mgr().m_cardObjects[0]->IsHoldActive(); }},
        {"5 holds nothing before the deal", Key::Digit5, {},
         [this] { return !Mgr().m_cardObjects[4]->IsHoldActive(); }},
        {"Enter draws after the deal", Key::Enter, [this] { Deal(); },
         [this] { return WaitFor([this] { return !Mgr().m_isPlayingGame; }); }},
        {"H opens the hint after the deal", Key::H, [this] { Deal(); },
         [this] { return Shown("m_AdvicePanel"); }},
        {"H does nothing before the deal", Key::H, {}, [this] { return !Shown("m_AdvicePanel"); }},
        {"D does nothing without a win", Key::D, {}, [this] { return !Shown("m_DoubleUpPanel"); }},
        {"R does nothing outside the colour game", Key::R, {},
         [this] { return Cash() == 100'000 && !Shown("m_DoubleUpPanel"); }},
        // The denomination panel covers BET ONE, which stays enabled below it.
        {"B does nothing under an open panel", Key::B,
         [this] { ASSERT_TRUE(Drive().Click("m_chipsButton")); },
         [&] { return Enabled("m_betButton") && bet() == "BET 1"; }},
    };
    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        // Each row gets a new table, so bets, holds and open panels from one row can't reach the
        // next.
        OpenTable();
        // Rows written with {} hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (keyCase.before) {
            keyCase.before();
            Drive().Frames(1);
        }
        Drive().PressKey(keyCase.key);
        Drive().Frames(1);
        EXPECT_TRUE(keyCase.done());
    }
}

TEST_F(TableKeysTest, RedAndBlackAndPicksPlayTheDoubleUpGames) {
    OpenTable({.m_seed = 3});
    // A win on record opens the colour game, as the table's own test of it does.
    Mgr().m_CurrentWinCash = 500;
    // No round was played here, so the button is enabled by hand along with the win amount.
    Mgr().EnableGameButton(Mgr().m_DoubleUpButton, ButtonState::Enabled);
    Drive().PressKey(Key::D);
    Drive().Frames(1);
    ASSERT_TRUE(Shown("m_DoubleUpPanel"));
    Drive().PressKey(Key::R);
    ASSERT_TRUE(WaitFor([&] { return Text("m_textGameResultDU") != ""; }));

    // Reopening destroys the first engine and its PokerMgr, so the win and the button have to be
    // set up again on the new one. In this room D opens the high-card panel instead of the colour
    // game.
    OpenTable({.m_scene = POKER_MULTI_HAND_SCENE});
    Mgr().m_CurrentWinCash = 500;
    Mgr().EnableGameButton(Mgr().m_DoubleUpButton, ButtonState::Enabled);
    Drive().PressKey(Key::D);
    Drive().Frames(1);
    ASSERT_TRUE(Shown("m_DoubleUpHighPanel"));
    Drive().PressKey(Key::Digit2);
    Drive().Frames(1);
    EXPECT_TRUE(Mgr().m_bHighCardResolving);
    // The index counts from zero, so key 2 picks index 1.
    EXPECT_EQ(Mgr().m_nSelectOpenCardIndex, 1);
}

TEST_F(TableKeysTest, RestingThePointerOnAControlShowsItsKey) {
    OpenTable();
    EXPECT_FALSE(Shown("m_KeyTooltip"));
    // Moves the pointer to the object's position and runs two frames before the tooltip is read. A
    // failed ASSERT_NE leaves only this lambda, not the test.
    const auto hover = [this](std::string_view path) {
        const GameObject* object = Drive().Find(path);
        ASSERT_NE(object, nullptr) << path;
        m_engine->GetInput().QueuePointerMove(object->WorldPosition());
        Drive().Frames(2);
    };
    hover("m_betButton");
    EXPECT_TRUE(Shown("m_KeyTooltip"));
    EXPECT_EQ(Text("m_KeyTooltip/Text"), "KEY: B");
    hover("m_dealButton");
    EXPECT_EQ(Text("m_KeyTooltip/Text"), "KEY: Enter / Space");
    // The credits text is no control with a key, so moving onto it must hide the tooltip.
    hover("m_CreditsText");
    EXPECT_FALSE(Shown("m_KeyTooltip"));

    // A panel closing under a still pointer takes its button's tooltip with it.
    Mgr().m_CurrentWinCash = 500;
    Mgr().EnableGameButton(Mgr().m_DoubleUpButton, ButtonState::Enabled);
    Drive().PressKey(Key::D);
    Drive().Frames(1);
    ASSERT_TRUE(Shown("m_DoubleUpPanel"));
    hover("m_btnRedDU");
    EXPECT_EQ(Text("m_KeyTooltip/Text"), "KEY: R");
    Drive().PressKey(Key::Escape);
    Drive().Frames(2);
    ASSERT_FALSE(Shown("m_DoubleUpPanel"));
    // The pointer now rests on whatever lay below the panel, so a tooltip for another control is
    // allowed; only the closed panel's KEY: R must be gone.
    EXPECT_FALSE(Shown("m_KeyTooltip") && Text("m_KeyTooltip/Text") == "KEY: R");
}

} // namespace
} // namespace casino::test
