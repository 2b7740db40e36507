#pragma once

#include <cstdint>

namespace casino {

class GameObject;

// Names an object without owning it. The generation changes whenever the slot is
// reused, so a handle kept by a delayed call, a tween or a task simply resolves to
// nothing once its object has been destroyed.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    // The object, or nullptr once it has been destroyed (or is about to be, at the end of
    // this frame).
    GameObject* Get() const;
    bool IsAlive() const { return Get() != nullptr; }

    friend constexpr bool operator==(ObjectHandle, ObjectHandle) = default;
};

} // namespace casino
