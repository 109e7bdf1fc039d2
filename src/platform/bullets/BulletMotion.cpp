#include "platform/bullets/BulletMotion.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace platform {

Vector2 BulletMotion::WorldStep(float scale) const {
    const float r = direction * kDeg2Rad;
    const float x = (std::sin(r) * speed + velocityX) * scale;
    const float y = (std::cos(r) * speed - velocityY) * scale;
    return {std::isfinite(x) ? x : 0.0f, std::isfinite(y) ? y : 0.0f};
}

float BulletAimDirection(const Vector2& from, const Vector2& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx == 0.0f && dy == 0.0f) {
        return 180.0f;
    }
    return Repeat360(std::atan2(dx, dy) * kRad2Deg);
}

Quaternion BulletRotation(float direction) {
    // Euler's turns about y and x are by exactly 0, so their product is exactly the identity; what is left
    // is identity * AngleAxis(z, {0, 0, 1}). The zero products are kept: they carry the signs of zeros and
    // the NaNs that Euler gives.
    const float half = Repeat360(-direction) * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    const float c = std::cos(half);
    return Quaternion::Identity() * Quaternion{0.0f * s, 0.0f * s, s, c};
}

} // namespace platform
