/*
 * Plays a free run of the jump runner, from the intro to the way out. A click on the start button
 * passes a connectivity probe and the free-play clock before StartGame wakes the character's body
 * and the pillar spawner. Update then copies the body's place to the character's picture and moves
 * the pillars, which pay as they are passed; a contact or the completing pillar leads to End.
 * Rules and constants use world units, while physics and pictures use canvas units, UNIT times
 * larger. Start must come first, because it records the labels' places and creates the physics
 * world.
 */
#include "jump/game_manager.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "jump/runner_parts.h"
#include "minigame/connectivity_probe.h"
#include "net/data_mgr.h"
#include "platform/engine/physics_2d.h"
#include "platform/engine/ui.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/platform.h"
#include "services/keno_popup_mgr.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino::jump {

namespace {

void Play(std::string_view clip) { JSAudioManager::PlaySoundEffect(clip); }

// Far enough on the full-height canvas for a label parked below or above to be out of
// sight.
constexpr float kOffscreen = 1200.0F;
// The tap label is parked sideways rather than up or down, so it has its own, larger distance.
constexpr float kTapOffscreen = 2500.0F;

} // namespace

const BoundFields<GameManager>& GameManager::Fields() {
    using G = GameManager;
    // Built once, on the first call. The scene's names differ from some members': "TapToJump"
    // fills tabLabel and "AreYouReady" fills readyLabel.
    static const BoundFields<G> fields{
        {"Player", &G::player},
        {"StartButton", &G::startButton},
        {"AreYouReady", &G::readyLabel},
        {"GameOver", &G::overLabel},
        {"TapToJump", &G::tabLabel},
        {"GameScore/Text", &G::scoreLabel},
        {"BestScore", &G::oldScoreLabel},
        {"DamageSprite", &G::damageSprite},
        {"cam", &G::cam},
        {"Pillars", &G::m_pillars},
        {"m_btnExit", &G::m_btnExit},
        {"m_CreditsText", &G::m_CreditsText},
        {"NextFreeTurnTimerText", &G::NextFreeTurnTimerText},
    };
    return fields;
}

Vec2 GameManager::PlayerPosition() const {
    // The body lives in canvas units, so the division gives world units back: x = -288 becomes -3.
    const Vec2 at = m_world->Position(m_playerBody);
    return {at.x / UNIT, at.y / UNIT};
}

bool GameManager::PlayerIsFalling() const { return m_world->Velocity(m_playerBody).y < 0.0F; }

// ---- start ------------------------------------------------------------------------------

void GameManager::Start() {
    GetEngine().SetTargetFrameRate(60);
    // The laid-out places are read before anything is parked, because the later slides use them as
    // their end or starting points.
    camPosition = cam->LocalPosition();
    posStartButton = startButton->LocalPosition();
    posReadyLabel = readyLabel->LocalPosition();
    posOverLabel = overLabel->LocalPosition();
    posTabLabel = tabLabel->LocalPosition();
    readyLabel->SetLocalPosition({posReadyLabel.x - kOffscreen, posReadyLabel.y, posReadyLabel.z});
    startButton->SetLocalPosition({posStartButton.x, posStartButton.y - kOffscreen, posStartButton.z});
    overLabel->SetLocalPosition({posOverLabel.x, posOverLabel.y + kOffscreen, posOverLabel.z});
    tabLabel->SetLocalPosition({posTabLabel.x + kTapOffscreen, posTabLabel.y, posTabLabel.z});
    SetShown(damageSprite, false);
    m_pillarList.reserve(64);

    // The world: the character waits still until the run starts, the ground is static
    // and the pillars are kinematic sensors.
    m_world = &cam->Find("World")->AddComponent<PhysicsWorld2D>(Vec2{0.0F, -GRAVITY * UNIT});
    playerPosition = {PLAYER_X * UNIT, 0.0F};
    m_playerBody = m_world->CreateBody({.position = playerPosition, .fixedRotation = true},
                                       Shape2D::Circle(PLAYER_RADIUS * UNIT));
    // Without this, gravity would pull the character down during the intro; StartPlayer enables
    // the body.
    m_world->SetEnabled(m_playerBody, false);
    // The box is 2 units high and centred 1 below GROUND_TOP, so its upper face lies exactly at
    // GROUND_TOP: centre -4.2, top -3.2.
    m_groundBody = m_world->CreateBody({.type = BodyType::Static, .position = {0.0F, (GROUND_TOP - 1.0F) * UNIT}},
                                       Shape2D::Box({60.0F * UNIT, 2.0F * UNIT}));
    m_world->AddContactListener(Object().Handle(), [this](const ContactEvent& event) { OnContact(event); });
    m_world->SetSmoothing(Smoothing::None);
    ShowIntro();
}

void GameManager::ShowIntro() {
    isGameStart = false;
    isGameOver = false;
    m_world->SetTransform(m_playerBody, playerPosition, 0.0F);
    player->Object().SetLocalPosition({playerPosition.x, playerPosition.y, -1.0F});
    player->OnRight();
    // Start parked this label to the left, but TweenMove places it at its `from` first, so it
    // rises from below.
    TweenMove(*readyLabel, {posReadyLabel.x, posReadyLabel.y - kOffscreen, posReadyLabel.z}, posReadyLabel);
    TweenMove(*tabLabel, tabLabel->LocalPosition(), posTabLabel);
    // The button follows the two labels 0.2 seconds later, still parked below the screen while it
    // waits.
    StartTask(DelayActoin(0.2F, startButton, {posStartButton.x, posStartButton.y - kOffscreen, posStartButton.z},
                          posStartButton));
    scoreLabel->SetText("$0");
    DrawCash(CommonMgr::Instance().Cash());
}

void GameManager::TweenMove(GameObject& object, Vec3 from, Vec3 to) {
    // The object jumps to `from` before sliding, so wherever it was beforehand has no effect on
    // the slide.
    object.SetLocalPosition(from);
    GetTweens().MoveTo(object, to, SLIDE_SECONDS, {.ease = Ease::OutQuad});
}

Task GameManager::DelayActoin(float seconds, GameObject* object, Vec3 from, Vec3 to) {
    // The object keeps its present place during the wait; the jump to `from` comes only
    // afterwards.
    co_await Wait(seconds);
    TweenMove(*object, from, to);
}

void GameManager::UpdateFreeGameTimer(float deltaSeconds) {
    // The call updates m_timer as well as returning the text, so availability has to be read after
    // it.
    const std::string text = StepFreePlayCountdown(m_timer, CommonMgr::Instance().JUMP_TIME_LEFT_SEC, deltaSeconds);
    m_isFreeTurnAvailable = m_timer.m_available;
    NextFreeTurnTimerText->SetText(m_isFreeTurnAvailable ? READY_TEXT : std::string_view(text));
}

// ---- run --------------------------------------------------------------------------------

void GameManager::Update(float deltaSeconds) {
    // Keys count only during a run, and Tap checks the game flags again because it is also the
    // handler of a screen tap.
    if (m_run.IsRunning() && (GetInput().WasPressed(Key::Space) || GetInput().WasPressed(Key::Up))) {
        Tap();
    }
    player->UpdateMovement(deltaSeconds);
    const Vec2 at = m_world->Position(m_playerBody);
    // The physics body leads and the picture follows; moving the picture alone would be undone at
    // the next update.
    player->Object().SetLocalPosition({at.x, at.y, -1.0F});
    player->Tilt(at.y / UNIT, m_world->Velocity(m_playerBody).y / UNIT);
    MovePillars(deltaSeconds);
    UpdateFreeGameTimer(deltaSeconds);
}

void GameManager::Tap() {
    if (isGameStart && !isGameOver) {
        OnJump();
    }
}

void GameManager::OnJump() {
    Play("Run_jump");
    // The result replaces the body's velocity instead of adding to it, so a tap during a fall is
    // not weakened by the falling speed. A jump of 6 units a second becomes 576 canvas units. The
    // sideways speed stays zero because the pillars move, not the character.
    const Jump jump = JumpRule(PlayerPosition().y, PLAYER_MASS);
    // A force over one step on a body at rest is that step's change of speed.
    m_world->SetVelocity(m_playerBody, {0.0F, jump.upwardSpeed * UNIT});
}

void GameManager::StartPlayer() {
    // The body takes part in the simulation from here on, and the jump that follows keeps the run
    // from opening with a plain fall.
    m_world->SetEnabled(m_playerBody, true);
    OnJump();
}

void GameManager::Run_FreeGameButtonClick() {
    Play("ButtonClick");
    StartTask(ConnectInternetToServer());
}

Task GameManager::ConnectInternetToServer() {
    // The probe is awaited, so the click handler returns at once and further clicks can arrive
    // before the answer does.
    const bool online = co_await ConnectivityProbe();
    if (!online) {
        ConnectInternetFail();
        co_return;
    }
    ConnectInternetSuccess();
}

void GameManager::ConnectInternetFail() {
    CommonMgr::Instance().internet_connect = false;
    CommonMgr::Instance().ShowKenoPopupCoroutine(CONNECTION_REQUIRED, "NOTICE");
}

void GameManager::ConnectInternetSuccess() {
    // Checked after the probe, not at the click: when two clicks are both waiting, the first to
    // finish starts the run and the second gets the notice.
    if (!m_isFreeTurnAvailable || isGameStart) {
        Play("Notice_Show");
        CommonMgr::Instance().ShowKenoPopupCoroutine(NOT_READY_TEXT, "NOTICE");
        return;
    }
    // The restart of the shared clock runs on the link's own object, so it reaches the
    // server although the player may leave at once.
    if (DataMgr* link = DataMgr::instance()) {
        link->StartTask(link->Set_QV_JumpGameTime());
    } else {
        log::Error("jump runner: there is no server link, so the free run is not recorded on the server");
    }
    // The shared seconds are refilled and the flag and timer reset together, so the old countdown
    // cannot offer another run before the next update.
    CommonMgr::Instance().JUMP_TIME_LEFT_SEC = FREE_PLAY_SECONDS;
    m_isFreeTurnAvailable = false;
    m_timer = FreePlayCountdown{};
    StartGame();
}

void GameManager::StartGame() {
    // A refused start leaves the labels, the body and the spawner untouched.
    if (!m_run.Start()) {
        return;
    }
    StopTask(m_spawner);
    // End does nothing while this is false, so it is set before the body wakes and can touch
    // anything.
    isGameStart = true;
    StartPlayer();
    m_spawner = StartTask(Spawner());
    TweenMove(*startButton, posStartButton, {posStartButton.x, posStartButton.y - kOffscreen, posStartButton.z});
    // The labels leave in turn: the button at once, this one after 0.2 seconds and the tap hint
    // after 0.5.
    StartTask(DelayActoin(0.2F, readyLabel, posReadyLabel, {posReadyLabel.x, posReadyLabel.y - kOffscreen, posReadyLabel.z}));
    StartTask(DelayActoin(0.5F, tabLabel, posTabLabel, {posTabLabel.x + kTapOffscreen, posTabLabel.y, posTabLabel.z}));
    // The exit button stays away during the run; End brings it back.
    SetShown(m_btnExit, false);
    LogEvent("Jump Start");
}

Task GameManager::Spawner() {
    while (m_run.IsRunning()) {
        // Waiting comes first, so the first pillar appears one spawnTime after the start.
        co_await Wait(spawnTime);
        // The run may have ended during the wait, and a pillar made now would appear after the
        // game is over.
        if (!m_run.IsRunning()) {
            co_return;
        }
        Random& random = Random::Instance();
        SpawnPillar(PILLAR_SPAWN_X, random.Range(PILLAR_DEPTH_MIN, PILLAR_DEPTH_MAX));
    }
}

void GameManager::SpawnPillar(float x, float depth) {
    GameObject* made = ObjectTemplates::Instantiate(PILLAR_TEMPLATE, *m_pillars, "pillar");
    if (made == nullptr) {
        return;
    }
    GameObject& object = *made;
    // Depth counts downwards, so a larger depth lowers the whole pillar together with its gap.
    const Vec2 at{x * UNIT, -depth * UNIT};
    object.SetLocalPosition({at.x, at.y, 0.0F});
    // Both centres are relative to the pillar's origin: 5.2 - 1.6 - 6 = -2.4 for the lower column
    // and 5.2 + 1.6 + 6 = 12.8 for the upper. The columns end at 3.6 and 6.8, leaving a gap 3.2
    // high; at depth 5 it spans -1.4 to 1.8 in the world.
    const float bottomCentre = GAP_CENTRE - GAP_HALF - PILLAR_LENGTH / 2;
    const float topCentre = GAP_CENTRE + GAP_HALF + PILLAR_LENGTH / 2;
    // One body carries both columns, so a single transform moves them together. As sensors they
    // report a touch without pushing the character, and OnContact tells them from the ground by
    // that.
    const BodyHandle body =
        m_world->CreateBody({.type = BodyType::Kinematic, .position = at},
                            Shape2D::Box({PILLAR_WIDTH * UNIT, PILLAR_LENGTH * UNIT}, {0.0F, bottomCentre * UNIT}).AsSensor());
    m_world->AddShape(body, Shape2D::Box({PILLAR_WIDTH * UNIT, PILLAR_LENGTH * UNIT}, {0.0F, topCentre * UNIT}).AsSensor());
    m_pillarList.push_back(&object.AddComponent<Pillar>(body));
}

void GameManager::MovePillars(float deltaSeconds) {
    // The pillars freeze where they are once the game is over, while the character may still be
    // falling.
    if (isGameOver) {
        return;
    }
    // The index advances only when the pillar is kept, since an erase moves the next pillar into
    // the same slot.
    for (std::size_t i = 0; i < m_pillarList.size();) {
        Pillar& pillar = *m_pillarList[i];
        GameObject& object = pillar.Object();
        const Vec3 at = object.LocalPosition();
        const float x = at.x / UNIT;
        // The ok mark makes a pillar count once, although it stays beyond the line for many
        // frames.
        if (!pillar.ok && x < PILLAR_COUNT_X) {
            pillar.SetOk();
            AddScore();
            // AddScore can complete the run through End, and then the remaining pillars must stay
            // still in this frame too.
            if (isGameOver) {
                return;
            }
        }
        if (x < PILLAR_REMOVE_X) {
            // The body is released while the pillar still exists to name it; after the erase
            // neither reference may be used.
            m_world->DestroyBody(pillar.Body());
            object.Destroy();
            m_pillarList.erase(m_pillarList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float next = (x - pillar.speed * deltaSeconds) * UNIT;
        object.SetLocalPosition({next, at.y, at.z});
        // The body is placed where the picture was just put, so what the player sees and what can
        // be hit stay aligned.
        m_world->SetTransform(pillar.Body(), {next, at.y}, 0.0F);
        ++i;
    }
}

void GameManager::AddScore() {
    const PillarPass pass = m_run.PillarPassed();
    // A pass that pays nothing leaves the score label, the sound and the balance alone.
    if (pass.cents == 0) {
        return;
    }
    scoreLabel->SetText(fmt::format("${}", m_run.Score()));
    Play("Run_good");
    UpdateCashByAnimation(pass.cents);
    // Completion comes after the payment, so the last pillar's pay is in the balance when End
    // books it.
    if (pass.completed) {
        CompleteGame();
    }
}

void GameManager::UpdateCashByAnimation(std::int64_t plus) {
    CommonMgr& store = CommonMgr::Instance();
    const std::int64_t balance = store.Cash();
    // A count still in progress continues from the figure on screen, so the display does not jump.
    // With 1100 stored and 1060 shown, a pay of 100 counts from 1060 to 1200, while the stored
    // balance becomes 1200 at once.
    m_counter.Start(m_counter.IsCounting() ? m_counter.Shown() : balance, balance + plus);
    store.SetCash(balance + plus);
    // Each pillar's pay is kept on the device and sent at once, so a run left or quit
    // part way, or a crash of the program, keeps everything paid so far.
    BookCashChange();
    store.reflash_cash = true;
    // The old timer is cancelled before a new one starts, or two of them would advance the same
    // counter.
    CancelInvoke("AddCashByAnimation");
    AddCashByAnimation();
    // The first step has just been drawn directly; the timer is needed only if the count is not
    // finished by it.
    if (m_counter.IsCounting()) {
        InvokeRepeating("AddCashByAnimation", 0.01F, 0.01F, [this] { AddCashByAnimation(); });
    }
}

void GameManager::AddCashByAnimation() {
    if (!m_counter.Tick()) {
        CancelInvoke("AddCashByAnimation");
    }
    // Drawn after the last step too, so the display ends on the final figure.
    DrawCash(m_counter.Shown());
}

void GameManager::DrawCash(std::int64_t cents) { m_CreditsText->SetText(FormatMoney(cents, MoneyStyle::DollarsWithoutSign)); }

// ---- contact ----------------------------------------------------------------------------

// Delivered after the physics step, so the character's body may be changed here.
void GameManager::OnContact(const ContactEvent& event) {
    // Only the start of a touch that involves the character matters, and the character may be
    // either of the two bodies.
    if (event.phase != ContactPhase::Begin || (event.a != m_playerBody && event.b != m_playerBody)) {
        return;
    }
    if (event.sensor) {
        // Tested before StopGame, which sets isGameOver and would suppress the effect.
        if (!isGameOver) {
            DamageEffect();
        }
        StopGame();
        return;
    }
    // The ground: the background stops and so does the character, where it is.
    player->OnStop();
    // After hitting a pillar the character still falls to the ground, and that landing must not
    // repeat the effect. A landing after a completed run is quiet for the same reason.
    if (!isGameOver) {
        DamageEffect();
    }
    StopGame();
    m_world->SetVelocity(m_playerBody, {});
    m_world->SetEnabled(m_playerBody, false);
}

// ---- end --------------------------------------------------------------------------------

void GameManager::StopGame() { End(Ending::Stopped); }

void GameManager::CompleteGame() { End(Ending::Completed); }

void GameManager::End(Ending ending) {
    // Lets the first ending win: a contact after completion changes neither the label nor the
    // booking.
    if (isGameOver || !isGameStart) {
        return;
    }
    m_run.Stop();
    isGameOver = true;
    if (ending == Ending::Completed) {
        Play("SpinCollect");
        overLabel->Find("Text")->GetComponent<Text>()->SetText("COMPLETE!");
    }
    // The spawner may be in the middle of its wait, so it is stopped here rather than left to
    // notice the end.
    StopTask(m_spawner);
    TweenMove(*overLabel, {posOverLabel.x, posOverLabel.y + kOffscreen, posOverLabel.z}, posOverLabel);
    BookCashChange();
    SetShown(m_btnExit, true);
    LogEvent(ending == Ending::Completed ? "Jump Complete" : "Jump Stop");
}

void GameManager::DamageEffect() {
    Play("Run_hit");
    Play("Run_death");
    StartTask(ShakeAndFlash());
}

Task GameManager::ShakeAndFlash() {
    // The view jumps 19.2 canvas units to the right and bounces back. The move is not awaited, so
    // the flashes below run alongside it.
    cam->SetLocalPosition({camPosition.x + 0.2F * UNIT, camPosition.y, camPosition.z});
    GetTweens().MoveTo(*cam, camPosition, 0.4F,
                       {.ease = Ease::OutBounce, .onComplete = [this] { cam->SetLocalPosition(camPosition); }});
    SetShown(damageSprite, true);
    // Two fades from clear to half opaque, 0.05 seconds apiece, finish well before the 0.4-second
    // shake.
    for (int flash = 0; flash < 2; ++flash) {
        damageSprite->SetColor({1.0F, 1.0F, 1.0F, 0.0F});
        co_await GetTweens().ColorTo(*damageSprite, {1.0F, 1.0F, 1.0F, 0.5F}, 0.05F);
    }
    damageSprite->SetColor({1.0F, 1.0F, 1.0F, 0.0F});
    SetShown(damageSprite, false);
}

void GameManager::LogEvent(std::string_view name) const {
    const CommonMgr& store = CommonMgr::Instance();
    // The balance sent at the end of a run includes its pay, which was stored pillar by pillar.
    Platform::Instance().Analytics().LogEvent(
        name, {{store.USER_NAME, FormatMoney(store.Cash(), MoneyStyle::DollarsWithoutSign)}});
}

// ---- leaving ----------------------------------------------------------------------------

void GameManager::ClickedExit() {
    Play("ButtonClick");
    // Everything paid is booked already; this sends whatever is still unsent.
    if (m_run.Paid() > 0) {
        BookCashChange();
    }
    LoadGameScene(scene_names::LOBBY);
}

// Leads to the lobby like the exit button; it does not restart the run in place.
void GameManager::ReloadGame() { ClickedExit(); }

void GameManager::OnBackKey() {
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    CommonMgr::Instance().ShowKenoPopupCoroutine(QUIT_QUESTION, KenoPopupMgr::QUIT_TITLE);
    Play("Notice_Show");
}

void GameManager::OnApplicationQuit() {
    // A run that has paid nothing has no change of its own to book.
    if (m_run.Paid() > 0) {
        BookCashChange();
    }
}

} // namespace casino::jump
