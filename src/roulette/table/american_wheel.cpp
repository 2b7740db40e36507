#include "roulette/table/american_wheel.h"

#include <algorithm>
#include <cmath>

#include "net/data_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics_3d.h"
#include "platform/engine/ui.h"
#include "platform/random.h"
#include "roulette/rules/roulette_numbers.h"
#include "roulette/table/roulette_art.h"
#include "roulette/wheel/wheel_geometry.h"
#include "services/keno_popup_mgr.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"
#include "state/scene_names.h"

namespace casino {

namespace {

constexpr double kStepSeconds = 1.0 / roulette::wheel::STEPS_PER_SECOND;
// A long frame (a stall, a window drag) does not make the wheel race to catch up.
constexpr int kMaxStepsPerFrame = 12;
// The rolling sound starts a moment after the launch and stops once the ball rides in
// its pocket.
constexpr float kRollingSoundDelay = 0.1F;
constexpr float kRollingStopsBelow = 6.0F; // cm/s over the surface under the ball

} // namespace

// ---- the store's balance ----------------------------------------------------------------

std::int64_t StoreWallet::Balance() const {
    return CommonMgr::Instance().Cash();
}

void StoreWallet::SetBalance(const std::int64_t cents) {
    CommonMgr::Instance().SetCash(cents);
}

// ---- start and end ----------------------------------------------------------------------

void AmericanWheel::Awake() {
    m_book = std::make_unique<roulette::BetBook>(roulette::AmericanLayout(), m_wallet);
    m_wheel = std::make_unique<roulette::WheelSimulation>();
    Bind("EnableBets", [this] { EnableBets(); });
    Bind("ShowRLRebetTitle", [this] { SetShown(m_RebetTitle, true); });
    Bind("RLRebet", [this] { RLRebet(); });
    Bind("PlaySonudBallRolling", [this] {
        if (m_book->Spinning()) {
            JSAudioManager::PlaySoundEffect("wheel_sound", Sound::Loop::Forever);
            m_rolling = true;
        }
    });
}

void AmericanWheel::Start() {
    CommonMgr& store = CommonMgr::Instance();
    m_nRebetState = 1;
    SetShown(rebetCheckImg, true);
    SelectChip(roulette::ValidChipIndex(store.RouletteBetIndex()));
    SetShown(winPanel, false);
    SetShown(m_RebetTitle, false);
    resultText->SetText("");
    ShowHistory();
    RefreshBetButtons();
    UpdateBalace();
    ShowTableView();
    DrawWheel();
}

void AmericanWheel::ReturnStakes() {
    const std::int64_t before = m_wallet.Balance();
    if (m_book->Spinning()) {
        m_book->AbandonSpin();
    } else {
        m_book->EnableBets();
        m_book->ClearBets();
    }
    if (m_wallet.Balance() != before) {
        CommonMgr::Instance().SaveCash();
        SaveBalanceOnServer();
    }
}

void AmericanWheel::OnApplicationPause(const bool paused) {
    // The system may end a paused game without a word: chips lying on the table go back
    // to the balance that is saved now. A spin in play goes on when the game returns.
    if (paused && !m_book->Spinning() && !m_resultShowing) {
        ReturnStakes();
        RefreshPiles();
        RefreshBetButtons();
        UpdateBalace();
    }
}

void AmericanWheel::OnApplicationQuit() {
    ReturnStakes();
}

void AmericanWheel::OnDestroy() {
    if (m_rolling) {
        JSAudioManager::StopSoundEffect("wheel_sound");
    }
    ReturnStakes();
}

void AmericanWheel::ClickedExitButton() {
    // The button is off while the ball is in play; a press that slips through changes
    // nothing.
    if (m_book->Spinning()) {
        return;
    }
    PlaySound("press_but");
    ReturnStakes();
    LoadGameScene(scene_names::LOBBY);
}

void AmericanWheel::OnBackKey() {
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    // While the ball rolls there is nothing to close and no way out.
    if (m_book->Spinning()) {
        return;
    }
    CommonMgr::Instance().ShowKenoPopupCoroutine(QUIT_QUESTION, KenoPopupMgr::QUIT_TITLE);
    PlaySound("Notice_Show");
}

// ---- the wheel ----------------------------------------------------------------------------

void AmericanWheel::Update(const float deltaSeconds) {
    StepWheel(deltaSeconds);
    DrawWheel();
}

void AmericanWheel::StepWheel(const float deltaSeconds) {
    // The wheel keeps its own fixed step, so the result never depends on the frame rate.
    m_stepTime = std::min(m_stepTime + static_cast<double>(deltaSeconds), kStepSeconds * kMaxStepsPerFrame);
    while (m_stepTime >= kStepSeconds) {
        m_stepTime -= kStepSeconds;
        const roulette::WheelStepEvents events = m_wheel->Step();
        if (events.ballHoleDetector >= 0) {
            OnBallHole();
        }
        if (events.result.has_value()) {
            OnWheelResult(*events.result);
        }
    }
    if (m_rolling && m_wheel->BallSlideSpeed() <= kRollingStopsBelow) {
        m_rolling = false;
        JSAudioManager::StopSoundEffect("wheel_sound");
    }
}

void AmericanWheel::DrawWheel() {
    m_rotor->SetLocalRotation({0.0F, 0.0F, static_cast<float>(m_wheel->RotorAngleDegrees())});
    const roulette::WheelPoint at = m_wheel->BallPosition();
    const View3D view{.tiltDegrees = 0.0F, .origin = {0.0F, 0.0F}, .scale = roulette_art::WHEEL_PIXELS_PER_CM,
                      .sortByDepth = false};
    const ProjectedPose pose = Project(view, {at.x, at.y, at.z}, Quat{});
    ball->SetLocalPosition(Vec3{pose.position.x, pose.position.y, ball->LocalPosition().z});
}

void AmericanWheel::OnBallHole() {
    PlaySound("rl_ball_hole");
}

void AmericanWheel::Spin() {
    const roulette::BetRefusal refusal = m_book->StartSpin();
    if (refusal == roulette::BetRefusal::NothingToRepeat) {
        ShowNotice(NO_BET_TO_SPIN);
        return;
    }
    if (refusal != roulette::BetRefusal::None) {
        return;
    }
    PlaySound("press_but");
    ShowWheelView();
    if (m_litResult.has_value()) {
        LightResult(*m_litResult, false);
    }
    HideGameResultPanel();
    resultText->SetText("");
    m_wheelResultText->SetText("");
    m_wheelStatusText->SetText("NO MORE BETS");
    m_wheelBetText->SetText("TOTAL BET  " + FormatMoney(m_book->TotalBet(), MoneyStyle::WholeNumber));
    // The press came between two steps of the wheel; how far in is what the frame clock
    // left over, so the launch is not tied to the step's grid.
    m_wheel->Launch(Random::Instance(), static_cast<float>(m_stepTime / kStepSeconds));
    Invoke("PlaySonudBallRolling", kRollingSoundDelay);
    RefreshBetButtons();
    UpdateBalace();
    // The balance without the chips on the table reaches the server now, so a game cut
    // off mid-spin cannot be replayed from a balance that still held the stakes.
    SaveBalanceOnServer();
}

void AmericanWheel::OnWheelResult(const int number) {
    const std::optional<roulette::Settlement> settlement = m_book->SetResult(number);
    if (!settlement.has_value()) {
        return;
    }
    // The win is on the balance from now on, while the ball is still seen in its pocket,
    // so it is booked now: leaving before the table returns must not lose it.
    SaveBalanceOnServer();
    m_history.Push(number);
    UpdateBalace();
    m_resultShowing = true;
    m_wheelStatusText->SetText(settlement->totalWin > 0 ? "WIN" : "NO WIN");
    m_wheelResultText->SetText(roulette::NumberText(number));
    StartTask(ResultSequence(number, settlement->totalWin));
}

void AmericanWheel::ShowTableView() {
    SetShown(m_TableView, true);
    SetShown(m_WheelView, false);
}

void AmericanWheel::ShowWheelView() {
    SetShown(m_TableView, false);
    SetShown(m_WheelView, true);
}

void AmericanWheel::SaveBalanceOnServer() {
    BookCashChange();
}

} // namespace casino
