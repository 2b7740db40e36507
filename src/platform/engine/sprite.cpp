/*
 * Turns sprite descriptions into pixels and keeps named sprites for lookup. A sprite holds either
 * a draw callback or ready pixels, and nothing is drawn when it is made: RasterizeSprite later
 * runs the callback through a Canvas, whose methods issue cairo calls on the context in
 * Canvas::State. Cairo writes straight into the output vector, which is then converted from
 * premultiplied to straight alpha. Registered sprites sit in one process-wide map that the
 * SpriteLibrary functions share, while the shape helpers return sprites without registering them.
 */
#include "platform/engine/sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include <cairo.h>

#include "platform/engine/font_stack.h"
#include "platform/log.h"

namespace casino {

// The cairo context is borrowed: RasterizeSprite creates and destroys it, so a Canvas must not be
// used once its draw callback has returned.
struct Canvas::State {
    cairo_t* context = nullptr;
    int width = 0;
    int height = 0;
};

namespace {

void SetColor(cairo_t* context, Color color) {
    cairo_set_source_rgba(context, static_cast<double>(color.r), static_cast<double>(color.g),
                          static_cast<double>(color.b), static_cast<double>(color.a));
}

void RoundedRectPath(cairo_t* context, float x, float y, float width, float height, float radius) {
    // A radius over half the shorter side would make the corner arcs overlap, so a 100x40
    // rectangle asked for radius 30 gets 20, which rounds its short ends into half circles.
    const double r = std::clamp(static_cast<double>(radius), 0.0, static_cast<double>(std::min(width, height)) * 0.5);
    const double left = static_cast<double>(x);
    const double top = static_cast<double>(y);
    const double right = static_cast<double>(x) + static_cast<double>(width);
    const double bottom = static_cast<double>(y) + static_cast<double>(height);
    constexpr double kQuarter = std::numbers::pi / 2.0;
    // Without a new sub-path, the first arc would be joined by a line to whatever point the
    // context was last at. The four arcs then run clockwise on screen from the top right, since y
    // grows downwards, and cairo adds the straight sides between them.
    cairo_new_sub_path(context);
    cairo_arc(context, right - r, top + r, r, -kQuarter, 0.0);
    cairo_arc(context, right - r, bottom - r, r, 0.0, kQuarter);
    cairo_arc(context, left + r, bottom - r, r, kQuarter, 2.0 * kQuarter);
    cairo_arc(context, left + r, top + r, r, 2.0 * kQuarter, 3.0 * kQuarter);
    cairo_close_path(context);
}

void PolygonPath(cairo_t* context, std::span<const Vec2> points) {
    // With no points the path is left as it was, so the fill or stroke that follows paints nothing
    // when the previous call has cleared it.
    if (points.empty()) {
        return;
    }
    cairo_new_path(context);
    cairo_move_to(context, static_cast<double>(points[0].x), static_cast<double>(points[0].y));
    for (const Vec2 point : points.subspan(1)) {
        cairo_line_to(context, static_cast<double>(point.x), static_cast<double>(point.y));
    }
    cairo_close_path(context);
}

void AddStop(cairo_pattern_t* pattern, double offset, Color color) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, static_cast<double>(color.r), static_cast<double>(color.g),
                                      static_cast<double>(color.b), static_cast<double>(color.a));
}

// Built on first use, so it can be called during static initialization. The transparent comparator
// lets a string_view be looked up without building a string.
std::map<std::string, Sprite, std::less<>>& Library() {
    static std::map<std::string, Sprite, std::less<>> library;
    return library;
}

} // namespace

int Canvas::Width() const { return m_state.width; }
int Canvas::Height() const { return m_state.height; }

void Canvas::FillRect(float x, float y, float width, float height, Color color) {
    SetColor(m_state.context, color);
    cairo_rectangle(m_state.context, static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                    static_cast<double>(height));
    // Filling also clears the path, so the next shape does not include this one.
    cairo_fill(m_state.context);
}

void Canvas::FillRoundedRect(float x, float y, float width, float height, float radius, Color color) {
    SetColor(m_state.context, color);
    RoundedRectPath(m_state.context, x, y, width, height, radius);
    cairo_fill(m_state.context);
}

void Canvas::StrokeRoundedRect(float x, float y, float width, float height, float radius, float lineWidth,
                               Color color) {
    SetColor(m_state.context, color);
    // Cairo centres a stroke on its path, so the path is inset by half the line to keep the border
    // inside the rectangle. For width 100 and line width 4 it runs from 2 to 98 and the paint
    // covers 0 to 100; a radius of 10 becomes 8 on the path, leaving the outer edge at 10.
    const float half = lineWidth * 0.5F;
    RoundedRectPath(m_state.context, x + half, y + half, width - lineWidth, height - lineWidth,
                    std::max(0.0F, radius - half));
    cairo_set_line_width(m_state.context, static_cast<double>(lineWidth));
    cairo_stroke(m_state.context);
}

void Canvas::FillRoundedRectGradient(float x, float y, float width, float height, float radius, Color top,
                                     Color bottom) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0.0, static_cast<double>(y), 0.0,
                                                           static_cast<double>(y) + static_cast<double>(height));
    AddStop(pattern, 0.0, top);
    AddStop(pattern, 1.0, bottom);
    cairo_set_source(m_state.context, pattern);
    RoundedRectPath(m_state.context, x, y, width, height, radius);
    cairo_fill(m_state.context);
    // The context holds its own reference to the pattern as its source, so this releases only the
    // local one.
    cairo_pattern_destroy(pattern);
}

void Canvas::FillCircle(float centerX, float centerY, float radius, Color color) {
    SetColor(m_state.context, color);
    cairo_new_path(m_state.context);
    cairo_arc(m_state.context, static_cast<double>(centerX), static_cast<double>(centerY), static_cast<double>(radius),
              0.0, 2.0 * std::numbers::pi);
    cairo_fill(m_state.context);
}

void Canvas::FillCircleGradient(float centerX, float centerY, float radius, Color inner, Color outer) {
    const double cx = static_cast<double>(centerX);
    const double cy = static_cast<double>(centerY);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, static_cast<double>(radius));
    AddStop(pattern, 0.0, inner);
    AddStop(pattern, 1.0, outer);
    cairo_set_source(m_state.context, pattern);
    cairo_new_path(m_state.context);
    cairo_arc(m_state.context, cx, cy, static_cast<double>(radius), 0.0, 2.0 * std::numbers::pi);
    cairo_fill(m_state.context);
    cairo_pattern_destroy(pattern);
}

// Unlike StrokeRoundedRect, this does not inset the line: the radius is that of its middle, and
// half the line width falls outside it.
void Canvas::StrokeCircle(float centerX, float centerY, float radius, float lineWidth, Color color) {
    SetColor(m_state.context, color);
    cairo_new_path(m_state.context);
    cairo_arc(m_state.context, static_cast<double>(centerX), static_cast<double>(centerY), static_cast<double>(radius),
              0.0, 2.0 * std::numbers::pi);
    cairo_set_line_width(m_state.context, static_cast<double>(lineWidth));
    cairo_stroke(m_state.context);
}

void Canvas::FillPolygon(std::span<const Vec2> points, Color color) {
    SetColor(m_state.context, color);
    PolygonPath(m_state.context, points);
    cairo_fill(m_state.context);
}

void Canvas::StrokePolygon(std::span<const Vec2> points, float lineWidth, Color color) {
    SetColor(m_state.context, color);
    PolygonPath(m_state.context, points);
    cairo_set_line_width(m_state.context, static_cast<double>(lineWidth));
    // The join stays set on the context, so later strokes in the same drawing have round corners
    // too.
    cairo_set_line_join(m_state.context, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(m_state.context);
}

void Canvas::Line(Vec2 from, Vec2 to, float lineWidth, Color color) {
    SetColor(m_state.context, color);
    cairo_new_path(m_state.context);
    cairo_move_to(m_state.context, static_cast<double>(from.x), static_cast<double>(from.y));
    cairo_line_to(m_state.context, static_cast<double>(to.x), static_cast<double>(to.y));
    cairo_set_line_width(m_state.context, static_cast<double>(lineWidth));
    cairo_set_line_cap(m_state.context, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(m_state.context);
}

void Canvas::Glyphs(std::string_view text, float centerX, float centerY, float size, Color color, FontWeight weight) {
    SetColor(m_state.context, color);
    FontStack::Instance().DrawCentred(m_state.context, text, static_cast<double>(centerX), static_cast<double>(centerY),
                                      static_cast<double>(size), weight);
}

// Only stores the callback, which runs at each rasterization, so whatever it captures must live as
// long as the sprite. Sizes below 1 are raised to 1.
Sprite MakeSprite(std::string name, int width, int height, std::function<void(Canvas&)> draw) {
    auto art = std::make_shared<SpriteArt>();
    art->name = std::move(name);
    art->width = std::max(1, width);
    art->height = std::max(1, height);
    art->draw = std::move(draw);
    return art;
}

// The pixels are row by row ARGB words with straight alpha, because RasterizeSprite hands them out
// without conversion. Returns null on a size mismatch.
Sprite MakeSpriteFromPixels(std::string name, int width, int height, std::vector<std::uint32_t> pixels) {
    // The signs are checked first, as a negative size would wrap to a huge value in the casts
    // below.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        log::Error("sprite \"{}\": {} pixels do not make {}x{}", name, pixels.size(), width, height);
        return nullptr;
    }
    auto art = std::make_shared<SpriteArt>();
    art->name = std::move(name);
    art->width = width;
    art->height = height;
    art->pixels = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
    return art;
}

void SpriteLibrary::Register(Sprite sprite) {
    if (!sprite) {
        return;
    }
    std::string name = sprite->name;
    // A sprite already registered under this name is replaced in the map; holders of the old one
    // keep it.
    Library()[std::move(name)] = std::move(sprite);
}

Sprite SpriteLibrary::FindIfDrawn(std::string_view name) {
    const auto found = Library().find(name);
    return found == Library().end() ? nullptr : found->second;
}

Sprite SpriteLibrary::Find(std::string_view name) {
    Sprite found = FindIfDrawn(name);
    if (!found) {
        log::Warn("there is no sprite called \"{}\"", name);
    }
    return found;
}

namespace shapes {

Sprite RoundedRect(int width, int height, float radius, Color fill, Color border, float borderWidth) {
    // Captured by value, since the callback runs after this function's arguments are gone.
    return MakeSprite("rounded-rect", width, height, [=](Canvas& canvas) {
        const auto w = static_cast<float>(canvas.Width());
        const auto h = static_cast<float>(canvas.Height());
        canvas.FillRoundedRect(0.0F, 0.0F, w, h, radius, fill);
        if (borderWidth > 0.0F && border.a > 0.0F) {
            canvas.StrokeRoundedRect(0.0F, 0.0F, w, h, radius, borderWidth, border);
        }
    });
}

Sprite Circle(int diameter, Color fill, Color border, float borderWidth) {
    return MakeSprite("circle", diameter, diameter, [=](Canvas& canvas) {
        const float r = static_cast<float>(canvas.Width()) * 0.5F;
        canvas.FillCircle(r, r, r, fill);
        if (borderWidth > 0.0F && border.a > 0.0F) {
            // With diameter 64 and border 4, r is 32 and the stroke's radius 30, so the line
            // covers 28 to 32 and stays within the canvas.
            canvas.StrokeCircle(r, r, r - borderWidth * 0.5F, borderWidth, border);
        }
    });
}

} // namespace shapes

void RasterizeSprite(const SpriteArt& art, std::vector<std::uint32_t>& pixels) {
    const int width = std::max(1, art.width);
    const int height = std::max(1, art.height);
    // Ready pixels take precedence over a draw callback and skip cairo altogether.
    if (art.pixels) {
        pixels = *art.pixels;
        return;
    }
    // Cairo draws over what is already there, so the buffer starts fully transparent.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0U);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // The vector has no padding between rows, so cairo must agree on four bytes a pixel; otherwise
    // the sprite stays transparent.
    if (stride != width * 4) {
        log::Error("sprite \"{}\": unexpected row stride {}", art.name, stride);
        return;
    }
    // The surface uses the vector's own memory, so the vector must not be resized until the
    // surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* context = cairo_create(surface);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_GOOD);
    Canvas::State state{context, width, height};
    Canvas canvas(state);
    if (art.draw) {
        art.draw(canvas);
    }
    cairo_destroy(context);
    // Pending drawing has to reach the memory before the loop below reads it directly.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // Cairo keeps premultiplied alpha; the renderer blends straight alpha.
    for (std::uint32_t& pixel : pixels) {
        const std::uint32_t alpha = pixel >> 24U;
        // Zero alpha would divide by zero below, and at full alpha both forms are equal.
        if (alpha == 0U || alpha == 255U) {
            continue;
        }
        const auto unpremultiply = [alpha](std::uint32_t channel) {
            // Adding half of alpha rounds to nearest: a channel of 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. The cap keeps the result within its eight bits.
            return std::min<std::uint32_t>(255U, (channel * 255U + alpha / 2U) / alpha);
        };
        const std::uint32_t red = unpremultiply((pixel >> 16U) & 0xFFU);
        const std::uint32_t green = unpremultiply((pixel >> 8U) & 0xFFU);
        const std::uint32_t blue = unpremultiply(pixel & 0xFFU);
        pixel = (alpha << 24U) | (red << 16U) | (green << 8U) | blue;
    }
}

} // namespace casino
