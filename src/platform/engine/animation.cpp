/*
 * Describes animation clips as timed steps and plays them as tweens. The AnimationClip methods
 * collect steps and keep the clip's length; Animation stores clips by name, and Play turns each
 * step into a delayed tween on the object its path names. One more tween, the clock, spans the
 * whole clip and stands for it: its identifier is what Play returns and what IsPlaying checks.
 * Only one clip plays at a time, because Play stops the previous one first.
 */
#include "platform/engine/animation.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/log.h"

namespace casino {

namespace {

// A step has a single Color for its target, so positions, scales and rotations travel in r, g and
// b. Play unpacks them with ToVec, which ignores the alpha.
Color FromVec(Vec3 v) { return {v.x, v.y, v.z, 0.0F}; }
Vec3 ToVec(Color c) { return {c.r, c.g, c.b}; }

} // namespace

AnimationClip& AnimationClip::Lasting(float seconds) {
    // Can lengthen a clip but not shorten it: Lasting(2) on a clip whose steps end at 3 seconds
    // leaves 3.
    m_length = std::max(m_length, seconds);
    return *this;
}

AnimationClip& AnimationClip::Add(Step step) {
    step.at = std::max(step.at, 0.0F);
    step.seconds = std::max(step.seconds, 0.0F);
    // The length follows the step that ends last, whatever the order of adding: a step at 1.5
    // lasting 0.5 makes it at least 2. Negative times were raised to zero above, so they cannot
    // shorten it.
    m_length = std::max(m_length, step.at + step.seconds);
    m_steps.push_back(std::move(step));
    return *this;
}

AnimationClip& AnimationClip::Move(float at, std::string path, Vec3 localPosition, float seconds, Ease ease) {
    return Add({Kind::Move, at, seconds, std::move(path), FromVec(localPosition), ease, {}});
}

AnimationClip& AnimationClip::Scale(float at, std::string path, Vec3 localScale, float seconds, Ease ease) {
    return Add({Kind::Scale, at, seconds, std::move(path), FromVec(localScale), ease, {}});
}

AnimationClip& AnimationClip::Rotate(float at, std::string path, Vec3 localRotation, float seconds, Ease ease) {
    return Add({Kind::Rotate, at, seconds, std::move(path), FromVec(localRotation), ease, {}});
}

AnimationClip& AnimationClip::Tint(float at, std::string path, Color color, float seconds, Ease ease) {
    return Add({Kind::Tint, at, seconds, std::move(path), color, ease, {}});
}

AnimationClip& AnimationClip::Fade(float at, std::string path, float alpha, float seconds, Ease ease) {
    // Play reads only the alpha of a Fade step, so the black in the other channels never reaches
    // the graphic.
    return Add({Kind::Fade, at, seconds, std::move(path), Color{0.0F, 0.0F, 0.0F, alpha}, ease, {}});
}

AnimationClip& AnimationClip::Call(float at, std::function<void()> event) {
    return Add({Kind::Call, at, 0.0F, {}, {}, Ease::Linear, std::move(event)});
}

void Animation::AddClip(AnimationClip clip) {
    // Replacing a clip of the same name keeps names unique, so FindClip has one possible match.
    const auto same = std::find_if(m_clips.begin(), m_clips.end(),
                                   [&](const AnimationClip& known) { return known.Name() == clip.Name(); });
    if (same != m_clips.end()) {
        *same = std::move(clip);
    } else {
        m_clips.push_back(std::move(clip));
    }
}

const AnimationClip* Animation::FindClip(std::string_view name) const {
    const auto found = std::find_if(m_clips.begin(), m_clips.end(),
                                    [&](const AnimationClip& clip) { return clip.Name() == name; });
    // Points into m_clips, so it holds only until the next AddClip, which may overwrite the clip
    // or move the whole vector.
    return found != m_clips.end() ? &*found : nullptr;
}

float Animation::Length(std::string_view name) const {
    const AnimationClip* clip = FindClip(name);
    return clip != nullptr ? clip->Length() : 0.0F;
}

TweenId Animation::Play(std::string_view name) {
    // Comes before the lookup, so asking for an unknown clip still ends the one that is playing.
    Stop();
    const AnimationClip* clip = FindClip(name);
    if (clip == nullptr) {
        log::Error("the object \"{}\" has no animation clip \"{}\"", Object().Name(), name);
        return {};
    }
    Tweens& tweens = GetTweens();
    GameObject& self = Object();
    for (const AnimationClip::Step& step : clip->m_steps) {
        const TweenOptions options{.ease = step.ease, .delay = step.at, .onComplete = {}};
        if (step.kind == AnimationClip::Kind::Call) {
            // An event becomes a tween of no length whose delay is the step's time. The function
            // is copied, not moved, so the clip can be played again.
            m_steps.push_back(tweens.Value(self, 0.0F, 0.0F, 0.0F, {}, {.delay = step.at, .onComplete = step.event}));
            continue;
        }
        GameObject* target = step.path.empty() ? &self : self.Find(step.path);
        if (target == nullptr) {
            // A missing target costs only its own step; the rest still play and the clock keeps
            // the clip's full length.
            log::Warn("the clip \"{}\" of \"{}\" names \"{}\", which is not there", clip->Name(), self.Name(),
                      step.path);
            continue;
        }
        Graphic* graphic = target->GetComponent<Graphic>();
        switch (step.kind) {
        case AnimationClip::Kind::Move:
            m_steps.push_back(tweens.MoveTo(*target, ToVec(step.to), step.seconds, options));
            break;
        case AnimationClip::Kind::Scale:
            m_steps.push_back(tweens.ScaleTo(*target, ToVec(step.to), step.seconds, options));
            break;
        case AnimationClip::Kind::Rotate:
            m_steps.push_back(tweens.RotateTo(*target, ToVec(step.to), step.seconds, options));
            break;
        case AnimationClip::Kind::Tint:
        case AnimationClip::Kind::Fade:
            if (graphic == nullptr) {
                log::Warn("the clip \"{}\" colours \"{}\", which draws nothing", clip->Name(), step.path);
            } else if (step.kind == AnimationClip::Kind::Tint) {
                m_steps.push_back(tweens.ColorTo(*graphic, step.to, step.seconds, options));
            } else {
                m_steps.push_back(tweens.FadeTo(*graphic, step.to.a, step.seconds, options));
            }
            break;
        case AnimationClip::Kind::Call: break;
        }
    }
    m_playingName = clip->Name();
    // The clock is a tween of its own over the whole length; its end finishes whatever
    // steps the frame timing left a frame short, so a task awaiting the clip finds every
    // object at its end.
    m_clock = tweens.Value(self, 0.0F, 1.0F, clip->Length(), {}, {.onComplete = [this] { FinishSteps(); }});
    return m_clock;
}

void Animation::FinishSteps() {
    // A step's event may play another clip, which replaces m_steps; finish a copy.
    const std::vector<TweenId> steps = std::move(m_steps);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    m_steps.clear();
    for (const TweenId step : steps) {
        GetTweens().Finish(step);
    }
}

// Cancels the steps, where FinishSteps would finish them. Cancelling the clock matters too: its
// callback holds `this` and would otherwise finish the steps of whichever clip plays by then.
void Animation::Stop() {
    Tweens& tweens = GetTweens();
    for (const TweenId step : m_steps) {
        tweens.Cancel(step);
    }
    m_steps.clear();
    tweens.Cancel(m_clock);
    m_clock = {};
    m_playingName.clear();
}

// Asks the clock and not m_playingName, which keeps its value after a clip has run to its end.
bool Animation::IsPlaying() const { return GetTweens().IsRunning(m_clock); }

} // namespace casino
