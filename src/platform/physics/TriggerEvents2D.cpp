/*
 * Both handlers pass the overlap to the sender shared with collision events, using the same
 * target, tag filter and variable; only the event name differs.
 */
#include "platform/physics/TriggerEvents2D.h"

#include "platform/fsm/StateMachine.h"
#include "platform/physics/CollisionEvents2D.h"

namespace platform {

void TriggerEvents2D::OnTriggerEnter2D(const Collision2D& overlap) {
    CollisionEvents2D::Send(GetSceneObject(), target.Get(), otherTag, otherVariable, overlap, enterEvent);
}

void TriggerEvents2D::OnTriggerExit2D(const Collision2D& overlap) {
    CollisionEvents2D::Send(GetSceneObject(), target.Get(), otherTag, otherVariable, overlap, exitEvent);
}

} // namespace platform
