#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace casino {

class Engine;
class GameObject;
class Text;
struct EngineOptions;
struct SpriteArt;
enum class Display;

inline constexpr int kCanvasWidth = 1920;
inline constexpr int kCanvasHeight = 1080;

// Draws the scene trees onto the 1920x1080 logical canvas with SDL: into an offscreen
// surface with the software renderer, or into a window, letterboxed. The display and its
// event pump (sdl_window.h), the software blitter, the text cache and the font stack are
// its parts; this keeps the placing, clipping and the sprite textures.
class Renderer {
public:
    // nullptr, after logging why, if the display cannot be opened.
    static std::unique_ptr<Renderer> Create(Display display, const EngineOptions& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to black and draws every loaded scene; presents it in a window.
    void DrawFrame(const Engine& engine);
    bool SavePng(const std::string& path);
    // The canvas pixel at (x, y) from the top left of the last frame, as 0xAARRGGBB.
    std::uint32_t PixelAt(int x, int y);

    // Takes the window's events; offscreen, does nothing.
    void PumpEvents(Engine& engine);
    void SetScreenSleep(bool allowed);
    void Minimize();

    // Drawing, for the graphics. `world` maps the object's local space to the canvas and
    // `size` is its rectangle.
    void FillQuad(const Affine& world, Vec2 size, Color color);
    void DrawSprite(const SpriteArt& art, const Affine& world, Vec2 size, Color color);
    void DrawText(const Text& text, const Affine& world, Vec2 size);
    // Drops the cached texture of a text that goes away.
    void ForgetText(const Text& text);

    // Counters for the benchmarks: text textures made so far.
    std::uint64_t TextRenders() const;

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    void DrawObject(const GameObject& object, const Affine& parent);
    std::unique_ptr<Impl> m_impl;
};

} // namespace casino
