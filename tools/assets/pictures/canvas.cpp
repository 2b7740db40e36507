/*
 * A small software canvas that holds float colours with straight alpha and writes them out as an
 * image. Fill replaces every pixel, while Paint, Circle and Blit work out how much of each pixel
 * they cover and pass that to Blend, which does the compositing. Drawing order matters, as each
 * shape goes over what is already there. Save converts to bytes and leaves the canvas unchanged.
 */
#include "tools/assets/pictures/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

namespace casino::pictures {

namespace {

float Clamp01(float value) { return std::clamp(value, 0.0F, 1.0F); }

// Clamping comes first so that a channel beyond 0 to 1 cannot wrap around in the byte. Rounding is
// to nearest: 0.5 becomes 127.5 and then 128.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255.0F)); }

} // namespace

Color Mix(const Color& from, const Color& to, float amount) {
    const float t = Clamp01(amount);
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t};
}

Color FromHsv(float hue, float saturation, float value, float alpha) {
    // The second fmod brings negative hues into range: -30 becomes 330, so h is 5.5. Should
    // rounding give exactly 6, the default case below still yields red.
    const float h = std::fmod(std::fmod(hue, 360.0F) + 360.0F, 360.0F) / 60.0F;
    const float c = value * saturation;
    // Rises and falls between 0 and c across each pair of sectors. Hue 90 gives h = 1.5 and x = c
    // / 2, so case 1 mixes half red with full green.
    const float x = c * (1.0F - std::fabs(std::fmod(h, 2.0F) - 1.0F));
    const float m = value - c;
    float r = 0.0F;
    float g = 0.0F;
    float b = 0.0F;
    switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    return Color{r + m, g + m, b + m, alpha};
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color{}) {}

// The shader gets the pixel's centre as a fraction of the canvas: with a width of 4, x runs from
// 0.125 to 0.875.
void Canvas::Fill(const std::function<Color(float, float)>& shader) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            m_pixels[Index(x, y)] = shader((static_cast<float>(x) + 0.5F) / static_cast<float>(m_width),
                                           (static_cast<float>(y) + 0.5F) / static_cast<float>(m_height));
        }
    }
}

void Canvas::Blend(int x, int y, const Color& color, float coverage) {
    // Clipping here lets Blit pass positions that lie partly or wholly outside the canvas.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0F) {
        return;
    }
    Color& pixel = m_pixels[Index(x, y)];
    const float alpha = Clamp01(color.a * coverage);
    // Source over target. Alpha 0.5 over a pixel of alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and
    // the colours are then weighted 0.5 and 0.25 and divided by 0.75.
    const float outAlpha = alpha + pixel.a * (1.0F - alpha);
    // Both are fully transparent, and the division below would be by zero.
    if (outAlpha <= 0.0F) {
        return;
    }
    const auto channel = [&](float source, float target) {
        return (source * alpha + target * pixel.a * (1.0F - alpha)) / outAlpha;
    };
    pixel = Color{channel(color.r, pixel.r), channel(color.g, pixel.g), channel(color.b, pixel.b), outAlpha};
}

// Tests nine points in each pixel, so an edge pixel with 4 hits gets coverage 4/9. The box is in
// pixels, with right and bottom exclusive, and anything of the shape outside it is not drawn.
void Canvas::Paint(const std::function<bool(float, float)>& inside, const Color& color, int left, int top, int right,
                   int bottom) {
    constexpr int kSamples = 3;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5F) / kSamples;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5F) / kSamples;
                    hits += inside(px, py) ? 1 : 0;
                }
            }
            Blend(x, y, color, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

void Canvas::Circle(float centreX, float centreY, float radius, const Color& color) {
    // Coverage from the distance to the rim: smooth edges without sampling.
    const int left = static_cast<int>(std::floor(centreX - radius - 1.0F));
    // The extra pixel on each side leaves room for the soft rim, which reaches half a pixel past
    // the radius.
    const int right = static_cast<int>(std::ceil(centreX + radius + 1.0F));
    const int top = static_cast<int>(std::floor(centreY - radius - 1.0F));
    const int bottom = static_cast<int>(std::ceil(centreY + radius + 1.0F));
    for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, m_width); ++x) {
            const float dx = static_cast<float>(x) + 0.5F - centreX;
            const float dy = static_cast<float>(y) + 0.5F - centreY;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // For radius 10, coverage is 1 at distance 9.5, 0.5 at 10 and 0 at 10.5.
            Blend(x, y, color, Clamp01(radius - distance + 0.5F));
        }
    }
}

// Uses the source as a stencil: only its alpha counts, and the colour comes from tint. The vector
// must hold at least width * height pixels, row by row without padding.
void Canvas::Blit(const std::vector<std::uint32_t>& argb, int width, int height, int x, int y, const Color& tint) {
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::uint32_t pixel =
                argb[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
            const float alpha = static_cast<float>((pixel >> 24U) & 0xFFU) / 255.0F;
            Blend(x + column, y + row, tint, alpha);
        }
    }
}

void Canvas::Save(const std::filesystem::path& file) const {
    // Only the exact extension .png selects PNG; any other name is written as a JPEG.
    const bool png = file.extension() == ".png";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < m_height; ++y) {
        // Rows are stepped by pitch, because SDL may pad them beyond four bytes per pixel.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < m_width; ++x) {
            const Color& color = m_pixels[Index(x, y)];
            // A JPEG has no alpha: it shows the picture over black.
            const float alpha = png ? 1.0F : color.a;
            row[x * 4 + 0] = ToByte(color.r * alpha);
            row[x * 4 + 1] = ToByte(color.g * alpha);
            row[x * 4 + 2] = ToByte(color.b * alpha);
            row[x * 4 + 3] = ToByte(png ? color.a : 1.0F);
        }
    }
    SDL_UnlockSurface(surface);
    std::filesystem::create_directories(file.parent_path());
    const int status = png ? IMG_SavePNG(surface, file.c_str()) : IMG_SaveJPG(surface, file.c_str(), 92);
    // Freed before the status check, so the throw below doesn't leak the surface.
    SDL_FreeSurface(surface);
    if (status != 0) {
        throw std::runtime_error("cannot save " + file.string() + ": " + IMG_GetError());
    }
}

} // namespace casino::pictures
