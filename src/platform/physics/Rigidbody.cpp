/*
 * Moves 3D bodies by plain integration: each fixed step adds velocity times dt to the position of
 * active, non-kinematic bodies.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/scene/Scene.h"

namespace platform {

void Rigidbody::Awake() { GetScene().GetSystem<RigidbodySystem>(); }

void Rigidbody::MovePosition(const Vector3& position) { GetTransform().SetPosition(position); }

void Rigidbody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }

void RigidbodySystem::FixedStep(float dt) {
    for (Rigidbody* body : scene_.FindAll<Rigidbody>()) {
        if (!body->isKinematic && !body->IsDestroyed() && body->GetSceneObject().IsActiveInHierarchy()) {
            Transform& t = body->GetTransform();
            // With velocity (3, 0, 0) and dt 0.02 the object moves 0.06 along x.
            t.SetPosition(t.GetPosition() + body->velocity * dt);
        }
    }
}

} // namespace platform
