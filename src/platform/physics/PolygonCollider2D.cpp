/*
 * Fills a caller-owned shape with the offset corners; resizing first lets one shape be reused.
 */
#include "platform/physics/PolygonCollider2D.h"

namespace platform {

void PolygonCollider2D::GetShape(Shape2D& out) const {
    out.kind = Shape2D::Kind::Polygon;
    out.points.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        out.points[i] = points[i] + offset;
    }
}

} // namespace platform
