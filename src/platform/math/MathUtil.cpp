#include "platform/math/MathUtil.h"

#include <cfenv>
#include <limits>

namespace platform {

float RoundHalfEven(float v) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless someone changed it.
    return std::nearbyint(v);
}

int32_t RoundHalfEvenToInt(float v) {
    const float r = RoundHalfEven(v);
    if (!(r >= -2147483648.0f)) {
        return std::isnan(r) ? 0 : std::numeric_limits<int32_t>::min();
    }
    if (r >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(r);
}

float Repeat360(float angle) {
    float r = std::fmod(angle, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    if (r >= 360.0f) {
        r = 0.0f;
    }
    return r;
}

} // namespace platform
