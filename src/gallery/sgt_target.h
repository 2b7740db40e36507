#pragma once

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"

namespace casino {

class Animation;
class AnimationClip;
class GameObject;
class SGTGameController;

// One target riding a rail. It stands up when a wave shows it, drops after its time
// up or when it is hit, and reports a hit to the game controller. Its face pops up
// from behind the rail's plank; a clipping window hides it while it is down, so a shot
// never finds a target that is not standing.
class SGTTarget : public Component {
public:
    static constexpr std::string_view hitAnimation = "TargetHit";
    static constexpr std::string_view showAnimation = "TargetShow";
    static constexpr std::string_view hideAnimation = "TargetHide";
    // The face's height below its standing place while it is down.
    static constexpr float DOWN_OFFSET = 260.0F;

    SGTTarget(SGTGameController& controller, GameObject& face, Animation& animation)
        : m_controller(controller), m_face(face), m_animation(animation) {}

    // The clips of a target whose face stands at `up` (relative to the target).
    static void AddClips(Animation& animation, Vec3 up);

    void Update(float deltaSeconds) override;

    void HideTarget();
    void ShowTarget(float showDuration);
    void HitTarget(Vec2 hitPoint);

    bool IsHidden() const { return isHidden; }
    bool IsHit() const { return isHit; }
    bool IsUp() const { return !isHidden && !isHit; }
    GameObject& Face() const { return m_face; }

    float hideDelay = 0.0F;

private:
    Task Hide();
    Task Show(float showDuration);
    Task Hit();

    SGTGameController& m_controller;
    GameObject& m_face;
    Animation& m_animation;
    bool isHit = false;
    bool isHidden = true;
    // A show asked for while the face is rising: a second request is ignored.
    bool m_rising = false;
    TaskId m_pending{};
};

} // namespace casino
