/*
 * Writes the collider's points, each shifted by its offset, into a caller's shape as a poly-line.
 */
#include "platform/physics/EdgeCollider2D.h"

namespace platform {

void EdgeCollider2D::GetShape(Shape2D& out) const {
    out.kind = Shape2D::Kind::Polyline;
    out.points.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        out.points[i] = points[i] + offset;
    }
}

} // namespace platform
