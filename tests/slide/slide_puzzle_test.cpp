// The slide puzzle played headless against a real casino-server: a free play solved
// through taps and paid for, the free-play clock, paid plays and the pack that adds
// three, pictures that do not come, drags, and the puzzle over the lobby.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/data_mgr.h"
#include "platform/engine/image.h"
#include "platform/services/purchase_service.h"
#include "services/keno_popup_mgr.h"
#include "services/keno_store_mgr.h"
#include "slide/game_controller.h"
#include "tests/support/live_game_fixture.h"

namespace casino::test {
namespace {

using slide::PlayKind;

// In cents, so $2,500.00. Rewards are added in the same unit: a free play's 100 dollars are
// 10'000.
constexpr std::int64_t kBalance = 250'000;

// Drives the puzzle as a player would and compares three views of the result: the controller's
// state, the local store and the server. A test usually calls OpenGame first, then StartPlay, then
// SolveByTaps, because each step relies on the state the one before leaves behind.
class SlidePuzzleTest : public LiveGameFixture {
protected:
    // The puzzle opened straight, for a player the server knows, as the lobby's reply of
    // the paid plays and the free-play clock leaves the store.
    void OpenGame(std::int64_t secondsToFreePlay, int paidPlays) {
        // Server and store must start from the same balance and play count, or later comparisons
        // between them mean nothing. The store is filled before the scene loads, so the menu's
        // first frames already show these values.
        AddPlayer(DeviceId(), "PLAYER", kBalance);
        Ask("save_slide_count.php", {{"device_uid", DeviceId()}, {"sp_count", std::to_string(paidPlays)}});
        Store().SetCash(kBalance);
        Store().SLIDE_TIME_LEFT_SEC = secondsToFreePlay;
        Store().SP_AvailableCount = paidPlays;
        ASSERT_TRUE(m_driver->LoadScene(std::string(GameController::SCENE_NAME)));
        m_driver->Frames(2);
    }

    // Dereferences the instance unchecked, so it may be called only while the puzzle's scene is
    // loaded.
    GameController& Game() { return *GameController::Instance(); }
    std::string Tile(int number) const { return "Number_" + std::to_string(number); }

    // Presses a menu button and waits for the shuffled puzzle to be playable.
    void StartPlay(std::string_view button) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(m_driver->Click(button));
        ASSERT_TRUE(WaitFor([this] { return Game().GetState() == GameController::State::Play; }))
            << "the puzzle did not start";
    }
    // The notice is a scene of its own, loaded some frames after its cause. The two extra frames
    // let it fill its texts before they are read.
    void WaitForNotice() {
        ASSERT_TRUE(WaitFor([this] { return SceneLoaded(KenoPopupMgr::SCENE_NAME); }));
        m_driver->Frames(2);
    }

    // Taps the tiles back along the shuffle, each after the slide before it has ended.
    void SolveByTaps() {
        // Shuffle moves are tile numbers, and sliding the same tile again undoes its slide.
        // Walking the list backwards therefore solves the board: a shuffle of 8, 5, 6 is undone by
        // tapping 6, 5, 8.
        const std::vector<int> moves = Game().ShuffleMoves();
        for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
            ASSERT_TRUE(m_driver->Click(Tile(*move)));
            m_driver->Frames(10);
        }
    }
    // Gives 8 for a 3x3 board in play, where the gap's tile is hidden, and 9 once the solved
    // picture is complete.
    int ShownTiles(int size) {
        int shown = 0;
        for (int number = 1; number <= size * size; ++number) {
            shown += Shown(Tile(number)) ? 1 : 0;
        }
        return shown;
    }
    // Waits until no request is in flight before it compares, so a save still under way cannot be
    // mistaken for a wrong balance.
    bool ServerHolds(std::int64_t balance) {
        return WaitFor([&] { return DataMgr::InFlightCount() == 0 && ServerBalance() == balance; });
    }
    // A missing value becomes -1, which no test expects, so it cannot pass for zero plays.
    std::int64_t ServerPlays() { return ServerValue("get_slide_count.php", "sp_count").value_or(-1); }
    // The cast is unchecked: the platform must be running with the sandbox purchase service. Tests
    // call this before OpenGame, so the mode is in place for the first purchase.
    void Purchases(PurchaseTestMode mode) {
        static_cast<SandboxPurchaseService&>(Platform::Instance().Purchases()).SetTestMode(mode);
    }
};

// Follows one free play from menu to payout, then tries to collect the reward a second time.
TEST_F(SlidePuzzleTest, AFreePlaySolvedThroughTapsPaysOnceAndRestartsTheClock) {
    OpenGame(0, 0);
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), "READY");
    EXPECT_EQ(TextOf("m_WinPriceFree"), "100");
    // With no paid plays left the menu offers the pack; with at least one it offers the paid play
    // instead.
    EXPECT_TRUE(Shown("m_BuyButton"));
    EXPECT_FALSE(Shown("m_PlayPaidButton"));

    StartPlay("m_FreeGameButton");
    EXPECT_EQ(ShownTiles(3), 8) << "tile 9 is the gap";
    EXPECT_FALSE(Shown("Number_9"));
    // Cells count from 0, so 8 is the bottom-right cell of a 3x3 board.
    EXPECT_EQ(Game().Board().GapCell(), 8) << "the gap is home when play starts";
    EXPECT_FALSE(Game().Board().IsSolved());
    EXPECT_EQ(Game().currentMoves, 0) << "shuffle moves are not the player's";
    EXPECT_EQ(TextOf("m_RewardText"), "100");
    // The clock restarts when play begins, not when the puzzle is solved, so leaving a puzzle
    // unfinished does not keep the free play.
    EXPECT_EQ(Store().SLIDE_TIME_LEFT_SEC, slide::FREE_PLAY_SECONDS);

    // The text shows whole seconds. The extra 0.05 keeps the sum of frame times from ending just
    // short of 30 and reading "00:29".
    m_driver->Wait(30.05);
    EXPECT_EQ(TextOf("textTime"), "00:30");
    SolveByTaps();
    ASSERT_TRUE(Game().IsSolved());
    // Every tap must count as exactly one move; a tap lost during a slide would make the numbers
    // differ.
    EXPECT_EQ(Game().currentMoves, static_cast<int>(Game().ShuffleMoves().size()));
    EXPECT_EQ(TextOf("textMoves"), "MOVES " + std::to_string(Game().currentMoves));
    EXPECT_EQ(ShownTiles(3), 9) << "the whole picture shows";
    EXPECT_TRUE(Shown("m_ResultText"));
    EXPECT_TRUE(Shown("m_TopExitButton"));
    EXPECT_FALSE(Shown("m_3x3Button"));
    EXPECT_EQ(TextOf("m_ResultRewardText"), "+100");

    // The balance is credited at once; the text counts up to it.
    EXPECT_EQ(Store().Cash(), kBalance + 10'000);
    // Leaves the counting text time to reach 260'000 cents.
    m_driver->Wait(3.0);
    EXPECT_EQ(TextOf("CurrentCoinsText"), "$2,600.00");
    EXPECT_TRUE(ServerHolds(kBalance + 10'000));
    // The text holds "..." while the optimal solution is still being searched for, so its final
    // form has to be waited for.
    ASSERT_TRUE(WaitFor([this] { return TextOf("m_ResultMovesText").find("...") == std::string::npos; }));
    const std::string result = TextOf("m_ResultMovesText");
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(result.rfind("MOVES " + std::to_string(Game().currentMoves), 0), 0U) << result;
    EXPECT_NE(result.find("OPTIMAL "), std::string::npos) << "a 3x3 board is always solved exactly: " << result;

    // A solved play cannot be replayed for free.
    ASSERT_TRUE(m_driver->Click("m_TopExitButton"));
    // The handlers are called directly because the result screen hides m_3x3Button. The controller
    // itself has to refuse both ways of starting again, without relying on hidden buttons.
    Game().SP_3x3ButtonClick();
    Game().RestartGame();
    m_driver->Frames(5);
    EXPECT_EQ(Game().GetState(), GameController::State::Menu);
    EXPECT_EQ(Store().Cash(), kBalance + 10'000);
    // The text is hours, minutes and seconds, so this accepts 04:50:00 to 04:59:59. The later
    // digits depend on how long the test has been running.
    EXPECT_EQ(TextOf("NextFreeTurnTimerText").substr(0, 4), "04:5");
    EXPECT_LT(ServerValue("get_slide_count.php", "sp_time_slide").value_or(-1), 60) << "the server's clock restarted";
}

// 3725 seconds are 01:02:05, and the first frame takes one of them.
TEST_F(SlidePuzzleTest, AFreePlayThatIsNotReadySaysSo) {
    OpenGame(3725, 0);
    // The first frame of the countdown always takes its second.
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), "01:02:04");
    ASSERT_TRUE(m_driver->Click("m_FreeGameButton"));
    WaitForNotice();
    EXPECT_EQ(TextOf("m_ContentsText"), GameController::NOT_READY_TEXT);
    EXPECT_EQ(Game().GetState(), GameController::State::Menu);
    EXPECT_TRUE(Shown("mainmenuPanel"));
}

TEST_F(SlidePuzzleTest, APaidPlayUsesOnePlayAndANewSizeDuringItUsesNone) {
    OpenGame(3600, 2);
    EXPECT_TRUE(Shown("m_PlayPaidButton"));
    EXPECT_FALSE(Shown("m_BuyButton"));
    EXPECT_EQ(TextOf("SPAvailibleText"), "2");
    StartPlay("m_PlayPaidButton");
    // The play is charged when the puzzle starts, not when it is solved.
    EXPECT_EQ(Store().SP_AvailableCount, 1);
    EXPECT_EQ(TextOf("m_RewardText"), "1,000");
    // The store changes at once but the save travels to the server, so the server's count is read
    // only after the requests have ended.
    ASSERT_TRUE(WaitFor([this] { return DataMgr::InFlightCount() == 0; }));
    EXPECT_EQ(ServerPlays(), 1);

    // The free-play clock stands still while a puzzle is played.
    const std::int64_t frozen = Store().SLIDE_TIME_LEFT_SEC;
    m_driver->Wait(3.0);
    EXPECT_EQ(Store().SLIDE_TIME_LEFT_SEC, frozen);

    ASSERT_TRUE(m_driver->Click("m_4x4Button"));
    // The state is already Play from the 3x3 puzzle, so the size must be checked too; otherwise
    // the wait could end before the new puzzle is there.
    ASSERT_TRUE(WaitFor([this] { return Game().GetState() == GameController::State::Play && Game().puzzleSize == 4; }));
    EXPECT_EQ(ShownTiles(4), 15);
    EXPECT_EQ(Store().SP_AvailableCount, 1) << "a new size during a play is free";
    SolveByTaps();
    ASSERT_TRUE(Game().IsSolved());
    // The reward follows the kind of play, not the size: the 4x4 board pays the 1,000 dollars
    // shown for the 3x3 one.
    EXPECT_EQ(Store().Cash(), kBalance + 100'000);
    EXPECT_TRUE(ServerHolds(kBalance + 100'000));
    ASSERT_TRUE(WaitFor([this] { return TextOf("m_ResultMovesText").find("...") == std::string::npos; }));
    const std::string result = TextOf("m_ResultMovesText");
    // Unlike on a 3x3 board, the search may give up here, so both endings of the text are
    // accepted.
    EXPECT_TRUE(result.find("OPTIMAL ") != std::string::npos || result.find("optimal unknown") != std::string::npos)
        << result;
    EXPECT_EQ(ServerPlays(), 1);
}

TEST_F(SlidePuzzleTest, APackAddsThreePlaysToThoseLeft) {
    Purchases(PurchaseTestMode::Approve);
    OpenGame(3600, 0);
    // The price is not there as soon as the scene opens, so it is waited for before the button is
    // pressed.
    ASSERT_TRUE(WaitFor([this] { return TextOf("m_PriceText") == "$2.99"; }));
    ASSERT_TRUE(m_driver->Click("m_BuyButton"));
    WaitForNotice();
    EXPECT_EQ(TextOf("m_ContentsText"), PurchaseDoneText("3 plays"));
    m_driver->Click("Button CenterOk");
    m_driver->Wait(0.6);
    EXPECT_EQ(Store().SP_AvailableCount, 3);
    EXPECT_EQ(TextOf("SPAvailibleText"), "3");
    EXPECT_TRUE(Shown("m_PlayPaidButton"));
    EXPECT_FALSE(Shown("m_BuyButton"));
    ASSERT_TRUE(WaitFor([this] { return DataMgr::InFlightCount() == 0; }));
    EXPECT_EQ(ServerPlays(), 3);

    // A pack delivered while two plays are left keeps them.
    Store().SP_AvailableCount = 2;
    // The buy button is hidden while plays are left, so its handler is called directly. Two plays
    // and the pack's three make five.
    Game().SP_BuyButtonClick();
    WaitForNotice();
    m_driver->Click("Button CenterOk");
    m_driver->Wait(0.6);
    EXPECT_EQ(Store().SP_AvailableCount, 5);
    ASSERT_TRUE(WaitFor([this] { return DataMgr::InFlightCount() == 0; }));
    EXPECT_EQ(ServerPlays(), 5);
}

// The decline must name its reason, leave the count alone and give the button back, so the player
// can try again.
TEST_F(SlidePuzzleTest, ADeclinedPackSaysSoAndAddsNothing) {
    Purchases(PurchaseTestMode::Fail);
    OpenGame(3600, 0);
    ASSERT_TRUE(WaitFor([this] { return TextOf("m_PriceText") == "$2.99"; }));
    ASSERT_TRUE(m_driver->Click("m_BuyButton"));
    WaitForNotice();
    EXPECT_EQ(TextOf("m_ContentsText"), PurchaseFailedText(PurchaseFailureReason::PaymentDeclined));
    EXPECT_EQ(Store().SP_AvailableCount, 0);
    EXPECT_TRUE(m_driver->IsInteractable("m_BuyButton"));
}

// A picture can fail in two ways: the server has none, or it answers with a body that cannot be
// decoded. Both are tried with both kinds of play, because a free play is charged to the clock and
// a paid one to the count.
TEST_F(SlidePuzzleTest, APictureThatDoesNotComeCostsNoPlay) {
    struct Case {
        const char* m_name;
        const char* m_path; // below the server's base address
        const char* m_button;
    };
    const Case cases[] = {
        {"missing picture, free play", "/Zel/SlideMini/404.jpg", "m_FreeGameButton"},
        {"body that is no picture, free play", "/ping", "m_FreeGameButton"},
        {"missing picture, paid play", "/Zel/SlideMini/404.jpg", "m_PlayPaidButton"},
        {"body that is no picture, paid play", "/ping", "m_PlayPaidButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Opening the game again for each row resets the player, the server's count and the store,
        // so no row depends on the one before.
        OpenGame(0, 2);
        // Every address is replaced, so the download fails whichever picture the game picks.
        for (std::string& address : DataMgr::instance()->urlWebSlideMini) {
            address = "http://127.0.0.1:" + std::to_string(m_server->Port()) + c.m_path;
        }
        ASSERT_TRUE(m_driver->Click(c.m_button));
        WaitForNotice();
        EXPECT_EQ(TextOf("m_ContentsText"), GameController::PICTURE_FAILED_TEXT);
        EXPECT_FALSE(Shown("m_LoadingPanel"));
        EXPECT_EQ(Game().GetState(), GameController::State::Menu);
        EXPECT_EQ(Store().SP_AvailableCount, 2);
        // Still 0, so the free play was not used up by the failed start.
        EXPECT_EQ(Store().SLIDE_TIME_LEFT_SEC, 0);
        ASSERT_TRUE(WaitFor([this] { return DataMgr::InFlightCount() == 0; }));
        EXPECT_EQ(ServerPlays(), 2);
        m_driver->Click("Button CenterOk");
        m_driver->Frames(2);
        // The play is still there to be played.
        EXPECT_EQ(TextOf("NextFreeTurnTimerText"), "READY");
        // The addresses live in DataMgr, outside the scene, so reloading the scene would not bring
        // the real ones back.
        DataMgr::instance()->FillSlidePictures("http://127.0.0.1:" + std::to_string(m_server->Port()));
    }
}

TEST_F(SlidePuzzleTest, ADragTowardsTheGapSlidesTheTileAndOneAwayDoesNot) {
    OpenGame(0, 0);
    StartPlay("m_FreeGameButton");
    // The gap is in the bottom-right cell: the tile on its left slides right into it.
    const int left = Game().Board().cells[7];
    // Taken once for both drags: the first must not move the tile, so the position still holds for
    // the second.
    const Vec2 from = m_engine->FindObject(Tile(left))->WorldPosition();
    m_driver->Drag(from, {from.x - 120.0F, from.y});
    m_driver->Frames(10);
    EXPECT_EQ(Game().currentMoves, 0) << "dragged away from the gap";
    m_driver->Drag(from, {from.x + 120.0F, from.y});
    m_driver->Frames(10);
    EXPECT_EQ(Game().currentMoves, 1);
    EXPECT_EQ(Game().Board().cells[8], left);
}

// The puzzle is loaded on top of the lobby here, not in its place, so both scenes are alive and
// could both react to input.
TEST_F(SlidePuzzleTest, OverTheLobbyThePuzzleTakesThePressesAndTheBackKey) {
    // The lobby's own sync is waited out first, so its reply cannot arrive later and overwrite the
    // value set in the store below.
    WaitForTheLobbySync();
    AddPlayer(DeviceId(), "PLAYER", kBalance);
    Store().SLIDE_TIME_LEFT_SEC = 0;
    m_engine->Scenes().LoadSceneAsync(GameController::SCENE_NAME, LoadMode::Additive, {});
    m_driver->Frames(3);
    ASSERT_NE(GameController::Instance(), nullptr);
    // A press where the lobby's bank button is reaches nothing below.
    GameObject* bank = m_engine->Scenes().Find("LobbyScene")->Find("BankButton");
    ASSERT_NE(bank, nullptr);
    // Pressing a position, not a named button, lets the topmost object there take the press, as a
    // real touch would.
    m_driver->ClickAt(bank->WorldPosition());
    m_driver->Frames(3);
    // An absence proves something only once nothing is pending, so requests the press may have
    // caused are given time to finish.
    ASSERT_TRUE(WaitFor([this] { return DataMgr::InFlightCount() == 0; }));
    m_driver->Frames(3);
    EXPECT_FALSE(SceneLoaded("KenoBankScene"));
    // One Escape must close the puzzle alone: no quit question from the lobby, and the lobby still
    // loaded afterwards.
    m_driver->PressKey(Key::Escape);
    m_driver->Frames(3);
    EXPECT_FALSE(SceneLoaded(KenoPopupMgr::SCENE_NAME)) << "the lobby did not ask to quit";
    ASSERT_TRUE(WaitFor([this] { return !SceneLoaded(GameController::SCENE_NAME); }));
    EXPECT_TRUE(SceneLoaded("LobbyScene"));
}

TEST(SlicePicture, APictureWiderThanTallIsCutFromItsCentredSquare) {
    // 300x200: a red band, a green square of 200x200 in the middle, a blue band.
    std::vector<std::uint32_t> pixels(300U * 200U);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            // The square starts at column (300 - 200) / 2 = 50 and ends before 250, so any red or
            // blue pixel in a tile shows a wrong offset.
            pixels[static_cast<std::size_t>(y * 300 + x)] = x < 50 ? 0xFFFF0000U : (x >= 250 ? 0xFF0000FFU : 0xFF00FF00U);
        }
    }
    const Sprite picture = MakeSpriteFromPixels("wide", 300, 200, std::move(pixels));
    for (const int size : {3, 4}) {
        const SlicedPicture sliced = SlicePicture(picture, size, size);
        // The division comes first and drops the remainder: size 3 gives tiles of 66 and a whole
        // of 198, size 4 gives 50 and 200. The whole picture is cut to match its tiles exactly.
        EXPECT_EQ(sliced.m_whole->width, 200 / size * size);
        EXPECT_EQ(sliced.m_whole->height, 200 / size * size);
        ASSERT_EQ(sliced.m_tiles.size(), static_cast<std::size_t>(size * size));
        for (const Sprite& tile : sliced.m_tiles) {
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->width, tile->height);
            EXPECT_EQ(tile->width, 200 / size);
            for (const std::uint32_t pixel : *tile->pixels) {
                ASSERT_EQ(pixel, 0xFF00FF00U) << "a tile reads outside the centred square";
            }
        }
    }
}

} // namespace
} // namespace casino::test

namespace casino::test {
namespace {

class SlidePuzzleScreenshots : public SlidePuzzleTest {
protected:
    // Set in the constructor because that runs before the fixture's SetUp.
    SlidePuzzleScreenshots() { m_display = Display::Offscreen; }
};

TEST_F(SlidePuzzleScreenshots, TheMenuMidPlayAndSolved) {
    const auto folder = ScreenshotFolder();
    // Without a folder the test is skipped, not failed, and GTEST_SKIP returns before any game is
    // opened.
    if (!folder) {
        GTEST_SKIP() << "set CASINO_GAME_SCREENSHOTS to a folder to write the pictures";
    }
    OpenGame(0, 2);
    m_driver->Wait(1.0);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "slide-menu.png").string()));
    StartPlay("m_FreeGameButton");
    const std::vector<int> moves = Game().ShuffleMoves();
    // Undoes only the later half of the shuffle, from its end: with 52 moves it taps those at
    // indexes 51 down to 26, leaving the board partly solved.
    for (std::size_t i = 0; i < moves.size() / 2; ++i) {
        ASSERT_TRUE(m_driver->Click(Tile(moves[moves.size() - 1 - i])));
        m_driver->Frames(10);
    }
    m_driver->Wait(1.0);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "slide-mid-play.png").string()));
    ASSERT_TRUE(m_driver->Click("m_4x4Button"));
    ASSERT_TRUE(WaitFor([this] { return Game().GetState() == GameController::State::Play; }));
    EXPECT_TRUE(m_driver->Screenshot((*folder / "slide-4x4.png").string()));
    SolveByTaps();
    ASSERT_TRUE(WaitFor([this] { return TextOf("m_ResultMovesText").find("...") == std::string::npos; }));
    m_driver->Wait(2.0);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "slide-solved.png").string()));
}

} // namespace
} // namespace casino::test
