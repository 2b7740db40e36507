/*
 * Turns texts into SDL textures through the font stack and keeps them by the address of the Text.
 * Get compares the stored version and wrap width with the wanted ones and renders again only on a
 * mismatch, replacing the old textures in the same entry. Forget must run before a Text's address
 * is reused, since a new text there could match the old entry.
 */
#include "platform/engine/text_cache.h"

#include "platform/engine/font_stack.h"
#include "platform/engine/text.h"
#include "platform/log.h"

namespace casino {

namespace {

SDL_Texture* TextureOf(SDL_Renderer* renderer, const TextRaster& raster, Vec2& size) {
    if (raster.Empty()) {
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, raster.width, raster.height);
    if (texture == nullptr) {
        log::Error("no text texture: {}", SDL_GetError());
        return nullptr;
    }
    // The pitch is in bytes: ARGB8888 takes 4 per pixel, so a raster 100 wide has rows of 400.
    SDL_UpdateTexture(texture, nullptr, raster.pixels.data(), raster.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    size = {static_cast<float>(raster.width), static_cast<float>(raster.height)};
    return texture;
}

void Release(TextCache::Entry& entry) {
    SDL_DestroyTexture(entry.texture);
    SDL_DestroyTexture(entry.outline);
}

} // namespace

TextCache::~TextCache() {
    for (auto& [text, entry] : m_entries) {
        Release(entry);
    }
}

const TextCache::Entry& TextCache::Get(const Text& text, float wrapWidth) {
    // A new entry has version 0 while a Text starts at 1, so the first call goes on to render.
    Entry& entry = m_entries[&text];
    if (entry.version == text.Version() && entry.wrapWidth == wrapWidth) {
        return entry;
    }
    Release(entry);
    entry = {};
    // Stored before rendering, so a text that fails to render keeps null textures and is not tried
    // again until its version or wrap width changes.
    entry.version = text.Version();
    entry.wrapWidth = wrapWidth;
    ++m_renders;
    const TextStyle& style = text.Style();
    const TextLayoutRequest request{.text = text.String(),
                                    .pixelSize = style.fontSize,
                                    .weight = style.weight,
                                    .align = style.align,
                                    .wrapWidth = wrapWidth};
    const bool outlined = style.outline.a > 0.0F && style.outlineWidth > 0;
    TextRaster glyphs;
    TextRaster outline;
    if (!FontStack::Instance().Render(request, glyphs, outlined ? style.outlineWidth : 0,
                                      outlined ? &outline : nullptr)) {
        log::Warn("text \"{}\" could not be drawn", text.String());
        return entry;
    }
    entry.texture = TextureOf(m_renderer, glyphs, entry.size);
    if (outlined) {
        entry.outline = TextureOf(m_renderer, outline, entry.outlineSize);
    }
    return entry;
}

void TextCache::Forget(const Text& text) {
    const auto found = m_entries.find(&text);
    if (found != m_entries.end()) {
        Release(found->second);
        m_entries.erase(found);
    }
}

} // namespace casino
