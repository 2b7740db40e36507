#pragma once

namespace casino {

enum class Ease {
    Linear,
    Smootherstep,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    // Falls onto its end and bounces there three times, each bounce lower (a dropped
    // card, a chip landing).
    OutBounce,
};

// Maps progress t in 0..1 to eased progress; 0 and 1 map to themselves. The back curves
// overshoot below 0 or above 1 on the way; the bounce never passes 1.
float Evaluate(Ease ease, float t);

} // namespace casino
