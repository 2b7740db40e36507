#include "platform/services/engine_link.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/engine_confirm_sheet.h"
#include "platform/services/platform.h"

namespace casino {

namespace {

// The link may outlive its platform (a test destroys or replaces it first), so every use
// checks that the platform it joined is still the one in place.
bool IsCurrent(const Platform* platform) { return Platform::IsCurrent(*platform); }

} // namespace

PlatformEngineLink::PlatformEngineLink(Platform& platform, Engine& engine) : m_platform(&platform), m_engine(engine) {
    Platform* const joined = m_platform;
    m_poller = engine.AddFramePoller([joined, &engine] {
        if (IsCurrent(joined)) {
            joined->Update(static_cast<double>(engine.DeltaTime()));
        }
    });
    platform.SetWindowHooks(WindowHooks{[&engine] { engine.GoToBackground(); }, [&engine] { engine.Quit(); }});
    platform.SetConfirmSheet(std::make_shared<EngineConfirmSheet>(engine));
}

PlatformEngineLink::~PlatformEngineLink() {
    m_engine.RemoveFramePoller(m_poller);
    if (IsCurrent(m_platform)) {
        m_platform->SetWindowHooks(WindowHooks{});
        m_platform->SetConfirmSheet(nullptr);
    }
}

} // namespace casino
