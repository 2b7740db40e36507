#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace casino {

enum class FontWeight { Regular, Bold };

// Vector drawing onto a sprite's pixels: pixel units, origin at the top left, y down (as
// artwork is usually laid out). Shapes are antialiased; glyphs are DejaVu Sans.
class Canvas {
public:
    struct State;
    explicit Canvas(State& state) : m_state(state) {}

    int Width() const;
    int Height() const;

    void FillRect(float x, float y, float width, float height, Color color);
    void FillRoundedRect(float x, float y, float width, float height, float radius, Color color);
    void StrokeRoundedRect(float x, float y, float width, float height, float radius, float lineWidth,
                           Color color);
    // A top-to-bottom gradient inside a rounded rectangle.
    void FillRoundedRectGradient(float x, float y, float width, float height, float radius, Color top,
                                 Color bottom);
    void FillCircle(float centerX, float centerY, float radius, Color color);
    void FillCircleGradient(float centerX, float centerY, float radius, Color inner, Color outer);
    void StrokeCircle(float centerX, float centerY, float radius, float lineWidth, Color color);
    void FillPolygon(std::span<const Vec2> points, Color color);
    void StrokePolygon(std::span<const Vec2> points, float lineWidth, Color color);
    void Line(Vec2 from, Vec2 to, float lineWidth, Color color);
    // Text (suit glyphs included: "\u2660\u2665\u2666\u2663") centred on the point.
    void Glyphs(std::string_view text, float centerX, float centerY, float size, Color color,
                FontWeight weight = FontWeight::Regular);

private:
    State& m_state;
};

// Art drawn by the program: a size in pixels and a drawing function. It is rasterised
// once, the first time it is drawn, and stretched to the size of the object showing it.
struct SpriteArt : std::enable_shared_from_this<SpriteArt> {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
    // Instead of drawing: ready pixels (width*height ARGB words, straight alpha).
    std::shared_ptr<const std::vector<std::uint32_t>> pixels;
};
using Sprite = std::shared_ptr<const SpriteArt>;

Sprite MakeSprite(std::string name, int width, int height, std::function<void(Canvas&)> draw);
// Art from decoded pixels: width*height ARGB words with straight alpha, row by row from
// the top. nullptr (after logging) if the count does not match the size.
Sprite MakeSpriteFromPixels(std::string name, int width, int height, std::vector<std::uint32_t> pixels);
// Decodes a PNG or JPEG picture held in memory (a downloaded picture). nullptr, after
// logging why, for bytes that are not a picture or one larger than 4096x4096.
Sprite DecodeSprite(std::string name, std::span<const std::uint8_t> bytes);

// A rectangle of a picture in pixels, from its top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// The part of `source` inside `area` as a sprite of its own (decoded pixels; drawn art is
// rasterised first). The area is clipped to the picture, so a rectangle reaching past an
// edge gives what is inside; nullptr, after logging, for no source or an area with
// nothing of the picture in it.
Sprite CropSprite(const Sprite& source, PixelRect area, std::string name);
// The largest square centred on a picture: a non-square picture loses equal strips from
// its two longer sides (an odd pixel goes from the right or the bottom).
PixelRect CentredSquare(int width, int height);
// The cell (column, row) of a grid of columns x rows laid over a width x height area,
// counted from the top-left. The cells tile the area exactly: a size that does not
// divide evenly makes some cells a pixel wider than others, never leaves a gap.
PixelRect GridCell(PixelRect area, int columns, int rows, int column, int row);
//
//   const Sprite picture = DecodeSprite("slide-3", bytes);         // 800x600, say
//   const PixelRect square = CentredSquare(picture->width, picture->height);
//   for (int i = 0; i < 9; ++i)
//       tiles[i] = CropSprite(picture, GridCell(square, 3, 3, i % 3, i / 3), fmt::format("tile-{}", i));

// Game code registers its art here by name (card faces, chips, marks) so scenes can
// refer to it.
class SpriteLibrary {
public:
    static void Register(Sprite sprite);
    // Warns when the name is unknown: a scene that asks for art expects it to be there.
    static Sprite Find(std::string_view name);
    // For art drawn on first use: nullptr, without a warning, when it is not drawn yet.
    static Sprite FindIfDrawn(std::string_view name);
};

// Ready-made shapes.
namespace shapes {
Sprite RoundedRect(int width, int height, float radius, Color fill, Color border = Color::Clear(),
                   float borderWidth = 0.0F);
Sprite Circle(int diameter, Color fill, Color border = Color::Clear(), float borderWidth = 0.0F);
} // namespace shapes

// Draws the art into `pixels` as width*height ARGB words with straight (not
// premultiplied) alpha, row by row from the top.
void RasterizeSprite(const SpriteArt& art, std::vector<std::uint32_t>& pixels);

} // namespace casino
