/*
 * Covers the scene with a dimmer and a turning mark while something is awaited. Two named timers
 * drive it: a repeating one turns the mark and a one-shot one ends the wait. Show starts them, and
 * Hide cancels both and drops the stored callback.
 */
#include "minigame/busy_overlay.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/panel.h"

namespace casino {

namespace {

constexpr std::string_view kTurn = "RotateLoadingMark";
constexpr std::string_view kTimeOut = "HideRoadingByOverTime";
constexpr Color kGold = Color::Rgb255(244, 203, 92);

} // namespace

// The timers are started by name, so each name is tied to its method here first.
void BusyOverlay::Awake() {
    Bind(std::string(kTurn), [this] { Turn(); });
    Bind(std::string(kTimeOut), [this] { TimeOut(); });
}

void BusyOverlay::Show() {
    // Cancelling first keeps a second Show from leaving two timers running, which would turn the
    // mark twice as fast.
    CancelInvoke(kTurn);
    InvokeRepeating(kTurn, 0.0F, TURN_PERIOD_SECONDS);
    Object().SetActive(true);
}

void BusyOverlay::Show(float timeoutSeconds, std::function<void()> onTimeOut) {
    Show();
    // Otherwise an older, earlier deadline could hide the overlay before the new one is due.
    CancelInvoke(kTimeOut);
    m_onTimeOut = std::move(onTimeOut);
    Invoke(kTimeOut, timeoutSeconds);
}

void BusyOverlay::Hide() {
    CancelInvoke(kTurn);
    CancelInvoke(kTimeOut);
    m_onTimeOut = nullptr;
    Object().SetActive(false);
}

bool BusyOverlay::IsShown() const { return Object().IsActiveSelf(); }

void BusyOverlay::Turn() {
    if (m_mark == nullptr) {
        return;
    }
    Vec3 rotation = m_mark->LocalRotation();
    // Kept within one turn, so the angle never grows without bound however long it spins.
    rotation.z = std::fmod(rotation.z + m_degreesPerTurn, 360.0F);
    m_mark->SetLocalRotation(rotation);
}

void BusyOverlay::TimeOut() {
    // The callback is taken out before Hide clears it, and runs last, so it may show the overlay
    // again without that being undone.
    std::function<void()> onTimeOut = std::exchange(m_onTimeOut, nullptr);
    Hide();
    if (onTimeOut) {
        onTimeOut();
    }
}

Sprite BusyMark() {
    return MakeSprite("busy-mark", 160, 160, [](Canvas& canvas) {
        for (int i = 0; i < 12; ++i) {
            const float angle = static_cast<float>(i) * (2.0F * std::numbers::pi_v<float> / 12.0F);
            // Opacity climbs from 0.15 at the first dot to 1.0 at the twelfth, with the dots 30
            // degrees apart.
            const float alpha = 0.15F + 0.85F * static_cast<float>(i) / 11.0F;
            canvas.FillCircle(80 + 58 * std::cos(angle), 80 + 58 * std::sin(angle), 11, kGold.WithAlpha(alpha));
        }
    });
}

BusyOverlay& AddBusyOverlay(GameObject& parent, BusyOverlayOptions options) {
    Panel& panel = AddPanel(parent, "m_LoadingPanel",
                            {.size = {1920.0F, 1080.0F}, .depth = options.depth, .active = Activity::Inactive},
                            PanelStyle{.fill = Color::Rgb255(0, 0, 0, 140)});
    Image& mark = AddImage(panel.Object(), "m_ImageLoadingMark", {.size = {160.0F, 160.0F}},
                           options.mark ? options.mark : BusyMark());
    return panel.Object().AddComponent<BusyOverlay>(&mark.Object(), options.degreesPerTurn);
}

} // namespace casino
