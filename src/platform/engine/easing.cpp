#include "platform/engine/easing.h"

#include <algorithm>

namespace casino {

namespace {

// The overshoot of the back curves, the common choice that overshoots by about 10%.
constexpr float kBack = 1.70158F;
constexpr float kBackInOut = kBack * 1.525F;

// The bounce is four parabolas, each touching 1 at its ends: the fall takes the first
// 1/2.75 of the time and the three bounces the rest, each a quarter as high as the last.
constexpr float kBounceSpan = 2.75F;
constexpr float kBounceCurve = 7.5625F; // kBounceSpan squared: the fall reaches 1 exactly.

float OutBounce(float t) {
    if (t < 1.0F / kBounceSpan) {
        return kBounceCurve * t * t;
    }
    if (t < 2.0F / kBounceSpan) {
        const float u = t - 1.5F / kBounceSpan;
        return kBounceCurve * u * u + 0.75F;
    }
    if (t < 2.5F / kBounceSpan) {
        const float u = t - 2.25F / kBounceSpan;
        return kBounceCurve * u * u + 0.9375F;
    }
    const float u = t - 2.625F / kBounceSpan;
    return std::min(kBounceCurve * u * u + 0.984375F, 1.0F);
}

} // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::Smootherstep: return t * t * t * (t * (t * 6.0F - 15.0F) + 10.0F);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0F - (1.0F - t) * (1.0F - t);
    case Ease::InOutQuad: return t < 0.5F ? 2.0F * t * t : 1.0F - 2.0F * (1.0F - t) * (1.0F - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0F - t;
        return 1.0F - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5F) {
            return 4.0F * t * t * t;
        }
        const float u = 1.0F - t;
        return 1.0F - 4.0F * u * u * u;
    }
    case Ease::InBack: return t * t * ((kBack + 1.0F) * t - kBack);
    case Ease::OutBack: {
        const float u = t - 1.0F;
        return 1.0F + u * u * ((kBack + 1.0F) * u + kBack);
    }
    case Ease::InOutBack: {
        const float u = t * 2.0F;
        if (u < 1.0F) {
            return 0.5F * (u * u * ((kBackInOut + 1.0F) * u - kBackInOut));
        }
        const float v = u - 2.0F;
        return 0.5F * (v * v * ((kBackInOut + 1.0F) * v + kBackInOut) + 2.0F);
    }
    case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

} // namespace casino
