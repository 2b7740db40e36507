#pragma once

#include "platform/engine/component.h"

namespace casino {

class Engine;

// The player state store's place in the scene tree: a component on the object
// "CommonMgr" in the persistent scene, so it survives every scene change. It hands the
// application's background, return and quit notifications to the store, and the store's
// own sequences (the settings request on return) can run on it.
class CommonMgrObject final : public Component {
public:
    static constexpr const char* OBJECT_NAME = "CommonMgr";

    // The component on the persistent "CommonMgr" object, creating both on first use;
    // the store itself is created (and loads) here too if it does not exist yet.
    static CommonMgrObject& Attach(Engine& engine);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

} // namespace casino
