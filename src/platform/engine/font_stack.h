#pragma once

// The one font stack every text of the game is drawn through: DejaVu Sans in its two
// weights, laid out by Pango and rasterised by cairo. A text is measured and broken into
// lines first (at the wrap width, and at its own line breaks), then drawn white on
// transparent so that the renderer can tint it; the sprites' glyphs go the same way.
//
// Only the two DejaVu files are known to it, so no other font on the machine changes a
// picture. Everything here runs on the main thread.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/sprite.h"
#include "platform/engine/text.h"

using cairo_t = struct _cairo;

namespace casino {

// White pixels on transparent, 0xAARRGGBB with straight alpha, row after row.
struct TextRaster {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
};

struct TextLayoutRequest {
    std::string_view text;
    int pixelSize = 40;
    FontWeight weight = FontWeight::Regular;
    TextAlign align = TextAlign::Center;
    // Lines are broken at this width in pixels; 0 breaks them only at their line breaks.
    float wrapWidth = 0.0F;
};

class FontStack {
public:
    // The process's font stack, made on first use.
    static FontStack& Instance();

    FontStack();
    ~FontStack();
    FontStack(const FontStack&) = delete;
    FontStack& operator=(const FontStack&) = delete;

    // The width and height of the laid-out lines, in pixels.
    Vec2 Measure(const TextLayoutRequest& request);
    // The laid-out lines as pixels, as wide as the widest line and as tall as the lines.
    // With `outlineWidth` above 0, `outline` gets the glyphs grown by that many pixels on
    // every side (its raster is that much larger all round). False if nothing could be
    // drawn (a font is missing).
    bool Render(const TextLayoutRequest& request, TextRaster& glyphs, int outlineWidth = 0,
                TextRaster* outline = nullptr);
    // Draws `text` on one line in the context's current colour, centred by its ink at
    // (centerX, centerY), `size` pixels to the em.
    void DrawCentred(cairo_t* context, std::string_view text, double centerX, double centerY, double size,
                     FontWeight weight);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace casino
