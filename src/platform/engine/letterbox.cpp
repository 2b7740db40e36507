/*
 * Fits the canvas into an output area and maps output points back to canvas points, using the
 * rectangle that For computed.
 */
#include "platform/engine/letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/renderer.h"

namespace casino {

Letterbox Letterbox::For(int outputWidth, int outputHeight) {
    // The smaller ratio lets both sides fit: 1600x1200 gives min(0.833, 1.111), so the canvas
    // takes 1600x900 at (0, 150).
    const float scale = std::min(static_cast<float>(outputWidth) / static_cast<float>(kCanvasWidth),
                                 static_cast<float>(outputHeight) / static_cast<float>(kCanvasHeight));
    const int width = static_cast<int>(std::lround(static_cast<float>(kCanvasWidth) * scale));
    const int height = static_cast<int>(std::lround(static_cast<float>(kCanvasHeight) * scale));
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

Vec2 Letterbox::ToCanvas(Vec2 outputPoint) const {
    // An empty rectangle would make the scale zero; the canvas centre is returned instead of
    // dividing by it.
    if (width <= 0 || height <= 0) {
        return {};
    }
    const float scale = static_cast<float>(width) / static_cast<float>(kCanvasWidth);
    const float canvasX = (outputPoint.x - static_cast<float>(x)) / scale;
    const float canvasY = (outputPoint.y - static_cast<float>(y)) / scale;
    // Moves the origin to the centre and flips y: in a 1600x1200 area, (800, 600) becomes (0, 0).
    return {canvasX - static_cast<float>(kCanvasWidth) * 0.5F, static_cast<float>(kCanvasHeight) * 0.5F - canvasY};
}

} // namespace casino
