#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/handle.h"

namespace casino {

// The physics worlds take canvas units (the game's own units) and hand the engines
// metres, at this many canvas units to the metre. Both engines are tuned for bodies of
// a few centimetres to a few metres, and Box2D moves a body at most 2 m per step.
inline constexpr float kUnitsPerMetre = 100.0F;

// Names a body (or a trigger) of one physics world without owning it. The generation
// changes whenever the world reuses the slot, so a handle kept past its body's
// destruction resolves to nothing and every call made with it does nothing.
struct BodyHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    friend constexpr bool operator==(BodyHandle, BodyHandle) = default;
};

enum class BodyType { Static, Kinematic, Dynamic };

enum class ContactPhase { Begin, End };

// Two bodies began or ceased touching during a step. When one of them is a sensor (a
// 2D sensor shape or a 3D trigger), `a` is the sensor and `sensor` is true; a sensor
// reports a body entering as Begin and leaving as End. The objects are the ones the
// bodies drive, if any.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Begin;
    BodyHandle a;
    BodyHandle b;
    ObjectHandle objectA;
    ObjectHandle objectB;
    bool sensor = false;
};

using ContactListener = std::function<void(const ContactEvent&)>;

// How a world places the objects of its bodies. The physics steps 50 times a second and
// the screen shows 60 frames, so objects placed only at the steps would stand still in
// every sixth frame. Interpolate draws them between the last two steps instead (a step's
// length behind the simulation); None puts them where the bodies are at each step.
enum class Smoothing { Interpolate, None };

namespace physics_detail {

// Follows the engine's fixed-step clock from inside a world: how far the game time has
// gone from the last step towards the next, as a fraction of a step.
class StepClock {
public:
    void Frame(float deltaSeconds) { m_since += deltaSeconds; }
    void Stepped(float stepSeconds) {
        m_step = stepSeconds;
        const float left = m_since - stepSeconds;
        m_since = left < 0.0F ? 0.0F : (left > stepSeconds ? stepSeconds : left);
    }
    float Fraction() const {
        if (!(m_step > 0.0F)) {
            return 1.0F;
        }
        const float fraction = m_since / m_step;
        return fraction > 1.0F ? 1.0F : fraction;
    }

private:
    float m_since = 0.0F;
    float m_step = 0.0F;
};

// The slots behind the body handles of a world: a handle resolves while its slot holds
// the same generation. Freed slots are reused, newest first.
template <typename T>
class SlotPool {
public:
    BodyHandle Add(T value) {
        std::uint32_t index = 0;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.push_back(Slot{});
        }
        Slot& slot = m_slots[index];
        slot.value = std::move(value);
        slot.live = true;
        return BodyHandle{index, slot.generation};
    }
    T* Resolve(BodyHandle handle) {
        if (handle.IsNull() || handle.index >= m_slots.size()) {
            return nullptr;
        }
        Slot& slot = m_slots[handle.index];
        return slot.live && slot.generation == handle.generation ? &slot.value : nullptr;
    }
    const T* Resolve(BodyHandle handle) const { return const_cast<SlotPool*>(this)->Resolve(handle); }
    void Remove(BodyHandle handle) {
        if (Resolve(handle) == nullptr) {
            return;
        }
        Slot& slot = m_slots[handle.index];
        slot.live = false;
        slot.value = T{};
        // Generation 0 is the null handle's, so the counter skips it when it wraps.
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        m_free.push_back(handle.index);
    }
    // Visits every live slot as (handle, value).
    template <typename Visit>
    void ForEach(Visit visit) {
        for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].live) {
                visit(BodyHandle{i, m_slots[i].generation}, m_slots[i].value);
            }
        }
    }
    std::size_t Capacity() const { return m_slots.size(); }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

// The listeners of a world, each owned by an object: a listener whose owner has been
// destroyed is skipped and dropped, so a scene's component never hears of a world that
// outlives it. A listener with a null owner lives as long as the world (for code that
// runs a world without an engine).
class ContactListeners {
public:
    std::uint64_t Add(ObjectHandle owner, ContactListener listener);
    void Remove(std::uint64_t id);
    // Calls every live listener with each event, in order. Listeners may add or remove
    // listeners and change bodies meanwhile; `stillValid` is asked before each call so
    // an event whose body a listener destroyed is not delivered.
    template <typename StillValid>
    void Deliver(const std::vector<ContactEvent>& events, StillValid stillValid) {
        for (const ContactEvent& event : events) {
            const std::size_t count = m_entries.size();
            for (std::size_t i = 0; i < count; ++i) {
                if (m_entries[i].id == 0 || !stillValid(event)) {
                    continue;
                }
                if (!m_entries[i].owner.IsNull() && !m_entries[i].owner.IsAlive()) {
                    m_entries[i].id = 0;
                    continue;
                }
                // A listener may add listeners, which can move the vector; keep the
                // callable apart while it runs.
                ContactListener call = std::move(m_entries[i].listener);
                call(event);
                m_entries[i].listener = std::move(call);
            }
        }
        Compact();
    }

    // Delivers a step's queued events and empties the queue. Listeners may destroy
    // bodies, so the events are moved aside first (into `delivering`, whose room is kept)
    // and their objects looked up while both bodies still live.
    template <typename World>
    void DeliverQueued(std::vector<ContactEvent>& queued, std::vector<ContactEvent>& delivering, const World& world) {
        if (queued.empty()) {
            return;
        }
        delivering.swap(queued);
        queued.clear();
        for (ContactEvent& event : delivering) {
            event.objectA = world.DrivenObject(event.a);
            event.objectB = world.DrivenObject(event.b);
        }
        Deliver(delivering, [&world](const ContactEvent& event) { return world.IsAlive(event.a) && world.IsAlive(event.b); });
        delivering.clear();
    }

private:
    void Compact();
    struct Entry {
        std::uint64_t id = 0;
        ObjectHandle owner;
        ContactListener listener;
    };
    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
};

} // namespace physics_detail
} // namespace casino
