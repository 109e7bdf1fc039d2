#pragma once
/// A 2D collider shaped as an open poly-line, solid on both sides (walls, floors, ledges).

#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class EdgeCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "EdgeCollider2D";
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};  ///< at least two, in local units

    const char* GetTypeName() const override { return kTypeName; }
    void GetShape(Shape2D& out) const override;
};

} // namespace platform
