#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace casino::pictures {

struct Color {
    float r = 0.0F;
    float g = 0.0F;
    float b = 0.0F;
    float a = 1.0F;
};

Color Mix(const Color& from, const Color& to, float amount);
// Hue in degrees, saturation and value in [0, 1].
Color FromHsv(float hue, float saturation, float value, float alpha = 1.0F);

// A floating-point RGBA picture with a few painting operations, saved through SDL_image.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Sets every pixel to shader(x, y) with x and y in [0, 1).
    void Fill(const std::function<Color(float x, float y)>& shader);
    // Blends colour over the pixels where inside(x, y) holds, in pixel units, with 4x4
    // samples per pixel for smooth edges. Only the box [left, right) x [top, bottom) is
    // visited.
    void Paint(const std::function<bool(float x, float y)>& inside, const Color& color, int left, int top, int right,
               int bottom);
    void Circle(float centreX, float centreY, float radius, const Color& color);
    // Blends an RGBA image (SDL_ttf text, 8 bits per channel) with its top-left corner at x, y.
    void Blit(const std::vector<std::uint32_t>& argb, int width, int height, int x, int y, const Color& tint);

    Color At(int x, int y) const { return m_pixels[Index(x, y)]; }
    void Blend(int x, int y, const Color& color, float coverage);

    // JPEG (quality 92) or PNG with alpha, by the file's extension. Throws on failure.
    void Save(const std::filesystem::path& file) const;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};

} // namespace casino::pictures
