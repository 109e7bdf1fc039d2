#pragma once
/// A 3D rigid body: its velocity moves its object in every fixed step (no gravity, no collisions).
/// Kinematic bodies are not moved by their velocity.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class Scene;

class Rigidbody : public Component {
public:
    Vector3 velocity;         ///< world units per second
    bool isKinematic = false;

    void Awake() override;
    /// Moves the body's object to `position` (world space).
    void MovePosition(const Vector3& position);
    /// Turns the body's object to `rotation` (world space); the body keeps no angular state of its own.
    void MoveRotation(const Quaternion& rotation);
};

/// Steps every rigid body of its scene in the fixed phase.
class RigidbodySystem : public SceneSystem {
public:
    explicit RigidbodySystem(Scene& scene) : scene_(scene) {}
    void FixedStep(float dt) override;

private:
    Scene& scene_;
};

} // namespace platform
