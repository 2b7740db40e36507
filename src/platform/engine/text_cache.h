#pragma once

// The textures of the texts on screen, one per Text object, made through the font stack
// and made again only when the text's string or style (its version) or its wrap width
// changes. Colour changes cost nothing: the textures are white and drawn tinted.

#include <cstdint>
#include <unordered_map>

#include <SDL.h>

#include "platform/engine/math.h"

namespace casino {

class Text;

class TextCache {
public:
    struct Entry {
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        SDL_Texture* outline = nullptr;
        Vec2 size;
        Vec2 outlineSize;
        float wrapWidth = 0.0F;
    };

    explicit TextCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The textures of `text` broken at `wrapWidth` (0 for its own line breaks only).
    const Entry& Get(const Text& text, float wrapWidth);
    void Forget(const Text& text);
    // Text textures made so far, for the benchmarks.
    std::uint64_t Renders() const { return m_renders; }

private:
    SDL_Renderer* m_renderer;
    std::unordered_map<const Text*, Entry> m_entries;
    std::uint64_t m_renders = 0;
};

} // namespace casino
