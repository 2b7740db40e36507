#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/handle.h"

namespace casino {

// Owns every object of an engine and hands out generation-checked handles to them.
class ObjectRegistry {
public:
    ObjectRegistry();
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // The registry of the engine that is running, used to resolve handles.
    static ObjectRegistry* Current();
    static void SetCurrent(ObjectRegistry* registry);

    ObjectHandle Add(std::unique_ptr<GameObject> object);
    // Resolves a handle; nullptr for a stale handle or an object marked for destruction.
    GameObject* Resolve(ObjectHandle handle) const;
    // Also an object marked for destruction that is still there.
    GameObject* ResolveIncludingDestroyed(ObjectHandle handle) const;
    // Frees the slot and deletes the object. The slot's generation moves on.
    void Remove(ObjectHandle handle);
    std::size_t Count() const { return m_count; }

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_count = 0;
};

} // namespace casino
