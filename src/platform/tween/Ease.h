#pragma once
/// Easing curves of the tween package: map the fraction of a loop played (0 to 1) to the fraction of the
/// way from start to end value. Every curve gives exactly 0 at 0 and 1 at 1; Back and Elastic overshoot.

#include <cstdint>

namespace platform {

enum class Ease : int32_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

/// The curve at `t`; `t` is clamped to [0, 1] and NaN reads as 0.
float EaseValue(Ease ease, float t);

} // namespace platform
