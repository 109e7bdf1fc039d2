#pragma once
/// Base of the 2D colliders: a behaviour whose enabled flag takes its shape in and out of the 2D physics
/// world at once (contacts end in the next step; bodies around it are woken). A collider rides on the
/// nearest Rigidbody2D on its object or an ancestor; without one it is static (a trigger without one gets a
/// body of its own that only code moves, so that it meets static and kinematic colliders too).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class Physics2DWorld;
class Rigidbody2D;
class SceneObject;
namespace internal {
struct ColliderState;
struct WorldState;
} // namespace internal

class Collider2D : public Behaviour {
public:
    Vector2 offset;             ///< shape offset in the object's local space
    float density = 1.0f;       ///< mass per square world unit (values below 0.0001 count as 0)
    float friction = 0.4f;      ///< Coulomb friction coefficient, 0 or more
    float bounciness = 0.0f;    ///< restitution, 0 (no bounce) or more
    /// A trigger reports overlaps (OnTriggerEnter2D / OnTriggerExit2D) and pushes nothing, nor is pushed.
    bool isTrigger = false;
    /// One of the world's collision layers (CollisionLayers); an unknown name counts as "default".
    std::string layer = "default";

    /// The engine's type name of this kind, as scene files and actions name it ("BoxCollider2D", ...).
    virtual const char* GetTypeName() const = 0;
    /// The outline in the object's local space (offset included).
    virtual void GetShape(Shape2D& out) const = 0;

    /// The nearest Rigidbody2D on this object or an ancestor, or nullptr (then the collider is static).
    Rigidbody2D* GetAttachedRigidbody() const;
    /// Whether this collider touches `other` after the last physics step.
    bool IsTouching(const Collider2D& other) const;
    /// The scene's 2D physics world.
    Physics2DWorld& GetWorld() const;

    /// The first 2D collider of an object, whatever its kind or enabled flag, or nullptr.
    static Collider2D* GetFirst(const SceneObject& object);
    /// The first 2D collider of an object whose type name is `typeName`, or nullptr.
    static Collider2D* FindByTypeName(const SceneObject& object, std::string_view typeName);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Leaves the previous scene's 2D physics world and joins the new scene's, if it has one.
    void OnMovedToScene(Scene& previous) override;

private:
    friend struct internal::WorldState;
    uint64_t worldId_ = 0;  // the world that holds state_ (ids are never reused)
    internal::ColliderState* state_ = nullptr;
};

} // namespace platform
