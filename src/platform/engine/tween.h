#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/easing.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"

namespace casino {

class GameObject;
class Graphic;

struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend constexpr bool operator==(TweenId, TweenId) = default;
};

struct TweenOptions {
    Ease ease = Ease::Linear;
    // Seconds before the tween starts; the start value is taken when it starts.
    float delay = 0.0F;
    // Runs once the end value has been set. Not called for a cancelled tween, nor for
    // one whose target has been destroyed.
    std::function<void()> onComplete;
};

// Moves a property of an object from its value at the start to a target value over a
// time. Each tween belongs to its target object and dies with it.
//
// A task can await a tween instead of chaining completion callbacks:
//
//   co_await GetTweens().ScaleTo(card, {0.9F, 0.9F, 1.0F}, 0.08F);
//   co_await GetTweens().ScaleTo(card, {1.0F, 1.0F, 1.0F}, 0.12F, {.ease = Ease::OutBounce});
//
// The task resumes in the first task pass after the tween has ended, been cancelled or
// lost its target, so a cancelled tween never leaves its task waiting for ever.
class Tweens {
public:
    Tweens();

    TweenId MoveTo(GameObject& target, Vec3 localPosition, float seconds, TweenOptions options = {});
    TweenId ScaleTo(GameObject& target, Vec3 localScale, float seconds, TweenOptions options = {});
    // Euler angles in degrees about x, y and z.
    TweenId RotateTo(GameObject& target, Vec3 localRotation, float seconds, TweenOptions options = {});
    TweenId ColorTo(Graphic& target, Color color, float seconds, TweenOptions options = {});
    TweenId FadeTo(Graphic& target, float alpha, float seconds, TweenOptions options = {});
    // A number from `from` to `to`, handed to `apply` every frame (counting displays).
    TweenId Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> apply,
                  TweenOptions options = {});

    void Cancel(TweenId tween);
    // Sets a running tween's end value at once and runs its completion, as if its time
    // had run out (a delayed tween that has not started jumps to its end too).
    void Finish(TweenId tween);
    void CancelAll(const GameObject& target);
    bool IsRunning(TweenId tween) const;
    bool IsAnimating(const GameObject& target) const;
    std::size_t RunningCount() const { return m_running; }

    void Run(float deltaSeconds);

private:
    enum class Property { Position, Scale, Rotation, Color, Alpha, Value };
    struct Record {
        std::uint32_t generation = 1;
        std::uint64_t pass = 0;
        bool live = false;
        bool started = false;
        Property property = Property::Position;
        ObjectHandle owner;
        Graphic* graphic = nullptr;
        Color from;
        Color to;
        float duration = 0.0F;
        float elapsed = 0.0F;
        TweenOptions options;
        std::function<void(float)> apply;
    };
    TweenId Add(Property property, GameObject& owner, Graphic* graphic, Color to, float seconds,
                TweenOptions options, std::function<void(float)> apply = {});
    void Free(std::uint32_t index);
    Color Read(const Record& record, GameObject& owner) const;
    void Write(Record& record, GameObject& owner, Color value);

    std::vector<Record> m_records;
    std::vector<std::uint32_t> m_free;
    std::size_t m_running = 0;
    std::uint64_t m_pass = 0;
};

// What `co_await tweenId` waits on, in the tweens of the running engine.
struct TweenAwaiter {
    const Tweens* tweens = nullptr;
    TweenId id;
    bool await_ready() const noexcept { return tweens == nullptr || !tweens->IsRunning(id); }
    void await_suspend(Task::Handle task) const noexcept {
        task.promise().WaitUntil(
            [](const void* context) {
                const auto* self = static_cast<const TweenAwaiter*>(context);
                return !self->tweens->IsRunning(self->id);
            },
            this);
    }
    void await_resume() const noexcept {}
};
TweenAwaiter operator co_await(TweenId tween);

} // namespace casino
