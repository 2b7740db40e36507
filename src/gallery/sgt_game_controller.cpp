/*
 * Runs one round of the shooting gallery, from READY? to the result screen. Start needs the bound
 * fields; it reads the targets, applies the level and starts the opening text. Update then drives
 * the clock, the rails and the waves, while Shoot looks for a standing face under the aim point
 * and HitBonus pays a hit into the shared balance at once. The round and magazine objects decide
 * what counts, and the code here draws their state. The flags isPaused and isGameOver decide which
 * input is still accepted.
 */
#include "gallery/sgt_game_controller.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "gallery/sgt_target.h"
#include "net/data_mgr.h"
#include "platform/engine/overlap.h"
#include "platform/engine/ui.h"
#include "platform/random.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

using namespace gallery;

namespace {

void Play(std::string_view clip) { JSAudioManager::PlaySoundEffect(clip); }

} // namespace

const BoundFields<SGTGameController>& SGTGameController::Fields() {
    using G = SGTGameController;
    // Built once, on the first call, and shared from then on. The strings must match the object
    // names of the scene builder, which the compiler cannot check. An array needs one entry here,
    // while its objects carry an index, as in m_shots[0].
    static const BoundFields<G> fields{
        {"movingTargets", &G::movingTargets},
        {"m_shots", &G::m_shots},
        {"bonusEffect", &G::bonusEffect},
        {"crosshair", &G::crosshair},
        {"ammoBar", &G::ammoBar},
        {"AmmoHolder/Empty", &G::ammoBarEmpty},
        {"gameCanvas", &G::gameCanvas},
        {"pauseCanvas", &G::pauseCanvas},
        {"gameOverCanvas", &G::gameOverCanvas},
        {"readyGoEffect", &G::readyGoEffect},
        {"m_scoreText", &G::m_scoreText},
        {"m_timeText", &G::m_timeText},
        {"m_progressText", &G::m_progressText},
        {"m_textCash", &G::m_textCash},
        {"m_textScore", &G::m_textScore},
        {"m_textGetCredits", &G::m_textGetCredits},
        {"SoundButton", &G::m_soundButton},
    };
    return fields;
}

// The pointers are filled in by Start, so this may not be called earlier.
SGTTarget& SGTGameController::Target(int index) const { return *m_targets.at(static_cast<std::size_t>(index)); }

int SGTGameController::StandingTargets() const {
    int standing = 0;
    for (const SGTTarget* target : m_targets) {
        standing += target->IsUp() ? 1 : 0;
    }
    return standing;
}

// ---- start ------------------------------------------------------------------------------

void SGTGameController::Start() {
    // Both are rebuilt from the controller's own settings, which replaces the defaults they were
    // constructed with. This must come before ApplyLevel, which adds time to the round and resizes
    // the magazine.
    m_round = GalleryRound(startDelay, timeLeft);
    m_magazine = Magazine(ammo);
    SetShown(gameOverCanvas, false);
    SetShown(pauseCanvas, false);
    for (GameObject* shot : m_shots) {
        SetShown(shot, false);
    }
    for (Text* effect : bonusEffect) {
        SetShown(effect, false);
    }
    // Shoot reuses this list for every face it tests; the reserve keeps it from growing during
    // play.
    m_found.reserve(16);
    // At zero, the first wave opens in the first playing frame instead of after a full showDelay.
    showDelayCount = 0.0F;
    Random& random = Random::Instance();
    for (std::size_t i = 0; i < movingTargets.size(); ++i) {
        GameObject& target = *movingTargets.at(i);
        m_targets.at(i) = target.GetComponent<SGTTarget>();
        // Every target gets its own size, never mirrored by the draw: only its rail's
        // direction decides which way it faces and rides.
        const int direction = target.LocalScale().x >= 0.0F ? 1 : -1;
        m_railDirection.at(i) = direction;
        const float size = TargetScaleX(random.Range(0.9F, 1.1F), direction);
        // Only x carries the sign. A draw of 0.95 on the left-running rail gives x -0.95 and y
        // 0.95, so the target is mirrored but not upside down.
        target.SetLocalScale({size, std::fabs(size), 1.0F});
        // Rail positions are kept in units of UNIT, the measure used by the speed, the edges and
        // the show area. MoveTargets multiplies back.
        m_targetX.at(i) = target.LocalPosition().x / UNIT;
    }
    ApplyLevel(currentLevel);
    for (SGTTarget* target : m_targets) {
        target->HideTarget();
    }
    SetShown(readyGoEffect, true);
    StartTask(ReadyGo());
    DrawCash();
    m_scoreText->SetText("0");
    DrawSoundSwitch();
    JSAudioManager::PlayBGM("sgt_music");
}

// A level outside the table changes nothing, so the values in force stay. The table counts from 0
// and the text from 1: level 0 is shown as LEVEL 1.
void SGTGameController::ApplyLevel(int level) {
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        return;
    }
    const Level& values = levels.at(static_cast<std::size_t>(level));
    m_progressText->SetText(fmt::format("LEVEL {}", level + 1));
    maximumTargets = values.maximumTargets;
    movingSpeed = values.movingSpeed;
    ammo = values.ammo;
    m_magazine.SetSize(ammo);
    // Adds the level's bonus to the time left. With a bonus of 5, a round of 30 seconds starts at
    // 35, and applying the same level again would add another 5.
    m_round.ApplyLevel(values);
    m_timeText->SetText(TimeText(m_round.TimeLeft()));
    // Not a count a running clock shows, so the next playing frame redraws the time.
    m_shownSeconds = -1;
    UpdateAmmo();
}

Task SGTGameController::ReadyGo() {
    readyGoEffect->SetText("READY?");
    GameObject& effect = readyGoEffect->Object();
    effect.SetLocalScale({0.3F, 0.3F, 1.0F});
    co_await GetTweens().ScaleTo(effect, {1.0F, 1.0F, 1.0F}, 0.35F, {.ease = Ease::OutBack});
    // GO! waits for both the pop-in and the start delay, whichever takes longer. Update moves the
    // phase on while this task is suspended; with a delay of 1 second, READY? stands for about
    // 0.65 seconds after its pop-in.
    co_await Until([this] { return m_round.Phase() != RoundPhase::Starting; });
    Play("DuckStart");
    readyGoEffect->SetText("GO!");
    effect.SetLocalScale({0.6F, 0.6F, 1.0F});
    co_await GetTweens().ScaleTo(effect, {1.3F, 1.3F, 1.0F}, 0.4F, {.ease = Ease::OutBack});
    co_await GetTweens().FadeTo(*readyGoEffect, 0.0F, 0.3F);
    SetShown(readyGoEffect, false);
    // The fade left the alpha at 0. It is restored after hiding, so the text does not flash and is
    // visible the next time it is shown.
    readyGoEffect->SetAlpha(1.0F);
}

// ---- frame ------------------------------------------------------------------------------

void SGTGameController::Update(float deltaSeconds) {
    // Comes before every return, so the crosshair follows the pointer during the countdown and
    // over the result too.
    crosshair->SetLocalPosition({GetInput().PointerPosition().x, GetInput().PointerPosition().y, -8.0F});
    if (m_round.Phase() == RoundPhase::Starting) {
        // Only the clock runs during the start delay: the targets stand still and no wave opens.
        m_round.Step(deltaSeconds);
        return;
    }
    // Stands before the game-over test, so the rails keep moving behind the result screen.
    MoveTargets(deltaSeconds);
    if (isGameOver) {
        return;
    }
    if (GetInput().WasPressed(Key::Space) || GetInput().WasPressed(Key::R)) {
        Reload();
    }
    // Step returns true in one step only, so GameOver runs once. There is no pause test here: a
    // pause holds the clock by setting the time scale to 0.
    const bool ended = m_round.Step(deltaSeconds);
    // The text is rebuilt only when the rounded second changes: 29.6 and 30.4 both show 30.
    const int seconds = static_cast<int>(std::lround(m_round.TimeLeft()));
    if (seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        m_timeText->SetText(TimeText(m_round.TimeLeft()));
    }
    if (ended) {
        GameOver();
        return;
    }
    showDelayCount -= deltaSeconds;
    if (showDelayCount <= 0.0F) {
        // Set afresh, not added to, so the time by which a frame overshoots is dropped and two
        // waves are at least showDelay apart.
        showDelayCount = showDelay;
        ShowTargets(maximumTargets);
    }
    if (GetInput().WasPressed(Key::P)) {
        isPaused ? Unpause() : Pause();
    }
}

void SGTGameController::MoveTargets(float seconds) {
    for (std::size_t i = 0; i < movingTargets.size(); ++i) {
        // The new position is stored first and then drawn, so ShowTargets, which runs later in the
        // same frame, picks from current places. Lowered targets ride along too.
        m_targetX.at(i) = RailStep(m_targetX.at(i), m_railDirection.at(i), movingSpeed, seconds, leftEdge, rightEdge);
        GameObject& target = *movingTargets.at(i);
        const Vec3 at = target.LocalPosition();
        target.SetLocalPosition({m_targetX.at(i) * UNIT, at.y, at.z});
    }
}

void SGTGameController::ShowTargets(int targetCount) {
    // May return fewer targets than asked, or none. For two targets it makes at most 10 picks, and
    // picks outside the show area or repeated within the wave are lost.
    const Wave wave = PickWave(Random::Instance(), m_targetX, targetCount, targetShowArea);
    for (const int index : wave.Targets()) {
        Target(index).ShowTarget(hideDelay);
    }
    // The streak starts again even if the wave is empty. Three hits in one wave pay 10, 20 and 30;
    // a target left standing from the wave before then pays by the new streak.
    m_round.NewWave();
}

// ---- shooting ---------------------------------------------------------------------------

void SGTGameController::Shoot(Vec2 aimPoint) {
    // After the final save nothing may pay again, so a game that is over takes no shot.
    if (!m_round.CanShoot() || isGameOver || isPaused || !m_magazine.Fire()) {
        // Fire is the last test in the condition, so a shot refused for any other reason takes no
        // round from the magazine.
        return;
    }
    Play(soundShot);
    UpdateAmmo();
    GameObject& mark = *m_shots.at(static_cast<std::size_t>(m_nextShot));
    // Kept before the counter moves on, because the hiding task needs the mark of this shot and
    // not the next one.
    const int markIndex = m_nextShot;
    m_nextShot = (m_nextShot + 1) % SHOT_MARKS;
    mark.SetLocalPosition({aimPoint.x, aimPoint.y, -6.0F});
    // HideShotMark leaves a used mark at scale 0.4, so it is set back before it is shown again.
    mark.SetLocalScale({1.0F, 1.0F, 1.0F});
    SetShown(&mark, true);
    StartTask(HideShotMark(markIndex));
    // The shot touches the faces under the aim point; a face that is down sits outside its
    // rail's window and is not found.
    for (std::size_t i = 0; i < movingTargets.size(); ++i) {
        SGTTarget& target = *m_targets.at(i);
        if (!target.IsUp()) {
            continue;
        }
        ObjectsAtPoint(target.Face(), aimPoint, m_found);
        if (!m_found.empty()) {
            target.HitTarget(aimPoint);
            // One shot hits at most one target, the one with the lowest index if faces overlap. A
            // shot that finds none has still used its round.
            return;
        }
    }
}

Task SGTGameController::HideShotMark(int mark) {
    GameObject& object = *m_shots.at(static_cast<std::size_t>(mark));
    co_await GetTweens().ScaleTo(object, {0.4F, 0.4F, 1.0F}, 0.12F);
    SetShown(&object, false);
}

void SGTGameController::Reload() {
    if (isGameOver || isPaused) {
        return;
    }
    // Fills the magazine whatever is left in it; reloading early neither loses nor gains rounds.
    m_magazine.Reload();
    UpdateAmmo();
    Play(soundReload);
}

void SGTGameController::UpdateAmmo() {
    // Both strips keep their left ends where the holder starts; their clipping windows
    // show the rounds left and the magazine's size.
    const auto fit = [this](GameObject& window, float rounds) {
        const float width = rounds * ammoBarWidth;
        window.SetSize({width, window.Size().y});
        // The position is the window's centre, so half the width puts its left edge at 0. For 3
        // rounds of width w the window is 3w wide and centred at 1.5w.
        window.SetLocalPosition({width / 2, 0.0F, window.LocalPosition().z});
        for (GameObject* strip : window.Children()) {
            // Undoes the window's shift for the strip inside. With a strip of 8w in a window of
            // 3w, x is 4w - 1.5w = 2.5w, so both left edges meet and the first three rounds show.
            strip->SetLocalPosition({strip->Size().x / 2 - width / 2, 0.0F, 0.0F});
        }
    };
    fit(*ammoBar, m_magazine.Left());
    fit(*ammoBarEmpty, static_cast<float>(m_magazine.Size()));
}

void SGTGameController::HitBonus(Vec2 hitPoint) {
    // Zero means the round is over. The method then leaves before anything is drawn or paid.
    const int points = m_round.Hit(hitTargetBonus);
    if (points == 0) {
        return;
    }
    Text& effect = *bonusEffect.at(static_cast<std::size_t>(m_nextBonus));
    m_nextBonus = (m_nextBonus + 1) % BONUS_EFFECTS;
    GameObject& object = effect.Object();
    // The text may still be floating from an earlier hit. Its old tweens would pull it away from
    // the new place and fade it out early.
    GetTweens().CancelAll(object);
    object.SetLocalPosition({hitPoint.x, hitPoint.y + 40.0F, -7.0F});
    object.SetLocalRotation({0.0F, 0.0F, static_cast<float>(Random::Instance().Range(-10, 10))});
    effect.SetText(fmt::format("+{}", points));
    effect.SetAlpha(1.0F);
    SetShown(&effect, true);
    GetTweens().MoveTo(object, {hitPoint.x, hitPoint.y + 160.0F, -7.0F}, 0.8F, {.ease = Ease::OutCubic});
    // The capture refers to the scene's own Text and not to a local of this method, so it stays
    // valid after the method returns.
    GetTweens().FadeTo(effect, 0.0F, 0.8F, {.ease = Ease::InQuad, .onComplete = [&effect] { SetShown(&effect, false); }});

    m_scoreText->SetText(std::to_string(m_round.Score()));
    // Pays this hit and not the total score, since earlier hits are already in the balance: a
    // third hit of 30 points adds 3000 cents.
    const std::int64_t cents = PointsToCents(points);
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(store.Cash() + cents);
    m_earned += cents;
    SaveBalance();
    DrawCash();
}

void SGTGameController::DrawCash() {
    m_textCash->SetText(FormatMoney(CommonMgr::Instance().Cash(), MoneyStyle::WholeNumber));
}

void SGTGameController::SaveBalance() {
    // Without a store there is nothing to save, and Instance is not called.
    if (!CommonMgr::Exists()) {
        return;
    }
    BookCashChange();
    CommonMgr::Instance().reflash_cash = true;
}

// ---- pause ------------------------------------------------------------------------------

void SGTGameController::Pause() {
    if (isGameOver) {
        return;
    }
    isPaused = true;
    // Stops the clock, the rails and the wave timer together. Shoot and Reload test isPaused
    // themselves, because input still arrives.
    GetEngine().SetTimeScale(0.0F);
    SetShown(pauseCanvas, true);
    SetShown(gameCanvas, false);
}

void SGTGameController::Unpause() {
    isPaused = false;
    // Returns to the game's own speed, which need not be 1.
    GetEngine().SetTimeScale(gameSpeed);
    SetShown(pauseCanvas, false);
    SetShown(gameCanvas, true);
}

void SGTGameController::ToggleSound() {
    CommonMgr& store = CommonMgr::Instance();
    store.SetMenuSound(store.MenuSound() == 1 ? 0 : 1);
    store.SaveSoundSetting();
    JSAudioManager::SetSoundEffect(store.MenuSound() == 1 ? AudioSwitch::On : AudioSwitch::Off);
    DrawSoundSwitch();
    // Comes after the switch has been set, so the click is played under the new setting.
    Play("ButtonClick");
}

// The switch is the player's one sound setting, shared with the lobby: drawn fully
// opaque when on and at half opacity when off.
void SGTGameController::DrawSoundSwitch() {
    // Any value other than 1 counts as off, as it does in ToggleSound.
    const bool on = CommonMgr::Instance().MenuSound() == 1;
    m_soundButton->SetCaption(on ? "SOUND ON" : "SOUND OFF");
    m_soundButton->Object().GetComponent<Image>()->SetAlpha(on ? 1.0F : 0.5F);
}

void SGTGameController::Exit() {
    Play("ButtonClick");
    if (m_earned > 0) {
        SaveBalance();
    }
    JSAudioManager::StopBGM();
    // Loading the lobby puts the time scale back to 1, so leaving from the pause screen
    // never leaves the lobby frozen.
    LoadGameScene(scene_names::LOBBY);
}

void SGTGameController::OnBackKey() {
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    // The back key is the game's pause input: it opens the pause screen and closes it;
    // over the result it leaves.
    if (isGameOver) {
        Exit();
    } else if (isPaused) {
        // A paused round is still in the Playing phase, so this test has to come before the next
        // one or the key would pause again.
        Unpause();
    } else if (m_round.Phase() == RoundPhase::Playing) {
        Pause();
    } else {
        // Reached during the start delay, when there is no play to pause, so the key leaves the
        // game.
        Exit();
    }
}

void SGTGameController::OnApplicationQuit() {
    if (m_earned > 0) {
        SaveBalance();
    }
}

void SGTGameController::OnDestroy() {
    // Covers a scene that is torn down without going through Exit or GameOver.
    JSAudioManager::StopBGM();
}

// ---- end --------------------------------------------------------------------------------

void SGTGameController::GameOver() {
    // Set first, so that shots, reloads and new pauses are refused from here on. Unpause does not
    // test this flag and still works below.
    isGameOver = true;
    if (isPaused) {
        // Also restores the time scale, which the pop-in of the result panel needs in order to
        // move.
        Unpause();
    }
    SetShown(pauseCanvas, false);
    m_textScore->SetText(ScoreText(m_round.Score()));
    // Takes the score as it is, because one point pays 100 cents, or one coin: a score of 120
    // reads GET 120 COINS.
    m_textGetCredits->SetText(CreditsText(m_round.Score()));
    SetShown(gameOverCanvas, true);
    GameObject& panel = gameOverCanvas->FindChild("Result Panel") != nullptr ? *gameOverCanvas->FindChild("Result Panel")
                                                                             : *gameOverCanvas;
    panel.SetLocalScale({0.6F, 0.6F, 1.0F});
    GetTweens().ScaleTo(panel, {1.0F, 1.0F, 1.0F}, 0.35F, {.ease = Ease::OutBack});
    SaveBalance();
    JSAudioManager::StopBGM();
    Play(soundGameOver);
}

} // namespace casino
