/*
 * Looks up the first 2D collider on each of two objects and passes the pair to the physics world
 * with the wanted ignore flag. The work is done once per entry, and the action finishes whether or
 * not the pair could be set.
 */
#include "actions/physics/Physics2dIgnoreCollision.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace game {

void Physics2dIgnoreCollision::Reset() {
    collider1 = platform::OwnerOrObject::Specified();
    collider2 = platform::SceneObjectParameter();
    ignoreCollision = true;
}

void Physics2dIgnoreCollision::OnEnter() {
    doIgnoreCollision();
    Finish();
}

void Physics2dIgnoreCollision::doIgnoreCollision() {
    platform::SceneObject* first = Resolve(collider1);
    platform::Collider2D* firstCollider = first ? platform::Collider2D::GetFirst(*first) : nullptr;
    // A missing object and an object without a 2D collider both end here silently; only inactive
    // objects, tested further down, log a warning.
    if (!firstCollider) {
        return;
    }
    platform::SceneObject* second = collider2.GetValue();
    platform::Collider2D* secondCollider = second ? platform::Collider2D::GetFirst(*second) : nullptr;
    if (!secondCollider) {
        return;
    }
    platform::Log& log = GetEngine().GetLog();
    if (!first->IsActiveInHierarchy()) {
        log.Warning(first->GetName() + " not active, ignoring collision failed");
        return;
    }
    if (!second->IsActiveInHierarchy()) {
        log.Warning(second->GetName() + " not active, ignoring collision failed");
        return;
    }
    // The physics world comes from the first object's scene; the second object's scene is not
    // compared with it.
    first->GetScene().GetSystem<platform::Physics2DWorld>().IgnoreCollision(*firstCollider, *secondCollider,
                                                                            ignoreCollision.GetValue());
}

} // namespace game
