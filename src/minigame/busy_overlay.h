#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/layout.h"
#include "platform/engine/sprite.h"

namespace casino {

class GameObject;

// The busy overlay: a panel over the scene whose mark turns by 10 degrees every 0.1 s
// while the scene waits for the network. It sits on the panel object and shows or hides
// it; the reply hides it, or its one-shot time-out does.
//
//   BusyOverlay& busy = AddBusyOverlay(root, {.depth = -30});   // "m_LoadingPanel"
//   busy.Show(2.0F, [this] { Popup(CONNECTION_REQUIRED, "NOTICE"); });
//   ...
//   busy.Hide();                                              // the reply came
class BusyOverlay : public Component {
public:
    static constexpr float TURN_PERIOD_SECONDS = 0.1F;
    // Clockwise, as a spinner turns; a scene with a mark drawn the other way round passes
    // +10.
    static constexpr float TURN_DEGREES = -10.0F;

    explicit BusyOverlay(GameObject* mark, float degreesPerTurn = TURN_DEGREES)
        : m_mark(mark), m_degreesPerTurn(degreesPerTurn) {}

    void Awake() override;

    // Shows the overlay and turns its mark from now on (the first turn at once). Showing
    // it again restarts the turning; a pending time-out stays.
    void Show();
    // Shows it and hides it after `seconds` unless it is hidden first; `onTimeOut` runs
    // when the time-out hides it. A newer time-out replaces an older one.
    void Show(float timeoutSeconds, std::function<void()> onTimeOut = {});
    // Hides it, stops the mark and drops a pending time-out.
    void Hide();
    bool IsShown() const;

    GameObject* Mark() const { return m_mark; }

private:
    void Turn();
    void TimeOut();

    GameObject* m_mark;
    float m_degreesPerTurn;
    std::function<void()> m_onTimeOut;
};

// The mark of the busy overlay: twelve gold dots, fading round the circle.
Sprite BusyMark();

struct BusyOverlayOptions {
    float depth = -30.0F;
    // Nullptr: BusyMark().
    Sprite mark;
    float degreesPerTurn = BusyOverlay::TURN_DEGREES;
};

// A hidden full-screen dimmer "m_LoadingPanel" that takes every press, with the turning
// mark "m_ImageLoadingMark" at its centre.
BusyOverlay& AddBusyOverlay(GameObject& parent, BusyOverlayOptions options = {});

} // namespace casino
