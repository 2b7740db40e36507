// The jump runner played headless against a real casino-server: the free-run clock, a
// short seeded run flown by a simple autopilot and paid pillar by pillar, the ceiling
// of a jump, the fiftieth pillar, the ground, the back key and leaving, and the lobby's
// tile that opens it.

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "jump/game_manager.h"
#include "jump/jump_rules.h"
#include "jump/runner_parts.h"
#include "net/data_mgr.h"
#include "platform/engine/paged_list.h"
#include "platform/engine/physics_2d.h"
#include "platform/random.h"
#include "services/keno_popup_mgr.h"
#include "state/money.h"
#include "state/scene_names.h"
#include "tests/support/live_game_fixture.h"
#include "tests/support/required.h"
#include "tiles/memory_tiles_rules.h"

namespace casino::test {
namespace {

using jump::GameManager;

// In cents, so $2,500.00; each pillar adds 200 to it.
constexpr std::int64_t kBalance = 250'000;
// Fixes the draws of the shared generator, so the same pillars come each time. The autopilot has
// to survive two of them, so a change in the order of the game's draws may call for another seed.
constexpr std::uint64_t kSeed = 403;

// Each test opens the scene with OpenGame, starts with StartRun, and then either flies with
// Autopilot or moves the physics body by hand. Money is checked twice: at once in the local store,
// and by waiting in the server's record.
class JumpRunnerTest : public LiveGameFixture {
protected:
    std::string ServerConfig() const override { return NO_RATE_LIMIT; }

    // The server's player and the local store begin with the same balance, so a later difference
    // can come only from the run. Clock, cash and seed are set before the scene loads, because its
    // first frames already use them.
    void OpenGame(std::int64_t secondsToFreeRun = 0) {
        AddPlayer(DeviceId(), "PLAYER", kBalance);
        Store().SetCash(kBalance);
        Store().JUMP_TIME_LEFT_SEC = secondsToFreeRun;
        Random::Instance().Seed(kSeed);
        ASSERT_TRUE(m_driver->LoadScene(scene_names::JUMP_RUNNER));
        m_driver->Frames(2);
    }
    // Looked up on each call and not kept, since a test may load the scene a second time and the
    // old component would be gone.
    GameManager& Game() { return test::RequiredComponent<GameManager>(*m_engine, GameManager::OBJECT_NAME); }
    void StartRun() {
        ASSERT_TRUE(m_driver->Click("StartButton/Button"));
        // The click does not start the run by itself: a probe to the server has to be answered
        // first, so the flag is polled.
        ASSERT_TRUE(WaitFor([this] { return Game().isGameStart; })) << "the probe did not pass";
    }
    // The gap to fly through: the first pillar not yet passed, or the middle of the sky.
    float TargetHeight() {
        // Scene positions are in scaled units; dividing by UNIT brings them back to the units of
        // PLAYER_X and GAP_CENTRE.
        const GameObject& pillars = test::RequiredObject(*m_engine, "Pillars");
        std::optional<float> nearest;
        float target = 1.0F;
        for (const GameObject* pillar : pillars.Children()) {
            const float x = pillar->LocalPosition().x / GameManager::UNIT;
            // A pillar stays the target until it is a whole pillar width behind the character.
            // Dropping it sooner would send the autopilot towards the next gap while it is still
            // inside this one. Of those left, the smallest x wins.
            if (x > GameManager::PLAYER_X - GameManager::PILLAR_WIDTH && (!nearest || x < *nearest)) {
                nearest = x;
                target = pillar->LocalPosition().y / GameManager::UNIT + GameManager::GAP_CENTRE;
            }
        }
        return target;
    }
    // Flies until `pillars` have been passed or the run has ended: a tap whenever the
    // character falls below its gap.
    void Autopilot(int pillars) {
        // A score is not a pillar count: two pillars mean waiting for 2 × SCORE_PER_PILLAR = 4.
        // The check for the end of the run is needed as well, because after a crash the score no
        // longer rises.
        while (!Game().isGameOver && Game().score() < pillars * jump::SCORE_PER_PILLAR) {
            // Tapping only while falling keeps pushes from piling up on a climb, and the 0.4
            // margin lets the character sink a little under the gap's centre before the next push.
            if (Game().PlayerIsFalling() && Game().PlayerPosition().y < TargetHeight() - 0.4F) {
                Game().Tap();
            }
            m_driver->Frames(1);
        }
    }
    bool ServerHolds(std::int64_t balance) {
        // An equal balance is not enough while a request is still under way, since a later save
        // could change it; both must hold at the same moment.
        return WaitFor([&] { return DataMgr::InFlightCount() == 0 && ServerBalance() == balance; });
    }
};

TEST_F(JumpRunnerTest, ACountdownRefusesTheStart) {
    OpenGame(3725);
    // 3725 s is 01:02:05, and the countdown takes its first second within the opening frames,
    // which leaves 01:02:04.
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), "01:02:04");
    ASSERT_TRUE(m_driver->Click("StartButton/Button"));
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(KenoPopupMgr::SCENE_NAME); }));
    m_driver->Frames(2);
    EXPECT_EQ(TextOf("m_ContentsText"), GameManager::NOT_READY_TEXT);
    EXPECT_FALSE(Game().isGameStart);
}

TEST_F(JumpRunnerTest, ASeededRunPaysEveryPillarAndSavesEachPay) {
    OpenGame();
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), GameManager::READY_TEXT);
    StartRun();
    EXPECT_EQ(Store().JUMP_TIME_LEFT_SEC, jump::FREE_PLAY_SECONDS);
    EXPECT_FALSE(Shown("m_btnExit")) << "no way out but the back key while running";
    Autopilot(2);
    ASSERT_EQ(Game().score(), 4) << "the autopilot crashed";
    // Two pillars at 200 cents each make 400, shown as "$4".
    EXPECT_EQ(Store().Cash(), kBalance + 400);
    EXPECT_EQ(TextOf("GameScore/Text"), "$4");
    EXPECT_TRUE(ServerHolds(kBalance + 400)) << "every pillar's pay is saved at once";
    EXPECT_TRUE(WaitFor([this] {
        const auto since = ServerValue("get_jump_time.php", "time_jump");
        // The server reports the seconds since the last play. A missing value counts as not yet,
        // and a value under 60 can only come from the start just made.
        return since && *since < 60;
    })) << "the shared clock restarts on the server";

    // The back key asks before quitting and the run goes on.
    m_driver->PressKey(Key::Escape);
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(KenoPopupMgr::SCENE_NAME); }));
    m_driver->Frames(2);
    EXPECT_EQ(TextOf("m_ContentsText"), GameManager::QUIT_QUESTION);
    EXPECT_FALSE(m_engine->IsQuitting());
    // This press goes to the open question, not to the game; the run has to go on so that it can
    // end on the ground below.
    m_driver->PressKey(Key::Escape);

    // Without taps the character falls to the ground: the run stops, and the background
    // and the character stand still.
    ASSERT_TRUE(WaitFor([this] { return Game().isGameOver; }));
    EXPECT_EQ(Game().Run().Phase(), jump::RunPhase::Stopped);
    // Gives the character and the background time to come to rest before their positions are taken
    // for comparison.
    m_driver->Wait(2.0);
    const Vec2 rest = Game().PlayerPosition();
    const float travel = test::RequiredComponent<jump::Player>(*m_engine, "Player").pos;
    m_driver->Wait(1.0);
    EXPECT_NEAR(Game().PlayerPosition().y, rest.y, 1e-3F);
    // Travel is compared exactly, since a standing background adds nothing to it, while the
    // physics body above gets a small tolerance.
    EXPECT_EQ(test::RequiredComponent<jump::Player>(*m_engine, "Player").pos, travel);
    EXPECT_TRUE(Shown("m_btnExit"));
    const std::int64_t paid = Store().Cash();
    // The pay is worked out from the score, because another pillar may have been passed between
    // the autopilot's last frame and the crash. A score of 4 gives 200 × 4 / 2 = 400 cents.
    EXPECT_EQ(paid, kBalance + jump::CENTS_PER_PILLAR * Game().score() / jump::SCORE_PER_PILLAR);
    ASSERT_TRUE(m_driver->Click("m_btnExit"));
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(scene_names::LOBBY) && Shown("m_LobbyCash"); }));
    EXPECT_TRUE(ServerHolds(paid));
}

TEST_F(JumpRunnerTest, ATapAboveTheCeilingOnlyStopsTheClimb) {
    OpenGame();
    StartRun();
    PhysicsWorld2D& world = Game().World();
    struct Case {
        float height;
        bool pushed;
    };
    // One height on each side of the ceiling of 8 units, in the game's own units; the physics
    // world needs them multiplied by UNIT.
    for (const Case c : {Case{9.0F, false}, Case{2.0F, true}}) {
        world.SetTransform(Game().PlayerBody(), {GameManager::PLAYER_X * GameManager::UNIT, c.height * GameManager::UNIT}, 0.0F);
        // The character is already climbing when the tap comes. Without that, a speed of 0
        // afterwards would not show that the tap stopped anything.
        world.SetVelocity(Game().PlayerBody(), {0.0F, 4.0F * GameManager::UNIT});
        Game().Tap();
        // The speed is read straight after the tap with no frame between, or gravity would already
        // have changed the exact 0.
        EXPECT_EQ(world.Velocity(Game().PlayerBody()).y > 0.0F, c.pushed) << c.height;
        if (!c.pushed) {
            EXPECT_EQ(world.Velocity(Game().PlayerBody()).y, 0.0F) << "the climb stops";
        }
    }
}

TEST_F(JumpRunnerTest, TheFiftiethPillarCompletesTheRunInTheAir) {
    OpenGame();
    StartRun();
    // Fifty pillars just ahead, their gaps around the character.
    const float height = Game().PlayerPosition().y;
    for (int pillar = 0; pillar < 50; ++pillar) {
        // Only 0.001 units ahead, so the first movement carries all fifty past the character and
        // the run completes within two frames, long before a fall could end it.
        Game().SpawnPillar(GameManager::PLAYER_X + 0.001F, GameManager::GAP_CENTRE - height);
    }
    m_driver->Frames(2);
    ASSERT_TRUE(Game().isGameOver);
    EXPECT_EQ(Game().Run().Phase(), jump::RunPhase::Completed);
    EXPECT_EQ(Game().score(), 100);
    EXPECT_EQ(Store().Cash(), kBalance + 10'000);
    EXPECT_TRUE(Shown("m_btnExit"));
    EXPECT_EQ(TextOf("GameOver/Text"), "COMPLETE!");
    EXPECT_TRUE(ServerHolds(kBalance + 10'000));
    // The character falls on afterwards; touching the ground pays and stops nothing more.
    ASSERT_TRUE(WaitFor([this] { return !Game().World().Velocity(Game().PlayerBody()).y; }));
    EXPECT_EQ(Game().Run().Phase(), jump::RunPhase::Completed);
    EXPECT_EQ(Store().Cash(), kBalance + 10'000);
}

TEST_F(JumpRunnerTest, LeavingOrQuittingMidRunKeepsWhatWasPaid) {
    // Quitting comes second because it stops the engine. OpenGame puts the cash back to kBalance,
    // so both passes expect the same 200 cents on top.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quitting" : "leaving for the lobby");
        OpenGame();
        StartRun();
        Autopilot(1);
        ASSERT_EQ(Game().score(), 2);
        EXPECT_EQ(Store().Cash(), kBalance + 200);
        if (quit) {
            // The quit question's answer: the engine stops at once. The pay is kept on
            // the device as unsent unless the server has it already.
            m_engine->Quit();
            m_driver->Frames(1);
            EXPECT_EQ(Store().Cash(), kBalance + 200);
            // The save may or may not have reached the server before the engine stopped, so either
            // outcome is accepted; what may not happen is that neither side knows of the pay.
            EXPECT_TRUE(Store().CashUnsent() || ServerBalance() == kBalance + 200);
        } else {
            ASSERT_TRUE(m_driver->LoadScene(scene_names::LOBBY));
            EXPECT_TRUE(ServerHolds(kBalance + 200));
        }
    }
}

TEST_F(JumpRunnerTest, TheLobbyOpensTheGameThatAskedForTheSharedClock) {
    WaitForTheLobbySync();
    struct Way {
        const char* tile;
        std::string_view scene;
    };
    // Both tiles wait on the same shared clock, so the second pass shows that the lobby follows
    // the latest tile and not the game asked for before.
    for (const Way way : {Way{"JumpRunnerButton", scene_names::JUMP_RUNNER}, Way{"JokerGameButton", scene_names::MEMORY_TILES}}) {
        SCOPED_TRACE(way.tile);
        // The first pass is already in the lobby; later ones have to return from the game and wait
        // until the loading panel is gone, or the click would not reach the tile.
        if (!SceneLoaded(scene_names::LOBBY)) {
            ASSERT_TRUE(m_driver->LoadScene(scene_names::LOBBY));
            ASSERT_TRUE(WaitFor([this] { return Lobby() != nullptr && !Lobby()->IsLoadingShown(); }));
        }
        test::RequiredComponent<PagedList>(*m_engine, "m_GamePages").SetPage(0);
        // Lets the page come to rest, so that the click meets the tile where it is drawn.
        m_driver->Frames(30);
        ASSERT_TRUE(m_driver->Click(way.tile));
        ASSERT_TRUE(WaitFor([&] { return SceneLoaded(way.scene); })) << "the lobby did not open " << way.scene;
    }
}

class JumpRunnerScreenshots : public JumpRunnerTest {
protected:
    // The display is chosen in the constructor because googletest runs it before SetUp, where the
    // fixture starts the game.
    JumpRunnerScreenshots() { m_display = Display::Offscreen; }
};

TEST_F(JumpRunnerScreenshots, IntroMidRunAndGameOver) {
    const auto folder = ScreenshotFolder();
    if (!folder) {
        GTEST_SKIP() << "set CASINO_GAME_SCREENSHOTS to a folder to write the pictures";
    }
    OpenGame();
    m_driver->Wait(1.0);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "runner-intro.png").string()));
    StartRun();
    Autopilot(2);
    // No taps are made from here on, so the character falls and the run ends by itself for the
    // last picture.
    m_driver->Wait(0.6);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "runner-mid-run.png").string()));
    ASSERT_TRUE(WaitFor([this] { return Game().isGameOver; }));
    m_driver->Wait(1.5);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "runner-game-over.png").string()));
}

} // namespace
} // namespace casino::test
