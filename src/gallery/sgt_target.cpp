/*
 * Moves a target between down, rising, up and hit, pairing the animations with the flags that
 * decide whether a shot counts. Show, Hide and Hit run as tasks that share m_pending, so starting
 * one stops the one before it. Update drops a standing target by itself once its time is up.
 */
#include "gallery/sgt_target.h"

#include "gallery/sgt_game_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/game_object.h"
#include "state/js_audio_manager.h"

namespace casino {

void SGTTarget::AddClips(Animation& animation, Vec3 up) {
    const Vec3 down{up.x, up.y - DOWN_OFFSET, up.z};
    AnimationClip show{std::string(showAnimation)};
    // The zero-length move puts the face down before it rises: with up.y at 100 it starts from
    // -160.
    show.Move(0.0F, "Window/Face", down, 0.0F).Move(0.0F, "Window/Face", up, 0.25F, Ease::OutBack);
    show.Rotate(0.0F, "Window/Face", {}, 0.0F);
    animation.AddClip(show);
    AnimationClip hide{std::string(hideAnimation)};
    hide.Move(0.0F, "Window/Face", down, 0.25F, Ease::InQuad);
    animation.AddClip(hide);
    // A hit knocks the target back with a wobble, then it drops.
    AnimationClip hit{std::string(hitAnimation)};
    hit.Rotate(0.0F, "Window/Face", {0.0F, 0.0F, 18.0F}, 0.06F, Ease::OutQuad)
        .Rotate(0.06F, "Window/Face", {0.0F, 0.0F, -12.0F}, 0.08F, Ease::InOutQuad)
        .Rotate(0.14F, "Window/Face", {}, 0.06F)
        .Tint(0.0F, "Window/Face", Color::Rgb255(255, 150, 150), 0.05F)
        .Tint(0.1F, "Window/Face", Color::White(), 0.1F)
        .Move(0.2F, "Window/Face", down, 0.2F, Ease::InQuad);
    animation.AddClip(hit);
}

void SGTTarget::Update(float deltaSeconds) {
    if (!IsUp()) {
        return;
    }
    hideDelay -= deltaSeconds;
    if (hideDelay <= 0.0F) {
        m_animation.Play(hideAnimation);
        // Set as the drop begins, so a falling face can no longer be hit.
        isHidden = true;
    }
}

void SGTTarget::HideTarget() {
    StopTask(m_pending);
    m_pending = StartTask(Hide());
}

Task SGTTarget::Hide() {
    // A stopped Show never reaches its own reset, and a flag left true would make ShowTarget
    // refuse later requests.
    m_rising = false;
    m_animation.Play(hideAnimation);
    co_await NextFrame();
    isHidden = true;
    isHit = false;
}

void SGTTarget::ShowTarget(float showDuration) {
    if (!isHidden || m_rising) {
        return;
    }
    StopTask(m_pending);
    m_pending = StartTask(Show(showDuration));
}

Task SGTTarget::Show(float showDuration) {
    m_rising = true;
    m_animation.Play(showAnimation);
    // The target stays hidden until the clip ends, so it cannot be hit while rising and its
    // standing time starts at full height.
    co_await Wait(m_animation.Length(showAnimation));
    m_rising = false;
    isHidden = false;
    hideDelay = showDuration;
}

void SGTTarget::HitTarget(Vec2 hitPoint) {
    if (!IsUp()) {
        return;
    }
    // Set before HitBonus runs, so IsUp is already false there and a second shot is ignored.
    isHit = true;
    StopTask(m_pending);
    m_pending = StartTask(Hit());
    m_controller.HitBonus(hitPoint);
    JSAudioManager::PlaySoundEffect(SGTGameController::soundHit);
}

Task SGTTarget::Hit() {
    co_await m_animation.Play(hitAnimation);
    isHidden = true;
    isHit = false;
}

} // namespace casino
