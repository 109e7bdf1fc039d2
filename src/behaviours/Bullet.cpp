/*
 * Overwrites the body's velocity on every enable, so a reused bullet keeps none of its old motion.
 */
#include "behaviours/Bullet.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace game {

void Bullet::OnEnable() {
    if (auto* body = GetSceneObject().GetComponent<platform::Rigidbody>()) {
        body->velocity = GetTransform().GetUp().Normalized() * static_cast<float>(speed);
    }
}

} // namespace game
