// The lobby's free bonus games, played headless in every season: the server's `rate2`
// picks the game, the game pays, the balance reaches the lobby and the server once, and
// the countdown starts again.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <set>
#include <string>

#include "lobby/fortune_wheel_manager.h"
#include "lobby/gift_box_game.h"
#include "lobby/match_mini_game.h"
#include "lobby/shoot_out_game.h"
#include "platform/engine/physics_2d.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {
namespace {

// In cents, and equal to the "point" in the player record below; OpenSeason checks that the lobby
// took it over.
constexpr std::int64_t kStart = 250000;
// The player record says the last free bonus was long ago.
constexpr const char* kReadyPlayer =
    R"([{"name":"PLAYER","point":"250000","get_bonus":"0","max_win_cash":"0","max_win_hit":"0",)"
    R"("review":"0","moregame":"0","moreurl":"","time_bonus":"999999","time_slide":"0"}])";

// The skin goes into `rate2`, which the store keeps as SKIN_1. The raw string is cut in two around
// the number.
std::string SystemReplyOfSkin(int skin) {
    return R"([{"version":"1000","notice":"0","rate1":"0","rate2":")" + std::to_string(skin) +
           R"(","rate3":"1","rate4":"0","sale1_now":"1","sale1_dt":"1"}])";
}

// Each test opens a season with OpenSeason, which starts a new game against scripted answers, then
// plays a bonus game through its buttons. What it paid is read from the store's cash, and what the
// server was told from the requests the script recorded.
class BonusSceneTest : public LobbyFixture {
protected:
    // The server answers everything: the sync, the bonus time, the saves and the probe.
    // `probeFails` makes the probe page unreachable; held paths are left unanswered.
    void Serve(int skin, bool probeFails = false, std::string held = {}) {
        const std::string system = SystemReplyOfSkin(skin);
        // The lambda captures copies, because it goes on answering requests long after Serve has
        // returned.
        m_http->m_responder = [system, probeFails, held](const ScriptedHttp::Sent& sent) -> std::optional<HttpResult> {
            const std::string& url = sent.m_url;
            // Comes before the normal answers so that a held path wins over them. The check for an
            // empty string is needed because find reports an empty string in every URL, which
            // would hold back everything.
            if (!held.empty() && url.find(held) != std::string::npos) {
                // No result means the request stays open, as with a server that hangs.
                return std::nullopt;
            }
            if (url.ends_with("/Zel/get_point.php")) {
                return HttpResult{kReadyPlayer, 200, {}};
            }
            if (url.ends_with("/Zel/get_system_info_and.php")) {
                return HttpResult{system, 200, {}};
            }
            if (url.ends_with("/Zel/get_bonus_time.php")) {
                return HttpResult{R"([{"time_bonus":"999999"}])", 200, {}};
            }
            if (url.ends_with("/Zel/save_long_point_bank2.php")) {
                return HttpResult{R"([{"result":"ok"}])", 200, {}};
            }
            if (url.ends_with("/ping") && probeFails) {
                // Status 0 with an error text stands for a connection that was never made, unlike
                // a page that answers with an error code.
                return HttpResult{"", 0, "could not connect"};
            }
            // Other requests, the card pictures among them, get this plain text.
            return HttpResult{"OK", 200, {}};
        };
    }

    void OpenSeason(int skin, bool probeFails = false, std::string held = {}) {
        // The fixture's running game is ended first, so each season starts with a new store. The
        // answers must be in place before the lobby opens, because its sync asks for them straight
        // away.
        End();
        Begin(Display::None);
        Serve(skin, probeFails, std::move(held));
        OpenLobby();
        // Shows that the sync has come through; without it the tests would play the wrong season
        // or count from another balance.
        ASSERT_EQ(Store().SKIN_1, skin);
        ASSERT_EQ(Store().Cash(), kStart);
    }

    void OpenBonus() {
        // Only season 3 has a button of its own; the other three share the top one.
        ASSERT_TRUE(Click(Store().SKIN_1 == 3 ? "m_SocMiniGameButton" : "m_TopSpinButton"));
        Frames(4);
    }

    // The balances the server was sent, in order.
    std::vector<std::int64_t> SavedBalances() const {
        // Keeps each save as its own entry, so a balance sent twice is seen as two and not as one.
        std::vector<std::int64_t> saved;
        for (const ScriptedHttp::Sent* sent : m_http->To("/Zel/save_long_point_bank2.php")) {
            for (const auto& [name, value] : sent->m_fields) {
                if (name == "game_point") {
                    saved.push_back(std::stoll(value));
                }
            }
        }
        return saved;
    }

    // The card match's tile is on the first page; the lobby opens on the second.
    void OpenMatchTile() {
        ASSERT_TRUE(Click("PreviousPageButton"));
        // The page needs time to slide into place before its tile can be clicked.
        Wait(1.0);
        ASSERT_TRUE(Click("MatchGameButton"));
    }

    std::size_t BonusTimeSaves() const { return m_http->To("/Zel/save_bonus_time.php").size(); }

    template <typename Game>
    Game& GameOn(std::string_view object) {
        return test::RequiredComponent<Game>(*m_engine, object);
    }

    void KickAllBalls() {
        // The balls' object names count from 1. A frame after each click lets the kick take effect
        // before the next.
        for (int n = 1; n <= ShootOutGame::BALL_COUNT; ++n) {
            ASSERT_TRUE(Click("Soc Ball (" + std::to_string(n) + ")"));
            Frames(1);
        }
    }

    // Plays a card match to its end with `mismatches` wrong pairs first.
    void PlayMatch(int mismatches) {
        MatchMiniGame& game = GameOn<MatchMiniGame>("m_MatchMiniGame");
        // A copy of the dealt board, from which the right and wrong pairs are chosen on purpose.
        const auto board = game.m_MatchCardIndex;
        // Finds the first card with the picture, leaving out `skip`; with -1 nothing is left out.
        // To find a pair's second card, the first one is passed as `skip`.
        const auto cardOf = [&board](int picture, int skip) {
            for (int i = 0; i < MatchMiniGame::CARD_COUNT; ++i) {
                if (board.at(static_cast<std::size_t>(i)) == picture && i != skip) {
                    return i;
                }
            }
            return -1;
        };
        const auto turn = [this](int card) {
            ASSERT_TRUE(Click("m_MatchCard[" + std::to_string(card) + "]"));
            // A tap is ignored while a card is turning, so each turn has to finish before the next
            // one.
            Wait(0.3);
        };
        for (int miss = 0; miss < mismatches; ++miss) {
            // The first cards of pictures 0 and 1 can never match. The wait after them lets both
            // turn back, so the same two serve for each further miss.
            turn(cardOf(0, -1));
            turn(cardOf(1, -1));
            Wait(0.8);
        }
        // Five pictures on ten cards: the last pair found ends the match, and the wait after the
        // loop leaves time for the result.
        for (int picture = 0; picture < 5; ++picture) {
            const int first = cardOf(picture, -1);
            turn(first);
            turn(cardOf(picture, first));
            Wait(0.8);
        }
        Wait(0.6);
    }
};

TEST_F(BonusSceneTest, EverySeasonOpensItsGameWhichPaysOnceAndRestartsTheCountdown) {
    struct Case {
        int skin;
        const char* panel;
        const char* countdown;
        std::set<std::int64_t> prizes;
        std::string nextFrame;
    };
    // The distinct prizes of the twelve sectors, without repeats.
    const std::set<std::int64_t> wheel{2000, 4000, 6000, 10000, 14000, 18000, 20000};
    // The first two seasons wait four hours and the other two wait two, so one second after the
    // play the countdowns read 03:59:59 and 01:59:59.
    const Case cases[] = {
        {0, "m_SpinPanel", "NextFreeTurnTimerText", wheel, "03:59:59"},
        {1, "m_SpinPanel", "NextFreeTurnTimerText", wheel, "03:59:59"},
        {2, "m_ObjXmasMiniGame", "TextLeftTime", {2000, 5000, 10000, 20000}, "01:59:59"},
        {3, "m_ObjSocMiniGame", "Soc_TextLeftTime", {2000, 5000, 10000, 15000, 20000}, "01:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("skin " + std::to_string(c.skin));
        OpenSeason(c.skin);
        EXPECT_EQ(TextOf(c.countdown), "Ready!");
        OpenBonus();
        ASSERT_TRUE(Shown(c.panel));
        // The panel is in view at once, not under the gate's busy overlay.
        EXPECT_FALSE(Shown("m_LoadingPanel"));
        // The three games are set off differently: one tap on a box, the fifth of five kicks, or
        // the wheel's button.
        switch (c.skin) {
        case 2:
            ASSERT_TRUE(Click("m_btnXmasBox2"));
            Frames(2);
            break;
        case 3:
            KickAllBalls();
            Frames(2);
            break;
        default:
            ASSERT_TRUE(Click("SpinGoButton"));
            Frames(2);
            break;
        }
        // The next frame after the play shows the full period less a second.
        EXPECT_EQ(TextOf(c.countdown), c.nextFrame);
        // Long enough for each game to reach its result, the turning wheel included.
        Wait(5.0);
        // The draw is not known beforehand, so the prize is taken as the difference in cash and
        // then checked against the season's possible prizes.
        const std::int64_t prize = Store().Cash() - kStart;
        EXPECT_TRUE(c.prizes.contains(prize)) << prize;
        // Comparing the whole list shows that there was one save only, and that it carried the new
        // balance and not the prize alone.
        EXPECT_EQ(SavedBalances(), std::vector<std::int64_t>{kStart + prize});
        EXPECT_GE(BonusTimeSaves(), 1U);
        EXPECT_FALSE(Store().CashUnsent());
        // A second play before the countdown is over is refused and pays nothing.
        m_overlays.m_popups.clear();
        // The gift boxes and the shoot-out are opened again to have something to tap; the wheel's
        // button can be clicked as it is.
        if (c.skin == 2) {
            GameOn<GiftBoxGame>("m_ObjXmasMiniGame").Open();
            ASSERT_TRUE(Click("m_btnXmasBox1"));
        } else if (c.skin == 3) {
            GameOn<ShootOutGame>("m_ObjSocMiniGame").Open();
            ASSERT_TRUE(Click("Soc Ball (1)"));
        } else {
            ASSERT_TRUE(Click("SpinGoButton"));
        }
        Frames(4);
        ASSERT_EQ(m_overlays.m_popups.size(), 1U);
        EXPECT_NE(m_overlays.m_popups[0].m_text.find("not ready"), std::string::npos);
        EXPECT_EQ(Store().Cash(), kStart + prize);
        m_engine->NotifyBackKey();
        Frames(2);
        EXPECT_FALSE(Shown(c.panel));
        EXPECT_EQ(TextOf("m_LobbyCash"), LobbyMgr::ConvertCashToCent(kStart + prize));
    }
}

TEST_F(BonusSceneTest, TheWheelRestsExactlyOnThePayingSectorAndCannotBeClosedWhileItTurns) {
    OpenSeason(1);
    OpenBonus();
    ASSERT_TRUE(Click("SpinGoButton"));
    // Only a few frames in, the wheel is still turning when the back key is pressed.
    Frames(3);
    const std::int64_t booked = Store().Cash();
    // The prize is booked when the sector is drawn.
    EXPECT_GT(booked, kStart);
    m_engine->NotifyBackKey();
    Frames(1);
    EXPECT_TRUE(Shown("m_SpinPanel"));
    // The comparison is with an optional holding false, so an empty answer would fail it too.
    EXPECT_EQ(m_driver->IsInteractable("m_SpinCloseButton"), std::optional<bool>(false));
    Wait(4.5);
    const GameObject* circle = m_engine->FindObject("Circle");
    ASSERT_NE(circle, nullptr);
    const float resting = circle->LocalRotation().z;
    // Reads the angle from the wheel on screen and asks the rules what it pays. Only exact
    // multiples of 30 have a sector's prize, so a wheel resting slightly off would show here.
    EXPECT_EQ(bonus_rules::WheelPrizeAt(resting), booked - kStart);
    // The shown coins are compared with the balance booked at the start of the turn, so nothing
    // more was added when the wheel stopped.
    EXPECT_EQ(TextOf("CurrentCoinsText"), FortuneWheelManager::WheelMoneyText(booked));
    EXPECT_EQ(m_driver->IsInteractable("m_SpinCloseButton"), std::optional<bool>(true));
}

// Balances above $21,474,836.47 (beyond 32 bits of cents) show and pay exactly; the
// settings' arrival reloads the wheel's balance.
TEST_F(BonusSceneTest, TheWheelKeepsBalancesBeyondThirtyTwoBits) {
    OpenSeason(1);
    // The last two digits are the cents, which makes this $3,000,000,000.00.
    constexpr std::int64_t kRich = 3'000'000'000'00;
    Store().SetCash(kRich);
    // Stands for the settings' arrival. The cash was changed after the lobby had opened, so the
    // wheel's text would otherwise still show the old balance.
    Store().check_version = true;
    Frames(1);
    EXPECT_EQ(TextOf("CurrentCoinsText"), "3,000,000,000.00");
    OpenBonus();
    ASSERT_TRUE(Click("SpinGoButton"));
    Wait(5.0);
    const std::int64_t prize = Store().Cash() - kRich;
    // The smallest and the largest prize of the wheel, $20 and $200.
    EXPECT_GE(prize, 2000);
    EXPECT_LE(prize, 20000);
    EXPECT_EQ(TextOf("CurrentCoinsText"), FortuneWheelManager::WheelMoneyText(kRich + prize));
    EXPECT_EQ(SavedBalances().back(), kRich + prize);
}

TEST_F(BonusSceneTest, LeavingTheLobbyMidSpinKeepsThePrizeAndSendsItOnce) {
    OpenSeason(0);
    OpenBonus();
    ASSERT_TRUE(Click("SpinGoButton"));
    Frames(3);
    const std::int64_t booked = Store().Cash();
    // The prize is in the store before the wheel rests, so leaving now cannot lose it.
    ASSERT_GT(booked, kStart);
    ASSERT_TRUE(m_driver->LoadScene("PokerRoom1_Scene"));
    Frames(10);
    EXPECT_EQ(Store().Cash(), booked);
    // One entry shows that the change of scene did not send the balance a second time.
    EXPECT_EQ(SavedBalances(), std::vector<std::int64_t>{booked});
    EXPECT_FALSE(Store().CashUnsent());
}

TEST_F(BonusSceneTest, AFailedProbeAfterTheFifthKickPutsTheBallsBack) {
    OpenSeason(3, /*probeFails=*/true);
    OpenBonus();
    KickAllBalls();
    // The fifth kick sets off the probe; the wait covers its failure and the popup.
    Wait(1.0);
    // Stops the test here if there is no popup, because back() on an empty list is undefined.
    ASSERT_FALSE(m_overlays.m_popups.empty());
    EXPECT_EQ(m_overlays.m_popups.back().m_text, "Internet connection required.\nPlease, check internet connection.");
    EXPECT_EQ(Store().Cash(), kStart);
    // The clock still reads 0, so the failed attempt did not use up the free play.
    EXPECT_EQ(Store().BONUS_TIME_LEFT_SEC, 0);
    ShootOutGame& game = GameOn<ShootOutGame>("m_ObjSocMiniGame");
    for (int i = 0; i < ShootOutGame::BALL_COUNT; ++i) {
        const SocBall& ball = *game.m_SocBallObj.at(static_cast<std::size_t>(i));
        const auto start = bonus_rules::SHOOT_OUT_BALL_STARTS.at(static_cast<std::size_t>(i));
        // A ball must be neither kicked nor locked, or the player could not try again after the
        // connection returns.
        EXPECT_FALSE(ball.m_kicked);
        EXPECT_TRUE(ball.m_socReady);
        const Vec2 at = game.m_SocPitch->Position(ball.rig);
        // The balls are physics bodies and may move a little after being put back, hence half a
        // unit of tolerance.
        EXPECT_NEAR(at.x, start.x, 0.5F);
        EXPECT_NEAR(at.y, start.y, 0.5F);
    }
}

TEST_F(BonusSceneTest, KickingFourBallsAndLeavingPaysNothingAndKeepsTheFreePlay) {
    OpenSeason(3);
    OpenBonus();
    // One short of five: the game decides its prize only after the last ball, so nothing has been
    // drawn or booked yet.
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(Click("Soc Ball (" + std::to_string(n) + ")"));
        Frames(1);
    }
    Wait(1.0);
    ASSERT_TRUE(Click("m_SocExitButton"));
    Frames(2);
    EXPECT_EQ(Store().Cash(), kStart);
    EXPECT_EQ(Store().BONUS_TIME_LEFT_SEC, 0);
    // No time was sent either, so the server also still counts the free play as unused.
    EXPECT_EQ(BonusTimeSaves(), 0U);
}

TEST_F(BonusSceneTest, TheCardMatchIsReachedFromItsTileAndPaysByMismatches) {
    struct Case {
        int mismatches;
        std::int64_t prize;
    };
    // The best and the lowest result: 9 mismatches give 20,000 - 9 × 2,000 = 2,000, the first
    // count that reaches the minimum.
    for (const Case c : {Case{0, 20000}, Case{9, 2000}}) {
        SCOPED_TRACE(c.mismatches);
        OpenSeason(1);
        Store().BONUS_TIME_LEFT_SEC = 0;
        OpenMatchTile();
        // Lets the picture requests be answered, since the panel opens only after them.
        Frames(10);
        ASSERT_TRUE(Shown("m_MatchMiniGame"));
        EXPECT_FALSE(Shown("m_LoadingPanel"));
        // The server's pictures here are not pictures, so the game draws its own.
        EXPECT_TRUE(GameOn<MatchMiniGame>("m_MatchMiniGame").UsesDrawnPictures());
        ASSERT_TRUE(Click("Match_BtnStart"));
        Frames(3);
        EXPECT_FALSE(Shown("Match_BtnExit"));
        PlayMatch(c.mismatches);
        EXPECT_EQ(Store().Cash(), kStart + c.prize);
        EXPECT_TRUE(Shown("Match_ImgResult"));
        EXPECT_EQ(SavedBalances(), std::vector<std::int64_t>{kStart + c.prize});
        EXPECT_LT(Store().BONUS_TIME_LEFT_SEC, server_replies::FreeBonusPeriod(1));
        // With skin 1 the period is 14,400 s. The countdown has run during the match, but for less
        // than a minute, so it must lie between 14,340 and 14,400.
        EXPECT_GT(Store().BONUS_TIME_LEFT_SEC, server_replies::FreeBonusPeriod(1) - 60);
        ASSERT_TRUE(Click("Match_BtnExit"));
        Frames(2);
        EXPECT_EQ(TextOf("m_LobbyCash"), LobbyMgr::ConvertCashToCent(kStart + c.prize));
    }
}

TEST_F(BonusSceneTest, ACardTurningOrAlreadyChosenTakesNoSecondTap) {
    OpenSeason(1);
    Store().BONUS_TIME_LEFT_SEC = 0;
    OpenMatchTile();
    Frames(10);
    MatchMiniGame& game = GameOn<MatchMiniGame>("m_MatchMiniGame");
    // Before START no card turns.
    ASSERT_TRUE(Click("m_MatchCard[0]"));
    Frames(2);
    // The tap before START must leave no trace, or the match would begin with a card already
    // chosen.
    EXPECT_FALSE(game.m_MatchTouchFirstCard);
    ASSERT_TRUE(Click("Match_BtnStart"));
    Frames(3);
    // The two taps follow each other without a wait, so card 0 is still turning when card 1 is
    // tapped.
    ASSERT_TRUE(Click("m_MatchCard[0]"));
    // While it turns, another card does not react.
    ASSERT_TRUE(Click("m_MatchCard[1]"));
    Wait(0.3);
    EXPECT_TRUE(game.m_MatchTouchFirstCard);
    EXPECT_FALSE(game.m_MatchTouchSecondCard);
    // The first card cannot be the second too.
    ASSERT_TRUE(Click("m_MatchCard[0]"));
    Wait(0.3);
    EXPECT_FALSE(game.m_MatchTouchSecondCard);
    // Card 0 keeps its place as the first choice; the repeated tap neither replaces nor clears it.
    EXPECT_EQ(game.m_MatchTouchIndex_1, 0);
    // The exit is hidden during a play, and the back key leaves the panel up.
    EXPECT_FALSE(Shown("Match_BtnExit"));
    m_engine->NotifyBackKey();
    Frames(2);
    EXPECT_TRUE(Shown("m_MatchMiniGame"));
}

TEST_F(BonusSceneTest, AHangingPictureDownloadTimesOutIntoTheGamesOwnPictures) {
    // Holding this path leaves the card pictures unanswered while the rest of the lobby works as
    // usual.
    OpenSeason(1, false, "/MatchMini/");
    OpenMatchTile();
    Frames(5);
    EXPECT_TRUE(Shown("m_LoadingPanel"));
    // While the pictures are awaited, the busy overlay is up and the match stays hidden.
    EXPECT_FALSE(Shown("m_MatchMiniGame"));
    // Goes 0.2 s past the limit, so the timeout has certainly been reached and handled.
    Wait(static_cast<double>(bonus_rules::MATCH_PICTURES_TIMEOUT_SECONDS) + 0.2);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    EXPECT_TRUE(Shown("m_MatchMiniGame"));
    EXPECT_TRUE(GameOn<MatchMiniGame>("m_MatchMiniGame").UsesDrawnPictures());
}

TEST_F(BonusSceneTest, TheCountdownTakesOneSecondAFrameWithTheWheelAndTheMatchBothShown) {
    OpenSeason(1);
    Store().BONUS_TIME_LEFT_SEC = 0;
    OpenMatchTile();
    Frames(10);
    // The bonus-time reply opens the wheel over the match.
    Store().ShowSpinPannel = true;
    Frames(2);
    ASSERT_TRUE(Shown("m_MatchMiniGame"));
    ASSERT_TRUE(Shown("m_SpinPanel"));
    // The first frame takes its second at once; twice as fast would leave 98 or less.
    Store().BONUS_TIME_LEFT_SEC = 100;
    // Half a second is enough to catch a double countdown: the first second goes at once and the
    // next is not yet due.
    Wait(0.5);
    EXPECT_EQ(Store().BONUS_TIME_LEFT_SEC, 99);
    // 99 s is one minute and 39 seconds; all three texts must show the one value in the store.
    EXPECT_EQ(TextOf("Match_TextLeftTime"), "00:01:39");
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), "00:01:39");
    EXPECT_EQ(TextOf("Match_TextLeftTimeLobby"), "00:01:39");
    // "Ready!" shows exactly when the seconds reach zero.
    Store().BONUS_TIME_LEFT_SEC = 1;
    Wait(1.0);
    EXPECT_EQ(Store().BONUS_TIME_LEFT_SEC, 0);
    EXPECT_EQ(TextOf("NextFreeTurnTimerText"), "Ready!");
    EXPECT_EQ(TextOf("Match_TextLeftTime"), "Ready!");
}

TEST_F(BonusSceneTest, AReopenedPanelWaitsTheSameAsTheCountdownLeftIt) {
    OpenSeason(2);
    OpenBonus();
    ASSERT_TRUE(Click("m_btnXmasBox1"));
    Wait(2.0);
    // Taken about two seconds after the play, when the countdown is already running.
    const std::int64_t left = Store().BONUS_TIME_LEFT_SEC;
    ASSERT_TRUE(Click("m_XmasExitButton"));
    Frames(1);
    // The server now says the play was 3 s ago.
    m_http->m_responder = [](const ScriptedHttp::Sent& sent) -> std::optional<HttpResult> {
        // This script replaces the whole earlier one, and the bonus time is the only request with
        // an answer of its own now.
        if (sent.m_url.ends_with("/Zel/get_bonus_time.php")) {
            return HttpResult{R"([{"time_bonus":"3"}])", 200, {}};
        }
        return HttpResult{"OK", 200, {}};
    };
    OpenBonus();
    // The server's count starts at a slightly different moment from the local one, so two seconds
    // of difference are allowed.
    EXPECT_GE(Store().BONUS_TIME_LEFT_SEC, left - 2);
    // The reply sets the clock exactly: 7,200 - 3 = 7,197 s.
    EXPECT_EQ(Store().BONUS_TIME_LEFT_SEC, server_replies::SEASON_GAME_BONUS_PERIOD - 3);
}

} // namespace
} // namespace casino::test

namespace casino::test {
namespace {

// Pictures of every bonus game in play and at its result, for a person to look at.
class BonusScreenshots : public BonusSceneTest {
protected:
    // Left empty so that no game is started here; the test begins one itself for each season, with
    // a display that can be photographed.
    void SetUp() override {}
};

TEST_F(BonusScreenshots, EveryGameInPlayAndAtItsResult) {
    const auto shots = ScreenshotFolder("CASINO_LOBBY_SCREENSHOTS");
    if (!shots) {
        GTEST_SKIP() << "set CASINO_LOBBY_SCREENSHOTS to a folder to write the pictures";
    }
    const std::string folder = shots->string();
    const std::filesystem::path out(folder);
    const auto shot = [this, &out](const std::string& name) {
        EXPECT_TRUE(m_driver->Screenshot((out / (name + ".png")).string()));
    };
    for (const int skin : {0, 1, 2, 3}) {
        Begin(Display::Offscreen);
        Serve(skin);
        OpenLobby();
        OpenBonus();
        const std::string prefix = "bonus-skin" + std::to_string(skin);
        if (skin == 2) {
            ASSERT_TRUE(Click("m_btnXmasBox3"));
            // The waits before the first picture differ because each game needs its own time to be
            // seen in the middle of its play.
            Wait(0.4);
        } else if (skin == 3) {
            KickAllBalls();
            Wait(0.3);
        } else {
            ASSERT_TRUE(Click("SpinGoButton"));
            Wait(1.5);
        }
        shot(prefix + "-play");
        Wait(4.0);
        shot(prefix + "-result");
        // The card match is shown once, in season 1. The wheel is closed with the back key first,
        // and the clock is set to zero because the spin has just used the free play.
        if (skin == 1) {
            m_engine->NotifyBackKey();
            Frames(2);
            Store().BONUS_TIME_LEFT_SEC = 0;
            OpenMatchTile();
            Frames(10);
            ASSERT_TRUE(Click("Match_BtnStart"));
            Frames(3);
            ASSERT_TRUE(Click("m_MatchCard[0]"));
            Wait(0.3);
            ASSERT_TRUE(Click("m_MatchCard[1]"));
            // Shorter than the other waits after a tap, so the picture is taken before the two
            // open cards are settled.
            Wait(0.25);
            shot("bonus-match-play");
            Wait(1.0);
            PlayMatch(1);
            shot("bonus-match-result");
        }
        End();
    }
    // Each season's game has been ended in the loop, so one is started again for the fixture's
    // teardown to end.
    Begin(Display::None);
}

} // namespace
} // namespace casino::test
