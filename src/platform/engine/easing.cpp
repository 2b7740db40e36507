#include "platform/engine/easing.h"

#include <algorithm>

namespace casino {

namespace {

// The overshoot of the back curves, the common choice that overshoots by about 10%.
constexpr float kBack = 1.70158F;
constexpr float kBackInOut = kBack * 1.525F;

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
    }
    return t;
}

} // namespace casino
