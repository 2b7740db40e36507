/*
 * Advances property changes over time in a pool of records. The starting methods pack their target
 * value into a Color and hand it to Add, which takes a free slot or appends one and returns its
 * index with its generation. Run then steps the live records: it reads the start value once the
 * delay is over, writes interpolated values, and at the end writes the target itself, frees the
 * slot and calls the completion. Freeing raises the generation, so ids of ended tweens stop
 * matching.
 */
#include "platform/engine/tween.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"

namespace casino {

namespace {

// A vector travels in r, g and b with alpha 0, so one Color interpolation also serves positions,
// scales and angles.
Color FromVec(Vec3 v) { return {v.x, v.y, v.z, 0.0F}; }
Vec3 ToVec(Color c) { return {c.r, c.g, c.b}; }

} // namespace

Tweens::Tweens() { m_records.reserve(256); }

TweenId Tweens::MoveTo(GameObject& target, Vec3 localPosition, float seconds, TweenOptions options) {
    return Add(Property::Position, target, nullptr, FromVec(localPosition), seconds, std::move(options));
}

TweenId Tweens::ScaleTo(GameObject& target, Vec3 localScale, float seconds, TweenOptions options) {
    return Add(Property::Scale, target, nullptr, FromVec(localScale), seconds, std::move(options));
}

TweenId Tweens::RotateTo(GameObject& target, Vec3 localRotation, float seconds, TweenOptions options) {
    return Add(Property::Rotation, target, nullptr, FromVec(localRotation), seconds, std::move(options));
}

TweenId Tweens::ColorTo(Graphic& target, Color color, float seconds, TweenOptions options) {
    return Add(Property::Color, target.Object(), &target, color, seconds, std::move(options));
}

TweenId Tweens::FadeTo(Graphic& target, float alpha, float seconds, TweenOptions options) {
    // The zeros are fillers: Write passes on just the alpha for this property.
    return Add(Property::Alpha, target.Object(), &target, Color{0.0F, 0.0F, 0.0F, alpha}, seconds,
               std::move(options));
}

TweenId Tweens::Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> apply,
                      TweenOptions options) {
    const TweenId id = Add(Property::Value, owner, nullptr, Color{to, 0.0F, 0.0F, 0.0F}, seconds,
                           std::move(options), std::move(apply));
    // Add takes no start value, so it is set here; Run does not overwrite it for Property::Value,
    // which has no object property to read.
    m_records[id.index].from = Color{from, 0.0F, 0.0F, 0.0F};
    return id;
}

TweenId Tweens::Add(Property property, GameObject& owner, Graphic* graphic, Color to, float seconds,
                    TweenOptions options, std::function<void(float)> apply) {
    std::uint32_t index = 0;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_records.size());
        m_records.emplace_back();
    }
    Record& record = m_records[index];
    record.live = true;
    // Added during pass 8, the record carries 8 and Run skips it until pass 9; added between
    // passes, it advances in the very next one.
    record.pass = m_pass;
    record.started = false;
    record.property = property;
    record.owner = owner.Handle();
    record.graphic = graphic;
    record.to = to;
    // A negative time becomes 0, which Run treats as finished once the delay is over.
    record.duration = std::max(seconds, 0.0F);
    record.elapsed = 0.0F;
    record.options = std::move(options);
    record.apply = std::move(apply);
    ++m_running;
    return TweenId{index, record.generation};
}

void Tweens::Free(std::uint32_t index) {
    Record& record = m_records[index];
    record.live = false;
    // Dropping both callbacks here releases what they captured when the tween ends, not when the
    // slot is next used.
    record.options.onComplete = nullptr;
    record.apply = nullptr;
    // Id {3, 1} stops matching once slot 3 moves to generation 2, even after a new tween takes the
    // slot.
    ++record.generation;
    m_free.push_back(index);
    --m_running;
}

// Ids of ended tweens are ignored. The property stays at the last value written, and onComplete is
// dropped without a call.
void Tweens::Cancel(TweenId tween) {
    if (IsRunning(tween)) {
        Free(tween.index);
    }
}

void Tweens::Finish(TweenId tween) {
    if (!IsRunning(tween)) {
        return;
    }
    Record& record = m_records[tween.index];
    GameObject* owner = record.owner.Get();
    if (owner != nullptr) {
        Write(record, *owner, record.to);
    }
    // Moved out before Free clears it and called afterwards, so the completion sees this tween as
    // ended and may start another in the same slot. It stays null when the owner is gone.
    std::function<void()> done = owner != nullptr ? std::move(record.options.onComplete) : nullptr;
    Free(tween.index);
    if (done) {
        done();
    }
}

void Tweens::CancelAll(const GameObject& target) {
    const ObjectHandle handle = target.Handle();
    for (std::uint32_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].live && m_records[i].owner == handle) {
            Free(i);
        }
    }
}

bool Tweens::IsRunning(TweenId tween) const {
    return tween.index < m_records.size() && m_records[tween.index].live &&
           m_records[tween.index].generation == tween.generation;
}

// Includes tweens still waiting out their delay, since a record is live from Add on.
bool Tweens::IsAnimating(const GameObject& target) const {
    const ObjectHandle handle = target.Handle();
    return std::any_of(m_records.begin(), m_records.end(),
                       [&](const Record& record) { return record.live && record.owner == handle; });
}

Color Tweens::Read(const Record& record, GameObject& owner) const {
    switch (record.property) {
    case Property::Position: return FromVec(owner.LocalPosition());
    case Property::Scale: return FromVec(owner.LocalScale());
    case Property::Rotation: return FromVec(owner.LocalRotation());
    case Property::Color: return record.graphic->GetColor();
    case Property::Alpha: return Color{0.0F, 0.0F, 0.0F, record.graphic->Alpha()};
    case Property::Value: return record.from;
    }
    return {};
}

void Tweens::Write(Record& record, GameObject& owner, Color value) {
    switch (record.property) {
    case Property::Position: owner.SetLocalPosition(ToVec(value)); break;
    case Property::Scale: owner.SetLocalScale(ToVec(value)); break;
    case Property::Rotation: owner.SetLocalRotation(ToVec(value)); break;
    case Property::Color: record.graphic->SetColor(value); break;
    case Property::Alpha: record.graphic->SetAlpha(value.a); break;
    case Property::Value:
        if (record.apply) {
            record.apply(value.r);
        }
        break;
    }
}

void Tweens::Run(float deltaSeconds) {
    // Tweens added by a completion start advancing in the next pass.
    ++m_pass;
    // Fixed before the loop because completions can append records, and those wait for the next
    // pass.
    const std::size_t count = m_records.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!m_records[i].live || m_records[i].pass == m_pass) {
            continue;
        }
        // The handle is resolved anew in each pass; a tween whose object is gone ends here without
        // a write or a completion.
        GameObject* owner = m_records[i].owner.Get();
        if (owner == nullptr) {
            Free(i);
            continue;
        }
        Record& record = m_records[i];
        record.elapsed += deltaSeconds;
        const float delay = record.options.delay;
        if (record.elapsed < delay) {
            continue;
        }
        if (!record.started) {
            record.started = true;
            if (record.property != Property::Value) {
                // Whatever else changed the property during the delay is thus part of the starting
                // point.
                record.from = Read(record, *owner);
            }
        }
        // With a delay of 0.5, a duration of 2 and 1.0 elapsed, progress is 0.25. A zero duration
        // skips the division and ends at once.
        const float progress = record.duration > 0.0F ? (record.elapsed - delay) / record.duration : 1.0F;
        if (progress < 1.0F) {
            Write(record, *owner, Lerp(record.from, record.to, Evaluate(record.options.ease, progress)));
            continue;
        }
        Write(record, *owner, record.to);
        std::function<void()> done = std::move(record.options.onComplete);
        Free(i);
        if (done) {
            done();
        }
    }
}

TweenAwaiter operator co_await(TweenId tween) {
    // Without an engine the awaiter holds null, and its await_ready lets the task go on without
    // suspending.
    const Engine* engine = Engine::Current();
    return TweenAwaiter{engine != nullptr ? &engine->GetTweens() : nullptr, tween};
}

} // namespace casino
