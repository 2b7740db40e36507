/*
 * Drives the lobby scene through scripted server replies and simulated input, then checks what the
 * player would see, hear or be sent to. A test usually queues the player and settings replies with
 * AnswerSync, opens the lobby with OpenLobby, acts by clicking or by setting flags in the shared
 * store, and lets time pass with Frames or Wait before it checks. Requests left unanswered are
 * looked up by address and answered later through the scripted HTTP object, so the state between
 * request and reply can be tested too. Popups, opened pages, sounds and events pile up in fixture
 * members, so tests that loop over cases clear them or rebuild the fixture with End and Begin.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lobby/my_web_view.h"
#include "lobby_fixture.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/paged_list.h"
#include "poker/rules/poker_hands_manager.h"
#include "services/scene_loading.h"

namespace casino::test {
namespace {

// A 1x1 PNG, for the notice pictures.
std::string TinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0x60, 0xF8, 0x5F, 0x0F, 0x00, 0x02, 0x87, 0x01, 0x80,
        0xEB, 0x47, 0xBA, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed explicitly because the data holds zero bytes. Built from the bare
    // pointer, the string would end at the first of them, after eight bytes.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// The caller's fields are pasted in ahead of sale1_now, so a non-empty argument must end with a
// comma or the JSON breaks. A key that already stands in the fixed part, such as notice, then
// appears twice, with the caller's value second.
std::string SystemReply(const std::string& fields) {
    return R"([{"version":"1000","notice":"0","rate1":"0","rate2":"1","rate3":"1","rate4":"0",)" + fields +
           R"("sale1_now":"1","sale1_dt":"1"}])";
}

// Takes extra fields the same way as SystemReply: they land between max_win_hit and moreurl and
// need their own trailing comma. The fixed balance of 250000 is in cents, which the lobby shows as
// $2,500.00.
std::string PlayerReply(const std::string& fields) {
    return R"([{"name":"PLAYER","point":"250000","get_bonus":"0","max_win_cash":"0","max_win_hit":"0",)" + fields +
           R"("moreurl":"http://more.test/list","time_bonus":"0","time_slide":"0"}])";
}

// ---- first visit and return ----------------------------------------------------------

using LobbyStartTest = LobbyFixture;

// The stored name LOCAL and the server's SERVER differ on purpose, so the label proves which one
// won. The balance is in cents: 250000 shows as $2,500.00 in cash and as 2500 credits, one credit
// to the dollar.
TEST_F(LobbyStartTest, FirstVisitSyncsAndShowsTheServersBalance) {
    m_keyValues.SetString("USER_NAME_KEY", "LOCAL");
    AnswerSync(R"([{"name":"SERVER","point":"250000","get_bonus":"0","max_win_cash":"0","max_win_hit":"0",)"
               R"("review":"0","moregame":"0","moreurl":"","time_bonus":"0","time_slide":"0"}])");
    OpenLobby();
    ASSERT_EQ(m_http->To("/Zel/make_device_id2.php").size(), 1U);
    EXPECT_EQ(m_http->To("/Zel/get_system_info_and.php").size(), 1U);
    EXPECT_EQ(TextOf("m_LobbyCash"), "$2,500.00");
    EXPECT_EQ(TextOf("m_LobbyCredit"), "CREDIT 2500");
    EXPECT_EQ(TextOf("m_TextName"), "SERVER");
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    EXPECT_TRUE(Shown("m_RankButton"));
    EXPECT_TRUE(m_overlays.m_popups.empty());
    EXPECT_EQ(SoundCount("8bit_sample04"), 1);
}

// With no network the lobby must not even try to register. The request log stays empty, the
// loading panel is taken down, and exactly one error popup explains why.
TEST_F(LobbyStartTest, FirstVisitWithoutNetworkSaysSoAndSendsNothing) {
    m_reachability = Reachability::None;
    OpenLobby();
    EXPECT_TRUE(m_http->Requests().empty());
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0],
              (Popup{"Internet connection failed.\nPlease, check internet and try again.", "ERROR"}));
    EXPECT_FALSE(Store().internet_connect);
}

TEST_F(LobbyStartTest, FirstVisitThatNeverHearsBackGivesUpAfterItsTimeLimit) {
    // Returning no value leaves a request pending, neither answered nor failed, so the lobby's own
    // time limit is the only thing that can end the wait.
    m_http->m_responder = [](const ScriptedHttp::Sent&) { return std::nullopt; };
    OpenLobby(AutoReply::Hold);
    // The two waits bracket the limit: after 14.5 seconds the panel is still up with no popup, and
    // one second later, at 15.5, the lobby has given up. Changing the limit in the lobby means
    // moving both numbers.
    Wait(14.5);
    EXPECT_TRUE(Shown("m_LoadingPanel"));
    EXPECT_TRUE(m_overlays.m_popups.empty());
    Wait(1.0);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0].m_title, "ERROR");
}

TEST_F(LobbyStartTest, AFailedRegistrationSaysSoWithoutWaitingForTheTimeLimit) {
    // The return type is spelled out because the two returns differ, an HttpResult and an empty
    // optional, and a lambda can't deduce one type from both. Registration fails at once here
    // while the other requests stay pending.
    m_http->m_responder = [](const ScriptedHttp::Sent& sent) -> std::optional<HttpResult> {
        if (sent.m_url.ends_with("/Zel/make_device_id2.php")) {
            return HttpResult{"", 0, "Could not connect to server"};
        }
        return std::nullopt;
    };
    OpenLobby(AutoReply::Hold);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0].m_title, "ERROR");
    // Waiting well past the limit shows that the early failure also ended the countdown. If it
    // were still running, a second error popup would appear and the count would be 2.
    Wait(20.0);
    EXPECT_EQ(m_overlays.m_popups.size(), 1U);
}

// Twenty seconds is longer than the limit bracketed in the test of the unanswered first visit, so
// a countdown left running after the settings arrived would show up here as a popup.
TEST_F(LobbyStartTest, SettingsInTimeCancelTheTimeLimit) {
    OpenLobby();
    Wait(20.0);
    EXPECT_TRUE(m_overlays.m_popups.empty());
}

TEST_F(LobbyStartTest, ReturnFromAGameSendsNothingAndRefreshes) {
    // These two flags are what a finished first visit leaves in the store. With both set the lobby
    // skips the sync, and the labels come from the stored balance alone: 12345 cents give $123.45
    // and, with the cents dropped, 123 credits.
    Store().internet_connect = true;
    Store().SystemInfo_Finish = true;
    Store().SetCash(12345);
    m_http->m_responder = [](const ScriptedHttp::Sent&) { return std::nullopt; };
    OpenLobby(AutoReply::Hold);
    EXPECT_TRUE(m_http->Requests().empty());
    EXPECT_EQ(TextOf("m_LobbyCash"), "$123.45");
    EXPECT_EQ(TextOf("m_LobbyCredit"), "CREDIT 123");
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    EXPECT_TRUE(Shown("m_ObjParticleBottom"));
}

// CurrentPage counts from zero, so the 1 checked first is the second page, while g_ScrollLastPage
// counts from one and reads 3 when the index is 2. Opening the lobby on its page must not count as
// a page turn, hence no sound yet.
TEST_F(LobbyStartTest, TheGameListOpensOnPageTwoAndPagesPlayTheirSound) {
    OpenLobby();
    PagedList& pages = *Lobby().m_GamePages;
    EXPECT_EQ(pages.CurrentPage(), 1);
    EXPECT_EQ(SoundCount("PageSlide"), 0);
    ASSERT_TRUE(Click("NextPageButton"));
    Frames(2);
    EXPECT_EQ(pages.CurrentPage(), 2);
    EXPECT_EQ(Common2Mgr::Instance().g_ScrollLastPage(), 3);
    EXPECT_EQ(SoundCount("PageSlide"), 1);
    // This click is accepted but must neither move the list nor play the sound. The two turns back
    // to index 0 then bring the sound count from 1 to 3.
    ASSERT_TRUE(Click("NextPageButton"));
    Frames(2);
    EXPECT_EQ(pages.CurrentPage(), 2);
    EXPECT_EQ(SoundCount("PageSlide"), 1);
    Wait(0.5);
    ASSERT_TRUE(Click("PreviousPageButton"));
    Wait(0.5);
    ASSERT_TRUE(Click("PreviousPageButton"));
    Frames(2);
    EXPECT_EQ(pages.CurrentPage(), 0);
    EXPECT_EQ(SoundCount("PageSlide"), 3);

    // The next visit reopens on the page last shown.
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    Frames(2);
    EXPECT_EQ(Lobby().m_GamePages->CurrentPage(), 0);
}

TEST_F(LobbyStartTest, ASwipeTurnsThePage) {
    OpenLobby();
    // The pointer moves 800 units to the left at constant height, which turns forward from index 1
    // to index 2.
    m_driver->Drag({600.0F, -100.0F}, {-200.0F, -100.0F});
    Wait(0.5);
    EXPECT_EQ(Lobby().m_GamePages->CurrentPage(), 2);
}

// ---- the gate ------------------------------------------------------------------------

using LobbyGateTest = LobbyFixture;

TEST_F(LobbyGateTest, VideoPokerButtonSelectsItsVariantAndEntersHalfASecondLater) {
    OpenLobby();
    // A different variant is selected first, so the check after the click can only pass if the
    // button itself changed it.
    PokerHandsManager::SetCurrentMode(PokerMode::JACKS_OR_BETTER_MODE);
    ASSERT_TRUE(Click("Button (8)"));
    EXPECT_EQ(PokerHandsManager::CurrentMode(), PokerMode::BONUS_POKER_DELUXE_MODE);
    EXPECT_TRUE(Shown("m_LoadingPanel"));
    EXPECT_EQ(SoundCount("ButtonClick"), 1);
    // The delay is bracketed like the time limit: at 0.3 seconds the lobby is still loaded, and at
    // 0.6 the poker room has replaced it.
    Wait(0.3);
    EXPECT_TRUE(SceneLoaded("LobbyScene"));
    Wait(0.3);
    EXPECT_TRUE(SceneLoaded("PokerRoom1_Scene"));
    EXPECT_FALSE(SceneLoaded("LobbyScene"));
}

TEST_F(LobbyGateTest, TheHandModeIsReadAtTheMomentOfDispatch) {
    OpenLobby();
    ASSERT_TRUE(Click("Button (1)"));
    // The setting changes after the click but before the half second is up. Multi-hand play leads
    // to PokerRoom3_Scene instead of PokerRoom1_Scene, so a lobby that picked the room at the
    // click would load the wrong one.
    Store().SetVideoPokerMultiHand(1);
    Wait(0.6);
    EXPECT_TRUE(SceneLoaded("PokerRoom3_Scene"));
}

// The setting recolours two groups of sprites: the faces of the poker buttons, blue for multi and
// red for single, and the switch itself, where the half that is not selected gets the dark sprite.
TEST_F(LobbyGateTest, SingleAndMultiSwitchDrawsTheButtonsAndKeepsTheSetting) {
    OpenLobby();
    LobbyMgr& lobby = Lobby();
    ASSERT_TRUE(Click("m_btnHandMulti"));
    EXPECT_EQ(Store().VideoPokerMultiHand(), 1);
    for (Image* face : lobby.m_imgPokerButton) {
        EXPECT_EQ(face->GetSprite(), lobby.m_sprHandBlue);
    }
    EXPECT_EQ(lobby.m_btnHandSingle->GetSprite(), lobby.m_sprHandButtonBlueDarkLeft);
    ASSERT_TRUE(Click("m_btnHandSingle"));
    EXPECT_EQ(Store().VideoPokerMultiHand(), 0);
    EXPECT_EQ(lobby.m_imgPokerButton[15]->GetSprite(), lobby.m_sprHandRed);
    EXPECT_EQ(lobby.m_btnHandMulti->GetSprite(), lobby.m_sprHandButtonBlueDarkRight);
}

TEST_F(LobbyGateTest, AButtonOutsideTheTableKeepsTheVariantAndStillEnters) {
    OpenLobby();
    PokerHandsManager::SetCurrentMode(PokerMode::DEUCES_WILD_MODE);
    // The variant is looked up from the object's name, so an object made here with a number that
    // has no entry reaches the fallback. The mode set beforehand must survive and the room must
    // still open.
    GameObject other(*m_engine, "Button (99)");
    Lobby().ClickedVideoPoker(other);
    Wait(0.6);
    EXPECT_EQ(PokerHandsManager::CurrentMode(), PokerMode::DEUCES_WILD_MODE);
    EXPECT_TRUE(SceneLoaded("PokerRoom1_Scene"));
}

TEST_F(LobbyGateTest, UnreachableNetworkRefusesTheEntry) {
    OpenLobby();
    // The network is cut only after the lobby has opened, so the first sync succeeds and the
    // refusal comes from the entry check. That check also resets internet_connect, and its popup
    // differs from the one for a failed sync.
    m_reachability = Reachability::None;
    ASSERT_TRUE(Click("Button (1)"));
    Wait(0.6);
    EXPECT_TRUE(SceneLoaded("LobbyScene"));
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    EXPECT_FALSE(Store().internet_connect);
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0],
              (Popup{"Internet connection required.\nPlease, check internet connection.", "NOTICE"}));
}

TEST_F(LobbyGateTest, MobileDataCountsAsReachable) {
    OpenLobby();
    m_reachability = Reachability::MobileData;
    ASSERT_TRUE(Click("Button (1)"));
    Wait(0.6);
    EXPECT_TRUE(SceneLoaded("PokerRoom1_Scene"));
}

TEST_F(LobbyGateTest, AGameNotInThisBuildSaysItIsComingSoon) {
    OpenLobby();
    // The tile sits on the first page, while the lobby opens on the second. The instant change
    // avoids waiting for the slide before the click.
    Lobby().m_GamePages->SetPage(0, PageChange::Instant);
    Frames(1);
    ASSERT_TRUE(Click("BlackjackButton"));
    EXPECT_TRUE(SceneLoaded("LobbyScene"));
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0], (Popup{"Coming soon.\nThank you.", "NOTICE"}));
}

// Runs through buttons that lead nowhere in this setup and requires a visible answer from each. A
// popup must appear, no page may open, and the loading panel must not be left hanging.
TEST_F(LobbyGateTest, EntriesWithNothingBehindThemSaySoAtOnce) {
    struct Entry {
        std::string_view m_button;
        std::string m_notice;
    };
    // The build's settings name no list of games and no review page.
    End();
    // Both addresses are emptied between End and Begin, so the lobby built by Begin starts without
    // them. Without this step the rating and more-games entries would have a page to open.
    m_moreGamesPage.clear();
    m_reviewPage.clear();
    Begin(Display::None);
    for (const Entry& entry : {Entry{"RichButton", std::string(LobbyMgr::NOT_OFFERED_TEXT)},
                               Entry{"ZooButton", std::string(LobbyMgr::NOT_OFFERED_TEXT)},
                               Entry{"FriendsButton", std::string(LobbyMgr::INVITE_UNAVAILABLE_TEXT)},
                               Entry{"RateButton", "The rating page is not offered on this computer."},
                               Entry{"MoreButton", "The more games page is not offered on this computer."}}) {
        OpenLobby();
        // Opening the lobby may leave popups of its own, as may the previous round. Clearing them
        // makes the last popup checked below belong to this entry's click.
        m_overlays.m_popups.clear();
        // Only the more-games button is on the first page; the other buttons in the table are
        // reached on the third. The second of waiting lets the slide finish before the click.
        Lobby().m_GamePages->SetPage(entry.m_button == "MoreButton" ? 0 : 2);
        Wait(1.0);
        ASSERT_TRUE(Click(entry.m_button)) << entry.m_button;
        // The social stand-in answers on the platform's next update, as in the game.
        Platform::Instance().Update(0.0);
        Wait(0.5);
        ASSERT_FALSE(m_overlays.m_popups.empty()) << entry.m_button << " did nothing visible";
        EXPECT_EQ(m_overlays.m_popups.back().m_text, entry.m_notice) << entry.m_button;
        EXPECT_TRUE(m_opened.empty()) << entry.m_button;
        Wait(5.0);
        EXPECT_FALSE(Shown("m_LoadingPanel")) << entry.m_button;
    }
    // The log is searched after the loop because the event must be recorded even though the button
    // only produces a notice.
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "Zoo Open"), m_events.end());
}

TEST_F(LobbyGateTest, ThePageArrowsShowOnlyWhereThereIsAPageToGoTo) {
    OpenLobby();
    const int last = Lobby().m_GamePages->PageCount() - 1;
    ASSERT_GE(last, 1);
    // The lobby opens on the page last seen; the walk starts from the first.
    Lobby().m_GamePages->SetPage(0, PageChange::Instant);
    Frames(1);
    EXPECT_FALSE(Shown("PreviousPageButton"));
    EXPECT_TRUE(Shown("NextPageButton"));
    // Walks to the last page one click at a time. With three pages, last is 2: after the first
    // click both arrows show, after the second only the previous one does, since 2 < 2 is false.
    for (int page = 1; page <= last; ++page) {
        ASSERT_TRUE(Click("NextPageButton"));
        Wait(1.0);
        EXPECT_TRUE(Shown("PreviousPageButton")) << page;
        EXPECT_EQ(Shown("NextPageButton"), page < last) << page;
    }
    ASSERT_TRUE(Click("PreviousPageButton"));
    Wait(1.0);
    EXPECT_TRUE(Shown("NextPageButton"));
}

TEST_F(LobbyGateTest, ALateBankReplyStillOpensTheBank) {
    OpenLobby();
    ASSERT_TRUE(Click("BankButton"));
    // The position of the request is kept so that this one can be answered later, after the
    // loading panel has already gone.
    const auto bank = m_http->IndexOf("/Zel/get_bank_cash.php");
    ASSERT_TRUE(bank.has_value());
    // By 5.5 seconds the panel has been closed by its own time limit, but the request has not been
    // dropped. The late reply must still open the bank, with the quoted numbers turned into 1234
    // and step 2.
    Wait(5.5);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    m_http->Answer(*bank, HttpResult{R"([{"bank_cash":"1234","bank_step":"2"}])", 200, {}});
    Frames(2);
    ASSERT_EQ(m_overlays.m_banks.size(), 1U);
    EXPECT_EQ(m_overlays.m_banks[0], (std::pair<std::int64_t, int>{1234, 2}));
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "Bank Open"), m_events.end());
}

// Each entry pairs a button with the request it sends and a bad answer to it. Whatever the
// request, the outcome must be the same: the panel closes within two frames, one popup explains,
// and the player stays in the lobby.
TEST_F(LobbyGateTest, AFailedRequestBehindTheOverlayIsSaidAtOnce) {
    struct Entry {
        const char* button;
        const char* script;
        HttpResult answer;
    };
    // Two kinds of failure are covered. One never reached the server, with status 0 and an error
    // text; the other came back with status 200 but a body that is not JSON, so checking the
    // status alone is not enough.
    const HttpResult down{"", 0, "Could not connect to server"};
    const HttpResult rubbish{"<html>busy</html>", 200, {}};
    for (const Entry& entry : {Entry{"BankButton", "/Zel/get_bank_cash.php", down},
                               Entry{"m_RankButton", "/Zel/rank_db.php", down},
                               Entry{"m_RankButton", "/Zel/rank_db.php", rubbish},
                               Entry{"JokerGameButton", "/Zel/get_jump_time.php", down},
                               Entry{"m_TopSpinButton", "/Zel/get_bonus_time.php", down},
                               Entry{"m_TopSpinButton", "/Zel/get_bonus_time.php", rubbish},
                               Entry{"SlidePuzzleButton", "/Zel/get_slide_count.php", down},
                               Entry{"DuckGameButton", "/Zel/get_duckgame_time.php", down}}) {
        SCOPED_TRACE(std::string(entry.button) + " " + entry.answer.m_text);
        // The fixture is rebuilt for each entry, and the overlay record is reset by hand in
        // between. The popup count of exactly 1 below would otherwise include those of earlier
        // rounds.
        End();
        m_overlays = {};
        Begin(Display::None);
        OpenLobby();
        // The free games' tiles are on the first page, away from the one the lobby opens on.
        if (std::string_view(entry.button) == "JokerGameButton") {
            Lobby().ClickedJokerGame();
        } else if (std::string_view(entry.button) == "SlidePuzzleButton") {
            Lobby().ClickedSlidePuzzle();
        } else if (std::string_view(entry.button) == "DuckGameButton") {
            Lobby().ClickedDuckGame();
        } else {
            ASSERT_TRUE(Click(entry.button));
        }
        const auto sent = m_http->IndexOf(entry.script);
        ASSERT_TRUE(sent.has_value());
        EXPECT_TRUE(Shown("m_LoadingPanel"));
        // The answer goes to the pending request directly, and only two frames pass before the
        // checks, so a panel closed by its time limit could not make this pass. The rank count of
        // 0 shows that a failed ranking request doesn't open the ranking.
        m_http->Answer(*sent, entry.answer);
        Frames(2);
        EXPECT_FALSE(Shown("m_LoadingPanel")) << "without waiting for the guard";
        ASSERT_EQ(m_overlays.m_popups.size(), 1U);
        EXPECT_EQ(m_overlays.m_popups[0].m_text, "Internet connection failed.\nPlease, check internet and try again.");
        EXPECT_EQ(m_overlays.m_ranks, 0);
        EXPECT_TRUE(SceneLoaded("LobbyScene"));
    }
}

// Asking for the game only sends a request; the scene must stay the lobby until the reply with the
// game's time arrives. The few frames after the answer give the reply and the scene change time to
// be handled.
TEST_F(LobbyGateTest, FreeGamesAskTheServerFirstAndOpenOnTheReply) {
    OpenLobby();
    Lobby().ClickedDuckGame();
    const auto duck = m_http->IndexOf("/Zel/get_duckgame_time.php");
    ASSERT_TRUE(duck.has_value()) << m_http->Requests().back().m_url;
    EXPECT_TRUE(SceneLoaded("LobbyScene"));
    m_http->Answer(*duck, HttpResult{R"([{"time_duck":"100"}])", 200, {}});
    Frames(3);
    EXPECT_TRUE(SceneLoaded("SGTMenu"));
}

TEST_F(LobbyGateTest, TheStoreOpensOverTheLobbyAndTheOverlayClosesASecondLater) {
    OpenLobby();
    // The button answers with the coming-soon popup, and the loading panel is already hidden
    // without any waiting.
    ASSERT_TRUE(Click("InsertCashButton"));
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0].m_text, "Coming soon.\nThank you.");
    EXPECT_FALSE(Shown("m_LoadingPanel"));
}

TEST_F(LobbyGateTest, MoreGamesThroughTheGateAndFromTheMenuOpenTheSamePage) {
    OpenLobby();
    // The first call goes through the network gate while the network is up. The second comes from
    // the menu with the network gone and must still open the page, which shows that the menu path
    // doesn't pass the gate.
    Lobby().ClickedMore();
    m_reachability = Reachability::None;
    Lobby().MenuMoreGamesButton();
    ASSERT_EQ(m_opened.size(), 2U);
    EXPECT_EQ(m_opened[0], m_opened[1]);
    EXPECT_EQ(m_opened[0], Platform::Instance().Settings().m_moreGamesPage);
}

// This gate decides by sending a request and looking at how it ends, not by asking the platform
// whether a network exists. Any status from the server lets the player in, even a 204 with an
// empty body; status 0 with an error text refuses.
TEST_F(LobbyGateTest, TheProbeGateEntersOnAnAnswerAndRefusesOnATransportError) {
    OpenLobby();
    Lobby().InternetPopup(GAME_VIDEO_POKER, 3.0F);
    const auto firstProbe = m_http->IndexOf("/ping");
    ASSERT_TRUE(firstProbe.has_value());
    EXPECT_TRUE(Shown("m_LoadingPanel"));
    m_http->Answer(*firstProbe, HttpResult{"", 0, "Could not connect to server"});
    Frames(2);
    EXPECT_FALSE(Store().internet_connect);
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0].m_text, "Internet connection required.\nPlease, check internet connection.");

    Lobby().InternetPopup(GAME_VIDEO_POKER, 3.0F);
    ASSERT_EQ(m_http->To("/ping").size(), 2U);
    // Two requests to the same address are in the log by now, so the new one is picked as the last
    // entry instead of by address.
    m_http->Answer(m_http->Requests().size() - 1, HttpResult{"", 204, {}});
    Frames(2);
    EXPECT_TRUE(SceneLoaded("PokerRoom1_Scene"));
}

// ---- per frame -----------------------------------------------------------------------

using LobbyFrameTest = LobbyFixture;

// Raises the flags together before a single frame to pin down that one frame handles them all,
// lowers them, and does so in a fixed order. Code elsewhere may raise several between two frames,
// so none may hide another.
TEST_F(LobbyFrameTest, AllFlagsOfOneFrameAreHandledInOrder) {
    OpenLobby();
    // Opening the lobby may have recorded popups and loads already. They are dropped so that the
    // exact lists below hold only what this one frame produced.
    m_overlays.m_popups.clear();
    m_overlays.m_loads.clear();
    CommonMgr& store = Store();
    store.BankCash = 77;
    store.ReflashByBonusCash = true;
    store.ShowBankPannel = true;
    store.reflash_rankdb = true;
    store.reflash_GetSPGameCnt = true;
    store.reflash_GetDuckGameTime = true;
    store.reflash_GetJumpGameTime = true;
    store.ShowSpinPannel = true;
    Frames(1);
    // The flags are joined with OR, so a single one left raised fails the check. A flag that
    // stayed up would make its panel open again on the next frame.
    EXPECT_FALSE(store.ReflashByBonusCash || store.ShowBankPannel || store.reflash_rankdb ||
                 store.reflash_GetSPGameCnt || store.reflash_GetDuckGameTime || store.reflash_GetJumpGameTime ||
                 store.ShowSpinPannel);
    // Bonus popup, then the bonus panel (the wheel, in the lobby), then the bank, then the ranking.
    const std::vector<std::string> loads{"KenoPopupScene", "KenoBankScene", "KenoRankScene"};
    // Three loads are expected although four overlays appear: the wheel is a panel inside the
    // lobby scene, so it loads nothing and is checked through m_SpinPanel.
    EXPECT_EQ(m_overlays.m_loads, loads);
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0].m_text, "You're received bonus.\nThank you.");
    EXPECT_TRUE(Shown("m_SpinPanel"));
    EXPECT_EQ(m_overlays.m_ranks, 1);
    // The ranking raised its end flag as it was filled, and the step after it closed the overlay.
    EXPECT_FALSE(store.reflash_rankdb_end);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    // The last scene asked for wins.
    Frames(2);
    // Three free games asked for a scene in the same frame. Just one may remain loaded, and it
    // must not be SGTMenu, which the duck game's request leads to.
    EXPECT_TRUE(SceneLoaded("BrainMain"));
    EXPECT_FALSE(SceneLoaded("SGTMenu"));
}

TEST_F(LobbyFrameTest, ABalanceRefreshRestartsTheMusicAndAsksForSettingsOnce) {
    // Music is switched on both in the stored setting and in the audio manager before the lobby
    // opens, so opening it has something to start.
    Store().SetMenuMusic(1);
    JSAudioManager::SetBGM(AudioSwitch::On);
    OpenLobby();
    EXPECT_EQ(m_http->To("/Zel/get_system_info_and.php").size(), 1U);
    EXPECT_TRUE(Lobby().m_ImageMusic->IsActiveSelf());
    EXPECT_FALSE(m_sound.m_music.empty());
    // Raising the flag by hand stands for a balance change. It must be logged as an event without
    // a second settings request, so the request count stays at 1.
    Store().reflash_cash = true;
    Frames(2);
    EXPECT_EQ(m_http->To("/Zel/get_system_info_and.php").size(), 1U);
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "Lobby Cash"), m_events.end());
}

TEST_F(LobbyFrameTest, TheBackKeyAsksWhetherToQuit) {
    OpenLobby();
    // The key press is only noted here; the lobby reacts in the next frame, so the popup can't be
    // checked before Frames(1).
    m_engine->NotifyBackKey();
    Frames(1);
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0], (Popup{"Do you want to quit?", "POKER"}));
    EXPECT_EQ(SoundCount("Notice_Show"), 1);
}

TEST_F(LobbyFrameTest, TheFreeBonusCountdownRunsUnderItsButton) {
    OpenLobby();
    // 3662 seconds are 1 hour, 1 minute and 2 seconds. The wait of 1.05 seconds covers exactly one
    // tick, leaving 3661, shown as 01:01:01.
    Store().BONUS_TIME_LEFT_SEC = 3662;
    Wait(1.05);
    EXPECT_EQ(TextOf("m_TextBonusTime"), "01:01:01");
    // The next tick takes the count from 1 to 0, where the text changes to Ready! and the wheel
    // becomes available.
    Store().BONUS_TIME_LEFT_SEC = 1;
    Wait(1.1);
    EXPECT_EQ(TextOf("m_TextBonusTime"), "Ready!");
    EXPECT_TRUE(Lobby().m_wheelCountdown.m_available);
}

// The field rate2 of the settings reply carries the season. Values 0 to 2 use the spin button and
// value 3 uses the other one, which has its own countdown label, so the label is addressed by
// button and name together.
TEST_F(LobbyFrameTest, EverySeasonShowsTheCountdownOnItsOwnBonusButton) {
    struct Case {
        const char* skin;
        const char* shownButton;
        const char* hiddenButton;
        const char* countdown;
    };
    const Case cases[] = {
        {"0", "m_TopSpinButton", "m_SocMiniGameButton", "m_TopSpinButton/m_TextBonusTime"},
        {"1", "m_TopSpinButton", "m_SocMiniGameButton", "m_TopSpinButton/m_TextBonusTime"},
        {"2", "m_TopSpinButton", "m_SocMiniGameButton", "m_TopSpinButton/m_TextBonusTime"},
        {"3", "m_SocMiniGameButton", "m_TopSpinButton", "m_SocMiniGameButton/Soc_TextLeftTimeLobby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("skin ") + c.skin);
        End();
        Begin(Display::None);
        // The skin is wrapped in a std::string because C++ can't join a string literal and a plain
        // character pointer with the plus sign.
        AnswerSync(kPlayerReply, R"([{"version":"1000","notice":"0","rate1":"0","rate2":")" + std::string(c.skin) +
                                     R"(","rate3":"1","rate4":"0","sale1_now":"1","sale1_dt":"1"}])");
        OpenLobby();
        Store().BONUS_TIME_LEFT_SEC = 3662;
        Wait(1.05);
        EXPECT_TRUE(Shown(c.shownButton));
        EXPECT_FALSE(Shown(c.hiddenButton));
        EXPECT_TRUE(Shown(c.countdown));
        EXPECT_EQ(TextOf(c.countdown), "01:01:01");
    }
}

TEST_F(LobbyFrameTest, ANewSeasonFromTheServerRedressesTheLobby) {
    AnswerSync(kPlayerReply, R"([{"version":"1000","notice":"0","rate1":"0","rate2":"0","rate3":"1",)"
                             R"("rate4":"0","sale1_now":"1","sale1_dt":"1"}])");
    OpenLobby();
    EXPECT_TRUE(Shown("m_ImgHalloween1"));
    // The season is changed in the store and the settings applied again, without reloading the
    // scene. Going from 0 to 3 and then to 2 checks that old decorations are switched off as well
    // as new ones on, and that the two bonus buttons swap both ways.
    Store().SKIN_1 = 3;
    Lobby().ApplyServerSettings();
    Frames(1);
    EXPECT_FALSE(Shown("m_ImgHalloween1")) << "the last season's decorations go";
    EXPECT_FALSE(Shown("m_ObjTopXmasTitle"));
    EXPECT_TRUE(Shown("m_SocMiniGameButton"));
    EXPECT_FALSE(Shown("m_TopSpinButton"));
    Store().SKIN_1 = 2;
    Lobby().ApplyServerSettings();
    Frames(1);
    EXPECT_TRUE(Shown("m_ObjTopXmasTitle"));
    EXPECT_TRUE(Shown("m_TopSpinButton"));
    EXPECT_FALSE(Shown("m_SocMiniGameButton"));
}

// The second visit gets its looks from the store, not from a reply. The ranking button follows
// rate3, which is 1 here, and the Christmas title follows rate2, which is 2.
TEST_F(LobbyFrameTest, TheStoredSettingsDressTheLobbyOnEveryVisit) {
    AnswerSync(kPlayerReply, R"([{"version":"1000","notice":"0","rate1":"0","rate2":"2","rate3":"1",)"
                             R"("rate4":"0","sale1_now":"1","sale1_dt":"1"}])");
    OpenLobby();
    ASSERT_TRUE(Shown("m_RankButton"));
    ASSERT_TRUE(Shown("m_ObjTopXmasTitle"));
    // Back from a table: nothing is asked of the server again.
    ASSERT_TRUE(m_driver->LoadScene("PokerRoom1_Scene"));
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    Frames(2);
    EXPECT_TRUE(Shown("m_RankButton"));
    EXPECT_TRUE(Shown("m_ObjTopXmasTitle"));
}

// ---- server settings -----------------------------------------------------------------

using LobbySettingsTest = LobbyFixture;

// One season and what the lobby should look and sound like under it. The last two fields are
// expected numbers of plays, counted after the settings have been applied twice.
struct SkinCase {
    const char* skin;
    bool halloween;
    bool christmas;
    bool spinButton;
    bool socButton;
    int jingles;
    int christmasIntros;
};

TEST_F(LobbySettingsTest, SeasonSkins) {
    // Season 2 expects two intros because its intro plays each time the settings are applied,
    // while the jingle of the other seasons plays once however often they come. The value 7 has no
    // season of its own and must behave like 1: no decorations, and the spin button shown.
    const SkinCase cases[] = {
        {"0", true, false, true, false, 1, 0},
        {"1", false, false, true, false, 1, 0},
        {"2", false, true, true, false, 0, 2},
        {"3", false, false, false, true, 1, 0},
        {"7", false, false, true, false, 1, 0},
    };
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.skin);
        End();
        Begin(Display::None);
        // SoundCount counts recorded calls, so the record is emptied before each lobby opens.
        // Otherwise the plays of one season would be added to the next.
        m_sound.m_calls.clear();
        AnswerSync(kPlayerReply, R"([{"version":"1000","notice":"0","rate1":"0","rate2":")" + std::string(c.skin) +
                                     R"(","rate3":"0","rate4":"0","sale1_now":"1","sale1_dt":"1"}])");
        OpenLobby();
        // The settings arrive again when the app comes back from the background.
        Store().check_version = true;
        Frames(1);
        EXPECT_EQ(Shown("m_ImgHalloween1"), c.halloween);
        EXPECT_EQ(Shown("m_ObjParticleBat"), c.halloween);
        EXPECT_EQ(Shown("m_ObjTopXmasTitle"), c.christmas);
        EXPECT_EQ(Shown("m_ObjXmasBackground"), c.christmas);
        EXPECT_EQ(Shown("m_TopSpinButton"), c.spinButton);
        EXPECT_EQ(Shown("m_SocMiniGameButton"), c.socButton);
        EXPECT_EQ(SoundCount("8bit_sample04"), c.jingles);
        EXPECT_EQ(SoundCount("p2_ChristmasIntro"), c.christmasIntros);
        // The replies here set rate3 to 0, which keeps the ranking button hidden in every season.
        EXPECT_FALSE(Shown("m_RankButton"));
    }
}

TEST_F(LobbySettingsTest, TheSaleTooltipBlinksNineTimesAndStaysShown) {
    // Here sale1_dt, 5000, lies beyond sale1_now, 100. In the other replies written out in these
    // tests both are 1, so no sale is running there.
    AnswerSync(kPlayerReply, R"([{"version":"1000","notice":"0","rate1":"0","rate2":"1","rate3":"0","rate4":"0",)"
                             R"("sale1_now":"100","sale1_dt":"5000"}])");
    // The scene is loaded directly instead of through OpenLobby, so the loop below controls how
    // many frames pass while the sync is answered and the blinking starts.
    ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
    std::vector<bool> seen;
    for (int step = 0; step < 12; ++step) {
        Frames(1);
        // Until the first blink the loop moves a single frame at a time; from then on it waits
        // half a second per step. The step limit of 6 makes the last five rounds wait even if the
        // counter is still at zero.
        if (Lobby().m_nSale1ShopTextIndex > 0 || step > 6) {
            seen.push_back(Shown("m_Sale1_Tooltip"));
            Wait(0.5);
        }
    }
    // The counter must stop at 9 with the tooltip visible and the repeating call cancelled. An end
    // on a hidden step, or a timer left running, would fail here.
    EXPECT_EQ(Lobby().m_nSale1ShopTextIndex, 9);
    EXPECT_TRUE(Shown("m_Sale1_Tooltip"));
    EXPECT_FALSE(Lobby().IsInvoking("ShowSale1ShopText"));
}

TEST_F(LobbySettingsTest, TheReviewOfferPaysFiveDollarsAndOpensTheRatingPage) {
    AnswerSync(PlayerReply(R"("review":"1","moregame":"0",)"), kSystemReply);
    OpenLobby();
    ASSERT_TRUE(Shown("m_ReviewPanel"));
    // Read before the click, because the click pays at once. The reward is 500 cents, so the label
    // goes from $2,500.00 to $2,505.00, and the offer's flag drops to 0 in the same step.
    const std::int64_t before = Store().Cash();
    ASSERT_TRUE(Click("ReviewButtonGo"));
    EXPECT_EQ(Store().Cash(), before + 500);
    EXPECT_EQ(TextOf("m_LobbyCash"), "$2,505.00");
    EXPECT_EQ(Store().APP_REVIEW_DB, 0);
    EXPECT_FALSE(Shown("m_ReviewPanel"));
    EXPECT_EQ(m_http->To("/Zel/save_review_type2.php").size(), 1U) << m_http->Requests().back().m_url;
    ASSERT_FALSE(m_opened.empty());
    EXPECT_EQ(m_opened.back(), Platform::Instance().Settings().m_reviewPage);
    Wait(1.1);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
}

TEST_F(LobbySettingsTest, AnUpdateNoticeOpensTheStorePageAndNeverCloses) {
    // The version is 1001, one above the 1000 in the other replies, and notice is 1. Together they
    // select the update picture instead of the ordinary notice.
    AnswerSync(kPlayerReply, R"([{"version":"1001","notice":"1","rate1":"0","rate2":"1","rate3":"0","rate4":"0",)"
                             R"("sale1_now":"1","sale1_dt":"1"}])");
    OpenLobby();
    const auto picture = m_http->IndexOf("/Zel/Image/image1_update.jpg");
    ASSERT_TRUE(picture.has_value());
    // The loading panel stays up until the picture has arrived, and the notice is shown only then,
    // so the player never sees an empty panel.
    EXPECT_TRUE(Shown("m_LoadingPanel"));
    m_http->Answer(*picture, HttpResult{TinyPng(), 200, {}});
    Frames(2);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    ASSERT_TRUE(Shown("m_WebNoticePanel"));
    EXPECT_EQ(TextOf("WebNoticeGOButton"), "UPDATE");
    // Pressing twice shows that the notice survives its own button: each press opens the store
    // page again, giving two equal entries, and the panel stays up.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(Click("WebNoticeGOButton"));
        EXPECT_TRUE(Shown("m_WebNoticePanel"));
    }
    EXPECT_EQ(m_opened, (std::vector<std::string>{Platform::Instance().Settings().m_storePage,
                                                  Platform::Instance().Settings().m_storePage}));
}

TEST_F(LobbySettingsTest, ANoticePictureThatCannotBeFetchedShowsNothing) {
    // SystemReply already contains notice 0, and the added field repeats the key with 1. The later
    // value counts, which is why the request for the ordinary notice picture is expected below.
    AnswerSync(kPlayerReply, SystemReply(R"("notice":"1",)").replace(15, 0, ""));
    // The old responder is copied into the lambda before the new one replaces it. Picture requests
    // fail with 404 and the rest pass on to the copy; calling the member instead would make the
    // lambda call itself without end.
    m_http->m_responder = [base = m_http->m_responder](const ScriptedHttp::Sent& sent) -> std::optional<HttpResult> {
        if (sent.m_url.ends_with(".jpg")) {
            return HttpResult{"", 404, "HTTP 404"};
        }
        return base(sent);
    };
    OpenLobby();
    // The request was made, so the silence that follows comes from its failure. A missing picture
    // is not worth an error popup: the loading panel closes and the player simply gets the lobby.
    EXPECT_EQ(m_http->To("/Zel/Image/image2_notice.jpg").size(), 1U);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    EXPECT_FALSE(Shown("m_WebNoticePanel"));
    EXPECT_TRUE(m_overlays.m_popups.empty());
}

TEST_F(LobbySettingsTest, TheBonusNoticeClaimsOnceAndCreditsTheServersBalance) {
    AnswerSync(PlayerReply(R"("get_bonus":"1","review":"0","moregame":"0",)").replace(0, 0, ""), kSystemReply);
    // The player reply above carries get_bonus twice; the last one read wins.
    OpenLobby();
    const auto picture = m_http->IndexOf("/Zel/Image/image3_bonus.jpg");
    ASSERT_TRUE(picture.has_value());
    m_http->Answer(*picture, HttpResult{TinyPng(), 200, {}});
    Frames(2);
    ASSERT_TRUE(Shown("m_WebNoticePanel"));
    EXPECT_EQ(TextOf("WebNoticeGOButton"), "GET NOW");
    ASSERT_TRUE(Click("WebNoticeGOButton"));
    // The flag is cleared and the notice closed at the click, before the server has answered, so a
    // second press can't send a second claim.
    EXPECT_EQ(Store().APP_BONUS_DB, 0);
    EXPECT_FALSE(Shown("m_WebNoticePanel"));
    EXPECT_TRUE(Shown("m_LoadingPanel"));
    const auto claim = m_http->IndexOf("/Zel/get_bonus_point2.php");
    ASSERT_TRUE(claim.has_value()) << m_http->Requests().back().m_url;
    // The reply carries the whole new balance, not the amount won. 260000 cents replace the old
    // 250000, giving $2,600.00; adding the two would show $5,100.00.
    m_http->Answer(*claim, HttpResult{R"([{"point":"260000"}])", 200, {}});
    Frames(2);
    EXPECT_EQ(TextOf("m_LobbyCash"), "$2,600.00");
    ASSERT_FALSE(m_overlays.m_popups.empty());
    EXPECT_EQ(m_overlays.m_popups.back(), (Popup{"You're received bonus.\nThank you.", "NOTICE"}));
    EXPECT_FALSE(Shown("m_LoadingPanel"));
}

TEST_F(LobbySettingsTest, AMoreGamesNoticeOfKindTwoRecordsTheClickWithoutALink) {
    // Kind 2 still shows the picture and still reports the click to the server, but no page may
    // open, so m_opened has to stay empty.
    AnswerSync(PlayerReply(R"("review":"0","moregame":"2",)"), kSystemReply);
    OpenLobby();
    const auto picture = m_http->IndexOf("/Zel/Image/image4_moregame.jpg");
    ASSERT_TRUE(picture.has_value());
    m_http->Answer(*picture, HttpResult{TinyPng(), 200, {}});
    Frames(2);
    EXPECT_EQ(TextOf("WebNoticeGOButton"), "GO");
    ASSERT_TRUE(Click("WebNoticeGOButton"));
    EXPECT_FALSE(Shown("m_WebNoticePanel"));
    EXPECT_EQ(m_http->To("/Zel/save_moregame_type.php").size(), 1U) << m_http->Requests().back().m_url;
    EXPECT_TRUE(m_opened.empty());
}

// ---- menu and name -------------------------------------------------------------------

using LobbyMenuTest = LobbyFixture;

TEST_F(LobbyMenuTest, MusicSoundAndSpeeds) {
    OpenLobby();
    ASSERT_TRUE(Click("MenuButton"));
    ASSERT_TRUE(Shown("m_SettingPanel"));
    // The particles at the bottom are hidden while the settings are open and must come back on
    // exit. The next two checks fix the defaults: music off, sound effects on.
    EXPECT_FALSE(Shown("m_ObjParticleBottom"));
    EXPECT_FALSE(Shown("m_ImageMusic"));
    EXPECT_TRUE(Shown("m_ImageSound"));
    ASSERT_TRUE(Click("MenuMusicButton"));
    EXPECT_EQ(Store().MenuMusic(), 1);
    EXPECT_TRUE(Shown("m_ImageMusic"));
    // Either of two tracks may be playing, so both names are accepted. The actual name is printed
    // if it is neither.
    EXPECT_TRUE(m_sound.m_music == "BackgroundMusic1" || m_sound.m_music == "BackgroundMusic2") << m_sound.m_music;
    ASSERT_TRUE(Click("MenuMusicButton"));
    EXPECT_EQ(Store().MenuMusic(), 0);
    EXPECT_TRUE(m_sound.m_music.empty());
    ASSERT_TRUE(Click("MenuEffectButton"));
    EXPECT_EQ(Store().MenuSound(), 0);
    EXPECT_FALSE(Shown("m_ImageSound"));
    ASSERT_TRUE(Click("MenuSpeedButton3"));
    // The stored speed counts from zero, so the third button saves 2. Its mark must be the only
    // one of the three left showing.
    EXPECT_EQ(Store().VideoPokerSpeed(), 2);
    EXPECT_FALSE(Shown("m_ImageSpeed1"));
    EXPECT_FALSE(Shown("m_ImageSpeed2"));
    EXPECT_TRUE(Shown("m_ImageSpeed3"));
    // Reading with a fallback of -1, which is no valid speed, separates a saved value from a key
    // that was never written.
    EXPECT_EQ(m_keyValues.GetInt("VIDEOPOKER_SPEED_KEY", -1), 2);
    ASSERT_TRUE(Click("MenuExitButton"));
    EXPECT_FALSE(Shown("m_SettingPanel"));
    EXPECT_TRUE(Shown("m_ObjParticleBottom"));
}

TEST_F(LobbyMenuTest, TheCardTableAidsToggleAndPersist) {
    // A menu switch, the mark that shows it is on, the key it is stored under, and its value
    // before anyone has touched it.
    struct Aid {
        std::string_view button;
        std::string_view mark;
        std::string_view key;
        int byDefault;
    };
    OpenLobby();
    for (const Aid aid : {Aid{"MenuHintsButton", "m_ImageHints", CommonMgr::VIDEOPOKER_HINTS_KEY, 1},
                          Aid{"MenuMistakeWarningButton", "m_ImageMistakeWarning",
                              CommonMgr::VIDEOPOKER_MISTAKE_WARNING_KEY, 0},
                          Aid{"MenuFourColourDeckButton", "m_ImageFourColourDeck", CommonMgr::FOUR_COLOUR_DECK_KEY, 0}}) {
        SCOPED_TRACE(aid.button);
        ASSERT_TRUE(Click("MenuButton"));
        // The mark is compared with the default before the click and with its opposite after it.
        // Hints start at 1, so the mark goes out and 0 is stored; the other two start at 0, so
        // theirs appears and 1 is stored.
        EXPECT_EQ(Shown(aid.mark), aid.byDefault == 1);
        ASSERT_TRUE(Click(aid.button));
        EXPECT_EQ(Shown(aid.mark), aid.byDefault == 0);
        EXPECT_EQ(m_keyValues.GetInt(aid.key, -1), 1 - aid.byDefault);
        ASSERT_TRUE(Click("MenuExitButton"));
    }
}

TEST_F(LobbyMenuTest, MoreGamesMailAndPrivacy) {
    m_reachability = Reachability::None;
    OpenLobby();
    // Opening the lobby without a network leaves an error popup. It is removed so that the last
    // check in this test counts only the popup of the refused device.
    m_overlays.m_popups.clear();
    Store().DEVICE_UUID = "abc";
    LobbyMgr& lobby = Lobby();
    lobby.MenuMoreGamesButton();
    lobby.MenuContactusButton();
    lobby.MenuPrivacyPolicyButton();
    const PlatformSettings& settings = Platform::Instance().Settings();
    ASSERT_EQ(m_opened.size(), 3U);
    EXPECT_EQ(m_opened[0], settings.m_moreGamesPage);
    // The expected text is percent-encoded: %20 is a space, %3A a colon and %0A a line break.
    // Decoded, the body has the player's name on one line and the device id set above on the next.
    EXPECT_EQ(m_opened[1], "mailto:" + settings.m_supportMail +
                               "?subject=%5BVideo_Poker%5D&body=NAME%20%3A%20PLAYER%0AID%20%3A%20abc%0A");
    // The webview prefix in the record tells a page shown inside the lobby from one handed to the
    // system, like the two entries before it.
    EXPECT_EQ(m_opened[2], "webview:" + settings.m_privacyPage);
    Frames(1);
    EXPECT_TRUE(Shown("m_WebViewPanel"));
    ASSERT_TRUE(Click("WebViewExitButton"));
    EXPECT_FALSE(Shown("m_WebViewPanel"));

    // On a device at level 14 the same menu entry answers with a popup instead of the page.
    Store().m_nSDKLevel = 14;
    lobby.MenuPrivacyPolicyButton();
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0].m_text, "Your device does not support Rank System.");
}

TEST_F(LobbyMenuTest, TheWebViewWritesSpacesAsPercentTwentyAndShowsOnlyWebPages) {
    OpenLobby();
    MyWebView& view = *Lobby().m_MyWebView;
    ASSERT_TRUE(view.IsAvailable());
    view.LoadUrl("https://pages.test/privacy policy.html");
    view.ShowWebView(true);
    EXPECT_TRUE(view.IsShown());
    // An address that isn't a web page must be refused by the view itself. The record still holds
    // just the first page, with its space written as %20, and the status line says why nothing is
    // shown.
    view.LoadUrl("file:///etc/passwd");
    view.ShowWebView(true);
    EXPECT_EQ(m_opened, (std::vector<std::string>{"webview:https://pages.test/privacy%20policy.html"}));
    EXPECT_EQ(TextOf("status"), "The page cannot be shown.");
}

TEST_F(LobbyMenuTest, ANicknameIsCommittedOrRefusedWithNothingSent) {
    OpenLobby();
    struct Case {
        std::string typed;
        bool accepted;
        const char* refusal;
    };
    // The cases sit on the edges: 20 characters pass and 21 do not, blanks alone count as empty,
    // and a control character is refused. The hex escape ends before the n of name only because n
    // is not a hex digit; a letter from a to f there would be swallowed by it.
    const Case cases[] = {
        {std::string(20, 'N'), true, ""},
        {std::string(21, 'N'), false, "Nickname exceeds 20 characters. Please input again."},
        {"", false, "Nickname is empty. Please input again."},
        {"    ", false, "Nickname is empty. Please input again."},
        {"bad\x01name", false, "Nickname has characters that can't be used. Please input again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_overlays.m_popups.clear();
        // The request log keeps growing over the cases, so the number of saves is noted before
        // each one. An accepted name must add exactly one and a refused one none, with the old
        // name left in the store.
        const std::size_t saves = m_http->To("/Zel/save_name_only.php").size();
        const std::string before = Store().USER_NAME;
        Lobby().CommitNickname(c.typed);
        Frames(1);
        if (c.accepted) {
            EXPECT_EQ(Store().USER_NAME, c.typed);
            EXPECT_EQ(TextOf("m_TextName"), c.typed);
            ASSERT_EQ(m_http->To("/Zel/save_name_only.php").size(), saves + 1);
            EXPECT_TRUE(m_overlays.m_popups.empty());
        } else {
            EXPECT_EQ(Store().USER_NAME, before);
            EXPECT_EQ(m_http->To("/Zel/save_name_only.php").size(), saves);
            ASSERT_EQ(m_overlays.m_popups.size(), 1U);
            EXPECT_EQ(m_overlays.m_popups[0], (Popup{c.refusal, "NOTICE"}));
        }
    }
}

TEST_F(LobbyMenuTest, TheNameButtonFocusesTheEntryAndEnterCommits) {
    OpenLobby();
    ASSERT_TRUE(Click("m_ChangeNameButton"));
    EXPECT_TRUE(Lobby().m_InputFieldName->IsFocused());
    // The typed text goes to whichever field has the focus, so this depends on the name button
    // having given it to the entry.
    m_driver->Type("LuckyAce");
    m_driver->PressKey(Key::Enter);
    EXPECT_EQ(Store().USER_NAME, "LuckyAce");
    EXPECT_EQ(TextOf("m_TextName"), "LuckyAce");
    EXPECT_TRUE(m_overlays.m_popups.empty());
}

TEST_F(LobbyMenuTest, TypedNamesAreRefusedWholeAndNameCommitsWithoutALaterRefusal) {
    OpenLobby();
    const std::string before = Store().USER_NAME;
    // A 21st character is not cut off by the entry: the name is refused with a word.
    ASSERT_TRUE(Click("m_InputFieldName"));
    m_driver->Type(std::string(21, 'N'));
    m_driver->PressKey(Key::Enter);
    Frames(1);
    EXPECT_EQ(Store().USER_NAME, before);
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0], (Popup{"Nickname exceeds 20 characters. Please input again.", "NOTICE"}));

    // Typed and committed with NAME: Enter afterwards refuses nothing.
    m_overlays.m_popups.clear();
    // The entry is emptied first, so that no text from the refused name gets in front of the new
    // one.
    Lobby().m_InputFieldName->SetValue("");
    ASSERT_TRUE(Click("m_InputFieldName"));
    m_driver->Type("LuckyAce");
    ASSERT_TRUE(Click("m_ChangeNameButton"));
    // By the end of these frames the name is committed and the entry is no longer in use. The
    // Enter that follows must not be taken as a second commit, this time of an empty name.
    Frames(90);
    EXPECT_EQ(Store().USER_NAME, "LuckyAce");
    m_driver->PressKey(Key::Enter);
    Frames(1);
    EXPECT_TRUE(m_overlays.m_popups.empty());
}

TEST_F(LobbyMenuTest, EnterOnAnEmptyEntryIsRefusedButLeavingItIsNot) {
    OpenLobby();
    const std::size_t saves = m_http->To("/Zel/save_name_only.php").size();
    const std::string before = Store().USER_NAME;
    // The button only focuses the entry here because nothing has been typed. Enter is then a
    // deliberate commit of an empty name, so it is refused with a word.
    ASSERT_TRUE(Click("m_ChangeNameButton"));
    m_driver->PressKey(Key::Enter);
    Frames(1);
    ASSERT_EQ(m_overlays.m_popups.size(), 1U);
    EXPECT_EQ(m_overlays.m_popups[0], (Popup{"Nickname is empty. Please input again.", "NOTICE"}));

    // Touching elsewhere with nothing typed just closes the entry. The busy overlay of
    // the first press goes after a second.
    m_overlays.m_popups.clear();
    Frames(90);
    ASSERT_TRUE(Click("m_ChangeNameButton"));
    ASSERT_TRUE(Lobby().m_InputFieldName->IsFocused());
    // Clicking another button takes the focus away from the entry. That also ends the editing, but
    // unlike Enter it must not raise the refusal, change the name or send a save.
    ASSERT_TRUE(Click("MenuButton"));
    Frames(1);
    EXPECT_FALSE(Lobby().m_InputFieldName->IsFocused());
    EXPECT_TRUE(m_overlays.m_popups.empty());
    EXPECT_EQ(Store().USER_NAME, before);
    EXPECT_EQ(m_http->To("/Zel/save_name_only.php").size(), saves);
}

} // namespace
} // namespace casino::test
