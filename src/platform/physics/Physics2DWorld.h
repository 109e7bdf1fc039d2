#pragma once
/// The scene's 2D physics world (Box2D underneath), a scene system stepped in every fixed step.
///
/// Each step: transforms that code moved move their bodies; colliders ride on their rigid body or on a
/// static body of their own and are rebuilt when their shape or scale changes; the world steps; bodies
/// move their objects; then enter and exit notifications go to the behaviours involved. Objects nobody
/// touched since the last step are not read again (transform stamps). Get it with
/// scene.GetSystem<Physics2DWorld>().

#include <cstdint>
#include <memory>

#include "platform/math/Vector2.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class Scene;

class Physics2DWorld : public SceneSystem {
public:
    explicit Physics2DWorld(Scene& scene);
    ~Physics2DWorld() override;

    static constexpr int32_t kVelocityIterations = 8;
    static constexpr int32_t kPositionIterations = 3;

    /// World units per second squared; (0, -9.81) unless the scene file's "physics2d" says otherwise.
    Vector2 GetGravity() const;
    /// Non-finite values are ignored. Wakes every body.
    void SetGravity(const Vector2& gravity);

    /// The named collision layers and which meet (only "default", meeting everything, unless the scene
    /// file's "physics2d" names more).
    const CollisionLayers& GetLayers() const;
    /// Replaces the table; every collider takes its layer's bits again (contacts change in the next step).
    void SetLayers(const CollisionLayers& layers);

    void FixedStep(float dt) override;

    /// Ignores (true) or reports again (false) collisions between two colliders. Held per pair until
    /// switched back or one of them is destroyed; takes effect in the next step.
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    bool IsIgnoringCollision(const Collider2D& a, const Collider2D& b) const;
    /// Whether the two colliders touch after the last step.
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    /// Box2D bodies in the world (rigid bodies plus static bodies of colliders without one).
    int32_t GetBodyCount() const;
    /// Convex pieces a collider is made of right now (0 before its first step or for a degenerate shape).
    int32_t GetPieceCount(const Collider2D& collider) const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    // The components' side: registration, enabled changes and body state.
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ColliderToggled(Collider2D& collider);
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void BodyTypeChanged(Rigidbody2D& body);
    Vector2 GetBodyVelocity(const Rigidbody2D& body) const;
    void SetBodyVelocity(Rigidbody2D& body, const Vector2& velocity);
    float GetBodyAngularVelocity(const Rigidbody2D& body) const;
    void SetBodyAngularVelocity(Rigidbody2D& body, float degreesPerSecond);
    bool IsBodyAwake(const Rigidbody2D& body) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
