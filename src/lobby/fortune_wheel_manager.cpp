/*
 * Runs one spin of the wheel from click to counted-up balance. A click starts a connectivity
 * probe; if that succeeds and the free bonus is ready, the countdown restarts, a sector is drawn
 * and its prize is paid at once. Update then turns the wheel frame by frame until FinishSpin
 * brings it to rest and RewardCoins shows the prize. _isStarted marks the turn and holds off new
 * spins and closing, while two displayed amounts, kept apart from the store's balance, let the
 * prize appear only after the wheel stops. The builder at the end creates the panel and binds its
 * fields.
 */
#include "lobby/fortune_wheel_manager.h"

#include <string>

#include "lobby/bonus_art.h"
#include "lobby/bonus_rules.h"
#include "lobby/lobby_art.h"
#include "lobby/lobby_mgr.h"
#include "lobby/lobby_rules.h"
#include "minigame/connectivity_probe.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/panel.h"
#include "platform/engine/text.h"
#include "platform/random.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

namespace {

// UpdateCoinsAmount scales time by 2.0, which is 1 / 0.5, so this length and that factor have to
// change together.
constexpr float kCountUpSeconds = 0.5F;

bonus_art::WheelLook LookOfSeason() {
    return SeasonOfSkin(CommonMgr::Instance().SKIN_1) == Season::Halloween ? bonus_art::WheelLook::Halloween
                                                                           : bonus_art::WheelLook::Plain;
}

} // namespace

std::string FortuneWheelManager::WheelMoneyText(std::int64_t cents) {
    return FormatMoney(cents, MoneyStyle::DollarsWithoutSign);
}

// The season's pictures are set on each opening, so a changed skin shows without rebuilding the
// panel. While the wheel turns, the amounts must not be reloaded: the store's balance already
// holds the prize, and RewardCoins would add it to the display a second time.
void FortuneWheelManager::Open() {
    const bonus_art::WheelLook look = LookOfSeason();
    m_WheelFace->SetSprite(bonus_art::WheelFace(look));
    m_WheelPointer->SetSprite(bonus_art::WheelPointer(look));
    m_WheelHub->SetSprite(bonus_art::WheelHub(look));
    if (!_isStarted) {
        SetShown(m_SpinResultText, false);
        UpdateCashOnSpinShow();
    }
    SetShown(m_SpinPanel, true);
}

void FortuneWheelManager::Close() {
    // The prize of a turning wheel is booked already; the panel stays until it rests so
    // the player sees what was won.
    if (_isStarted) {
        return;
    }
    HidePanel();
}

// Both amounts start equal, so there is no gap to count up until a prize is won.
void FortuneWheelManager::UpdateCashOnSpinShow() {
    _currentCoinsAmount = Store().Cash();
    _previousCoinsAmount = _currentCoinsAmount;
    CurrentCoinsText->SetText(WheelMoneyText(_currentCoinsAmount));
}

// m_probing covers the wait for the network, when _isStarted is still false; without it, a second
// click would start a second probe.
void FortuneWheelManager::TurnWheelButtonClick() {
    if (_isStarted || m_probing) {
        return;
    }
    m_probing = true;
    StartTask(Probe());
}

Task FortuneWheelManager::Probe() {
    const bool online = co_await ConnectivityProbe();
    // Cleared before either outcome is handled, so the player can click again after a failed probe
    // or a bonus that is not ready.
    m_probing = false;
    if (online) {
        ConnectInternetSuccess();
    } else {
        Store().internet_connect = false;
        ConnectInternetFail();
    }
}

void FortuneWheelManager::ConnectInternetFail() { Popup(BONUS_CONNECTION_REQUIRED, BONUS_NOTICE_TITLE); }

void FortuneWheelManager::ConnectInternetSuccess() {
    if (_isStarted) {
        return;
    }
    if (!FreeBonusReady()) {
        JSAudioManager::PlaySoundEffect("Notice_Show");
        Popup("FREE Wheel is not ready.\nPlease, try later.", BONUS_NOTICE_TITLE);
        return;
    }
    // The free play is used up before the sector is drawn, so FreeBonusReady has the new countdown
    // to test from the moment the wheel starts.
    RestartFreeBonus();
    JSAudioManager::PlaySoundEffect("SpinWheel", Sound::Loop::Forever);
    TurnWheel();
}

// Decides the whole outcome before the wheel moves. The prize is read from the angle the wheel
// will rest at, so picture and payment agree: sector 2 gives a final angle of -1890, a resting
// angle of -90 and a prize of 14000 cents.
void FortuneWheelManager::TurnWheel() {
    _currentLerpRotationTime = 0.0F;
    const int sector = bonus_rules::DrawWheelSector(Random::Instance());
    _finalAngle = bonus_rules::WheelFinalAngle(sector);
    _isStarted = true;
    // Keeps the balance shown before the prize as the start of the count-up. PayPrize changes the
    // store and leaves both displayed amounts alone.
    _previousCoinsAmount = _currentCoinsAmount;
    m_prize = bonus_rules::WheelPrizeAt(bonus_rules::WheelRestingAngle(_finalAngle));
    PayPrize(m_prize);
    SpinGoButton->SetInteractable(false);
    m_SpinCloseButton->SetInteractable(false);
    SetShown(m_SpinResultText, false);
}

// The angle is worked out from the total time elapsed and not added up per frame, so uneven frames
// do not shift where the wheel stops. A long last frame is harmless, as WheelAngleAt returns the
// final angle from four seconds on.
void FortuneWheelManager::Update(float deltaSeconds) {
    if (!_isStarted) {
        return;
    }
    _currentLerpRotationTime += deltaSeconds;
    const float angle = bonus_rules::WheelAngleAt(_startAngle, _finalAngle, _currentLerpRotationTime);
    Circle->SetLocalRotation({0.0F, 0.0F, angle});
    if (_currentLerpRotationTime >= bonus_rules::WHEEL_SPIN_SECONDS) {
        FinishSpin();
    }
}

void FortuneWheelManager::FinishSpin() {
    _currentLerpRotationTime = bonus_rules::WHEEL_SPIN_SECONDS;
    _isStarted = false;
    // The next spin starts from this angle, while its final angle is measured from zero. After a
    // rest at -90, a spin to -1830 therefore turns 1740 degrees, not a fixed number of whole
    // turns.
    _startAngle = bonus_rules::WheelRestingAngle(_finalAngle);
    // The wheel rests exactly on the sector that pays.
    Circle->SetLocalRotation({0.0F, 0.0F, _startAngle});
    SpinGoButton->SetInteractable(true);
    m_SpinCloseButton->SetInteractable(true);
    RewardCoins(m_prize);
}

// Relies on _previousCoinsAmount still being the balance before the spin; the sum is the amount
// the count-up ends on.
void FortuneWheelManager::RewardCoins(std::int64_t awardCoins) {
    JSAudioManager::StopSoundEffect("SpinWheel");
    JSAudioManager::PlaySoundEffect("SpinCollect");
    // The prize itself was booked when the sector was drawn; here it is shown.
    _currentCoinsAmount = _previousCoinsAmount + awardCoins;
    LogPrize("Free SPin", Store().USER_NAME, WheelMoneyText(awardCoins));
    m_SpinResultText->SetText("YOU WIN " + FormatMoney(awardCoins, MoneyStyle::DollarsWithSign) + "!");
    SetShown(m_SpinResultText, true);
    StartTask(UpdateCoinsAmount());
}

// Counts the shown balance from the old amount to the new one over half a second. With a gap of
// 14000 cents, t = 0.25 gives a factor of 0.5 and shows 7000 cents more than before.
Task FortuneWheelManager::UpdateCoinsAmount() {
    float t = 0.0F;
    while (t < kCountUpSeconds) {
        const std::int64_t gap = _currentCoinsAmount - _previousCoinsAmount;
        const auto shown = _previousCoinsAmount + static_cast<std::int64_t>(static_cast<double>(gap) * (2.0 * static_cast<double>(t)));
        CurrentCoinsText->SetText(WheelMoneyText(shown));
        co_await NextFrame();
        t += GetEngine().DeltaTime();
    }
    // The loop ends without drawing the full amount, since the factor stays below 1 inside it.
    // These two lines show the exact sum and close the gap.
    _previousCoinsAmount = _currentCoinsAmount;
    CurrentCoinsText->SetText(WheelMoneyText(_currentCoinsAmount));
}

void FortuneWheelManager::OnDestroy() {
    // The spin sound loops forever, and RewardCoins, which normally stops it, is not reached when
    // the object goes away in mid-turn.
    if (_isStarted) {
        JSAudioManager::StopSoundEffect("SpinWheel");
    }
}

// Each name here must match the name of an object made in BuildFortuneWheelPanel; renaming one
// means changing both places.
const BoundFields<FortuneWheelManager>& FortuneWheelManager::Fields() {
    using M = FortuneWheelManager;
    static const BoundFields<M> fields{
        {"SpinGoButton", &M::SpinGoButton},
        {"Circle", &M::Circle},
        {"CurrentCoinsText", &M::CurrentCoinsText},
        {"NextFreeTurnTimerText", &M::NextFreeTurnTimerText},
        {"m_SpinCloseButton", &M::m_SpinCloseButton},
        {"m_SpinResultText", &M::m_SpinResultText},
        {"m_SpinPanel", &M::m_SpinPanel},
        {"m_WheelFace", &M::m_WheelFace},
        {"m_WheelPointer", &M::m_WheelPointer},
        {"m_WheelHub", &M::m_WheelHub},
    };
    return fields;
}

// Creates the objects with plain-season pictures and placeholder texts; Open puts in the season's
// look and the real balance before showing the panel.
void BuildFortuneWheelPanel(GameObject& root, LobbyMgr& lobby, float depth) {
    using namespace lobby_art;
    Panel& dim = AddPanel(root, "m_SpinPanel", {.size = {1920.0F, 1080.0F}, .depth = depth, .active = Activity::Inactive},
                          PanelStyle{.fill = Color::Rgb255(0, 0, 0, 200)});
    GameObject& panel = dim.Object();
    FortuneWheelManager& wheel = Spawn(panel, "SpinMgr", {}).AddComponent<FortuneWheelManager>();
    wheel.m_lobby = &lobby;

    AddImage(panel, "Burst", {.position = {-300.0F, -10.0F}, .size = {1000.0F, 1000.0F}, .depth = 2.0F},
             bonus_art::PrizeBurst())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
    // The face and the labels are children of Circle and turn with it. The hub and the pointer
    // hang on the panel and stay still.
    GameObject& circle = Spawn(panel, "Circle", {.position = {-300.0F, -40.0F}, .size = {820.0F, 820.0F}});
    AddImage(circle, "m_WheelFace", {.size = {820.0F, 820.0F}}, bonus_art::WheelFace(bonus_art::WheelLook::Plain));
    for (std::size_t i = 0; i < bonus_rules::WHEEL_SECTOR_ANGLES.size(); ++i) {
        const float angle = static_cast<float>(bonus_rules::WHEEL_SECTOR_ANGLES.at(i));
        // Adding 90 degrees measures the angle from the top instead of from the right. For 30
        // degrees, theta is 120 degrees and the label lands at about (-125, 217), up and to the
        // left, where a turn of -30 brings it under the pointer.
        const float theta = (90.0F + angle) * 3.14159265F / 180.0F;
        // The last three characters, the point and the cents, are cut off below, so "$20.00" is
        // drawn as "$20".
        const std::string label = FormatMoney(bonus_rules::WHEEL_SECTOR_PRIZES.at(i), MoneyStyle::DollarsWithSign);
        Text& text = AddText(circle, "Label[" + std::to_string(i) + "]",
                             {.position = {250.0F * std::cos(theta), 250.0F * std::sin(theta)},
                              .size = {170.0F, 60.0F}, .depth = -1.0F, .rotation = angle},
                             label.substr(0, label.size() - 3),
                             TextStyle{.fontSize = 46, .weight = FontWeight::Bold, .fit = TextFit::Shrink,
                                       .outline = Color::Rgb255(40, 0, 10), .outlineWidth = 3},
                             kCream);
        text.Object().SetInputBlocking(InputBlocking::Pass);
    }
    AddImage(panel, "m_WheelHub", {.position = {-300.0F, -40.0F}, .size = {190.0F, 190.0F}, .depth = -2.0F},
             bonus_art::WheelHub(bonus_art::WheelLook::Plain));
    AddImage(panel, "m_WheelPointer", {.position = {-300.0F, 385.0F}, .size = {110.0F, 140.0F}, .depth = -3.0F},
             bonus_art::WheelPointer(bonus_art::WheelLook::Plain));

    // The side board: title, balance, countdown, result and the buttons.
    GameObject& board = AddPanel(panel, "Board", {.position = {560.0F, 0.0F}, .size = {660.0F, 860.0F}},
                                 PanelStyle{.fill = Color::Rgb255(40, 6, 14, 240), .cornerRadius = 30.0F,
                                            .border = kGold, .borderWidth = 5.0F})
                            .Object();
    AddText(board, "Title", {.position = {0.0F, 350.0F}, .size = {600.0F, 80.0F}}, "FORTUNE WHEEL",
            TextStyle{.fontSize = 60, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 200),
                      .outline = kDeepGold, .outlineWidth = 3},
            kGold);
    AddText(board, "BalanceCaption", {.position = {0.0F, 260.0F}, .size = {600.0F, 44.0F}}, "BALANCE",
            TextStyle{.fontSize = 32, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(board, "CurrentCoinsText", {.position = {0.0F, 205.0F}, .size = {600.0F, 70.0F}}, "0.00",
            TextStyle{.fontSize = 58, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kGold);
    AddText(board, "TimerCaption", {.position = {0.0F, 120.0F}, .size = {600.0F, 44.0F}}, "NEXT FREE SPIN",
            TextStyle{.fontSize = 32, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(board, "NextFreeTurnTimerText", {.position = {0.0F, 65.0F}, .size = {600.0F, 70.0F}}, "Ready!",
            TextStyle{.fontSize = 58, .weight = FontWeight::Bold}, kCream);
    AddText(board, "m_SpinResultText", {.position = {0.0F, -40.0F}, .size = {620.0F, 80.0F}, .active = Activity::Inactive},
            "", TextStyle{.fontSize = 56, .weight = FontWeight::Bold, .fit = TextFit::Shrink,
                          .shadow = Color::Rgb255(0, 0, 0, 200), .outline = Color::Rgb255(120, 60, 0), .outlineWidth = 3},
            Color::Rgb255(255, 236, 120));
    ButtonLook spinLook;
    spinLook.caption = "SPIN";
    spinLook.captionStyle = TextStyle{.fontSize = 64, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 160)};
    spinLook.sprite = Tile("bonus-spin", 420, 140, Color::Rgb255(40, 190, 90), Color::Rgb255(10, 90, 40), kGold);
    Button& spin = AddButton(board, "SpinGoButton", {.position = {0.0F, -190.0F}, .size = {420.0F, 140.0F}}, spinLook);
    // The handler keeps a reference to the controller, so the controller has to live as long as
    // the button can be clicked.
    spin.AddClickHandler([&wheel](GameObject&) { wheel.TurnWheelButtonClick(); });
    ButtonLook closeLook;
    closeLook.caption = "CLOSE";
    closeLook.captionStyle = TextStyle{.fontSize = 40, .weight = FontWeight::Bold};
    closeLook.sprite = Tile("bonus-close", 300, 96, Color::Rgb255(120, 24, 40), Color::Rgb255(58, 6, 18), kGold);
    Button& close = AddButton(board, "m_SpinCloseButton", {.position = {0.0F, -340.0F}, .size = {300.0F, 96.0F}}, closeLook);
    close.AddClickHandler([&lobby](GameObject&) { lobby.ClickedSpinClose(); });
    // Binding comes last because it needs the named objects to exist.
    BindFields(root, wheel, FortuneWheelManager::Fields());
}

} // namespace casino
