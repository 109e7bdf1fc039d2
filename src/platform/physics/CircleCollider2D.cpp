/*
 * Hands over centre and radius, and clears corner points that a reused outline may still hold.
 */
#include "platform/physics/CircleCollider2D.h"

namespace platform {

void CircleCollider2D::GetShape(Shape2D& out) const {
    out.kind = Shape2D::Kind::Circle;
    out.points.clear();
    out.center = offset;
    out.radius = radius;
}

} // namespace platform
