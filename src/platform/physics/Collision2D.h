#pragma once
/// What a behaviour is told when one of its object's 2D colliders begins or stops touching another one.
/// The pointers are valid for the duration of the call only.

#include "platform/math/Vector2.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct Collision2D {
    Collider2D* collider = nullptr;          ///< the receiving side's own collider
    Collider2D* otherCollider = nullptr;     ///< the collider it touched; nullptr when that one was destroyed
    Rigidbody2D* rigidbody = nullptr;        ///< the body `collider` rides on, if any
    Rigidbody2D* otherRigidbody = nullptr;   ///< the body `otherCollider` rides on, if any
    SceneObject* otherObject = nullptr;      ///< the object of `otherCollider` (nullptr with it)
    Vector2 point;                           ///< world point of first contact (enter only)
    Vector2 relativeVelocity;                ///< other body's velocity minus own at that point (enter only)
};

} // namespace platform
