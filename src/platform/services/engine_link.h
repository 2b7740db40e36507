#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/services/request_owner.h"

namespace casino {

class Engine;
class Platform;

// Joins the platform to the engine's frame loop for as long as it lives: the platform
// is updated once per frame before the handlers (HTTP completions, purchase and social
// answers), going to the background minimises the window, quitting ends the loop, and
// the sandbox store asks through an engine overlay. Create it after both the platform
// and the engine, and destroy it before the engine.
class PlatformEngineLink {
public:
    PlatformEngineLink(Platform& platform, Engine& engine);
    ~PlatformEngineLink();
    PlatformEngineLink(const PlatformEngineLink&) = delete;
    PlatformEngineLink& operator=(const PlatformEngineLink&) = delete;

private:
    Platform* m_platform;
    Engine& m_engine;
    std::uint64_t m_poller = 0;
};

// A request owner that is alive exactly as long as the object is.
inline RequestOwner OwnerOf(ObjectHandle object) {
    return RequestOwner([object] { return object.IsAlive(); });
}
inline RequestOwner OwnerOf(const Component& component) { return OwnerOf(component.Object().Handle()); }

} // namespace casino
