#pragma once
/// A 2D collider's outline in its own object's space (offset included, scale not yet applied), as the
/// physics world turns it into bodies' fixtures.

#include <vector>

#include "platform/math/Vector2.h"

namespace platform {

struct Shape2D {
    enum class Kind { Circle, Polygon, Polyline };
    Kind kind = Kind::Polygon;
    std::vector<Vector2> points;  ///< polygon corners or poly-line points, in order
    Vector2 center;               ///< circles only
    float radius = 0.0f;          ///< circles only
};

} // namespace platform
