#include "platform/engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/input.h"
#include "platform/engine/letterbox.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"
#include "platform/log.h"

namespace casino {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kHalfWidth = static_cast<float>(kCanvasWidth) * 0.5F;
constexpr float kHalfHeight = static_cast<float>(kCanvasHeight) * 0.5F;

Uint8 ToByte(float component) {
    return static_cast<Uint8>(std::lround(std::clamp(component, 0.0F, 1.0F) * 255.0F));
}

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: break;
    }
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    return std::nullopt;
}

// Where a quad of the given local size and centre lands on the canvas, in pixels.
struct Placement {
    SDL_FRect rect;
    double angle; // clockwise degrees, as SDL takes them
    SDL_RendererFlip flip;
    bool rotated;
};

Placement Place(const Affine& world, Vec2 localCenter, Vec2 size) {
    const Vec2 center = world.Apply(localCenter);
    const float scaleX = std::sqrt(world.a * world.a + world.b * world.b);
    float scaleY = std::sqrt(world.c * world.c + world.d * world.d);
    const float radians = std::atan2(world.b, world.a);
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (world.Determinant() < 0.0F) {
        flip = SDL_FLIP_VERTICAL;
        scaleY = -scaleY;
    }
    const float width = size.x * scaleX;
    const float height = std::fabs(size.y * scaleY);
    const double degrees = -static_cast<double>(radians) * 180.0 / std::numbers::pi;
    return {{kHalfWidth + center.x - width * 0.5F, kHalfHeight - center.y - height * 0.5F, width, height},
            degrees,
            flip,
            std::fabs(degrees) > 0.01};
}

// The pixels of a texture, kept beside it so that a turned copy of it can be drawn onto the
// software canvas directly (see DrawTurned).
// Where a row of a texture shows: texels outside [left, right) are wholly transparent,
// those in [opaqueLeft, opaqueRight) wholly opaque (the longest such run of the row).
struct RowSpan {
    int left = 0;
    int right = 0;
    int opaqueLeft = 0;
    int opaqueRight = 0;
};

struct TexelView {
    const std::uint32_t* data = nullptr; // width*height ARGB words, straight alpha
    int width = 0;
    int height = 0;
    const RowSpan* spans = nullptr; // one a row, or none
};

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

} // namespace

struct Renderer::Impl {
    Display display{};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // the offscreen canvas
    SDL_Texture* target = nullptr;  // the canvas in a window
    SDL_Texture* white = nullptr;
    static constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFU;
    bool videoStarted = false;
    bool ttfStarted = false;

    struct SpriteEntry {
        std::weak_ptr<const SpriteArt> art;
        SDL_Texture* texture = nullptr;
        // Every pixel opaque: drawn without blending, which in software is many times
        // quicker (a full-screen background above all).
        bool opaque = false;
        // On the software canvas only: the rasterised pixels, for drawing turned.
        std::vector<std::uint32_t> texels;
        int width = 0;
        int height = 0;
        std::vector<RowSpan> spans;
        TexelView Texels() const {
            return texels.empty() ? TexelView{} : TexelView{texels.data(), width, height, spans.data()};
        }
    };
    std::unordered_map<const SpriteArt*, SpriteEntry> sprites;
    std::size_t spritesSincePurge = 0;
    std::vector<std::uint32_t> pixels;

    struct TextEntry {
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        SDL_Texture* outline = nullptr;
        Vec2 size;
        Vec2 outlineSize;
        float wrapWidth = 0.0F;
    };
    std::unordered_map<const Text*, TextEntry> texts;
    std::map<std::pair<int, int>, TTF_Font*> fonts;
    std::uint64_t textRenders = 0;
    std::vector<SDL_Rect> clips;

    ~Impl() {
        for (auto& [art, entry] : sprites) {
            SDL_DestroyTexture(entry.texture);
        }
        for (auto& [text, entry] : texts) {
            SDL_DestroyTexture(entry.texture);
            SDL_DestroyTexture(entry.outline);
        }
        for (auto& [key, font] : fonts) {
            TTF_CloseFont(font);
        }
        if (white != nullptr) {
            SDL_DestroyTexture(white);
        }
        if (target != nullptr) {
            SDL_DestroyTexture(target);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (ttfStarted) {
            TTF_Quit();
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            // With nothing else of SDL in use, shut it down fully so that what the video
            // system set up around itself (the desktop bus connection) is released too.
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
                SDL_Quit();
            }
        }
    }

    TTF_Font* Font(int size, FontWeight weight) {
        size = std::clamp(size, 4, 400);
        const auto key = std::make_pair(size, static_cast<int>(weight));
        if (const auto found = fonts.find(key); found != fonts.end()) {
            return found->second;
        }
        TTF_Font* font = TTF_OpenFont(weight == FontWeight::Bold ? kBoldFont : kRegularFont, size);
        if (font == nullptr) {
            log::Error("the font could not be opened: {}", TTF_GetError());
        }
        fonts.emplace(key, font);
        return font;
    }

    const SpriteEntry* SpriteTexture(const SpriteArt& art) {
        auto found = sprites.find(&art);
        if (found != sprites.end()) {
            const auto alive = found->second.art.lock();
            if (alive.get() == &art) {
                return &found->second;
            }
            SDL_DestroyTexture(found->second.texture);
            sprites.erase(found);
        }
        RasterizeSprite(art, pixels);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, std::max(1, art.width),
                              std::max(1, art.height));
        if (texture == nullptr) {
            log::Error("sprite \"{}\": no texture: {}", art.name, SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(texture, nullptr, pixels.data(), std::max(1, art.width) * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return (pixel >> 24U) == 0xFFU; });
        SpriteEntry made{art.weak_from_this(), texture, opaque, {}, std::max(1, art.width), std::max(1, art.height), {}};
        if (surface != nullptr) {
            made.texels = pixels;
            made.spans = SpansOf(made.texels, made.width, made.height);
        }
        const SpriteEntry* entry = &sprites.emplace(&art, std::move(made)).first->second;
        if (++spritesSincePurge >= 256) {
            spritesSincePurge = 0;
            for (auto it = sprites.begin(); it != sprites.end();) {
                if (it->second.art.expired()) {
                    SDL_DestroyTexture(it->second.texture);
                    it = sprites.erase(it);
                } else {
                    ++it;
                }
            }
            entry = &sprites.at(&art);
        }
        return entry;
    }

    SDL_Texture* TextureFromSurface(SDL_Surface* rendered, Vec2& size) {
        if (rendered == nullptr) {
            return nullptr;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rendered);
        size = {static_cast<float>(rendered->w), static_cast<float>(rendered->h)};
        SDL_FreeSurface(rendered);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        return texture;
    }

    // Draws a turned textured quad straight onto the software canvas. SDL's software
    // renderer fills textured triangles through its generic per-pixel blitter, which made a
    // few hundred turning chips cost as much as all the rest of a frame. This walks only the
    // pixels whose centres fall inside the quad, takes the nearest texel and blends it as
    // SDL's blend mode does (colour and alpha modulation, straight alpha over the canvas).
    // `corners` are the canvas points of the texture's top left, top right, bottom right and
    // bottom left.
    void DrawTurned(const TexelView& texels, const SDL_Vertex (&corners)[4], SDL_Color tint) {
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
        if (!CanvasClip(clip)) {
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

    // The clip in force, within the canvas; false when nothing can show.
    bool CanvasClip(SDL_Rect& clip) const {
        clip = SDL_Rect{0, 0, surface->w, surface->h};
        if (clips.empty()) {
            return true;
        }
        SDL_Rect clipped{};
        if (SDL_IntersectRect(&clip, &clips.back(), &clipped) == SDL_FALSE) {
            return false;
        }
        clip = clipped;
        return true;
    }

    // Draws a texture unscaled and upright onto the software canvas, the case SDL's software
    // renderer hands to its per-pixel alpha blitter. Its top left is at (x, y).
    void DrawUpright(const TexelView& texels, int x, int y, SDL_Color tint) {
        SDL_Rect clip{};
        if (!CanvasClip(clip)) {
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

    // `texels`, when given, are the texture's pixels: on the software canvas a turned quad
    // is then drawn by DrawTurned.
    void Copy(SDL_Texture* texture, const Affine& world, Vec2 localCenter, Vec2 size, Color color,
              bool opaque = false, TexelView texels = {}) {
        if (texture == nullptr) {
            return;
        }
        SDL_SetTextureBlendMode(texture, opaque && color.a >= 1.0F ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const Placement placement = Place(world, localCenter, size);
        if (placement.rect.w <= 0.0F || placement.rect.h <= 0.0F) {
            return;
        }
        SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
        SDL_SetTextureAlphaMod(texture, ToByte(color.a));
        if (placement.rotated) {
            // A rotated quad goes as two textured triangles: in software that is far
            // quicker than rotating a copy of the texture for every draw.
            const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
            const Vec2 half = size * 0.5F;
            const Vec2 corners[4] = {{localCenter.x - half.x, localCenter.y + half.y},
                                     {localCenter.x + half.x, localCenter.y + half.y},
                                     {localCenter.x + half.x, localCenter.y - half.y},
                                     {localCenter.x - half.x, localCenter.y - half.y}};
            const SDL_FPoint uvs[4] = {{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}};
            SDL_Vertex vertices[4];
            for (int i = 0; i < 4; ++i) {
                const Vec2 point = world.Apply(corners[i]);
                vertices[i] = SDL_Vertex{{kHalfWidth + point.x, kHalfHeight - point.y}, tint, uvs[i]};
            }
            if (surface != nullptr && texels.data != nullptr) {
                // What SDL has queued lies beneath this quad.
                SDL_RenderFlush(renderer);
                DrawTurned(texels, vertices, tint);
                return;
            }
            static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
        } else if (surface != nullptr && texels.data != nullptr && placement.flip == SDL_FLIP_NONE &&
                   static_cast<int>(placement.rect.w) == texels.width &&
                   static_cast<int>(placement.rect.h) == texels.height && !(opaque && color.a >= 1.0F)) {
            // SDL places a copy at the whole pixels below its corner (it truncates), as here.
            const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
            SDL_RenderFlush(renderer);
            DrawUpright(texels, static_cast<int>(placement.rect.x), static_cast<int>(placement.rect.y), tint);
        } else if (placement.flip != SDL_FLIP_NONE) {
            SDL_RenderCopyExF(renderer, texture, nullptr, &placement.rect, placement.angle, nullptr, placement.flip);
        } else {
            SDL_RenderCopyF(renderer, texture, nullptr, &placement.rect);
        }
    }

    void PushClip(const Affine& world, Vec2 size) {
        // The clip is the bounding box of the rectangle: clipping objects are not rotated.
        const Vec2 corners[4] = {world.Apply({-size.x * 0.5F, -size.y * 0.5F}), world.Apply({size.x * 0.5F, -size.y * 0.5F}),
                                 world.Apply({size.x * 0.5F, size.y * 0.5F}), world.Apply({-size.x * 0.5F, size.y * 0.5F})};
        float left = corners[0].x;
        float right = corners[0].x;
        float bottom = corners[0].y;
        float top = corners[0].y;
        for (const Vec2 corner : corners) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            bottom = std::min(bottom, corner.y);
            top = std::max(top, corner.y);
        }
        SDL_Rect rect{static_cast<int>(std::floor(kHalfWidth + left)), static_cast<int>(std::floor(kHalfHeight - top)),
                      static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(top - bottom))};
        if (!clips.empty()) {
            SDL_Rect clipped{};
            if (SDL_IntersectRect(&clips.back(), &rect, &clipped) == SDL_FALSE) {
                clipped = SDL_Rect{0, 0, 0, 0};
            }
            rect = clipped;
        }
        clips.push_back(rect);
        SDL_RenderSetClipRect(renderer, &clips.back());
    }

    // False when the rectangle lies wholly outside the canvas or the clip: the rows of a
    // long list that are scrolled away are not drawn (nor are their texts made).
    bool MayShow(const Affine& world, Vec2 size) const {
        if (size.x <= 0.0F || size.y <= 0.0F) {
            return true; // a text without a box, drawn at its own size
        }
        const Vec2 half = size * 0.5F;
        const Vec2 corners[4] = {world.Apply({-half.x, -half.y}), world.Apply({half.x, -half.y}),
                                 world.Apply({half.x, half.y}), world.Apply({-half.x, half.y})};
        float left = corners[0].x;
        float right = corners[0].x;
        float bottom = corners[0].y;
        float top = corners[0].y;
        for (const Vec2 corner : corners) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            bottom = std::min(bottom, corner.y);
            top = std::max(top, corner.y);
        }
        float clipLeft = -kHalfWidth;
        float clipRight = kHalfWidth;
        float clipTop = kHalfHeight;
        float clipBottom = -kHalfHeight;
        if (!clips.empty()) {
            const SDL_Rect& clip = clips.back();
            clipLeft = static_cast<float>(clip.x) - kHalfWidth;
            clipRight = static_cast<float>(clip.x + clip.w) - kHalfWidth;
            clipTop = kHalfHeight - static_cast<float>(clip.y);
            clipBottom = kHalfHeight - static_cast<float>(clip.y + clip.h);
        }
        return right >= clipLeft && left <= clipRight && top >= clipBottom && bottom <= clipTop;
    }

    void PopClip() {
        clips.pop_back();
        SDL_RenderSetClipRect(renderer, clips.empty() ? nullptr : &clips.back());
    }

    SDL_Rect Box() const {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const Letterbox box = Letterbox::For(width, height);
        return {box.x, box.y, box.width, box.height};
    }

    // Window coordinates (in window points, which on a dense display are fewer than the
    // pixels drawn) to canvas coordinates.
    Vec2 WindowToCanvas(float x, float y) const {
        int windowWidth = 1;
        int windowHeight = 1;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        int outputWidth = 1;
        int outputHeight = 1;
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
        const float density = static_cast<float>(outputWidth) / static_cast<float>(std::max(1, windowWidth));
        return Letterbox::For(outputWidth, outputHeight).ToCanvas({x * density, y * density});
    }

    // Reads the canvas into a new ARGB surface (the caller frees it).
    SDL_Surface* ReadCanvas() {
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (copy == nullptr) {
            return nullptr;
        }
        if (surface != nullptr) {
            SDL_BlitSurface(surface, nullptr, copy, nullptr);
            return copy;
        }
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch);
        SDL_SetRenderTarget(renderer, nullptr);
        return copy;
    }
};

std::unique_ptr<Renderer> Renderer::Create(Display display, const EngineOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (TTF_Init() != 0) {
        log::Error("the font library could not start: {}", TTF_GetError());
        return nullptr;
    }
    impl->ttfStarted = true;
    if (display == Display::Window) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log::Error("the video system could not start: {}", SDL_GetError());
            return nullptr;
        }
        impl->videoStarted = true;
        impl->window = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.windowWidth, options.windowHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (impl->window == nullptr) {
            log::Error("the window could not open: {}", SDL_GetError());
            return nullptr;
        }
        SDL_SetWindowMinimumSize(impl->window, 480, 270);
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_TARGETTEXTURE);
        if (impl->renderer == nullptr) {
            log::Error("no renderer for the window: {}", SDL_GetError());
            return nullptr;
        }
        impl->target = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         kCanvasWidth, kCanvasHeight);
        if (impl->target == nullptr) {
            log::Error("no canvas texture: {}", SDL_GetError());
            return nullptr;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(impl->renderer, &info);
        log::Info("window renderer: {}", info.name);
    } else {
        impl->surface = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (impl->surface == nullptr) {
            log::Error("no offscreen canvas: {}", SDL_GetError());
            return nullptr;
        }
        impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
        if (impl->renderer == nullptr) {
            log::Error("no software renderer: {}", SDL_GetError());
            return nullptr;
        }
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->white = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const std::uint32_t whitePixel = 0xFFFFFFFFU;
    SDL_UpdateTexture(impl->white, nullptr, &whitePixel, 4);
    SDL_SetTextureBlendMode(impl->white, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::DrawFrame(const Engine& engine) {
    Impl& impl = *m_impl;
    if (impl.target != nullptr) {
        SDL_SetRenderTarget(impl.renderer, impl.target);
    }
    SDL_RenderSetClipRect(impl.renderer, nullptr);
    impl.clips.clear();
    SDL_SetRenderDrawColor(impl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl.renderer);
    engine.ForEachSceneRoot([this](GameObject& root) { DrawObject(root, Affine{}); });
    if (impl.target != nullptr) {
        SDL_SetRenderTarget(impl.renderer, nullptr);
        SDL_RenderSetClipRect(impl.renderer, nullptr);
        SDL_SetRenderDrawColor(impl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(impl.renderer);
        const SDL_Rect box = impl.Box();
        SDL_RenderCopy(impl.renderer, impl.target, nullptr, &box);
        SDL_RenderPresent(impl.renderer);
    }
}

void Renderer::DrawObject(const GameObject& object, const Affine& parent) {
    if (!object.IsActive()) {
        return;
    }
    const Affine world = parent * object.LocalTransform();
    if (const Graphic* graphic = object.GetGraphic();
        graphic != nullptr && graphic->IsEnabled() && m_impl->MayShow(world, object.Size())) {
        graphic->Draw(*this, world);
    }
    if (object.Children().empty()) {
        return;
    }
    const bool clips = object.Clip() == Clipping::ClipChildren;
    if (clips) {
        m_impl->PushClip(world, object.Size());
    }
    // The drawing order is a cache of the tree; sorting it does not change the object.
    const_cast<GameObject&>(object).SortChildrenByDepth();
    for (const GameObject* child : object.Children()) {
        DrawObject(*child, world);
    }
    if (clips) {
        m_impl->PopClip();
    }
}

void Renderer::FillQuad(const Affine& world, Vec2 size, Color color) {
    Impl& impl = *m_impl;
    const Placement placement = Place(world, {}, size);
    if (!placement.rotated) {
        // An opaque fill needs no blending, which software does far quicker.
        SDL_SetRenderDrawBlendMode(impl.renderer, color.a >= 1.0F ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(impl.renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
        SDL_RenderFillRectF(impl.renderer, &placement.rect);
        return;
    }
    impl.Copy(impl.white, world, {}, size, color, false, TexelView{&Impl::kWhitePixel, 1, 1});
}

void Renderer::DrawSprite(const SpriteArt& art, const Affine& world, Vec2 size, Color color) {
    if (const Impl::SpriteEntry* entry = m_impl->SpriteTexture(art)) {
        m_impl->Copy(entry->texture, world, {}, size, color, entry->opaque, entry->Texels());
    }
}

void Renderer::DrawText(const Text& text, const Affine& world, Vec2 size) {
    Impl& impl = *m_impl;
    const TextStyle& style = text.Style();
    Impl::TextEntry& entry = impl.texts[&text];
    const float wrapWidth = style.wrap == TextWrap::Wrap ? size.x : 0.0F;
    if (entry.version != text.Version() || entry.wrapWidth != wrapWidth) {
        SDL_DestroyTexture(entry.texture);
        SDL_DestroyTexture(entry.outline);
        entry = {};
        entry.version = text.Version();
        entry.wrapWidth = wrapWidth;
        ++impl.textRenders;
        if (TTF_Font* font = impl.Font(style.fontSize, style.weight)) {
            const SDL_Color white{255, 255, 255, 255};
            const int align = style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                              : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER;
            TTF_SetFontWrappedAlign(font, align);
            const auto render = [&] {
                // Text with line breaks needs the wrapping renderer even without wrapping.
                const bool lines = wrapWidth > 0.0F || text.String().find('\n') != std::string::npos;
                const auto width = static_cast<Uint32>(wrapWidth > 0.0F ? wrapWidth : 0.0F);
                return lines ? TTF_RenderUTF8_Blended_Wrapped(font, text.String().c_str(), white, width)
                             : TTF_RenderUTF8_Blended(font, text.String().c_str(), white);
            };
            entry.texture = impl.TextureFromSurface(render(), entry.size);
            if (style.outline.a > 0.0F && style.outlineWidth > 0) {
                TTF_SetFontOutline(font, style.outlineWidth);
                entry.outline = impl.TextureFromSurface(render(), entry.outlineSize);
                TTF_SetFontOutline(font, 0);
            }
            if (entry.texture == nullptr) {
                log::Warn("text \"{}\" could not be drawn: {}", text.String(), TTF_GetError());
            }
        }
    }
    if (entry.texture == nullptr) {
        return;
    }
    float scale = 1.0F;
    if (style.fit == TextFit::Shrink) {
        const float widest = std::max(entry.size.x, entry.outlineSize.x);
        if (widest > size.x && widest > 0.0F) {
            scale = std::max(size.x, 0.0F) / widest;
        }
        const float tallest = std::max(entry.size.y, entry.outlineSize.y);
        if (tallest * scale > size.y && tallest > 0.0F) {
            scale = std::max(size.y, 0.0F) / tallest;
        }
    }
    const Vec2 drawn = entry.size * scale;
    Vec2 offset;
    switch (style.align) {
    case TextAlign::Left: offset.x = -size.x * 0.5F + drawn.x * 0.5F; break;
    case TextAlign::Center: break;
    case TextAlign::Right: offset.x = size.x * 0.5F - drawn.x * 0.5F; break;
    }
    switch (style.verticalAlign) {
    case VerticalAlign::Top: offset.y = size.y * 0.5F - drawn.y * 0.5F; break;
    case VerticalAlign::Middle: break;
    case VerticalAlign::Bottom: offset.y = -size.y * 0.5F + drawn.y * 0.5F; break;
    }
    const Color color = text.DrawnColor();
    if (style.shadow.a > 0.0F) {
        impl.Copy(entry.texture, world, offset + style.shadowOffset * scale, drawn,
                  style.shadow.WithAlpha(style.shadow.a * color.a));
    }
    if (entry.outline != nullptr) {
        impl.Copy(entry.outline, world, offset, entry.outlineSize * scale,
                  style.outline.WithAlpha(style.outline.a * color.a));
    }
    impl.Copy(entry.texture, world, offset, drawn, color);
}

void Renderer::ForgetText(const Text& text) {
    const auto found = m_impl->texts.find(&text);
    if (found != m_impl->texts.end()) {
        SDL_DestroyTexture(found->second.texture);
        SDL_DestroyTexture(found->second.outline);
        m_impl->texts.erase(found);
    }
}

std::uint64_t Renderer::TextRenders() const { return m_impl->textRenders; }

bool Renderer::SavePng(const std::string& path) {
    SDL_Surface* canvas = m_impl->ReadCanvas();
    if (canvas == nullptr) {
        log::Error("the screenshot could not be taken: {}", SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(canvas, path.c_str()) == 0;
    if (!saved) {
        log::Error("the screenshot could not be saved to {}: {}", path, IMG_GetError());
    }
    SDL_FreeSurface(canvas);
    return saved;
}

std::uint32_t Renderer::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) {
        return 0;
    }
    SDL_Surface* canvas = m_impl->ReadCanvas();
    if (canvas == nullptr) {
        return 0;
    }
    const auto* row = static_cast<const std::uint8_t*>(canvas->pixels) + static_cast<std::ptrdiff_t>(y) * canvas->pitch;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    SDL_FreeSurface(canvas);
    return pixel;
}

void Renderer::PumpEvents(Engine& engine) {
    Impl& impl = *m_impl;
    if (impl.window == nullptr) {
        return;
    }
    Input& input = engine.GetInput();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: engine.Quit(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED: engine.NotifyPause(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: engine.NotifyPause(false); break;
            case SDL_WINDOWEVENT_CLOSE: engine.Quit(); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointerDown(impl.WindowToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointerUp(impl.WindowToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.QueuePointerMove(impl.WindowToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEWHEEL: input.QueueScroll(input.PointerPosition(), event.wheel.preciseY); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int width = 1;
            int height = 1;
            SDL_GetWindowSize(impl.window, &width, &height);
            const Vec2 point = impl.WindowToCanvas(event.tfinger.x * static_cast<float>(width),
                                                   event.tfinger.y * static_cast<float>(height));
            const int pointer = 1 + static_cast<int>(event.tfinger.fingerId % 64);
            if (event.type == SDL_FINGERDOWN) {
                input.QueuePointerDown(point, pointer);
            } else if (event.type == SDL_FINGERUP) {
                input.QueuePointerUp(point, pointer);
            } else {
                input.QueuePointerMove(point, pointer);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (const auto key = KeyFromSdl(event.key.keysym.sym)) {
                input.QueueKey(*key);
            }
            break;
        case SDL_TEXTINPUT: input.QueueText(event.text.text); break;
        default: break;
        }
    }
}

void Renderer::SetScreenSleep(bool allowed) {
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void Renderer::Minimize() {
    if (m_impl->window != nullptr) {
        SDL_MinimizeWindow(m_impl->window);
    }
}

} // namespace casino
