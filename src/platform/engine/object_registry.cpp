/*
 * Stores objects in numbered, reusable slots and tells an old handle from a new one by the slot's
 * generation. Add fills a freed slot or appends one and returns the generation of that moment;
 * Remove raises it, so Resolve answers nullptr for earlier handles. ObjectHandle::Get goes through
 * the one global registry pointer and yields nullptr until SetCurrent has set it.
 */
#include "platform/engine/object_registry.h"

#include <cassert>

#include "platform/engine/game_object.h"

namespace casino {

namespace {
ObjectRegistry* g_current = nullptr;
} // namespace

ObjectRegistry::ObjectRegistry() {
    // Slot 0 stays empty so that a zero handle never resolves.
    m_slots.emplace_back();
}

ObjectRegistry::~ObjectRegistry() = default;

ObjectRegistry* ObjectRegistry::Current() { return g_current; }
void ObjectRegistry::SetCurrent(ObjectRegistry* registry) { g_current = registry; }

ObjectHandle ObjectRegistry::Add(std::unique_ptr<GameObject> object) {
    std::uint32_t index = 0;
    // The slot freed last is reused first, with the generation Remove left in it: after {5, 1} is
    // removed, the next object gets {5, 2}.
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.object = std::move(object);
    ++m_count;
    return ObjectHandle{index, slot.generation};
}

GameObject* ObjectRegistry::Resolve(ObjectHandle handle) const {
    if (handle.index == 0 || handle.index >= m_slots.size()) {
        return nullptr;
    }
    const Slot& slot = m_slots[handle.index];
    if (slot.generation != handle.generation || !slot.object || slot.object->IsDestroyed()) {
        return nullptr;
    }
    return slot.object.get();
}

GameObject* ObjectRegistry::ResolveIncludingDestroyed(ObjectHandle handle) const {
    if (handle.index == 0 || handle.index >= m_slots.size()) {
        return nullptr;
    }
    const Slot& slot = m_slots[handle.index];
    return slot.generation == handle.generation ? slot.object.get() : nullptr;
}

void ObjectRegistry::Remove(ObjectHandle handle) {
    assert(handle.index != 0 && handle.index < m_slots.size() && "Remove of a handle this registry never gave");
    Slot& slot = m_slots[handle.index];
    assert(slot.generation == handle.generation && "Remove of an object that is already gone");
    // The object is deleted last, once slot, free list and count agree, so a destructor that calls
    // back into the registry finds it consistent.
    std::unique_ptr<GameObject> doomed = std::move(slot.object);
    ++slot.generation;
    // A wrapped counter skips 0, so no handle is given out with generation 0.
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    m_free.push_back(handle.index);
    --m_count;
    doomed.reset();
}

GameObject* ObjectHandle::Get() const {
    const ObjectRegistry* registry = ObjectRegistry::Current();
    return registry != nullptr ? registry->Resolve(*this) : nullptr;
}

} // namespace casino
