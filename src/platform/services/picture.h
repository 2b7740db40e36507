#pragma once

#include <memory>

struct SDL_Surface;

namespace casino {

// A decoded picture in RGBA32 pixels, ready to become a texture. Move-only.
class Picture {
public:
    Picture() = default;
    explicit Picture(SDL_Surface* surface);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool IsValid() const { return m_surface != nullptr; }
    int Width() const;
    int Height() const;
    SDL_Surface* Surface() const { return m_surface; }
    // Hands the surface to the caller, who must free it with SDL_FreeSurface.
    SDL_Surface* Release();

private:
    SDL_Surface* m_surface = nullptr;
};

} // namespace casino
