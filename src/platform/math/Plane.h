#pragma once
/// A plane holding the points p with Dot(normal, p) + distance = 0.

#include "platform/math/Vector3.h"

namespace platform {

struct Plane {
    Vector3 normal;        ///< unit length, or zero when built from a (near) zero normal
    float distance = 0.0f;

    Plane() = default;
    /// Plane through `point` with the normalised `inNormal`.
    Plane(const Vector3& inNormal, const Vector3& point) { SetNormalAndPosition(inNormal, point); }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& point) {
        normal = inNormal.Normalized();
        distance = -Vector3::Dot(normal, point);
    }
};

} // namespace platform
