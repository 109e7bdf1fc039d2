/*
 * Gives the rectangle as a four-corner polygon in local space; with size (2, 1) and no offset it
 * runs from (-1, -0.5) anticlockwise to (-1, 0.5).
 */
#include "platform/physics/BoxCollider2D.h"

namespace platform {

void BoxCollider2D::GetShape(Shape2D& out) const {
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    out.kind = Shape2D::Kind::Polygon;
    out.points.assign({{offset.x - hx, offset.y - hy},
                       {offset.x + hx, offset.y - hy},
                       {offset.x + hx, offset.y + hy},
                       {offset.x - hx, offset.y + hy}});
}

} // namespace platform
