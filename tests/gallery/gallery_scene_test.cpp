// The shooting gallery played headless against a real casino-server: the menu's
// countdown and start, a short seeded game whose hits pay into the balance the server
// keeps, the magazine, the end of the game, pausing and every way of leaving.

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "gallery/gallery_rules.h"
#include "gallery/sgt_game_controller.h"
#include "gallery/sgt_menu_controller.h"
#include "gallery/sgt_target.h"
#include "net/data_mgr.h"
#include "platform/engine/paged_list.h"
#include "platform/random.h"
#include "services/keno_popup_mgr.h"
#include "state/money.h"
#include "state/scene_names.h"
#include "tests/support/live_game_fixture.h"
#include "tests/support/required.h"

namespace casino::test {
namespace {

// The game shows this amount as it stands, grouped as 250,000. A 10-point hit adds 1,000 to it.
constexpr std::int64_t kBalance = 250'000;
constexpr std::uint64_t kSeed = 17;

// Opens the menu or the game with the same starting balance on the server and in the local store,
// then plays through clicks and keys. Helpers that wait do so through WaitFor, which keeps the
// engine and the server exchange going until a condition holds.
class GalleryTest : public LiveGameFixture {
protected:
    // ServerHolds asks the server for the balance again and again while it waits, which a rate
    // limit could cut off.
    std::string ServerConfig() const override { return NO_RATE_LIMIT; }

    // The time left is set before the scene loads, so the menu starts its countdown from it; the
    // default of 0 makes the free game ready. An ASSERT in here ends only this helper, not the
    // test that called it.
    void OpenMenu(std::int64_t secondsToFreePlay = 0) {
        AddPlayer(DeviceId(), "PLAYER", kBalance);
        Store().SetCash(kBalance);
        Store().DUCKGAME_TIME_LEFT_SEC = secondsToFreePlay;
        ASSERT_TRUE(m_driver->LoadScene(scene_names::GALLERY_MENU));
        m_driver->Frames(2);
    }
    // The game opened straight, past its start delay.
    void OpenGame() {
        AddPlayer(DeviceId(), "PLAYER", kBalance);
        Store().SetCash(kBalance);
        // Seeded before the scene loads, so that random draws made while it starts also come from
        // the seed.
        Random::Instance().Seed(kSeed);
        ASSERT_TRUE(m_driver->LoadScene(scene_names::GALLERY_GAME));
        m_driver->Frames(2);
        // Shots during the start delay don't count, so tests may only shoot once the round is
        // Playing.
        ASSERT_TRUE(WaitFor([this] { return Game().Round().Phase() == gallery::RoundPhase::Playing; }));
    }

    SGTGameController& Game() {
        return test::RequiredComponent<SGTGameController>(*m_engine, SGTGameController::OBJECT_NAME);
    }
    // The first target standing, after waiting for a wave to raise one.
    std::optional<int> StandingTarget() {
        // Stays empty if the game ends or the wait runs out first. The wait's own result can't
        // tell these from success, since the end of the game also satisfies it, so callers test
        // the optional.
        std::optional<int> found;
        WaitFor([&] {
            for (int i = 0; i < SGTGameController::TARGET_COUNT; ++i) {
                // The lowest index wins when several stand.
                if (Game().Target(i).IsUp()) {
                    found = i;
                    return true;
                }
            }
            // Ends the wait early, as no further wave is needed once the game is over.
            return Game().isGameOver;
        });
        return found;
    }
    Vec2 FaceOf(int target) { return Game().Target(target).Face().WorldPosition(); }
    // A shot at the first standing target; false when none stood up.
    bool ShootATarget() {
        const std::optional<int> target = StandingTarget();
        if (!target) {
            return false;
        }
        m_driver->ClickAt(FaceOf(*target));
        // True means that a shot was made, not that it scored; the tests learn that from the cash.
        return true;
    }
    // A shot where no target can be: the sky above the top rail.
    void ShootTheBooth() { m_driver->ClickAt({0.0F, 480.0F}); }

    bool ServerHolds(std::int64_t balance) {
        // The queue is checked first: a balance that matches while a request is still under way
        // could change again. The server is therefore asked only when nothing is in flight.
        return WaitFor([&] { return DataMgr::InFlightCount() == 0 && ServerBalance() == balance; });
    }
};

TEST_F(GalleryTest, TheMenuRefusesAStartBeforeTheCountdownEnds) {
    // 3725 seconds are 01:02:05, and the first frame takes one off, which leaves the 01:02:04
    // expected below.
    OpenMenu(3725);
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), "01:02:04") << "the first frame takes the first second";
    EXPECT_EQ(TextOf("m_textCash"), "250,000");
    ASSERT_TRUE(m_driver->Click("StartButton"));
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(KenoPopupMgr::SCENE_NAME); }));
    m_driver->Frames(2);
    EXPECT_EQ(TextOf("m_ContentsText"), SGTMenuController::NOT_READY_TEXT);
    // The refusal is a popup scene loaded with the menu still there, so the player stays where
    // they were.
    EXPECT_TRUE(SceneLoaded(scene_names::GALLERY_MENU));
}

TEST_F(GalleryTest, TheMenuStartsTheFreeGameAndRestartsBothClocks) {
    OpenMenu();
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), SGTMenuController::READY_TEXT);
    ASSERT_TRUE(m_driver->Click("StartButton"));
    // The full wait is five hours, 18,000 seconds, and the next frame has already taken one, so
    // 17,999 are left.
    EXPECT_EQ(Store().DUCKGAME_TIME_LEFT_SEC, gallery::FREE_PLAY_SECONDS - 1) << "04:59:59 on the next frame";
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(scene_names::GALLERY_GAME); }));
    EXPECT_TRUE(WaitFor([this] {
        const auto since = ServerValue("get_duckgame_time.php", "time_duck");
        // No answer from the server counts as not yet. The limit of 60 seconds leaves room for
        // time that passes between the start and the query.
        return since && *since < 60;
    })) << "the server's clock restarts";
}

TEST_F(GalleryTest, TheMenuAsksBeforeQuittingOnTheBackKey) {
    OpenMenu();
    m_driver->PressKey(Key::Escape);
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(KenoPopupMgr::SCENE_NAME); }));
    m_driver->Frames(2);
    EXPECT_EQ(TextOf("m_ContentsText"), SGTMenuController::QUIT_QUESTION);
    // The key only raises the question; quitting would need an answer.
    EXPECT_FALSE(m_engine->IsQuitting());
}

TEST_F(GalleryTest, ASeededGamePaysEveryHitAndNothingAfterTheEnd) {
    OpenGame();
    // Three hits in the first wave: 10, 20 and 30 points, the third crediting 3,000.
    std::int64_t expected = kBalance;
    int hits = 0;
    // Six shots are one full magazine, so the loop never needs a reload, and it stops early after
    // three hits.
    for (int shot = 0; shot < 6 && hits < 3; ++shot) {
        // Read before the shot, because a hit raises the streak. Streak 0 pays 10 points or 1,000,
        // streak 1 pays 20 points or 2,000.
        const int waveStreak = Game().Round().Streak();
        const std::int64_t before = Store().Cash();
        ASSERT_TRUE(ShootATarget());
        // The store changes within the click itself, so an unchanged balance means that the shot
        // scored nothing.
        if (Store().Cash() != before) {
            ++hits;
            EXPECT_EQ(Store().Cash() - before, gallery::PointsToCents(gallery::HitPoints(10, waveStreak)));
            expected = Store().Cash();
        }
    }
    ASSERT_GE(hits, 1);
    EXPECT_EQ(TextOf("m_textCash"), FormatGrouped(expected));
    EXPECT_EQ(TextOf("m_scoreText"), std::to_string(Game().Round().Score()));

    // The magazine: whatever is left is fired into the booth, then nothing more.
    for (int shot = 0; shot < 6 && Game().Ammo().Left() > 0.0F; ++shot) {
        ShootTheBooth();
    }
    ASSERT_EQ(Game().Ammo().Left(), 0.0F) << "a shot into the booth takes a round";
    // Needs a target that is really up, or the empty magazine would prove nothing: a target
    // already down can't show that it was spared.
    const std::optional<int> standing = StandingTarget();
    ASSERT_TRUE(standing);
    m_driver->ClickAt(FaceOf(*standing));
    EXPECT_TRUE(Game().Target(*standing).IsUp()) << "a shot from an empty magazine hits nothing";
    EXPECT_EQ(Store().Cash(), expected);
    m_driver->PressKey(Key::Space);
    EXPECT_FLOAT_EQ(Game().Ammo().Left(), 6.0F) << "reloaded";

    ASSERT_TRUE(WaitFor([this] { return Game().isGameOver; }));
    EXPECT_TRUE(Shown("gameOverCanvas"));
    EXPECT_EQ(TextOf("m_textScore"), gallery::ScoreText(Game().Round().Score()));
    EXPECT_EQ(TextOf("m_textGetCredits"), gallery::CreditsText(Game().Round().Score()));
    // The whole score turned into cents must equal all that was paid, so no hit went unpaid and
    // none was paid twice.
    EXPECT_EQ(Store().Cash(), kBalance + gallery::PointsToCents(Game().Round().Score()));
    const std::int64_t final = Store().Cash();
    // Targets still standing pay nothing once the game is over.
    for (int i = 0; i < SGTGameController::TARGET_COUNT; ++i) {
        // Calls the target and the game directly, past the input handling, so the rule has to hold
        // in the game itself and not just because clicks are blocked. The click after the loop
        // covers the ordinary way in.
        Game().Target(i).HitTarget(FaceOf(i));
        Game().Shoot(FaceOf(i));
    }
    m_driver->ClickAt(FaceOf(0));
    EXPECT_EQ(Store().Cash(), final);
    // The server must end on the same amount, which shows that the hits reached it and nothing was
    // added afterwards.
    EXPECT_TRUE(ServerHolds(final));
    ASSERT_TRUE(m_driver->Click("OkButton"));
    EXPECT_TRUE(WaitFor([this] { return SceneLoaded(scene_names::LOBBY); }));
}

TEST_F(GalleryTest, LeavingFromPauseKeepsTheCreditsAndLeavesTheLobbyRunning) {
    OpenGame();
    ASSERT_TRUE(ShootATarget());
    const std::int64_t earned = Store().Cash();
    // The shot must have scored, or the later checks that the credits survive would pass with
    // nothing earned.
    ASSERT_GT(earned, kBalance);
    // The back key pauses and resumes; the pause screen's exit leaves.
    m_driver->PressKey(Key::Escape);
    EXPECT_TRUE(Game().isPaused);
    EXPECT_EQ(m_engine->TimeScale(), 0.0F);
    EXPECT_TRUE(Shown("pauseCanvas"));
    EXPECT_FALSE(Shown("gameCanvas"));
    const float timeLeft = Game().Round().TimeLeft();
    m_driver->Wait(1.0);
    // Compared for exact equality, since at a time scale of 0 not even a tiny step may be taken
    // off the clock.
    EXPECT_EQ(Game().Round().TimeLeft(), timeLeft) << "the clock stands still while paused";
    m_driver->PressKey(Key::Escape);
    EXPECT_FALSE(Game().isPaused);
    EXPECT_EQ(m_engine->TimeScale(), 1.0F);
    // The second pause comes from the button, so both ways into the pause screen are used before
    // leaving.
    ASSERT_TRUE(m_driver->Click("pauseButton"));
    ASSERT_TRUE(m_driver->Click("ExitButton"));
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(scene_names::LOBBY) && Shown("m_LobbyCash"); }));
    // The time scale belongs to the engine and not to the scene, so a 0 left over from the pause
    // would outlive the game and stop the lobby.
    EXPECT_EQ(m_engine->TimeScale(), 1.0F) << "the lobby is not frozen";
    const double before = m_engine->Time();
    m_driver->Frames(10);
    EXPECT_GT(m_engine->Time(), before);
    EXPECT_EQ(Store().Cash(), earned);
    EXPECT_TRUE(ServerHolds(earned));
}

TEST_F(GalleryTest, TheSoundSwitchIsThePlayersSoundSetting) {
    OpenGame();
    // The test works from whichever value it finds and clicks twice, so the setting ends as it
    // began. From 1 the first click gives 0 and SOUND OFF.
    const int was = Store().MenuSound();
    ASSERT_TRUE(m_driver->Click("pauseButton"));
    ASSERT_TRUE(m_driver->Click("SoundButton"));
    EXPECT_EQ(Store().MenuSound(), was == 1 ? 0 : 1);
    EXPECT_EQ(TextOf("SoundButton/Text"), was == 1 ? "SOUND OFF" : "SOUND ON");
    ASSERT_TRUE(m_driver->Click("SoundButton"));
    EXPECT_EQ(Store().MenuSound(), was);
}

TEST_F(GalleryTest, TheLobbyOpensTheMenu) {
    WaitForTheLobbySync();
    // Turns to the first page, where the gallery's button is; the frames that follow let the page
    // come to rest before the click.
    test::RequiredComponent<PagedList>(*m_engine, "m_GamePages").SetPage(0);
    m_driver->Frames(30);
    ASSERT_TRUE(m_driver->Click("DuckGameButton"));
    ASSERT_TRUE(WaitFor([this] { return SceneLoaded(scene_names::GALLERY_MENU) && Shown("StartButton"); }))
        << "the lobby did not open the menu";
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), SGTMenuController::READY_TEXT);
    ASSERT_TRUE(m_driver->Click("ExitButton"));
    EXPECT_TRUE(WaitFor([this] { return SceneLoaded(scene_names::LOBBY); }));
}

class GalleryScreenshots : public GalleryTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the display is chosen
    // before any set-up code can read it.
    GalleryScreenshots() { m_display = Display::Offscreen; }
};

TEST_F(GalleryScreenshots, MenuMidPlayAndGameOver) {
    const auto folder = ScreenshotFolder();
    if (!folder) {
        GTEST_SKIP() << "set CASINO_GAME_SCREENSHOTS to a folder to write the pictures";
    }
    OpenMenu();
    EXPECT_TRUE(m_driver->Screenshot((*folder / "gallery-menu.png").string()));
    OpenGame();
    ASSERT_TRUE(ShootATarget());
    m_driver->Wait(0.1);
    // Waits for another target to stand, so that the picture taken next shows one up and not just
    // the booth after the hit.
    ASSERT_TRUE(StandingTarget());
    EXPECT_TRUE(m_driver->Screenshot((*folder / "gallery-mid-play.png").string()));
    // Nothing more is shot from here; the round runs out on its own clock.
    ASSERT_TRUE(WaitFor([this] { return Game().isGameOver; }));
    m_driver->Wait(0.5);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "gallery-game-over.png").string()));
}

} // namespace
} // namespace casino::test
