/*
 * Draws the scene tree onto the canvas through SDL, once per frame, from the roots down. Each
 * object's transform is its parent's combined with its own, and its graphic draws itself by
 * calling back into the quad, sprite and text methods here. World coordinates have their origin at
 * the canvas centre with y upwards, while SDL wants pixels from the top left with y downwards, so
 * positions are converted just before drawing. Textures are cached between frames and belong to
 * the display's renderer, which must outlive them. With an offscreen surface, some sprites bypass
 * SDL and are written straight into its pixels, after SDL's queued drawing has been flushed to
 * keep the order.
 */
#include "platform/engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/input.h"
#include "platform/engine/sdl_window.h"
#include "platform/engine/software_blitter.h"
#include "platform/engine/text_cache.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"
#include "platform/log.h"

namespace casino {

namespace {

constexpr float kHalfWidth = static_cast<float>(kCanvasWidth) * 0.5F;
constexpr float kHalfHeight = static_cast<float>(kCanvasHeight) * 0.5F;

// Clamps before scaling, so a component outside 0 to 1 cannot wrap round in the byte, and rounds
// to the nearest: 0.5 gives 127.5 and so 128.
Uint8 ToByte(float component) {
    return static_cast<Uint8>(std::lround(std::clamp(component, 0.0F, 1.0F) * 255.0F));
}

// Where a quad of the given local size and centre lands on the canvas, in pixels.
struct Placement {
    SDL_FRect rect;
    double angle; // clockwise degrees, as SDL takes them
    SDL_RendererFlip flip;
    // Set above a hundredth of a degree; smaller angles are treated as rounding noise and take the
    // cheaper upright paths.
    bool rotated;
};

// Splits the transform into centre, scale, angle and mirroring. The angle is that of the
// transformed x axis, and the scales are the lengths of the two transformed axes. The rectangle is
// the quad before turning, placed around its centre: under the identity a 100 by 50 quad starts 50
// pixels left of and 25 above the canvas centre.
Placement Place(const Affine& world, Vec2 localCenter, Vec2 size) {
    const Vec2 center = world.Apply(localCenter);
    const float scaleX = std::sqrt(world.a * world.a + world.b * world.b);
    float scaleY = std::sqrt(world.c * world.c + world.d * world.d);
    const float radians = std::atan2(world.b, world.a);
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    // A negative determinant means the transform mirrors. It is expressed as a vertical flip on
    // top of the x axis's angle, so a purely horizontal mirror (a = -1, d = 1) comes out as a half
    // turn plus a vertical flip.
    if (world.Determinant() < 0.0F) {
        flip = SDL_FLIP_VERTICAL;
        scaleY = -scaleY;
    }
    const float width = size.x * scaleX;
    const float height = std::fabs(size.y * scaleY);
    // World angles run anticlockwise because y points up, and SDL's run clockwise, hence the sign:
    // a quarter turn of pi/2 becomes -90.
    const double degrees = -static_cast<double>(radians) * 180.0 / std::numbers::pi;
    return {{kHalfWidth + center.x - width * 0.5F, kHalfHeight - center.y - height * 0.5F, width, height},
            degrees,
            flip,
            std::fabs(degrees) > 0.01};
}

} // namespace

struct Renderer::Impl {
    // Declared first, so that it goes last: the textures below belong to its renderer.
    std::unique_ptr<SdlDisplay> display;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // the offscreen canvas, or null in a window
    SDL_Texture* white = nullptr;
    static constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFU;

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
        // The view borrows the entry's vectors, so it must not be kept past the entry. In a window
        // it is empty, which sends Copy down the SDL paths.
        TexelView Texels() const {
            return texels.empty() ? TexelView{} : TexelView{texels.data(), width, height, spans.data()};
        }
    };
    // Keyed by the art's address without owning the art. An address can be reused after its art
    // has died, so a hit counts only once the weak pointer confirms it.
    std::unordered_map<const SpriteArt*, SpriteEntry> sprites;
    std::size_t spritesSincePurge = 0;
    // Scratch for rasterising, reused from sprite to sprite; whatever must last is copied out of
    // it.
    std::vector<std::uint32_t> pixels;

    std::unique_ptr<TextCache> texts;
    // The clips in force, innermost last, in canvas pixels. Each is already cut down to the one
    // outside it, so the last alone decides what shows.
    std::vector<SDL_Rect> clips;

    // The textures must go while the renderer still exists. This body runs before any member is
    // destroyed, and the display, declared first, is destroyed last.
    ~Impl() {
        texts.reset();
        for (auto& [art, entry] : sprites) {
            SDL_DestroyTexture(entry.texture);
        }
        if (white != nullptr) {
            SDL_DestroyTexture(white);
        }
    }

    // Returns the cached texture for the art, rasterising it on first use, or null when SDL cannot
    // create one. A failure is not cached, so the next draw tries again. The pointer stays good
    // while other entries are added, since the map does not move its elements, but a later call
    // may erase the entry once its art has died.
    const SpriteEntry* SpriteTexture(const SpriteArt& art) {
        auto found = sprites.find(&art);
        if (found != sprites.end()) {
            const auto alive = found->second.art.lock();
            if (alive.get() == &art) {
                return &found->second;
            }
            // The art that made this entry is gone and another now has its address; keeping the
            // entry would show the old picture.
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
        // The row length is in bytes, at four to a pixel. The width is raised to at least 1 here
        // just as it was when the texture was created.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), std::max(1, art.width) * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // The top eight bits are the alpha. A single pixel below 255 makes the whole sprite go
        // through blending.
        const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return (pixel >> 24U) == 0xFFU; });
        SpriteEntry made{art.weak_from_this(), texture, opaque, {}, std::max(1, art.width), std::max(1, art.height), {}};
        if (surface != nullptr) {
            made.texels = pixels;
            made.spans = SpansOf(made.texels, made.width, made.height);
        }
        const SpriteEntry* entry = &sprites.emplace(&art, std::move(made)).first->second;
        // An entry whose art has died is otherwise noticed only if its address comes up again, so
        // after 256 newly made sprites the dead ones are swept out with their textures.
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

    // `texels`, when given, are the texture's pixels: on the software canvas a turned quad
    // is then drawn by DrawTurned.
    void Copy(SDL_Texture* texture, const Affine& world, Vec2 localCenter, Vec2 size, Color color,
              bool opaque = false, TexelView texels = {}) {
        if (texture == nullptr) {
            return;
        }
        // A texture keeps its blend mode and its colour and alpha modulation between draws, so all
        // three are set afresh for this one. Skipping the blend needs both an opaque texture and a
        // full alpha: an opaque sprite fading at 0.5 must still blend.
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
            // Top left, top right, bottom right, bottom left, with y upwards; the texture
            // coordinates follow the same order with v downwards. The corners pass through the
            // whole transform, so mirroring is already in their positions and the placement's flip
            // is not needed here.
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
                DrawTurned(surface, clips.empty() ? nullptr : &clips.back(), texels, vertices, tint);
                return;
            }
            // Two triangles sharing the diagonal from the top left to the bottom right corner.
            static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // The direct upright path is for unmirrored quads drawn at the texture's own size in
            // whole pixels: a width of 64.7 counts as 64 and matches a texture 64 wide. Scaled
            // quads go to SDL, and so do opaque ones at full alpha, which need no blending.
            SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
        } else if (surface != nullptr && texels.data != nullptr && placement.flip == SDL_FLIP_NONE &&
                   static_cast<int>(placement.rect.w) == texels.width &&
                   static_cast<int>(placement.rect.h) == texels.height && !(opaque && color.a >= 1.0F)) {
            // SDL places a copy at the whole pixels below its corner (it truncates), as here.
            const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
            // SDL batches its draws. Without the flush, earlier ones still in the queue would land
            // on top of the pixels written here.
            SDL_RenderFlush(renderer);
            DrawUpright(surface, clips.empty() ? nullptr : &clips.back(), texels, static_cast<int>(placement.rect.x),
                        static_cast<int>(placement.rect.y), tint);
        } else if (placement.flip != SDL_FLIP_NONE) {
            SDL_RenderCopyExF(renderer, texture, nullptr, &placement.rect, placement.angle, nullptr, placement.flip);
        } else {
            SDL_RenderCopyF(renderer, texture, nullptr, &placement.rect);
        }
    }

    // Pushes the rectangle's bounds, cut to the clip already in force, and makes them SDL's clip.
    // Each call needs a matching PopClip, or the clip would go on cutting whatever is drawn
    // afterwards.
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
        // The top edge is the larger y in world units but the smaller one in pixels, so the
        // rectangle starts from `top` and extends down by the height.
        SDL_Rect rect{static_cast<int>(std::floor(kHalfWidth + left)), static_cast<int>(std::floor(kHalfHeight - top)),
                      static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(top - bottom))};
        if (!clips.empty()) {
            SDL_Rect clipped{};
            if (SDL_IntersectRect(&clips.back(), &rect, &clipped) == SDL_FALSE) {
                // With nothing in common, an empty rectangle is still pushed, which keeps the
                // stack in step with PopClip.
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
            // The clip is kept in canvas pixels and is turned back into centred, y-up units here,
            // the reverse of the conversion in PushClip.
            clipLeft = static_cast<float>(clip.x) - kHalfWidth;
            clipRight = static_cast<float>(clip.x + clip.w) - kHalfWidth;
            clipTop = kHalfHeight - static_cast<float>(clip.y);
            clipBottom = kHalfHeight - static_cast<float>(clip.y + clip.h);
        }
        return right >= clipLeft && left <= clipRight && top >= clipBottom && bottom <= clipTop;
    }

    // Brings back the enclosing clip, or lifts clipping when none is left. The stack must not be
    // empty.
    void PopClip() {
        clips.pop_back();
        SDL_RenderSetClipRect(renderer, clips.empty() ? nullptr : &clips.back());
    }

};

std::unique_ptr<Renderer> Renderer::Create(Display display, const EngineOptions& options) {
    // SDL reads this hint when a texture is created, so it has to be set before the first one is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto impl = std::make_unique<Impl>();
    impl->display = SdlDisplay::Open(display, options);
    if (impl->display == nullptr) {
        return nullptr;
    }
    impl->renderer = impl->display->Renderer();
    impl->surface = impl->display->Surface();
    impl->texts = std::make_unique<TextCache>(impl->renderer);
    // One white pixel, stretched and tinted through the colour modulation, serves as the texture
    // for turned solid quads.
    impl->white = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    SDL_UpdateTexture(impl->white, nullptr, &Impl::kWhitePixel, 4);
    SDL_SetTextureBlendMode(impl->white, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::DrawFrame(const Engine& engine) {
    Impl& impl = *m_impl;
    impl.display->BeginFrame();
    // The frame starts unclipped, with SDL's clip and the stack cleared together so that they
    // agree.
    SDL_RenderSetClipRect(impl.renderer, nullptr);
    impl.clips.clear();
    SDL_SetRenderDrawColor(impl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl.renderer);
    engine.ForEachSceneRoot([this](GameObject& root) { DrawObject(root, Affine{}); });
    impl.display->Present();
}

// Draws the object first and its children after it, so children lie on top of their parent. An
// inactive object hides its whole subtree, whereas a disabled or off-screen graphic hides only
// itself: children may lie outside their parent's box and are still visited.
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
    // The clip is pushed after the object's own graphic has been drawn, so it confines the
    // children only.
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

// An upright fill needs no texture, and mirroring makes no difference to a plain colour, so the
// placement's flip is ignored. Turned quads go through Copy with the white pixel.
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

// Draws up to three layers from back to front: shadow, outline, then the text itself. They share
// one scale and one alignment offset, so they stay in register.
void Renderer::DrawText(const Text& text, const Affine& world, Vec2 size) {
    Impl& impl = *m_impl;
    const TextStyle& style = text.Style();
    // The font stack measures and breaks the lines; the cache keeps the result.
    const TextCache::Entry& entry = impl.texts->Get(text, style.wrap == TextWrap::Wrap ? size.x : 0.0F);
    if (entry.texture == nullptr) {
        return;
    }
    float scale = 1.0F;
    // Shrinks to fit and never enlarges, measuring the outline too where it is the larger. A 400
    // by 50 text in a 200 by 20 box gets 0.5 from its width; its height would then be 25, still
    // over 20, so the scale drops to 20 / 50 = 0.4.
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
    // The offset runs from the box's centre to the text's centre, y upwards. Left-aligned in a box
    // 200 wide, a text 80 wide gets -100 + 40 = -60 and so spans -100 to -20. Centred text keeps
    // the zero offset.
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
    // The shadow is the text's own texture in another colour. Its alpha is multiplied by the
    // text's, so a fading text takes its shadow and outline with it: 0.5 of 0.5 gives 0.25.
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

void Renderer::ForgetText(const Text& text) { m_impl->texts->Forget(text); }

std::uint64_t Renderer::TextRenders() const { return m_impl->texts->Renders(); }

// The surface from ReadCanvas is the caller's to free, which happens whether or not the saving
// succeeded.
bool Renderer::SavePng(const std::string& path) {
    SDL_Surface* canvas = m_impl->display->ReadCanvas();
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

// Returns 0 both for a point off the canvas and for a failed read, so 0 alone does not prove a
// pixel's colour. The canvas is requested anew on each call, which makes this a poor way to scan
// many pixels.
std::uint32_t Renderer::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) {
        return 0;
    }
    SDL_Surface* canvas = m_impl->display->ReadCanvas();
    if (canvas == nullptr) {
        return 0;
    }
    // The pitch is the row length in bytes and may include padding, so rows are stepped by it and
    // not by the width.
    const auto* row = static_cast<const std::uint8_t*>(canvas->pixels) + static_cast<std::ptrdiff_t>(y) * canvas->pitch;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    SDL_FreeSurface(canvas);
    return pixel;
}

void Renderer::PumpEvents(Engine& engine) { m_impl->display->PumpEvents(engine); }

void Renderer::SetScreenSleep(bool allowed) { m_impl->display->SetScreenSleep(allowed); }

void Renderer::Minimize() { m_impl->display->Minimize(); }

} // namespace casino
