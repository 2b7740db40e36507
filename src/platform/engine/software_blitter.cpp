#include "platform/engine/software_blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace casino {

namespace {

std::uint32_t Scale255(std::uint32_t value, std::uint32_t factor) { return value * factor / 255U; }

// A straight-alpha texel over a canvas pixel, with the texture's colour and alpha
// modulation, by the formulas of SDL's software blitters: its plain alpha blitter when
// nothing is modulated, its modulating one otherwise. Edge pixels come out within a few
// levels of what SDL drew (its vector blitters round a little differently).
inline void BlendTexel(std::uint32_t texel, SDL_Color tint, bool modulated, std::uint32_t& pixel) {
    if (!modulated) {
        const std::uint32_t alpha = texel >> 24U;
        if (alpha == 255U) {
            pixel = texel;
        } else if (alpha != 0U) {
            const std::uint32_t canvas = pixel;
            const std::uint32_t redBlue =
                ((canvas & 0xFF00FFU) + ((((texel & 0xFF00FFU) - (canvas & 0xFF00FFU)) * alpha) >> 8U)) & 0xFF00FFU;
            const std::uint32_t green =
                ((canvas & 0xFF00U) + ((((texel & 0xFF00U) - (canvas & 0xFF00U)) * alpha) >> 8U)) & 0xFF00U;
            const std::uint32_t outAlpha = alpha + (((canvas >> 24U) * (alpha ^ 0xFFU)) >> 8U);
            pixel = redBlue | green | (outAlpha << 24U);
        }
        return;
    }
    std::uint32_t alpha = texel >> 24U;
    if (tint.a != 255) {
        alpha = Scale255(alpha, tint.a);
    }
    if (alpha == 0U) {
        return;
    }
    const std::uint32_t red = Scale255((texel >> 16U) & 0xFFU, tint.r);
    const std::uint32_t green = Scale255((texel >> 8U) & 0xFFU, tint.g);
    const std::uint32_t blue = Scale255(texel & 0xFFU, tint.b);
    if (alpha == 255U) {
        pixel = 0xFF000000U | (red << 16U) | (green << 8U) | blue;
        return;
    }
    const std::uint32_t keep = 255U - alpha;
    const std::uint32_t canvas = pixel;
    const std::uint32_t outAlpha = alpha + Scale255(canvas >> 24U, keep);
    const std::uint32_t outRed = Scale255(red, alpha) + Scale255((canvas >> 16U) & 0xFFU, keep);
    const std::uint32_t outGreen = Scale255(green, alpha) + Scale255((canvas >> 8U) & 0xFFU, keep);
    const std::uint32_t outBlue = Scale255(blue, alpha) + Scale255(canvas & 0xFFU, keep);
    pixel = (outAlpha << 24U) | (outRed << 16U) | (outGreen << 8U) | outBlue;
}

// The clip in force, within the canvas; false when nothing can show.
bool CanvasClip(SDL_Surface* surface, const SDL_Rect* current, SDL_Rect& clip) {
    clip = SDL_Rect{0, 0, surface->w, surface->h};
    if (current == nullptr) {
        return true;
    }
    SDL_Rect clipped{};
    if (SDL_IntersectRect(&clip, current, &clipped) == SDL_FALSE) {
        return false;
    }
    clip = clipped;
    return true;
}

} // namespace

std::vector<RowSpan> SpansOf(const std::vector<std::uint32_t>& texels, const int width, const int height) {
    std::vector<RowSpan> spans(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = texels.data() + static_cast<std::ptrdiff_t>(y) * width;
        RowSpan& span = spans[static_cast<std::size_t>(y)];
        int left = 0;
        while (left < width && (row[left] >> 24U) == 0U) {
            ++left;
        }
        int right = width;
        while (right > left && (row[right - 1] >> 24U) == 0U) {
            --right;
        }
        span = RowSpan{left, right, left, left};
        for (int start = left; start < right;) {
            if ((row[start] >> 24U) != 255U) {
                ++start;
                continue;
            }
            int end = start;
            while (end < right && (row[end] >> 24U) == 255U) {
                ++end;
            }
            if (end - start > span.opaqueRight - span.opaqueLeft) {
                span.opaqueLeft = start;
                span.opaqueRight = end;
            }
            start = end;
        }
    }
    return spans;
}

// Draws a turned textured quad straight onto the software canvas. SDL's software
// renderer fills textured triangles through its generic per-pixel blitter, which made a
// few hundred turning chips cost as much as all the rest of a frame. This walks only the
// pixels whose centres fall inside the quad, takes the nearest texel and blends it as
// SDL's blend mode does (colour and alpha modulation, straight alpha over the canvas).
// `corners` are the canvas points of the texture's top left, top right, bottom right and
// bottom left.
void DrawTurned(SDL_Surface* surface, const SDL_Rect* current, const TexelView& texels, const SDL_Vertex (&corners)[4],
                SDL_Color tint) {
    const float alongUx = corners[1].position.x - corners[0].position.x;
    const float alongUy = corners[1].position.y - corners[0].position.y;
    const float alongVx = corners[3].position.x - corners[0].position.x;
    const float alongVy = corners[3].position.y - corners[0].position.y;
    const float determinant = alongUx * alongVy - alongVx * alongUy;
    if (std::fabs(determinant) < 1e-6F) {
        return;
    }
    // Texel coordinates change linearly over the canvas: s across, t down the texture.
    const auto width = static_cast<float>(texels.width);
    const auto height = static_cast<float>(texels.height);
    const float dsdx = alongVy / determinant * width;
    const float dsdy = -alongVx / determinant * width;
    const float dtdx = -alongUy / determinant * height;
    const float dtdy = alongUx / determinant * height;

    float minX = corners[0].position.x;
    float maxX = minX;
    float minY = corners[0].position.y;
    float maxY = minY;
    for (const SDL_Vertex& corner : corners) {
        minX = std::min(minX, corner.position.x);
        maxX = std::max(maxX, corner.position.x);
        minY = std::min(minY, corner.position.y);
        maxY = std::max(maxY, corner.position.y);
    }
    SDL_Rect clip{};
    if (!CanvasClip(surface, current, clip)) {
        return;
    }
    // Far outside the canvas the float bounds say nothing useful; the clip decides.
    const auto bound = [](float value, int low, int high) {
        return static_cast<int>(std::clamp(value, static_cast<float>(low), static_cast<float>(high)));
    };
    const int left = bound(std::floor(minX), clip.x, clip.x + clip.w);
    const int right = bound(std::ceil(maxX), clip.x, clip.x + clip.w);
    const int top = bound(std::floor(minY), clip.y, clip.y + clip.h);
    const int bottom = bound(std::ceil(maxY), clip.y, clip.y + clip.h);
    if (left >= right || top >= bottom) {
        return;
    }

    const bool modulated = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    auto* const rows = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = top; y < bottom; ++y) {
        const float offsetY = static_cast<float>(y) + 0.5F - corners[0].position.y;
        const float offsetX = static_cast<float>(left) + 0.5F - corners[0].position.x;
        const float rowS = dsdx * offsetX + dsdy * offsetY;
        const float rowT = dtdx * offsetX + dtdy * offsetY;
        // The pixels of this row whose texel coordinates can lie inside the texture; a
        // pixel of margin on each side, the exact test is made per pixel.
        float first = 0.0F;
        float last = static_cast<float>(right - left);
        const auto narrow = [&first, &last](float start, float step, float limit) {
            if (step == 0.0F) {
                if (start < 0.0F || start >= limit) {
                    last = -1.0F;
                }
                return;
            }
            float enter = -start / step;
            float leave = (limit - start) / step;
            if (step < 0.0F) {
                std::swap(enter, leave);
            }
            first = std::max(first, std::floor(enter) - 1.0F);
            last = std::min(last, std::ceil(leave) + 1.0F);
        };
        narrow(rowS, dsdx, width);
        narrow(rowT, dtdx, height);
        if (first >= last) {
            continue;
        }
        const int from = static_cast<int>(first);
        const int to = static_cast<int>(last);
        auto* const row = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * surface->pitch) + left;
        for (int i = from; i < to; ++i) {
            const float s = rowS + dsdx * static_cast<float>(i);
            const float t = rowT + dtdx * static_cast<float>(i);
            if (!(s >= 0.0F && t >= 0.0F && s < width && t < height)) {
                continue;
            }
            const int texelX = std::min(static_cast<int>(s), texels.width - 1);
            const int texelY = std::min(static_cast<int>(t), texels.height - 1);
            BlendTexel(texels.data[static_cast<std::ptrdiff_t>(texelY) * texels.width + texelX], tint, modulated,
                       row[i]);
        }
    }
}

// Draws a texture unscaled and upright onto the software canvas, the case SDL's software
// renderer hands to its per-pixel alpha blitter. Its top left is at (x, y).
void DrawUpright(SDL_Surface* surface, const SDL_Rect* current, const TexelView& texels, int x, int y, SDL_Color tint) {
    SDL_Rect clip{};
    if (!CanvasClip(surface, current, clip)) {
        return;
    }
    const int left = std::max(x, clip.x);
    const int right = std::min(x + texels.width, clip.x + clip.w);
    const int top = std::max(y, clip.y);
    const int bottom = std::min(y + texels.height, clip.y + clip.h);
    if (left >= right || top >= bottom) {
        return;
    }
    const bool modulated = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    auto* const rows = static_cast<std::uint8_t*>(surface->pixels);
    for (int row = top; row < bottom; ++row) {
        // The visible texel columns of this row; transparent ends are skipped and an
        // unmodulated opaque run is copied whole.
        int from = left - x;
        int to = right - x;
        RowSpan span{from, to, from, from};
        if (texels.spans != nullptr) {
            span = texels.spans[row - y];
            from = std::max(from, span.left);
            to = std::min(to, span.right);
        }
        if (from >= to) {
            continue;
        }
        const std::uint32_t* source = texels.data + static_cast<std::ptrdiff_t>(row - y) * texels.width;
        // The canvas pixel under texel column `from`.
        auto* const canvas =
            reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * surface->pitch) + (x + from);
        int opaqueFrom = from;
        int opaqueTo = from;
        if (!modulated) {
            opaqueFrom = std::clamp(span.opaqueLeft, from, to);
            opaqueTo = std::clamp(span.opaqueRight, opaqueFrom, to);
        }
        for (int i = from; i < opaqueFrom; ++i) {
            BlendTexel(source[i], tint, modulated, canvas[i - from]);
        }
        if (opaqueTo > opaqueFrom) {
            std::memcpy(canvas + (opaqueFrom - from), source + opaqueFrom,
                        static_cast<std::size_t>(opaqueTo - opaqueFrom) * sizeof(std::uint32_t));
        }
        for (int i = opaqueTo; i < to; ++i) {
            BlendTexel(source[i], tint, modulated, canvas[i - from]);
        }
    }
}

} // namespace casino
