#include "platform/services/engine_link.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/engine_confirm_sheet.h"
#include "platform/services/platform.h"

namespace casino {

PlatformEngineLink::PlatformEngineLink(Platform& platform, Engine& engine) : m_platform(platform), m_engine(engine) {
    m_poller = engine.AddFramePoller([&platform, &engine] { platform.Update(static_cast<double>(engine.DeltaTime())); });
    platform.SetWindowHooks(WindowHooks{[&engine] { engine.GoToBackground(); }, [&engine] { engine.Quit(); }});
    platform.SetConfirmSheet(std::make_shared<EngineConfirmSheet>(engine));
}

PlatformEngineLink::~PlatformEngineLink() {
    m_engine.RemoveFramePoller(m_poller);
    m_platform.SetWindowHooks(WindowHooks{});
    m_platform.SetConfirmSheet(nullptr);
}

} // namespace casino
