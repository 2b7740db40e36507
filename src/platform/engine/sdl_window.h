#pragma once

// The display under the renderer: the SDL window with its renderer and canvas texture,
// or the offscreen surface with SDL's software renderer, and the pump that turns the
// window's events into the engine's input and application notifications.

#include <functional>
#include <memory>

#include <SDL.h>

#include "platform/engine/math.h"

namespace casino {

class Engine;
struct EngineOptions;
enum class Display;

class SdlDisplay {
public:
    // nullptr, after logging why, if the display cannot be opened.
    static std::unique_ptr<SdlDisplay> Open(Display display, const EngineOptions& options);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    SDL_Renderer* Renderer() const { return m_renderer; }
    // The canvas the engine draws into in software: offscreen, and in a window without a
    // GPU; null when the window's renderer draws.
    SDL_Surface* Surface() const { return m_surface; }

    // Points the drawing at the canvas (the canvas texture, in a window).
    void BeginFrame();
    // In a window, shows the canvas letterboxed; offscreen, does nothing.
    void Present();
    // The canvas as a new ARGB surface (the caller frees it), or null.
    SDL_Surface* ReadCanvas();

    // Takes the window's events; offscreen, does nothing.
    void PumpEvents(Engine& engine);
    void SetScreenSleep(bool allowed);
    void Minimize();
    // Between a window and the whole desktop; tells the options' callback.
    void ToggleFullscreen();

private:
    SdlDisplay() = default;
    SDL_Rect Box() const;
    // The window's size in drawn pixels: its renderer's output, or its surface's.
    void OutputSize(int& width, int& height) const;
    // The canvas surface and the software renderer that draws into it.
    bool OpenCanvasSurface();
    // Shows the canvas letterboxed through the window's own surface.
    void PresentSurface();
    Vec2 WindowToCanvas(float x, float y) const;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // the offscreen canvas
    SDL_Texture* m_target = nullptr;  // the canvas in a window
    bool m_videoStarted = false;
    std::function<void(bool)> m_fullscreenChanged;
};

} // namespace casino
