#pragma once

#include "platform/engine/math.h"

namespace casino {

// Where the 1920x1080 canvas sits in a window: scaled to fit whole, centred, with black
// bars on the two sides that are left over.
struct Letterbox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // For a drawable area of the given size in pixels.
    static Letterbox For(int outputWidth, int outputHeight);
    // A point of the drawable area (pixels from the top left) as a canvas point (origin at
    // the centre, y up). Points on the bars map outside the canvas.
    Vec2 ToCanvas(Vec2 outputPoint) const;
};

} // namespace casino
