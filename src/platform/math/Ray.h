#pragma once
/// A half-line from an origin along a unit direction, in world space.

#include "platform/math/Vector3.h"

namespace platform {

struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< unit length, or zero

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace platform
