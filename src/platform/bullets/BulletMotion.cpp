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

namespace {

// Repeat360 without its fmod where that is exact anyway: fmod(a, 360) is a itself for |a| < 360.
float TurnOf(float angle) {
    if (!(std::fabs(angle) < 360.0f)) {
        return Repeat360(angle);
    }
    float r = angle;
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r >= 360.0f ? 0.0f : r;
}

} // namespace

Quaternion BulletRotation(float direction) {
    // Euler's turns about y and x are by exactly 0, so their product is exactly the identity; what is left
    // is identity * AngleAxis(z, {0, 0, 1}), written out. Its products with 0 and 1 are kept: they carry
    // the signs of zeros and the NaNs that Euler gives.
    const float half = TurnOf(-direction) * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    const float c = std::cos(half);
    const float ax = 0.0f * s;  // AngleAxis: the axis's zero x and y times the sine
    const float ay = 0.0f * s;
    // Quaternion::operator* with {0, 0, 0, 1} on the left, term by term.
    return {1.0f * ax + 0.0f * c + 0.0f * s - 0.0f * ay, 1.0f * ay + 0.0f * c + 0.0f * ax - 0.0f * s,
            1.0f * s + 0.0f * c + 0.0f * ay - 0.0f * ax, 1.0f * c - 0.0f * ax - 0.0f * ay - 0.0f * s};
}

} // namespace platform
