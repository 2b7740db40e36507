/*
 * Lays text out with Pango and turns it into straight-alpha pixels through cairo, or draws it
 * directly onto a caller's cairo context. One layout and one font description serve measuring,
 * rendering and centred drawing, so every entry point first writes its own weight, size, text,
 * alignment and width and then reads the result. That shared state has no lock, so calls must not
 * overlap. Rendering goes from layout to a temporary cairo surface and from there into the
 * caller's raster, once for the glyphs and once more for an outline if one is wanted.
 */
#include "platform/engine/font_stack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "platform/log.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps the font patterns it has read for the life of the process (the font
// map asks it for them) and its library has no frame pointers to tell one caller from
// another, so a sanitizer build does not report them as leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace casino {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Pango picks a font by family name, not by file, so this has to match the family that the two
// files above declare.
constexpr const char* kFamily = "DejaVu Sans";

PangoAlignment PangoAlignmentOf(TextAlign align) {
    switch (align) {
    case TextAlign::Left: return PANGO_ALIGN_LEFT;
    case TextAlign::Right: return PANGO_ALIGN_RIGHT;
    // Center leaves the switch and shares the final return, which also gives a result for a value
    // outside the enum.
    case TextAlign::Center: break;
    }
    return PANGO_ALIGN_CENTER;
}

// Cairo's premultiplied pixels as straight-alpha ones. The glyphs are drawn white, so a
// covered pixel is white at its coverage.
void CopyStraight(cairo_surface_t* surface, TextRaster& raster) {
    // Cairo may still hold drawing back; the flush makes the memory current before it is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may be larger than four times the width, so source rows are found
    // through it while the output rows are packed tightly.
    const int stride = cairo_image_surface_get_stride(surface);
    raster.pixels.resize(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
    for (int y = 0; y < raster.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint32_t* out = raster.pixels.data() + static_cast<std::ptrdiff_t>(y) * raster.width;
        for (int x = 0; x < raster.width; ++x) {
            // ARGB32 is a 32-bit word in the machine's own byte order with alpha on top, so the
            // shift works on either endianness.
            const std::uint32_t alpha = row[x] >> 24U;
            // A half-covered pixel arrives as 0x80808080 and leaves as 0x80FFFFFF; an uncovered
            // one becomes plain 0.
            out[x] = alpha == 0 ? 0U : (alpha << 24U) | 0x00FFFFFFU;
        }
    }
}

} // namespace

// Owns the Pango objects. The layout depends on the context and the context on the font map, so
// they are made in that order and released in the reverse one.
struct FontStack::Impl {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    PangoFontDescription* font = nullptr;

    Impl() {
        // A new map rather than Pango's shared default, so the configuration set below affects
        // this stack alone. The cast to a fontconfig map needs a Pango whose cairo backend is the
        // fontconfig one.
        fontMap = pango_cairo_font_map_new();
        // Only the two DejaVu files: no other font of the machine takes part.
        FcConfig* config = FcConfigCreate();
        for (const char* file : {kRegularFont, kBoldFont}) {
            if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file)) == FcFalse) {
                // A file that fails to open is logged and the loop goes on, so the other weight
                // can still load.
                log::Error("the font {} could not be opened", file);
            }
        }
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
        // The font map has taken its own reference to the configuration; this drops the local one.
        FcConfigDestroy(config);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        // Gray gives one coverage value per pixel. Subpixel smoothing would give one per colour
        // channel, which CopyStraight could not carry in a single alpha.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context, options);
        // The Pango context keeps a copy of the options, so they can go at once.
        cairo_font_options_destroy(options);
        layout = pango_layout_new(context);
        font = pango_font_description_new();
        // The static variant stores the pointer without copying it, which is fine for a string
        // literal but not for a temporary string.
        pango_font_description_set_family_static(font, kFamily);
    }

    ~Impl() {
        pango_font_description_free(font);
        g_object_unref(layout);
        g_object_unref(context);
        // Shut down, the font map lets go of its fonts and of the font configuration.
        pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(fontMap));
        g_object_unref(fontMap);
    }

    // Lays the request out in the shared layout; returns its logical box in pixels.
    PangoRectangle Lay(const TextLayoutRequest& request) {
        pango_font_description_set_weight(font, request.weight == FontWeight::Bold ? PANGO_WEIGHT_BOLD
                                                                                   : PANGO_WEIGHT_NORMAL);
        // The size is held to 4..400 pixels and given in Pango units of 1/1024 pixel: 40 becomes
        // 40960, while a request for 2 is laid out as 4.
        pango_font_description_set_absolute_size(font, std::clamp(request.pixelSize, 4, 400) * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        // The length is passed because a string_view need not end in a null character.
        pango_layout_set_text(layout, request.text.data(), static_cast<int>(request.text.size()));
        pango_layout_set_alignment(layout, PangoAlignmentOf(request.align));
        // A wrap width of 200 pixels becomes 204800 units. Words move to the next line whole, and
        // one too wide for a line by itself is broken between characters.
        if (request.wrapWidth > 0.0F) {
            pango_layout_set_width(layout, static_cast<int>(request.wrapWidth * static_cast<float>(PANGO_SCALE)));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        } else {
            // The layout remembers the width of the previous text, so wrapping must be switched
            // off explicitly.
            pango_layout_set_width(layout, -1);
        }
        PangoRectangle logical{};
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        return logical;
    }
};

FontStack& FontStack::Instance() {
    static FontStack stack;
    return stack;
}

FontStack::FontStack() : m_impl(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can delete Impl only where its full type is known.
FontStack::~FontStack() = default;

Vec2 FontStack::Measure(const TextLayoutRequest& request) {
    const PangoRectangle logical = m_impl->Lay(request);
    return {static_cast<float>(logical.width), static_cast<float>(logical.height)};
}

bool FontStack::Render(const TextLayoutRequest& request, TextRaster& glyphs, int outlineWidth, TextRaster* outline) {
    const PangoRectangle logical = m_impl->Lay(request);
    // Both outputs are emptied before anything can fail, so a caller's raster does not keep the
    // pixels of an earlier text.
    glyphs = TextRaster{};
    if (outline != nullptr) {
        *outline = TextRaster{};
    }
    // An empty text has no width and counts as success with an empty raster; a text that has
    // characters but no box is reported as a failure.
    if (logical.width <= 0 || logical.height <= 0) {
        return request.text.empty();
    }
    const auto draw = [this, &logical](TextRaster& raster, int margin, bool stroked) {
        // The margin is added on both sides: a 100x40 box with an outline of 3 makes a 106x46
        // raster, so the outline raster must be placed 3 pixels up and left of the glyphs.
        raster.width = logical.width + 2 * margin;
        raster.height = logical.height + 2 * margin;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, raster.width, raster.height);
        cairo_t* context = cairo_create(surface);
        cairo_set_source_rgba(context, 1.0, 1.0, 1.0, 1.0);
        cairo_move_to(context, static_cast<double>(margin - logical.x), static_cast<double>(margin - logical.y));
        pango_cairo_update_layout(context, m_impl->layout);
        if (stroked) {
            // The glyphs grown by `margin` all round: their outline stroked twice as wide,
            // filled too, as a drawn outline reads.
            pango_cairo_layout_path(context, m_impl->layout);
            cairo_set_line_width(context, 2.0 * static_cast<double>(margin));
            // Round joins stay within the margin; a mitred corner could spike past it and be cut
            // off at the raster's edge.
            cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
            // Keeps the path, which the fill below still needs.
            cairo_stroke_preserve(context);
            cairo_fill(context);
        } else {
            pango_cairo_show_layout(context, m_impl->layout);
        }
        cairo_destroy(context);
        CopyStraight(surface, raster);
        cairo_surface_destroy(surface);
    };
    draw(glyphs, 0, false);
    if (outline != nullptr && outlineWidth > 0) {
        draw(*outline, outlineWidth, true);
    }
    return true;
}

// Sets the shared layout up itself instead of calling Lay, because Lay takes whole pixel sizes and
// clamps them. Colour and transformation come from the caller's context.
void FontStack::DrawCentred(cairo_t* context, std::string_view text, double centerX, double centerY, double size,
                            FontWeight weight) {
    TextLayoutRequest request{.text = text, .pixelSize = 40, .weight = weight, .align = TextAlign::Left};
    Impl& impl = *m_impl;
    // The sprite's size may be fractional; it is set in Pango units, not whole pixels.
    pango_font_description_set_weight(impl.font, weight == FontWeight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(impl.font, size * PANGO_SCALE);
    pango_layout_set_font_description(impl.layout, impl.font);
    pango_layout_set_text(impl.layout, request.text.data(), static_cast<int>(request.text.size()));
    pango_layout_set_alignment(impl.layout, PANGO_ALIGN_LEFT);
    pango_layout_set_width(impl.layout, -1);
    pango_cairo_update_layout(context, impl.layout);
    PangoRectangle ink{};
    // The ink box is read in Pango units rather than whole pixels, so the centring is not rounded.
    pango_layout_get_extents(impl.layout, &ink, nullptr);
    const double scale = static_cast<double>(PANGO_SCALE);
    // With ink x 1024 and width 10240, the ink's middle lies (1024 + 5120) / 1024 = 6 pixels right
    // of the layout's origin, so for centerX 50 drawing starts at 44.
    cairo_move_to(context, centerX - (static_cast<double>(ink.x) + static_cast<double>(ink.width) / 2.0) / scale,
                  centerY - (static_cast<double>(ink.y) + static_cast<double>(ink.height) / 2.0) / scale);
    pango_cairo_show_layout(context, impl.layout);
    // Drops the current point left behind, so that the caller's next path does not start from it.
    cairo_new_path(context);
}

} // namespace casino
