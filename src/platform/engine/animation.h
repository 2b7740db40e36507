#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/easing.h"
#include "platform/engine/math.h"
#include "platform/engine/tween.h"

namespace casino {

// A named sequence of tweens with a length: each step starts some seconds into the clip
// and acts on the animated object or on an object below it, found by its path ("" is the
// animated object itself). A clip is a plain value; copy it onto as many objects as
// need it.
//
//   AnimationClip flip("Flip");
//   flip.Scale(0.0F, "", {0.0F, 1.0F, 1.0F}, 0.1F, Ease::InQuad)
//       .Call(0.1F, [view] { view->ShowFront(); })
//       .Scale(0.1F, "", {1.0F, 1.0F, 1.0F}, 0.1F, Ease::OutQuad);
//   flip.Length();   // 0.2 seconds
class AnimationClip {
public:
    explicit AnimationClip(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    // The end of its last step, or the length it was given if that is longer.
    float Length() const { return m_length; }
    // Makes the clip last at least this long, for a pause after the last step.
    AnimationClip& Lasting(float seconds);

    AnimationClip& Move(float at, std::string path, Vec3 localPosition, float seconds, Ease ease = Ease::Linear);
    AnimationClip& Scale(float at, std::string path, Vec3 localScale, float seconds, Ease ease = Ease::Linear);
    // Euler angles in degrees about x, y and z.
    AnimationClip& Rotate(float at, std::string path, Vec3 localRotation, float seconds, Ease ease = Ease::Linear);
    // The colour or the alpha of the target's graphic (image, text, panel).
    AnimationClip& Tint(float at, std::string path, Color color, float seconds, Ease ease = Ease::Linear);
    AnimationClip& Fade(float at, std::string path, float alpha, float seconds, Ease ease = Ease::Linear);
    // Runs `event` once the clip reaches `at` (a sound, a face shown).
    AnimationClip& Call(float at, std::function<void()> event);

private:
    friend class Animation;
    enum class Kind { Move, Scale, Rotate, Tint, Fade, Call };
    struct Step {
        Kind kind = Kind::Move;
        float at = 0.0F;
        float seconds = 0.0F;
        std::string path;
        Color to;
        Ease ease = Ease::Linear;
        std::function<void()> event;
    };
    AnimationClip& Add(Step step);

    std::string m_name;
    std::vector<Step> m_steps;
    float m_length = 0.0F;
};

// The clips of one object, played one at a time. Playing a clip starts it from its
// beginning and stops the one playing (whose objects stay where it left them). Awaiting
// what Play returns waits until the clip has played to its end or has been stopped:
//
//   Animation& animation = card.AddComponent<Animation>();
//   animation.AddClip(flip);
//   ...
//   co_await animation.Play("Flip");   // in a task; every step is at its end here
class Animation : public Component {
public:
    // Replaces a clip of the same name.
    void AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }
    // The clip's length in seconds; 0 for a name it does not have.
    float Length(std::string_view name) const;

    // Starts the clip. At its length every step is set to its end, even one that a slow
    // frame left short, and the clip is over. A name it does not have is logged and
    // returns a tween that is already over.
    TweenId Play(std::string_view name);
    // Stops the clip playing, leaving its objects as they are; its events still to come
    // do not run.
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const { return IsPlaying() && m_playingName == name; }

private:
    const AnimationClip* FindClip(std::string_view name) const;
    void FinishSteps();

    std::vector<AnimationClip> m_clips;
    std::vector<TweenId> m_steps;
    TweenId m_clock;
    std::string m_playingName;
};

} // namespace casino
