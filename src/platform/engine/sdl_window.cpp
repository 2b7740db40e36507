#include "platform/engine/sdl_window.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/key_map.h"
#include "platform/engine/letterbox.h"
#include "platform/engine/renderer.h"
#include "platform/log.h"

namespace casino {

namespace {

// Whether the window's renderer would draw on a GPU. Without a DRM render node (or when
// software rendering is asked for) SDL's GL renderer runs on the CPU: it then costs more
// time and far more memory than drawing into a surface and copying that to the window,
// so the engine draws in software and presents through the window's surface.
bool WindowHasGpu() {
    // A renderer named in SDL_RENDER_DRIVER is taken at its word: "software" draws on the
    // CPU, any other ("opengl") is used as the window's renderer even without a GPU, which
    // is how the two presentations are measured side by side.
    const char* const driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver != nullptr && *driver != '\0') {
        return std::string_view(driver) != "software";
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(Display display, const EngineOptions& options) {
    std::unique_ptr<SdlDisplay> impl(new SdlDisplay());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (display == Display::Window) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log::Error("the video system could not start: {}", SDL_GetError());
            return nullptr;
        }
        impl->m_videoStarted = true;
        impl->m_window = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.windowWidth, options.windowHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                            (options.fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0U));
        if (impl->m_window == nullptr) {
            log::Error("the window could not open: {}", SDL_GetError());
            return nullptr;
        }
        SDL_SetWindowMinimumSize(impl->m_window, 480, 270);
        impl->m_fullscreenChanged = options.fullscreenChanged;
        if (!WindowHasGpu()) {
            // The window's surface must be the display server's own image: SDL would
            // otherwise back it with a GL texture, the very cost this path avoids.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!impl->OpenCanvasSurface()) {
                return nullptr;
            }
            log::Info("window renderer: software, shown through the window's surface");
            SDL_SetRenderDrawBlendMode(impl->m_renderer, SDL_BLENDMODE_BLEND);
            return impl;
        }
        impl->m_renderer = SDL_CreateRenderer(impl->m_window, -1, SDL_RENDERER_TARGETTEXTURE);
        if (impl->m_renderer == nullptr) {
            log::Error("no renderer for the window: {}", SDL_GetError());
            return nullptr;
        }
        impl->m_target = SDL_CreateTexture(impl->m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         kCanvasWidth, kCanvasHeight);
        if (impl->m_target == nullptr) {
            log::Error("no canvas texture: {}", SDL_GetError());
            return nullptr;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(impl->m_renderer, &info);
        log::Info("window renderer: {}", info.name);
    } else if (!impl->OpenCanvasSurface()) {
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->m_renderer, SDL_BLENDMODE_BLEND);
    return impl;
}

bool SdlDisplay::OpenCanvasSurface() {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface == nullptr) {
        log::Error("no offscreen canvas: {}", SDL_GetError());
        return false;
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (m_renderer == nullptr) {
        log::Error("no software renderer: {}", SDL_GetError());
        return false;
    }
    return true;
}

void SdlDisplay::PresentSurface() {
    SDL_Surface* const window = SDL_GetWindowSurface(m_window);
    if (window == nullptr) {
        return;
    }
    const Letterbox box = Letterbox::For(window->w, window->h);
    SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    // The linear stretch needs one pixel format on both sides; the window's is nearly
    // always the canvas's 32-bit layout, and any other is copied by the plain scaler.
    if (window->format->format == m_surface->format->format ||
        (window->format->format == SDL_PIXELFORMAT_RGB888 && m_surface->format->format == SDL_PIXELFORMAT_ARGB8888)) {
        const Uint32 canvasFormat = m_surface->format->format;
        m_surface->format->format = window->format->format;
        SDL_SoftStretchLinear(m_surface, nullptr, window, &target);
        m_surface->format->format = canvasFormat;
    } else {
        SDL_BlitScaled(m_surface, nullptr, window, &target);
    }
    SDL_UpdateWindowSurface(m_window);
}

SdlDisplay::~SdlDisplay() {
    if (m_target != nullptr) {
        SDL_DestroyTexture(m_target);
    }
    if (m_renderer != nullptr) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing else of SDL in use, shut it down fully so that what the video
        // system set up around itself (the desktop bus connection) is released too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

void SdlDisplay::BeginFrame() {
    if (m_target != nullptr) {
        SDL_SetRenderTarget(m_renderer, m_target);
    }
}

void SdlDisplay::Present() {
    if (m_window != nullptr && m_surface != nullptr) {
        PresentSurface();
        return;
    }
    if (m_target == nullptr) {
        return;
    }
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect box = Box();
    SDL_RenderCopy(m_renderer, m_target, nullptr, &box);
    SDL_RenderPresent(m_renderer);
}

SDL_Rect SdlDisplay::Box() const {
    int width = 0;
    int height = 0;
    OutputSize(width, height);
    const Letterbox box = Letterbox::For(width, height);
    return {box.x, box.y, box.width, box.height};
}

// Window coordinates (in m_window points, which on a dense display are fewer than the
// pixels drawn) to canvas coordinates.
Vec2 SdlDisplay::WindowToCanvas(float x, float y) const {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    int outputWidth = 1;
    int outputHeight = 1;
    OutputSize(outputWidth, outputHeight);
    const float density = static_cast<float>(outputWidth) / static_cast<float>(std::max(1, windowWidth));
    return Letterbox::For(outputWidth, outputHeight).ToCanvas({x * density, y * density});
}

// Reads the canvas into a new ARGB m_surface (the caller frees it).
SDL_Surface* SdlDisplay::ReadCanvas() {
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (copy == nullptr) {
        return nullptr;
    }
    if (m_surface != nullptr) {
        SDL_BlitSurface(m_surface, nullptr, copy, nullptr);
        return copy;
    }
    SDL_SetRenderTarget(m_renderer, m_target);
    SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch);
    SDL_SetRenderTarget(m_renderer, nullptr);
    return copy;
}

void SdlDisplay::PumpEvents(Engine& engine) {
    if (m_window == nullptr) {
        return;
    }
    Input& input = engine.GetInput();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: engine.Quit(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED: engine.NotifyPause(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: engine.NotifyPause(false); break;
            case SDL_WINDOWEVENT_CLOSE: engine.Quit(); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointerDown(WindowToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointerUp(WindowToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.QueuePointerMove(WindowToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEWHEEL: input.QueueScroll(input.PointerPosition(), event.wheel.preciseY); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int width = 1;
            int height = 1;
            SDL_GetWindowSize(m_window, &width, &height);
            const Vec2 point = WindowToCanvas(event.tfinger.x * static_cast<float>(width),
                                                   event.tfinger.y * static_cast<float>(height));
            const int pointer = 1 + static_cast<int>(event.tfinger.fingerId % 64);
            if (event.type == SDL_FINGERDOWN) {
                input.QueuePointerDown(point, pointer);
            } else if (event.type == SDL_FINGERUP) {
                input.QueuePointerUp(point, pointer);
            } else {
                input.QueuePointerMove(point, pointer);
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode code = event.key.keysym.sym;
            const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
            if (code == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0)) {
                // The window's own keys: they reach no scene, so Alt+Enter presses nothing.
                if (event.key.repeat == 0) {
                    ToggleFullscreen();
                }
                break;
            }
            if (const auto key = KeyFromSdl(code)) {
                input.QueueKey(*key);
            }
            break;
        }
        case SDL_TEXTINPUT: input.QueueText(event.text.text); break;
        default: break;
        }
    }
}

void SdlDisplay::SetScreenSleep(bool allowed) {
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void SdlDisplay::OutputSize(int& width, int& height) const {
    if (m_window != nullptr && m_surface != nullptr) {
        if (const SDL_Surface* window = SDL_GetWindowSurface(m_window)) {
            width = window->w;
            height = window->h;
        }
        return;
    }
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
}

void SdlDisplay::Minimize() {
    if (m_window != nullptr) {
        SDL_MinimizeWindow(m_window);
    }
}

void SdlDisplay::ToggleFullscreen() {
    if (m_window == nullptr) {
        return;
    }
    const bool fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0U) != 0) {
        log::Warn("the window could not change to {}: {}", fullscreen ? "fullscreen" : "a window", SDL_GetError());
        return;
    }
    if (m_fullscreenChanged) {
        m_fullscreenChanged(fullscreen);
    }
}

} // namespace casino
