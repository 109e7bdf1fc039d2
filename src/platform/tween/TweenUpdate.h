#pragma once
/// The per-frame update package: each call moves or turns an object one critically damped step toward a
/// target given in an argument table (TweenArgs), starting from rest every call. Meant to be called once
/// per frame with a live, changing target; there is no easing curve and no end. See docs/tweens.md.

#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenArgs.h"

namespace platform {

class TweenUpdate {
public:
    /// Smoothing time in seconds per unit of "time" (and of "looktime").
    static constexpr float kSecondsPerTime = 0.05f;
    /// "looktime" used when the table has none, per unit of "time".
    static constexpr float kDefaultLookTimePerTime = 0.15f;

    /// One move step with the engine's current delta time (the fixed step while fixed steps run).
    ///
    /// Keys read: "position" (an object: its world position; a vector: taken in the coordinates that
    /// "islocal" selects; absent or a destroyed object: no move), "time" (float, default 1), "islocal"
    /// (bool, default false), "orienttopath" (bool: stores the step's new world position under
    /// "looktarget" first), "looktarget" (an object's world position or a world point to turn toward),
    /// "looktime" (float; absent: "time" x 0.15), "axis" ("x", "y" or "z" keep only the turning about that
    /// world axis; any other text leaves it free). An object with a Rigidbody is moved and turned through it.
    static void Move(SceneObject& object, TweenArgs& args);
    static void Move(SceneObject& object, TweenArgs& args, float dt);

    /// One rotate step with the engine's current delta time. Keys read: "rotation" (an object: its world
    /// Euler angles; a vector: Euler degrees in the coordinates "islocal" selects; absent or destroyed: no
    /// turn), "time", "islocal". Each angle moves the shorter way round.
    static void Rotate(SceneObject& object, const TweenArgs& args);
    static void Rotate(SceneObject& object, const TweenArgs& args, float dt);

    /// World Euler angles (degrees, each in [0, 360)) that point an object's forward (+z) along `direction`
    /// with its up toward world up (no roll). `direction` must not be zero.
    static Vector3 LookEulerAngles(const Vector3& direction);
};

} // namespace platform
