#include "platform/physics/CollisionEvents2D.h"

#include "platform/fsm/StateMachine.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void CollisionEvents2D::OnCollisionEnter2D(const Collision2D& collision) { Send(collision, enterEvent); }

void CollisionEvents2D::OnCollisionExit2D(const Collision2D& collision) { Send(collision, exitEvent); }

void CollisionEvents2D::Send(const Collision2D& collision, const std::string& event) {
    if (event.empty()) {
        return;
    }
    if (!otherTag.empty() && (!collision.otherObject || !collision.otherObject->CompareTag(otherTag))) {
        return;
    }
    if (target) {
        target->SendEvent(event);
        return;
    }
    for (StateMachine* machine : GetSceneObject().GetComponents<StateMachine>()) {
        machine->SendEvent(event);
    }
}

} // namespace platform
