// The window's own keys, on a real SDL window of the dummy video driver: F11 and
// Alt+Enter switch between a window and the whole desktop and report the choice, and
// neither reaches a scene; a plain Enter still does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"

namespace casino::testing {
namespace {

void PressKey(SDL_Keycode code, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(WindowKeys, F11AndAltEnterToggleFullscreenAndReportIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::vector<bool> reported;
    EngineOptions options;
    options.display = Display::Window;
    options.clock = std::make_shared<VirtualClock>();
    options.fullscreenChanged = [&reported](bool fullscreen) { reported.push_back(fullscreen); };
    Engine engine(std::move(options));
    if (engine.GetDisplay() != Display::Window) {
        GTEST_SKIP() << "no window on this machine";
    }
    struct Press {
        SDL_Keycode m_code;
        Uint16 m_mod;
        std::vector<bool> m_reported;
        bool m_enterReachesTheScene;
    };
    bool enterSeen = false;
    engine.AddFramePoller([&engine, &enterSeen] { enterSeen = enterSeen || engine.GetInput().WasPressed(Key::Enter); });
    for (const Press& press : {Press{SDLK_F11, KMOD_NONE, {true}, false},
                               Press{SDLK_RETURN, KMOD_LALT, {true, false}, false},
                               Press{SDLK_KP_ENTER, KMOD_RALT, {true, false, true}, false},
                               Press{SDLK_RETURN, KMOD_NONE, {true, false, true}, true}}) {
        enterSeen = false;
        PressKey(press.m_code, press.m_mod);
        engine.StepVirtual(1.0 / 60.0);
        EXPECT_EQ(reported, press.m_reported) << SDL_GetKeyName(press.m_code);
        EXPECT_EQ(enterSeen, press.m_enterReachesTheScene) << SDL_GetKeyName(press.m_code);
    }
}

} // namespace
} // namespace casino::testing
