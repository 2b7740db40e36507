#pragma once

#include "platform/engine/component.h"
#include "platform/engine/physics_types.h"

namespace casino {

// The frame and fixed-step timing that every physics world shares: the engine steps the
// world from FixedUpdate, and between two steps the objects are drawn where their bodies
// were part of the way from the last step to the next one, unless smoothing is off.
class SteppedWorld : public Component {
public:
    // Objects are drawn between the last two steps unless this is set to None.
    void SetSmoothing(Smoothing smoothing) { m_smoothing = smoothing; }

    // One step of `seconds`, after which the objects stand where their bodies are. The
    // engine steps the world from FixedUpdate; tests may call this.
    void Step(float seconds) {
        Advance(seconds);
        PlaceObjects(1.0F);
        Deliver();
    }

    void Update(float deltaSeconds) override {
        m_clock.Frame(deltaSeconds);
        if (m_smoothing == Smoothing::Interpolate) {
            PlaceObjects(m_clock.Fraction());
        }
    }

    void FixedUpdate(float stepSeconds) override {
        m_clock.Stepped(stepSeconds);
        Advance(stepSeconds);
        PlaceObjects(m_smoothing == Smoothing::Interpolate ? m_clock.Fraction() : 1.0F);
        Deliver();
    }

protected:
    // Moves the bodies on by one step of `seconds`.
    virtual void Advance(float seconds) = 0;
    // Puts each object `fraction` of the way from its body's last place to its present one.
    virtual void PlaceObjects(float fraction) = 0;
    // Hands the step's contact events to the listeners.
    virtual void Deliver() = 0;

private:
    physics_detail::StepClock m_clock;
    Smoothing m_smoothing = Smoothing::Interpolate;
};

} // namespace casino
