#pragma once
/// A 2D collider shaped as a circle around its offset.

#include "platform/physics/Collider2D.h"

namespace platform {

class CircleCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "CircleCollider2D";
    float radius = 0.5f;  ///< in local units; scaled by the larger of the object's x and y scale

    const char* GetTypeName() const override { return kTypeName; }
    void GetShape(Shape2D& out) const override;
};

} // namespace platform
