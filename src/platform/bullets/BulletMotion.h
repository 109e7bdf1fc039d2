#pragma once
/// How one bullet moves, in pattern units: a direction in degrees (0 = up, clockwise, as patterns state
/// it), a speed in pattern units per turn, and the extra velocity that <accel> drives (x right, y down, as
/// patterns state it). Helpers map it to the world, whose +y is up.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"

namespace platform {

struct BulletMotion {
    float direction = 0.0f; ///< degrees in [0, 360): 0 up, 90 right, 180 down
    float speed = 0.0f;     ///< pattern units per turn
    float velocityX = 0.0f; ///< pattern units per turn, + to the right
    float velocityY = 0.0f; ///< pattern units per turn, + downwards

    /// Displacement of one turn in world units (+y up), `scale` world units per pattern unit.
    Vector2 WorldStep(float scale) const;
};

/// The pattern direction (degrees, 0 up, clockwise) from world point `from` to `to`; 180 (down) when they
/// coincide.
float BulletAimDirection(const Vector2& from, const Vector2& to);

/// The world rotation of a bullet flying in pattern direction `direction`: a turn of Repeat360(-direction)
/// degrees about z. Bit for bit what Quaternion::Euler({0, 0, that}) gives, without its two zero turns (their
/// sines, cosines and axis normalisations), since bullets are turned every turn.
Quaternion BulletRotation(float direction);

} // namespace platform
