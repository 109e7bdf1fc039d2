#include "platform/math/Quaternion.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace platform {

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    const Vector3 n = axis.Normalized();
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(const Vector3& degrees) {
    const Quaternion qx = AngleAxis(degrees.x, {1, 0, 0});
    const Quaternion qy = AngleAxis(degrees.y, {0, 1, 0});
    const Quaternion qz = AngleAxis(degrees.z, {0, 0, 1});
    return qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m <= 1e-05f) {
        return Identity();
    }
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix elements of R = Ry * Rx * Rz that the angles are read from.
    const float r12 = 2.0f * (y * z - w * x);
    const float r02 = 2.0f * (x * z + w * y);
    const float r22 = 1.0f - 2.0f * (x * x + y * y);
    const float r10 = 2.0f * (x * y + w * z);
    const float r11 = 1.0f - 2.0f * (x * x + z * z);
    const float sinX = Clamp(-r12, -1.0f, 1.0f);
    float ax;
    float ay;
    float az;
    if (std::fabs(sinX) > 0.9999995f) {
        // Looking straight up or down: y and z turn about the same axis; put it all into y.
        const float r00 = 1.0f - 2.0f * (y * y + z * z);
        const float r20 = 2.0f * (x * z - w * y);
        ax = sinX > 0 ? 90.0f : -90.0f;
        ay = std::atan2(-r20, r00) * kRad2Deg;
        az = 0.0f;
    } else {
        ax = std::asin(sinX) * kRad2Deg;
        ay = std::atan2(r02, r22) * kRad2Deg;
        az = std::atan2(r10, r11) * kRad2Deg;
    }
    return {Repeat360(ax), Repeat360(ay), Repeat360(az)};
}

} // namespace platform
