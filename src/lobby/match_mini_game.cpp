/*
 * Runs a pair-matching bonus game and builds its panel. Opening it fetches a set of pictures
 * behind the loading panel, falls back to built-in ones on failure or time-out, then deals a fresh
 * board and shows it. Start checks the connection and the free bonus before the cards accept taps;
 * each tap then runs a coroutine that turns one card and, on the second of a pair, removes both or
 * turns both back. The m_playing flag and the per-card clickable marks hold the stages apart, so
 * code that waits must leave both right on either side of the wait.
 */
#include "lobby/match_mini_game.h"

#include <span>
#include <string>

#include "lobby/bonus_art.h"
#include "lobby/lobby_art.h"
#include "lobby/lobby_mgr.h"
#include "minigame/busy_overlay.h"
#include "minigame/connectivity_probe.h"
#include "net/data_mgr.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/panel.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/http_task.h"
#include "platform/services/platform.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

namespace {

constexpr Vec3 kFull{1.0F, 1.0F, 1.0F};
// A tenth of the width at full height: a card squeezed to this looks edge-on, which hides the
// change of its sprite.
constexpr Vec3 kThin{0.1F, 1.0F, 1.0F};
constexpr float kShrinkSeconds = 0.08F;
constexpr float kGrowSeconds = 0.12F;
constexpr float kPairPause = 0.5F;
constexpr float kButtonsY = -390.0F;
// Start sits at minus this x and exit at plus it. With buttons 280 wide they cover -300 to -20 and
// 20 to 300, leaving a gap of 40.
constexpr float kExitX = 160.0F;

// The card must carry an Image component, because the pointer is dereferenced without a check.
Image& FaceOf(Button& card) { return *card.Object().GetComponent<Image>(); }

} // namespace

// A second call does nothing while a fetch is running or the panel is active. m_fetching is
// cleared in PicturesReady, so each way a fetch ends has to go through there, or the game could
// not be opened again.
void MatchMiniGame::Open() {
    if (m_fetching || m_MatchMiniGame->IsActiveSelf()) {
        return;
    }
    m_fetching = true;
    // The downloads may hang: after the time-out the program's own pictures are used.
    m_lobby->m_LoadingPanel->Show(bonus_rules::MATCH_PICTURES_TIMEOUT_SECONDS, [this] {
        // Stopped before the fallback is used: a fetch finishing later would call PicturesReady
        // again and deal a new board over the one in play.
        StopTask(m_fetch);
        log::Warn("match game: the pictures did not arrive in time; the game's own are used");
        PicturesReady(false);
    });
    // Started after the loading panel is shown, since with no DataMgr the task reaches HideLoading
    // without waiting for anything, and a panel shown after that would stay up.
    m_fetch = StartTask(FetchPictures());
}

// Fetches the pictures one after another and gives up at the first that fails to arrive or to
// decode. Pictures already stored in m_downloaded then do no harm, because PicturesReady(false)
// does not read them.
Task MatchMiniGame::FetchPictures() {
    DataMgr* const link = DataMgr::instance();
    if (link == nullptr) {
        PicturesReady(false);
        co_return;
    }
    // The addresses are copied into the coroutine's own strings, so the loop does not go back to
    // DataMgr after a wait.
    const std::array<std::string, bonus_rules::MATCH_PICTURE_COUNT> urls{link->urlWebMatch1, link->urlWebMatch2,
                                                                        link->urlWebMatch3, link->urlWebMatch4,
                                                                        link->urlWebMatch5};
    for (std::size_t i = 0; i < urls.size(); ++i) {
        const HttpResult reply = co_await AwaitGet(Platform::Instance().Http(), urls.at(i));
        Sprite picture;
        if (reply.IsSuccess()) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.m_text.data());
            picture = DecodeSprite("match-picture-" + std::to_string(i + 1), std::span(bytes, reply.m_text.size()));
        }
        if (picture == nullptr) {
            log::Warn("match game: the picture {} could not be fetched ({}); the game's own are used", urls.at(i),
                      reply.IsSuccess() ? "not a picture" : reply.m_error);
            PicturesReady(false);
            co_return;
        }
        m_downloaded.at(i) = std::move(picture);
    }
    PicturesReady(true);
}

// Common end of success, failure and time-out. The board is dealt before the panel is shown, so
// the player does not see the previous round's cards.
void MatchMiniGame::PicturesReady(bool downloaded) {
    m_fetching = false;
    m_lobby->HideLoading();
    // One set or the other: the five pictures of a board always belong together.
    m_drawnPictures = !downloaded;
    for (int i = 0; i < bonus_rules::MATCH_PICTURE_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_MatchSprite.at(at) = downloaded ? m_downloaded.at(at) : bonus_art::MatchFallbackPicture(i);
    }
    Match_Init();
    SetShown(m_MatchMiniGame, true);
}

// Refused during a round; Win clears m_playing, after which the panel can be hidden again.
void MatchMiniGame::Close() {
    if (m_playing) {
        return;
    }
    HidePanel();
}

void MatchMiniGame::ShowPrize() {
    Match_TextGetCash->SetText(FormatMoney(m_MatchGetCash, MoneyStyle::DollarsWithSign));
}

// Puts back everything a finished round changed: removed cards are inactive and thin, the exit was
// moved to the middle and the banner is up. The cards stay closed to taps until StartSequence
// opens them.
void MatchMiniGame::Match_Init() {
    m_playing = false;
    m_MatchGetCash = bonus_rules::MATCH_FIRST_PRIZE;
    m_mismatches = 0;
    ShowPrize();
    m_MatchCardIndex = bonus_rules::ShuffledMatchBoard(Random::Instance());
    for (Button* card : m_MatchCard) {
        // Tweens go first, as one still running would overwrite the scale set below.
        GetTweens().CancelAll(card->Object());
        FaceOf(*card).SetSprite(m_MatchQuestion);
        card->Object().SetActive(true);
        card->Object().SetLocalScale(kFull);
    }
    SetCardsClickable(false);
    m_MatchTouchFirstCard = false;
    m_MatchTouchSecondCard = false;
    m_MatchFirstCardIndex = -1;
    m_MatchSecondCardIndex = -1;
    m_MatchTouchIndex_1 = -1;
    m_MatchTouchIndex_2 = -1;
    SetShown(Match_BtnStart, true);
    SetShown(Match_BtnExit, true);
    Match_BtnExit->Object().SetLocalPosition(Vec2{kExitX, kButtonsY});
    SetShown(Match_ImgResult, false);
}

// This check alone does not stop a double press, because m_playing is set only after the
// connection probe; StartSequence therefore tests it again.
void MatchMiniGame::Match_MiniGameStart() {
    if (m_playing) {
        return;
    }
    JSAudioManager::PlaySoundEffect("ButtonClick");
    StartTask(StartSequence());
}

Task MatchMiniGame::StartSequence() {
    const bool online = co_await ConnectivityProbe();
    if (!online) {
        Store().internet_connect = false;
        Popup(BONUS_CONNECTION_REQUIRED, BONUS_NOTICE_TITLE);
        co_return;
    }
    // Two presses can both be waiting on the probe. From here to the assignment of m_playing there
    // is no wait, so the first to resume takes the round and the other leaves without using the
    // free bonus twice.
    if (m_playing) {
        co_return;
    }
    if (!FreeBonusReady()) {
        Popup("MATCH GAME is not ready.\nPlease, try later.", BONUS_NOTICE_TITLE);
        JSAudioManager::PlaySoundEffect("Notice_Show");
        co_return;
    }
    m_playing = true;
    SetShown(Match_BtnStart, false);
    SetShown(Match_BtnExit, false);
    RestartFreeBonus();
    SetCardsClickable(true);
}

// The cards keep their full colour all along: whether one takes a tap is the game's own
// mark, since a disabled button's faded look would dim the pictures being compared.
void MatchMiniGame::SetCardsClickable(bool clickable, int except) {
    // Every mark is rewritten, including those of removed cards, whose objects RemovePair has
    // already made inactive. The card numbered except stays closed even when the rest open.
    for (int i = 0; i < CARD_COUNT; ++i) {
        m_clickable.at(static_cast<std::size_t>(i)) = clickable && i != except;
    }
}

void MatchMiniGame::Match_CardOpen(int cardIndex) {
    if (!m_playing || !m_clickable.at(static_cast<std::size_t>(cardIndex))) {
        return;
    }
    StartTask(TurnSequence(cardIndex));
}

Task MatchMiniGame::TurnSequence(int cardIndex) {
    // Closes the whole board before the first wait, so no other tap can start a turn until this
    // one has finished or handed over to RemovePair or TurnBack.
    SetCardsClickable(false);
    JSAudioManager::PlaySoundEffect("Match_Pop1");
    const int picture = m_MatchCardIndex.at(static_cast<std::size_t>(cardIndex));
    if (m_MatchTouchFirstCard) {
        m_MatchTouchSecondCard = true;
        m_MatchTouchIndex_2 = cardIndex;
        m_MatchSecondCardIndex = picture;
    } else {
        m_MatchTouchFirstCard = true;
        m_MatchTouchIndex_1 = cardIndex;
        m_MatchFirstCardIndex = picture;
    }
    Button& card = *m_MatchCard.at(static_cast<std::size_t>(cardIndex));
    // The flip takes 0.08 s to shrink and 0.12 s to grow, with the sprite swapped at the narrowest
    // point between them.
    co_await GetTweens().ScaleTo(card.Object(), kThin, kShrinkSeconds);
    FaceOf(card).SetSprite(m_MatchSprite.at(static_cast<std::size_t>(picture)));
    co_await GetTweens().ScaleTo(card.Object(), kFull, kGrowSeconds);
    // Pictures are compared, not card positions. If cards 3 and 8 both hold picture 2, the values
    // are 2 and 2 and the pair goes; with pictures 2 and 4 both cards turn back. The touch indexes
    // are kept here because the calls below still need them.
    if (m_MatchTouchFirstCard && m_MatchTouchSecondCard) {
        const bool same = m_MatchFirstCardIndex == m_MatchSecondCardIndex;
        m_MatchTouchFirstCard = false;
        m_MatchTouchSecondCard = false;
        m_MatchFirstCardIndex = -1;
        m_MatchSecondCardIndex = -1;
        co_await Wait(kPairPause);
        if (same) {
            co_await RemovePair(m_MatchTouchIndex_1, m_MatchTouchIndex_2);
        } else {
            co_await TurnBack(m_MatchTouchIndex_1, m_MatchTouchIndex_2);
        }
    } else {
        // After a first card the board reopens without that card, so tapping it again cannot match
        // it with itself.
        SetCardsClickable(true, cardIndex);
    }
}

Task MatchMiniGame::RemovePair(int first, int second) {
    GameObject& a = m_MatchCard.at(static_cast<std::size_t>(first))->Object();
    GameObject& b = m_MatchCard.at(static_cast<std::size_t>(second))->Object();
    // The first tween is not awaited; both have the same length, so waiting for the second covers
    // the two.
    GetTweens().ScaleTo(a, kThin, kShrinkSeconds);
    co_await GetTweens().ScaleTo(b, kThin, kShrinkSeconds);
    a.SetActive(false);
    b.SetActive(false);
    JSAudioManager::PlaySoundEffect("SpinCollect");
    SetCardsClickable(true);
    // Any card still active means the round goes on. Only when the last pair has been made
    // inactive does the loop run through to Win.
    for (Button* card : m_MatchCard) {
        if (card->Object().IsActiveSelf()) {
            co_return;
        }
    }
    Win();
    co_await Wait(kPairPause);
    JSAudioManager::PlaySoundEffect("Scratch_win");
    SetShown(Match_ImgResult, true);
    SetShown(Match_BtnExit, true);
}

// Clears m_playing before the banner appears, so the cards marked clickable by RemovePair no
// longer react. The exit is placed here while still hidden, and RemovePair shows it after the
// pause; Match_Init later moves it back beside the start button.
void MatchMiniGame::Win() {
    // Booked the moment the last pair leaves; the banner half a second later shows it.
    m_playing = false;
    PayPrize(m_MatchGetCash);
    Match_TextResult->SetText("YOU WIN " + FormatMoney(m_MatchGetCash, MoneyStyle::DollarsWithSign) + "!");
    // Alone below the table, the exit stands in the middle.
    Match_BtnExit->Object().SetLocalPosition(Vec2{0.0F, kButtonsY});
    LogPrize("Spin Get", FormatMoney(m_MatchGetCash, MoneyStyle::DollarsWithSign), Store().USER_NAME);
}

// The prize is worked out afresh from the total number of misses, counted before the call, so the
// first miss passes 1. The board reopens only after both cards show their backs again.
Task MatchMiniGame::TurnBack(int first, int second) {
    ++m_mismatches;
    m_MatchGetCash = bonus_rules::MatchPrize(m_mismatches);
    ShowPrize();
    Button& a = *m_MatchCard.at(static_cast<std::size_t>(first));
    Button& b = *m_MatchCard.at(static_cast<std::size_t>(second));
    GetTweens().ScaleTo(a.Object(), kThin, kShrinkSeconds);
    co_await GetTweens().ScaleTo(b.Object(), kThin, kShrinkSeconds);
    FaceOf(a).SetSprite(m_MatchQuestion);
    FaceOf(b).SetSprite(m_MatchQuestion);
    GetTweens().ScaleTo(a.Object(), kFull, kGrowSeconds);
    co_await GetTweens().ScaleTo(b.Object(), kFull, kGrowSeconds);
    m_MatchTouchIndex_1 = -1;
    m_MatchTouchIndex_2 = -1;
    SetCardsClickable(true);
    JSAudioManager::PlaySoundEffect("Match_Fail");
}

const BoundFields<MatchMiniGame>& MatchMiniGame::Fields() {
    using G = MatchMiniGame;
    // Built once, on the first call, and kept for the program's life, so the returned reference
    // stays valid. The names must equal the object names given in BuildMatchPanel.
    static const BoundFields<G> fields{
        {"m_MatchMiniGame", &G::m_MatchMiniGame},
        {"m_MatchCard", &G::m_MatchCard},
        {"Match_BtnStart", &G::Match_BtnStart},
        {"Match_BtnExit", &G::Match_BtnExit},
        {"Match_ImgResult", &G::Match_ImgResult},
        {"Match_TextResult", &G::Match_TextResult},
        {"Match_TextLeftTime", &G::Match_TextLeftTime},
        {"Match_TextGetCash", &G::Match_TextGetCash},
    };
    return fields;
}

// Creates the panel inactive, which Open relies on when it tests whether the game is already
// showing. The prize and time texts set here are starting values; Match_Init rewrites the prize
// before the panel is shown.
void BuildMatchPanel(GameObject& root, LobbyMgr& lobby, float depth) {
    using namespace lobby_art;
    GameObject& panel =
        AddPanel(root, "m_MatchMiniGame", {.size = {1920.0F, 1080.0F}, .depth = depth, .active = Activity::Inactive},
                 PanelStyle{.fill = Color::Rgb255(16, 10, 40, 240)})
            .Object();
    MatchMiniGame& game = panel.AddComponent<MatchMiniGame>();
    game.m_lobby = &lobby;
    game.m_MatchQuestion = bonus_art::MatchCardBack();
    AddPanel(panel, "Frame", {.position = {0.0F, 10.0F}, .size = {1500.0F, 960.0F}, .depth = 2.0F},
             PanelStyle{.fill = Color::Rgb255(40, 6, 14, 230), .cornerRadius = 30.0F, .border = kGold, .borderWidth = 5.0F});
    AddText(panel, "Title", {.position = {0.0F, 420.0F}, .size = {1200.0F, 90.0F}}, "\u2665 CARD MATCH \u2660",
            TextStyle{.fontSize = 70, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 200),
                      .outline = kDeepGold, .outlineWidth = 3},
            kGold);
    AddText(panel, "Hint", {.position = {0.0F, 350.0F}, .size = {1300.0F, 44.0F}},
            "FIND THE FIVE PAIRS \u2022 EACH MISS COSTS $20.00",
            TextStyle{.fontSize = 32, .weight = FontWeight::Bold}, kCream.WithAlpha(0.85F));
    for (int i = 0; i < MatchMiniGame::CARD_COUNT; ++i) {
        // Two rows of five: card 7 has column 2, so x is -480 + 2 * 240 = 0, and it lies in the
        // lower row at y -150.
        const float x = -480.0F + static_cast<float>(i % 5) * 240.0F;
        const float y = i < 5 ? 150.0F : -150.0F;
        ButtonLook look;
        look.sprite = game.m_MatchQuestion;
        Button& card = AddButton(panel, "m_MatchCard[" + std::to_string(i) + "]",
                                 {.position = {x, y}, .size = {200.0F, 260.0F}}, look);
        // The index is captured by value, so each card keeps its own number after the loop moves
        // on.
        card.AddClickHandler([&game, i](GameObject&) { game.Match_CardOpen(i); });
    }
    AddText(panel, "PrizeCaption", {.position = {-500.0F, -350.0F}, .size = {400.0F, 40.0F}}, "PRIZE",
            TextStyle{.fontSize = 30, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(panel, "Match_TextGetCash", {.position = {-500.0F, -400.0F}, .size = {400.0F, 60.0F}}, "$200.00",
            TextStyle{.fontSize = 52, .weight = FontWeight::Bold}, kGold);
    AddText(panel, "TimeCaption", {.position = {500.0F, -350.0F}, .size = {400.0F, 40.0F}}, "NEXT FREE GAME",
            TextStyle{.fontSize = 30, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(panel, "Match_TextLeftTime", {.position = {500.0F, -400.0F}, .size = {400.0F, 60.0F}}, "Ready!",
            TextStyle{.fontSize = 52, .weight = FontWeight::Bold}, kCream);
    ButtonLook startLook;
    startLook.caption = "START";
    startLook.captionStyle = TextStyle{.fontSize = 44, .weight = FontWeight::Bold};
    startLook.sprite = Tile("bonus-match-start", 280, 100, Color::Rgb255(40, 190, 90), Color::Rgb255(10, 90, 40), kGold);
    Button& start = AddButton(panel, "Match_BtnStart", {.position = {-kExitX, kButtonsY}, .size = {280.0F, 100.0F}}, startLook);
    start.AddClickHandler([&game](GameObject&) { game.Match_MiniGameStart(); });
    ButtonLook exitLook;
    exitLook.caption = "CLOSE";
    exitLook.captionStyle = TextStyle{.fontSize = 40, .weight = FontWeight::Bold};
    exitLook.sprite = Tile("bonus-match-close", 280, 100, Color::Rgb255(120, 24, 40), Color::Rgb255(58, 6, 18), kGold);
    Button& exit = AddButton(panel, "Match_BtnExit", {.position = {kExitX, kButtonsY}, .size = {280.0F, 100.0F}}, exitLook);
    exit.AddClickHandler([&game](GameObject&) { game.Match_MiniGameExit(); });
    Panel& result = AddPanel(panel, "Match_ImgResult", {.position = {0.0F, 0.0F}, .size = {900.0F, 300.0F}, .depth = -5.0F,
                                                        .active = Activity::Inactive},
                             PanelStyle{.fill = Color::Rgb255(20, 100, 50, 245), .cornerRadius = 30.0F, .border = kGold,
                                        .borderWidth = 6.0F});
    AddText(result.Object(), "Text", {.position = {0.0F, 50.0F}, .size = {860.0F, 90.0F}}, "ALL PAIRS FOUND!",
            TextStyle{.fontSize = 66, .weight = FontWeight::Bold, .outline = Color::Rgb255(10, 60, 20), .outlineWidth = 3},
            Color::Rgb255(255, 236, 120));
    AddText(result.Object(), "Match_TextResult", {.position = {0.0F, -50.0F}, .size = {860.0F, 70.0F}}, "",
            TextStyle{.fontSize = 50, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kCream);
    // Comes last, because the objects must exist before their names can be tied to the fields.
    BindFields(root, game, MatchMiniGame::Fields());
}

} // namespace casino
