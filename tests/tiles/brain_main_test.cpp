// The memory-tiles scene played headless against a real casino-server: the free-turn
// clock, the first pattern, a wrong tap, a perfect run, and every way of leaving a run,
// each paying into the balance the server keeps.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/data_mgr.h"
#include "platform/engine/image.h"
#include "platform/engine/paged_list.h"
#include "services/keno_popup_mgr.h"
#include "state/money.h"
#include "state/scene_names.h"
#include "tests/support/live_game_fixture.h"
#include "tiles/game_manager_br.h"
#include "tiles/memory_tiles_rules.h"
#include "tiles/tiles_art.h"
#include "tests/support/required.h"

namespace casino::test {
namespace {

using namespace memory_tiles;

// In cents, like every balance here. One coin won pays 100 of them.
constexpr std::int64_t kBalance = 250'000;
// What the jump-time script answers for a clock that was never set.
constexpr std::int64_t kNeverPlayed = 315'360'000;

// Each test opens the game with OpenGame, begins with StartRun and then taps tiles by name. The
// helpers read the pattern from the running game, so no test depends on which tiles are drawn.
class BrainMainTest : public LiveGameFixture {
protected:
    // ServerHolds may ask for the balance many times in a row. With a limit on, Ask would spend
    // that time sleeping and retrying refused requests.
    std::string ServerConfig() const override { return NO_RATE_LIMIT; }

    // The game opened straight, for a player the server knows with kBalance.
    void OpenGame(std::int64_t secondsToFreeTurn = 0) {
        // The server's record and the local cash must start equal, since the tests expect the same
        // sum on both sides after a payout. Calling this again puts both back to kBalance, which
        // lets one test open the game several times.
        AddPlayer(DeviceId(), "PLAYER", kBalance);
        Store().SetCash(kBalance);
        // As the lobby's jump-time reply leaves it before the game opens.
        Store().JUMP_TIME_LEFT_SEC = secondsToFreeTurn;
        ASSERT_TRUE(m_driver->LoadScene(std::string(GameManagerBR::SCENE_NAME)));
        // Gives the newly loaded scene time to set itself up before a test reads or clicks
        // anything.
        m_driver->Frames(2);
    }

    // Looked up on each call instead of being kept, because a test may load the scene again and
    // leave an old reference dangling. A missing object fails the test by name.
    GameManagerBR& Game() {
        return test::RequiredComponent<GameManagerBR>(*m_engine, GameManagerBR::OBJECT_NAME);
    }
    std::string TileName(int tile) const { return "m_tiles[" + std::to_string(tile) + "]"; }

    // Starts a run and waits until its first pattern has been shown and taps count.
    void StartRun() {
        // A failed ASSERT returns from this helper only, not from the test that called it; the
        // same goes for OpenGame and WaitForTaps.
        ASSERT_TRUE(m_driver->Click("m_startButton"));
        ASSERT_TRUE(WaitFor([this] { return Game().CanClick(); }));
    }
    // Also returns when the run is over, since taps would then not be accepted again and the wait
    // would last its full 20 seconds.
    void WaitForTaps() { ASSERT_TRUE(WaitFor([this] { return Game().CanClick() || !Game().Run().IsPlaying(); })); }

    // Only the first m_count entries of the pattern are in use. The result is a copy, so a loop
    // over it stays valid when its last tap moves the game on to another pattern.
    std::vector<int> Targets() {
        const TilePattern& pattern = Game().Run().Pattern();
        return {pattern.m_tiles.begin(), pattern.m_tiles.begin() + pattern.m_count};
    }
    // Finds the lowest tile outside the pattern. This relies on the pattern leaving at least one
    // tile free: with three targets on the first level, the answer is 3 at most.
    int WrongTile() {
        int tile = 0;
        while (Game().Run().IsTarget(tile)) {
            ++tile;
        }
        return tile;
    }
    // A tile counts as lit only when it is active and shows the opened face, so a tile outside the
    // current grid does not count, whatever sprite it holds. A tile without an image fails the
    // test instead of counting as dark.
    int LitTiles() {
        int lit = 0;
        for (int tile = 0; tile < MAX_TILES; ++tile) {
            const GameObject& object = test::RequiredObject(*m_engine, TileName(tile));
            const Image& face = test::Required(object.GetComponent<Image>(), TileName(tile) + "'s face");
            lit += object.IsActive() && face.GetSprite() == tiles_art::OpenedTile() ? 1 : 0;
        }
        return lit;
    }
    // Goes through all MAX_TILES, so a result of 9 also proves that the tiles beyond a 3x3 grid
    // are hidden.
    int ShownTiles() {
        int shown = 0;
        for (int tile = 0; tile < MAX_TILES; ++tile) {
            shown += Shown(TileName(tile)) ? 1 : 0;
        }
        return shown;
    }

    bool ServerHolds(std::int64_t balance) {
        // The server is asked only once the game's own requests have finished, so a balance read
        // halfway through a save is not taken for the final one. False means the balance did not
        // arrive within WaitFor's 20 seconds.
        return WaitFor([&] { return DataMgr::InFlightCount() == 0 && ServerBalance() == balance; });
    }
};

TEST_F(BrainMainTest, ACountdownOfAnHourAndMoreRefusesTheStart) {
    // 3725 seconds are one hour (3600), two minutes (120) and five seconds, hence "01:02:05".
    OpenGame(3725);
    EXPECT_EQ(TextOf("m_freeTurnTimerText"), "01:02:05");

    ASSERT_TRUE(m_driver->Click("m_startButton"));
    // The refusal is a popup in a scene of its own, so the test waits for that scene before it
    // reads the text.
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(KenoPopupMgr::SCENE_NAME); }));
    m_driver->Frames(2);
    EXPECT_EQ(TextOf("m_ContentsText"), GameManagerBR::NOT_READY_TEXT);
    EXPECT_EQ(Game().State(), GameState::Prepare);
    EXPECT_FALSE(Game().Run().IsPlaying());
    EXPECT_TRUE(Shown("m_startButton"));
    m_driver->Wait(2.0);
    EXPECT_EQ(LitTiles(), 0) << "nothing lights before a run";
    // OpenGame set the countdown on the client only. The server's clock would have left its
    // never-set answer if the refused start had used the turn.
    EXPECT_EQ(ServerValue("get_jump_time.php", "time_jump"), kNeverPlayed) << "the free turn is not taken";
}

TEST_F(BrainMainTest, TheFirstLevelLightsThreeOfNineTilesAndTakesTheFreeTurn) {
    OpenGame();
    m_driver->Wait(2.0);
    EXPECT_EQ(LitTiles(), 0) << "the first pattern waits for the run";
    EXPECT_EQ(TextOf("m_freeTurnTimerText"), FREE_TURN_READY_TEXT);

    ASSERT_TRUE(m_driver->Click("m_startButton"));
    EXPECT_FALSE(Shown("m_startButton"));
    EXPECT_FALSE(Shown("m_exitButton"));
    EXPECT_EQ(TextOf("m_levelText"), "LEVEL 1");
    // Allows for one second having ticked away since the click.
    EXPECT_GE(Store().JUMP_TIME_LEFT_SEC, FREE_TURN_SECONDS - 1) << "the clock restarts at four hours";
    // Looks 0.2 seconds after the pattern is due, while its tiles are still uncovered.
    m_driver->Wait(GameManagerBR::appearAfter + 0.2F);
    EXPECT_EQ(ShownTiles(), 9);
    EXPECT_EQ(LitTiles(), 3);
    EXPECT_FALSE(Game().CanClick()) << "taps wait until the tiles are covered again";
    WaitForTaps();
    // Taps count only after the pattern has been hidden again, so the player has to remember it.
    EXPECT_EQ(LitTiles(), 0);
    EXPECT_EQ(TextOf("m_remainedText"), "TILES LEFT 3");
    // The script answers with the seconds since the last free turn, so a small number replaces the
    // huge never-set one. It is polled because the save may still be on its way, and 60 leaves
    // room for slow replies.
    EXPECT_TRUE(WaitFor([this] {
        const auto since = ServerValue("get_jump_time.php", "time_jump");
        return since && *since < 60;
    })) << "the server's clock restarts";
}

TEST_F(BrainMainTest, AWrongTapAfterOneCorrectTapPaysOneCoin) {
    OpenGame();
    StartRun();
    const std::vector<int> targets = Targets();
    ASSERT_TRUE(m_driver->Click(TileName(targets[0])));
    EXPECT_EQ(TextOf("m_scoreText"), "1");
    // The second tap on a found tile neither scores nor counts as a mistake, so the run goes on.
    ASSERT_TRUE(m_driver->Click(TileName(targets[0])));
    EXPECT_EQ(Game().Run().Score(), 1) << "a found tile again changes nothing";

    const GameObject& board = test::RequiredObject(*m_engine, "m_board");
    // The resting position is noted before the mistake, so that the shake can be seen as a move
    // away from it and its end as an exact return.
    const float home = board.LocalPosition().x;
    ASSERT_TRUE(m_driver->Click(TileName(WrongTile())));
    EXPECT_FALSE(Shown("m_congratulationPanel")) << "the board shakes and shows the missed tiles first";
    m_driver->Frames(2);
    EXPECT_NE(board.LocalPosition().x, home) << "the board shakes";
    m_driver->Wait(0.5);
    EXPECT_FLOAT_EQ(board.LocalPosition().x, home) << "and settles in its place";
    // The tile already found and the two missed ones are all shown, which makes the whole pattern
    // visible.
    EXPECT_EQ(LitTiles(), static_cast<int>(targets.size()));
    // Together with the half second above, this reaches about 0.1 seconds past dieAfter, just
    // after the panel is due.
    m_driver->Wait(static_cast<double>(GameManagerBR::dieAfter) - 0.4);
    EXPECT_TRUE(Shown("m_congratulationPanel"));
    EXPECT_EQ(TextOf("m_creditText"), "GET 1 COINS");
    EXPECT_EQ(Store().Cash(), kBalance + 100);
    EXPECT_TRUE(Store().reflash_cash);
    EXPECT_TRUE(ServerHolds(kBalance + 100));

    // OK returns to the start, where the used free turn refuses another run.
    ASSERT_TRUE(m_driver->Click("m_congratulationOkButton"));
    EXPECT_TRUE(Shown("m_startButton"));
    ASSERT_TRUE(m_driver->Click("m_startButton"));
    // The first start put the countdown back to four hours, so this click brings up the refusal
    // popup and not a second run.
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(KenoPopupMgr::SCENE_NAME); }));
    EXPECT_EQ(Store().Cash(), kBalance + 100);

    // The best score stays on the device for the next visit.
    ASSERT_TRUE(m_driver->LoadScene(std::string(GameManagerBR::SCENE_NAME)));
    m_driver->Frames(2);
    // The score belongs to a run and starts again at 0, while the best score was kept through the
    // reload.
    EXPECT_EQ(TextOf("m_scoreText"), "0");
    EXPECT_EQ(TextOf("m_bestScoreText"), "1");
}

TEST_F(BrainMainTest, ThePerfectRunGrowsTheGridAndPaysAtTheEnd) {
    OpenGame();
    StartRun();
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        // Each level first shows its pattern and covers it again; a tap sent before that would not
        // count.
        WaitForTaps();
        ASSERT_EQ(Game().Run().Level(), level);
        // The grid is square, so the number of tiles shown is its width times itself.
        EXPECT_EQ(ShownTiles(), GridWidthOfLevel(level) * GridWidthOfLevel(level)) << "level " << level;
        for (const int tile : Targets()) {
            ASSERT_TRUE(m_driver->Click(TileName(tile))) << "level " << level << " tile " << tile;
        }
        // Lets the game take in the level's last tap before WaitForTaps looks at whether it
        // accepts taps.
        m_driver->Frames(1);
    }
    ASSERT_TRUE(WaitFor([this] { return Shown("m_congratulationPanel"); }));
    EXPECT_EQ(TextOf("m_levelText"), COMPLETED_TEXT);
    EXPECT_EQ(TextOf("m_creditText"), "GET 54 COINS");
    // 54 coins at 100 cents each make 5400.
    EXPECT_EQ(Store().Cash(), kBalance + 5400);
    EXPECT_TRUE(ServerHolds(kBalance + 5400));
}

TEST_F(BrainMainTest, LeavingMidRunPaysWhatWasEarned) {
    // One way out of a run: the button to click, and the scene that must be loaded afterwards.
    struct Way {
        const char* button; // nullptr: the back key
        std::string_view leadsTo;
    };
    // The settings button and Escape leave for the lobby; the end of the game stays.
    for (const Way way : {Way{"m_settingsButton", scene_names::LOBBY}, Way{nullptr, scene_names::LOBBY},
                          Way{"m_endGameButton", scene_names::MEMORY_TILES}}) {
        // Adds the way out to each failure message, since the three passes share the same checks.
        SCOPED_TRACE(way.button != nullptr ? way.button : "Escape");
        // Each pass opens the game anew with the balance back at kBalance and a free turn ready,
        // so the expected sum is kBalance + 200 every time and does not add up.
        OpenGame();
        StartRun();
        const std::vector<int> targets = Targets();
        ASSERT_TRUE(m_driver->Click(TileName(targets[0])));
        ASSERT_TRUE(m_driver->Click(TileName(targets[1])));

        // Two tiles found earn two coins, whichever way the run is left.
        if (way.button != nullptr) {
            ASSERT_TRUE(m_driver->Click(way.button));
        } else {
            m_driver->PressKey(Key::Escape);
            m_driver->Frames(2);
        }
        EXPECT_EQ(Store().Cash(), kBalance + 200);
        EXPECT_TRUE(ServerHolds(kBalance + 200));
        EXPECT_TRUE(SceneLoaded(way.leadsTo));
        EXPECT_FALSE(SceneLoaded(KenoPopupMgr::SCENE_NAME)) << "leaving asks nothing";
        // Holds only for the end-game button, the one way that stays in the scene and shows the
        // result.
        if (SceneLoaded(scene_names::MEMORY_TILES)) {
            EXPECT_TRUE(Shown("m_congratulationPanel"));
            EXPECT_EQ(TextOf("m_creditText"), "GET 2 COINS");
            m_driver->PressKey(Key::Escape);
            m_driver->Frames(1);
            EXPECT_FALSE(Shown("m_congratulationPanel")) << "Escape closes the panel first";
            EXPECT_TRUE(SceneLoaded(scene_names::MEMORY_TILES));
            // The run was paid when it ended, so leaving the scene afterwards must not add the 200
            // again.
            ASSERT_TRUE(m_driver->Click("m_settingsButton"));
            m_driver->Frames(2);
            EXPECT_EQ(Store().Cash(), kBalance + 200) << "a paid run is not paid again";
        }
    }
}

TEST_F(BrainMainTest, TheLobbyOpensTheGameAndTheGameReturnsToIt) {
    // The sync has to finish first, because the balance read below is the one that the payout is
    // later measured against.
    WaitForTheLobbySync();
    const std::int64_t starting = Store().Cash();
    // Turns to the first page so that the game's button can be clicked; the frames after it let
    // the list come to rest.
    test::RequiredComponent<PagedList>(*m_engine, "m_GamePages").SetPage(0);
    m_driver->Frames(30);
    ASSERT_TRUE(m_driver->Click("JokerGameButton"));
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(scene_names::MEMORY_TILES) && Shown("m_startButton"); }))
        << "the lobby did not open the game";
    EXPECT_EQ(TextOf("m_freeTurnTimerText"), FREE_TURN_READY_TEXT) << "a player who never played has a free turn";

    StartRun();
    ASSERT_TRUE(m_driver->Click(TileName(Targets()[0])));
    // One right tap and then a wrong one end the run with a single coin, the smallest payout,
    // which is the 100 cents expected in the lobby.
    ASSERT_TRUE(m_driver->Click(TileName(WrongTile())));
    ASSERT_TRUE(WaitFor([this] { return Shown("m_congratulationPanel"); }));
    ASSERT_TRUE(m_driver->Click("m_congratulationOkButton"));
    // The exit button is hidden during a run, so the result panel has to be closed with OK before
    // it can be clicked.
    ASSERT_TRUE(m_driver->Click("m_exitButton"));
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(scene_names::LOBBY) && Shown("m_LobbyCash"); }));
    m_driver->Frames(2);
    // The lobby must show the new balance as soon as it reopens, and the server must agree with
    // it.
    EXPECT_EQ(TextOf("m_LobbyCash"), FormatMoney(starting + 100, MoneyStyle::DollarsWithSign));
    EXPECT_TRUE(ServerHolds(starting + 100));
}

class BrainMainScreenshots : public BrainMainTest {
protected:
    // Set in the constructor because GoogleTest builds the fixture before it calls SetUp, where
    // the engine is created with this display mode.
    BrainMainScreenshots() { m_display = Display::Offscreen; }
};

TEST_F(BrainMainScreenshots, MidLevelAndTheResult) {
    const auto folder = ScreenshotFolder();
    if (!folder) {
        // GTEST_SKIP also returns from the test, so the folder is certain to have a value below.
        GTEST_SKIP() << "set CASINO_GAME_SCREENSHOTS to a folder to write the pictures";
    }
    OpenGame();
    EXPECT_TRUE(m_driver->Screenshot((*folder / "tiles-start.png").string()));
    StartRun();
    // Three levels done, then two tiles of the fourth found: a 4x4 grid part way.
    for (int level = 0; level < 3; ++level) {
        for (const int tile : Targets()) {
            ASSERT_TRUE(m_driver->Click(TileName(tile)));
        }
        m_driver->Frames(1);
        // The next level's targets can be tapped only after its pattern has been shown and
        // covered.
        WaitForTaps();
    }
    const std::vector<int> targets = Targets();
    ASSERT_TRUE(m_driver->Click(TileName(targets[0])));
    ASSERT_TRUE(m_driver->Click(TileName(targets[1])));
    m_driver->Wait(0.5);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "tiles-mid-level.png").string()));
    ASSERT_TRUE(m_driver->Click(TileName(WrongTile())));
    // Short enough to catch the board while it reacts to the mistake; by half a second it is back
    // in place.
    m_driver->Wait(0.15);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "tiles-wrong.png").string()));
    ASSERT_TRUE(WaitFor([this] { return Shown("m_congratulationPanel"); }));
    m_driver->Wait(0.3);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "tiles-result.png").string()));
}

} // namespace
} // namespace casino::test
