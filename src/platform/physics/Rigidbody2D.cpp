/*
 * Connects a rigid body component to its scene's 2D physics world. Awake registers it, OnDestroy
 * takes it out, and a scene move does both. The velocity setters store the value here and also
 * pass it to the world, while the getters take the world's answer and use the stored value only
 * when the scene has no world.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include "platform/physics/Physics2DWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

void Rigidbody2D::Awake() { GetScene().GetSystem<Physics2DWorld>().AddBody(*this); }

void Rigidbody2D::OnDestroy() {
    if (auto* world = GetScene().FindSystem<Physics2DWorld>()) {
        world->RemoveBody(*this);
    }
}

void Rigidbody2D::OnMovedToScene(Scene& previous) {
    // The old world is left first, because the component has room for just one world id and state
    // pointer.
    if (auto* world = previous.FindSystem<Physics2DWorld>()) {
        world->RemoveBody(*this);
    }
    if (auto* world = GetScene().FindSystem<Physics2DWorld>()) {
        world->AddBody(*this);
    }
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) {
        return;
    }
    isKinematic_ = kinematic;
    if (kinematic) {
        // Cleared only on the way to kinematic; switching back leaves the stored velocity as it
        // is.
        velocity_ = {};
        angularVelocity_ = 0.0f;
    }
    if (auto* world = GetScene().FindSystem<Physics2DWorld>()) {
        world->BodyTypeChanged(*this);
    }
}

Vector2 Rigidbody2D::GetVelocity() const {
    const auto* world = GetScene().FindSystem<Physics2DWorld>();
    return world ? world->GetBodyVelocity(*this) : velocity_;
}

void Rigidbody2D::SetVelocity(const Vector2& velocity) {
    // A NaN or infinite component drops the whole call, so the previous velocity stays.
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        return;
    }
    velocity_ = velocity;
    if (auto* world = GetScene().FindSystem<Physics2DWorld>()) {
        world->SetBodyVelocity(*this, velocity);
    }
}

float Rigidbody2D::GetAngularVelocity() const {
    const auto* world = GetScene().FindSystem<Physics2DWorld>();
    return world ? world->GetBodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        return;
    }
    angularVelocity_ = degreesPerSecond;
    if (auto* world = GetScene().FindSystem<Physics2DWorld>()) {
        world->SetBodyAngularVelocity(*this, degreesPerSecond);
    }
}

bool Rigidbody2D::IsAwake() const {
    const auto* world = GetScene().FindSystem<Physics2DWorld>();
    return world && world->IsBodyAwake(*this);
}

} // namespace platform
