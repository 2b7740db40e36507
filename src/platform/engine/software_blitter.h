#pragma once

// Drawing textures straight onto the offscreen software canvas, where SDL's software
// renderer would go through its generic per-pixel paths: turned quads, and unscaled
// upright copies whose transparent row ends are skipped and opaque runs copied whole.
// The pixels come out as SDL's own blitters make them, within a few levels at edges.

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace casino {

// The visible columns of a texture's row: [left, right) holds every pixel that is not
// fully transparent, [opaqueLeft, opaqueRight) its longest fully opaque run.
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

// The row spans of `texels` (width x height ARGB words).
std::vector<RowSpan> SpansOf(const std::vector<std::uint32_t>& texels, int width, int height);

// Draws a turned textured quad onto `surface` within `clip` (the whole surface when
// null). `corners` are the canvas points of the texture's top left, top right, bottom
// right and bottom left.
void DrawTurned(SDL_Surface* surface, const SDL_Rect* clip, const TexelView& texels, const SDL_Vertex (&corners)[4],
                SDL_Color tint);
// Draws a texture unscaled and upright onto `surface` within `clip`, its top left at (x, y).
void DrawUpright(SDL_Surface* surface, const SDL_Rect* clip, const TexelView& texels, int x, int y, SDL_Color tint);

} // namespace casino
