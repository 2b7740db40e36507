/*
 * Runs a free bonus in which five balls are kicked and one prize is drawn. A press goes through
 * SocBallButton to Kick and on to Soc_MiniGameSelect, and the last ball starts Probe, which either
 * puts the balls back or uses up the bonus, pays the prize and hands over to DrawPrize for the
 * display. m_drawing is true from the last kick until the prize is shown or the try is refused;
 * meanwhile the panel cannot be closed. Each ball's m_kicked and its entry in
 * m_nSocMiniGameSelectIndex are reset together by ResetBalls.
 */
#include "lobby/shoot_out_game.h"

#include <string>

#include "lobby/bonus_art.h"
#include "lobby/lobby_art.h"
#include "lobby/lobby_mgr.h"
#include "minigame/connectivity_probe.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/panel.h"
#include "platform/engine/physics_2d.h"
#include "platform/engine/text.h"
#include "platform/random.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

namespace {

constexpr std::string_view kNotReady = "Shootout is not ready.\nPlease, try later.";
// The kick's numbers are taken as a change of velocity in canvas units per second, and
// the torque as a turn of ten degrees a second for each unit, so that with gravity
// pulling upward every ball leaves the top of the screen within a second or two.
constexpr float kTorqueDegreesPerUnit = 10.0F;

} // namespace

void SocBall::SocBallButton(GameObject& obj) {
    // A kicked ball ignores presses until Init clears the flag, so it counts once per round.
    if (m_kicked) {
        return;
    }
    // A refused press leaves m_kicked false, so the same ball can be pressed again once the
    // countdown has run out.
    if (!m_socReady) {
        CommonMgr::Instance().ShowKenoPopupCoroutine(kNotReady, BONUS_NOTICE_TITLE);
        JSAudioManager::PlaySoundEffect("Notice_Show");
        return;
    }
    JSAudioManager::PlaySoundEffect("ball_shot_1");
    // The number in the name starts at 1 ("Soc Ball (1)"), while m_nBallIndex starts at 0; the
    // first picks the kick, the second marks the ball as played.
    m_LobbyManager->Kick(*this, bonus_rules::BallNumberOfName(obj.Name()));
}

// The round is reset before the panel appears, so the last result and the flown balls are not
// seen.
void ShootOutGame::Open() {
    Soc_MiniGameShow();
    SetShown(m_ObjSocMiniGame, true);
}

void ShootOutGame::Close() {
    // A draw in progress still has to show its prize or put the balls back, so closing waits for
    // it.
    if (m_drawing) {
        return;
    }
    HidePanel();
    JSAudioManager::StopSoundEffect("stadium_4");
    if (Store().MenuMusic() == 1) {
        JSAudioManager::PlayBGM(Random::Instance().Range(0, 2) == 1 ? "BackgroundMusic2" : "BackgroundMusic1");
    }
}

// Starts a fresh round: the old prize is cleared, the stadium sound replaces the music, and the
// balls return to their starts. Close undoes the sound change, bringing music back only if the
// player's setting is on.
void ShootOutGame::Soc_MiniGameShow() {
    Soc_TextInfoBottom->SetText("Touch all balls");
    SetShown(m_TextSocResult, false);
    m_nSocMiniGame_Win = 0;
    m_drawing = false;
    JSAudioManager::StopBGM();
    JSAudioManager::PlaySoundEffect("stadium_4");
    ResetBalls();
    Soc_TextCurrentCash->SetText(FormatMoney(Store().Cash(), MoneyStyle::DollarsWithSign));
    m_SocExitButton->SetInteractable(true);
}

void ShootOutGame::ResetBalls() {
    m_nSocMiniGameSelectIndex = {};
    for (int i = 0; i < BALL_COUNT; ++i) {
        Init(i);
    }
}

// Puts one ball back at its start, ready to be kicked. The object and its body are both placed
// there, since the body carries the object once the world moves it.
void ShootOutGame::Init(int nBallIndex) {
    SocBall& ball = *m_SocBallObj.at(static_cast<std::size_t>(nBallIndex));
    ball.m_nBallIndex = nBallIndex;
    ball.m_kicked = false;
    ball.m_socReady = FreeBonusReady();
    // The handle is null on the first call; later it names the resting or flying body of the last
    // round, which must go before a new one takes over the object.
    if (!ball.rig.IsNull()) {
        m_SocPitch->DestroyBody(ball.rig);
    }
    const bonus_rules::PanelPoint start = bonus_rules::SHOOT_OUT_BALL_STARTS.at(static_cast<std::size_t>(nBallIndex));
    ball.Object().SetLocalPosition(Vec2{start.x, start.y});
    ball.Object().SetLocalRotation({});
    // Without gravity and without speed the ball rests here until Kick replaces its body.
    ball.rig = m_SocPitch->CreateBody({.position = {start.x, start.y}, .gravityScale = 0.0F, .object = ball.Object().Handle()},
                                      Shape2D::Circle(BALL_RADIUS));
}

void ShootOutGame::Update(float) {
    // The balls follow the shared countdown: ready exactly while it is at zero.
    const bool ready = FreeBonusReady();
    // This overwrites the false that Kick sets, so m_kicked, not m_socReady, is what stops a
    // second press on the same ball.
    for (SocBall* ball : m_SocBallObj) {
        ball->m_socReady = ready && !m_drawing;
    }
}

// Marks the ball as used, sends it flying and reports it to Soc_MiniGameSelect, which decides
// whether the round is complete.
void ShootOutGame::Kick(SocBall& ball, int ballNumber) {
    ball.m_kicked = true;
    ball.m_socReady = false;
    const bonus_rules::Kick kick = bonus_rules::DrawKick(ballNumber, Random::Instance());
    // For number 0 the ball keeps its resting body and does not fly, yet it still counts as kicked
    // below.
    if (ballNumber != 0) {
        // The resting body gives way to one that flies: drawn upward, with the kick's
        // speed and spin.
        const Vec2 at = m_SocPitch->Position(ball.rig);
        // The position had to be read first, because the handle names no body after this.
        m_SocPitch->DestroyBody(ball.rig);
        // The spin runs against the sideways direction: a torque of 12 with a positive sideways
        // speed gives -120 degrees a second, otherwise +120.
        const float spin = kick.sideways > 0 ? -1.0F : 1.0F;
        ball.rig = m_SocPitch->CreateBody(
            {.position = at,
             .velocity = {static_cast<float>(kick.sideways), static_cast<float>(kick.upward)},
             .angularVelocityDegrees = spin * static_cast<float>(kick.torque) * kTorqueDegreesPerUnit,
             .gravityScale = -1.0F,
             .object = ball.Object().Handle()},
            Shape2D::Circle(BALL_RADIUS));
    }
    Soc_MiniGameSelect(ball.m_nBallIndex);
}

// Records one kick and returns while any ball is still unkicked. The kick that fills the last
// entry locks the panel and starts the draw, whatever order the balls were played in.
void ShootOutGame::Soc_MiniGameSelect(int index) {
    m_nSocMiniGameSelectIndex.at(static_cast<std::size_t>(index)) = true;
    for (const bool kicked : m_nSocMiniGameSelectIndex) {
        if (!kicked) {
            return;
        }
    }
    // Set before the task starts, so Close is already blocked while the probe waits for its reply.
    m_drawing = true;
    m_SocExitButton->SetInteractable(false);
    StartTask(Probe());
}

// Decides whether the round counts. It needs a reply from the server and a bonus that is ready;
// failing either, the player gets a notice and a new set of balls.
Task ShootOutGame::Probe() {
    const bool online = co_await ConnectivityProbe();
    // Readiness is asked again here because the balls were checked when pressed, and time has
    // passed since, including the wait for the probe.
    if (!online || !FreeBonusReady()) {
        if (!online) {
            Store().internet_connect = false;
            Popup(BONUS_CONNECTION_REQUIRED, BONUS_NOTICE_TITLE);
        } else {
            Popup(kNotReady, BONUS_NOTICE_TITLE);
            JSAudioManager::PlaySoundEffect("Notice_Show");
        }
        // The free play was not used: the balls come back for another try.
        m_drawing = false;
        m_SocExitButton->SetInteractable(true);
        ResetBalls();
        co_return;
    }
    // From here the play is used: no later step puts the balls back, and they stay kicked until
    // Soc_MiniGameShow starts another round.
    RestartFreeBonus();
    const int drawn = Random::Instance().Range(0, bonus_rules::SHOOT_OUT_BALL_COUNT);
    // The draw is an index into the prize table, and the same index goes to ShootOutPrize, so the
    // amount shown and the amount paid come from one draw.
    m_nSocMiniGame_Win = bonus_rules::SHOOT_OUT_PRIZES.at(static_cast<std::size_t>(drawn));
    // Booked at the draw; the two seconds before it is shown change nothing.
    PayPrize(bonus_rules::ShootOutPrize(drawn));
    StartTask(DrawPrize());
}

// Only displays the result. The balance text is read from the store, which PayPrize has already
// been asked to credit, and is refreshed here so that it changes together with the prize.
Task ShootOutGame::DrawPrize() {
    co_await Wait(bonus_rules::SHOOT_OUT_PRIZE_DELAY_SECONDS);
    m_TextSocResult->SetText("$" + std::to_string(m_nSocMiniGame_Win));
    JSAudioManager::PlaySoundEffect("Scratch_win");
    Soc_TextInfoBottom->SetText("Congratulations!");
    SetShown(m_TextSocResult, true);
    Soc_TextCurrentCash->SetText(FormatMoney(Store().Cash(), MoneyStyle::DollarsWithSign));
    // The prize is held in whole dollars while FormatMoney takes cents, so a prize of 25 is passed
    // as 2500.
    LogPrize("Spin Get", FormatMoney(static_cast<std::int64_t>(m_nSocMiniGame_Win) * 100, MoneyStyle::DollarsWithSign),
             Store().USER_NAME);
    // The lock is lifted last, once the prize is on screen.
    m_drawing = false;
    m_SocExitButton->SetInteractable(true);
}

// Ties object names to members. The table is built once, on the first call, and its names must
// match those given in BuildShootOutPanel; index 0 of the ball array maps to "Soc Ball (1)".
const BoundFields<ShootOutGame>& ShootOutGame::Fields() {
    using G = ShootOutGame;
    static const BoundFields<G> fields{
        {"m_ObjSocMiniGame", &G::m_ObjSocMiniGame},
        {&G::m_SocBallObj, [](std::size_t i) { return "Soc Ball (" + std::to_string(i + 1) + ")"; }},
        {"Soc_TextCurrentCash", &G::Soc_TextCurrentCash},
        {"Soc_TextLeftTime", &G::Soc_TextLeftTime},
        {"Soc_TextInfoBottom", &G::Soc_TextInfoBottom},
        {"m_TextSocResult", &G::m_TextSocResult},
        {"m_SocExitButton", &G::m_SocExitButton},
        {"m_SocPitch", &G::m_SocPitch},
    };
    return fields;
}

// Builds the panel hidden, with its game component, then the children, and binds the fields at the
// end, when every named object exists.
void BuildShootOutPanel(GameObject& root, LobbyMgr& lobby, float depth) {
    using namespace lobby_art;
    GameObject& panel =
        AddPanel(root, "m_ObjSocMiniGame", {.size = {1920.0F, 1080.0F}, .depth = depth, .active = Activity::Inactive},
                 PanelStyle{.fill = Color::Rgb255(8, 40, 16, 245)})
            .Object();
    ShootOutGame& game = panel.AddComponent<ShootOutGame>();
    game.m_lobby = &lobby;
    // The pitch and the goal lie in the area where the balls are, so both let presses pass
    // through.
    AddImage(panel, "Pitch", {.position = {0.0F, 0.0F}, .size = {1500.0F, 860.0F}, .depth = 4.0F}, bonus_art::Pitch())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
    AddImage(panel, "Goal", {.position = {0.0F, 240.0F}, .size = {1100.0F, 360.0F}, .depth = 3.0F}, bonus_art::Goal())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
    AddText(panel, "Title", {.position = {0.0F, 475.0F}, .size = {1400.0F, 90.0F}}, "\u2605 PENALTY SHOOT-OUT \u2605",
            TextStyle{.fontSize = 68, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 200),
                      .outline = Color::Rgb255(10, 60, 20), .outlineWidth = 4},
            Color::White());
    // The balls fly on a world of their own, on the panel's own object so that its
    // coordinates are the panel's.
    GameObject& pitch = Spawn(panel, "m_SocPitch", {});
    PhysicsWorld2D& world = pitch.AddComponent<PhysicsWorld2D>();
    (void)world;
    for (int i = 0; i < ShootOutGame::BALL_COUNT; ++i) {
        const bonus_rules::PanelPoint start = bonus_rules::SHOOT_OUT_BALL_STARTS.at(static_cast<std::size_t>(i));
        ButtonLook look;
        look.sprite = bonus_art::Ball();
        // The button is 110 units wide, twice BALL_RADIUS, so the picture matches the circle of
        // the ball's body.
        Button& button = AddButton(pitch, "Soc Ball (" + std::to_string(i + 1) + ")",
                                   {.position = {start.x, start.y}, .size = {2.0F * ShootOutGame::BALL_RADIUS,
                                                                             2.0F * ShootOutGame::BALL_RADIUS}, .depth = -1.0F},
                                   look);
        SocBall& ball = button.Object().AddComponent<SocBall>();
        // SocBallButton uses this pointer without a check, so it is set before the click handler
        // is added.
        ball.m_LobbyManager = &game;
        ball.m_nBallIndex = i;
        // The handler refers to the ball component on the button's own object, which must
        // therefore stay as long as the button can be pressed.
        button.AddClickHandler([&ball](GameObject& pressed) { ball.SocBallButton(pressed); });
    }
    AddText(panel, "Soc_TextInfoBottom", {.position = {0.0F, -330.0F}, .size = {1200.0F, 70.0F}}, "Touch all balls",
            TextStyle{.fontSize = 54, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 200)}, kCream);
    AddText(panel, "m_TextSocResult", {.position = {0.0F, 250.0F}, .size = {800.0F, 180.0F}, .depth = -3.0F,
                                       .active = Activity::Inactive},
            "", TextStyle{.fontSize = 150, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 220),
                          .outline = Color::Rgb255(10, 60, 20), .outlineWidth = 6},
            Color::Rgb255(255, 236, 120));
    AddText(panel, "CashCaption", {.position = {-600.0F, -400.0F}, .size = {500.0F, 40.0F}}, "BALANCE",
            TextStyle{.fontSize = 30, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(panel, "Soc_TextCurrentCash", {.position = {-600.0F, -450.0F}, .size = {560.0F, 60.0F}}, "$0.00",
            TextStyle{.fontSize = 50, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kGold);
    AddText(panel, "TimeCaption", {.position = {600.0F, -400.0F}, .size = {500.0F, 40.0F}}, "NEXT SHOOT-OUT",
            TextStyle{.fontSize = 30, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(panel, "Soc_TextLeftTime", {.position = {600.0F, -450.0F}, .size = {500.0F, 60.0F}}, "Ready!",
            TextStyle{.fontSize = 50, .weight = FontWeight::Bold}, kCream);
    ButtonLook closeLook;
    closeLook.caption = "CLOSE";
    closeLook.captionStyle = TextStyle{.fontSize = 40, .weight = FontWeight::Bold};
    closeLook.sprite = Tile("bonus-soc-close", 300, 96, Color::Rgb255(40, 150, 60), Color::Rgb255(10, 70, 24), kGold);
    Button& close = AddButton(panel, "m_SocExitButton", {.position = {0.0F, -440.0F}, .size = {300.0F, 96.0F}}, closeLook);
    close.AddClickHandler([&game](GameObject&) { game.Soc_MiniGameExit(); });
    // Binding looks the objects up by name, so a child renamed above has to be renamed in Fields
    // too.
    BindFields(root, game, ShootOutGame::Fields());
}

} // namespace casino
