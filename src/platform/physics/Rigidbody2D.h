#pragma once
/// A 2D rigid body: the simulation moves its object under gravity and contacts, and colliders on the
/// object and its descendants ride on it. Kinematic bodies are not moved by the simulation.

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

class Physics2DWorld;
namespace internal {
struct BodyState;
class BodySync;
struct WorldState;
} // namespace internal

class Rigidbody2D : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody2D";

    float gravityScale = 1.0f;   ///< multiplies the world's gravity for this body
    float linearDrag = 0.0f;     ///< linear damping, 0 or more
    float angularDrag = 0.05f;   ///< angular damping, 0 or more
    bool freezeRotation = false; ///< the simulation never turns the body

    bool IsKinematic() const { return isKinematic_; }
    /// Kinematic: contacts and gravity no longer move the body, and its velocity is zeroed so it holds
    /// still until code moves it or gives it a velocity. Back to simulated: it starts from the velocity
    /// it has then. May be called at any time, also while the body moves; takes effect at once, or right
    /// after the physics step when the world is busy stepping.
    void SetKinematic(bool kinematic);

    /// World units per second.
    Vector2 GetVelocity() const;
    void SetVelocity(const Vector2& velocity);
    /// Degrees per second, counter-clockwise.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Whether the simulation currently moves the body (false while it sleeps or before the first step).
    bool IsAwake() const;

    void Awake() override;
    void OnDestroy() override;
    /// Leaves the previous scene's 2D physics world and joins the new scene's, if it has one.
    void OnMovedToScene(Scene& previous) override;

private:
    friend class Physics2DWorld;
    friend class internal::BodySync;
    friend struct internal::WorldState;
    bool isKinematic_ = false;
    Vector2 velocity_;            // kept until the body exists
    float angularVelocity_ = 0.0f;
    uint64_t worldId_ = 0;        // the world that holds state_ (ids are never reused)
    internal::BodyState* state_ = nullptr;
};

} // namespace platform
