#pragma once
/// The per-frame update package: each call moves or turns an object one critically damped step toward a
/// target given in an argument table (TweenArgs), starting from rest every call. Meant to be called once
/// per frame with a live, changing target; there is no easing curve and no end. See docs/tweens.md.

#include <cstdint>
#include <optional>

#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenArgs.h"

namespace platform {

class Rigidbody;

/// A target point of a step, taken from a table value once: an object (its world position, missing once
/// destroyed), a vector, or nothing (absent, or a value of another type).
struct TweenPoint {
    enum class Kind : uint8_t { None, Object, Vector };
    Kind kind = Kind::None;
    Ref<SceneObject> object;
    Vector3 vector;

    static TweenPoint From(const TweenArg* value);
    /// The world point, or nothing (none, or the object is gone).
    std::optional<Vector3> World() const {
        if (kind == Kind::Vector) {
            return vector;
        }
        if (kind == Kind::Object) {
            if (SceneObject* o = object.Get()) {
                return o->GetTransform().GetPosition();
            }
        }
        return std::nullopt;
    }
    /// Back into a table value (nothing for none).
    std::optional<TweenArg> ToArg() const;
};

/// The arguments of a move step, resolved from a table once (see TweenUpdate::Move for the keys), so that a
/// caller stepping every frame reads plain fields instead of text keys.
struct TweenMoveArgs {
    TweenPoint position;
    float time = 1.0f;
    bool isLocal = false;
    bool orientToPath = false;
    TweenPoint lookTarget;
    std::optional<float> lookTime;
    char axis = 0;  ///< 'x', 'y' or 'z' keep only the turning about that axis; 0 leaves it free

    static TweenMoveArgs From(const TweenArgs& args);
};

/// The arguments of a rotate step, resolved once.
struct TweenRotateArgs {
    TweenPoint rotation;  ///< an object: its world Euler angles; a vector: Euler degrees; none: no turn
    float time = 1.0f;
    bool isLocal = false;

    static TweenRotateArgs From(const TweenArgs& args);
};

/// An object's first Rigidbody, searched again only when the object's component list changed.
class TweenBodyCache {
public:
    Rigidbody* Get(const SceneObject& object);

private:
    const SceneObject* object_ = nullptr;
    size_t count_ = 0;
    const void* last_ = nullptr;
    Rigidbody* body_ = nullptr;
};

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
    /// The same step on resolved arguments; `body` is the object's Rigidbody or nullptr. With
    /// "orienttopath" the step's new world position becomes `args.lookTarget`.
    static void Move(SceneObject& object, TweenMoveArgs& args, float dt, Rigidbody* body);

    /// One rotate step with the engine's current delta time. Keys read: "rotation" (an object: its world
    /// Euler angles; a vector: Euler degrees in the coordinates "islocal" selects; absent or destroyed: no
    /// turn), "time", "islocal". Each angle moves the shorter way round.
    static void Rotate(SceneObject& object, const TweenArgs& args);
    static void Rotate(SceneObject& object, const TweenArgs& args, float dt);
    static void Rotate(SceneObject& object, const TweenRotateArgs& args, float dt, Rigidbody* body);

    /// World Euler angles (degrees, each in [0, 360)) that point an object's forward (+z) along `direction`
    /// with its up toward world up (no roll). `direction` must not be zero.
    static Vector3 LookEulerAngles(const Vector3& direction);
};

} // namespace platform
