#pragma once
/// A 2D collider shaped as a rectangle centred on its offset.

#include "platform/physics/Collider2D.h"

namespace platform {

class BoxCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    Vector2 size{1.0f, 1.0f};  ///< width and height in local units

    const char* GetTypeName() const override { return kTypeName; }
    void GetShape(Shape2D& out) const override;
};

} // namespace platform
