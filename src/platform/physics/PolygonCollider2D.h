#pragma once
/// A 2D collider shaped as a simple polygon, convex or not (split into convex pieces for the physics).

#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class PolygonCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "PolygonCollider2D";
    /// Corners in order, either winding, in local units; at least three. The default is a unit square.
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    const char* GetTypeName() const override { return kTypeName; }
    void GetShape(Shape2D& out) const override;
};

} // namespace platform
