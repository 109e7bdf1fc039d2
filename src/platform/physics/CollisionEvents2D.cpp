/*
 * Turns collision reports into state-machine events. Both hooks pass this component's settings to
 * the static Send, which drops the report when the event name is empty or the tag test fails, then
 * picks the machines. For each of them Tell stores the other object first and sends the event
 * second, so a transition can already read the variable.
 */
#include "platform/physics/CollisionEvents2D.h"

#include "platform/fsm/StateMachine.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

// A scene-object variable wins over an object variable of the same name; with neither, the event
// still goes out. A null `other` is written too, replacing what an earlier touch left.
void Tell(StateMachine& machine, const std::string& otherVariable, SceneObject* other, const std::string& event) {
    if (!otherVariable.empty()) {
        Variable* v = machine.GetVariables().Find(otherVariable, VariableKind::SceneObject);
        if (!v) {
            v = machine.GetVariables().Find(otherVariable, VariableKind::Object);
        }
        if (v) {
            v->SetObject(other);
        }
    }
    machine.SendEvent(event);
}

} // namespace

void CollisionEvents2D::OnCollisionEnter2D(const Collision2D& collision) {
    Send(GetSceneObject(), target.Get(), otherTag, otherVariable, collision, enterEvent);
}

void CollisionEvents2D::OnCollisionExit2D(const Collision2D& collision) {
    Send(GetSceneObject(), target.Get(), otherTag, otherVariable, collision, exitEvent);
}

void CollisionEvents2D::Send(SceneObject& self, StateMachine* target, const std::string& otherTag,
                             const std::string& otherVariable, const Collision2D& collision,
                             const std::string& event) {
    if (event.empty()) {
        return;
    }
    // With a tag set, a contact whose other object is gone never passes, so the exit caused by its
    // destruction is not sent.
    if (!otherTag.empty() && (!collision.otherObject || !collision.otherObject->CompareTag(otherTag))) {
        return;
    }
    if (target) {
        Tell(*target, otherVariable, collision.otherObject, event);
        return;
    }
    for (StateMachine* machine : self.GetComponents<StateMachine>()) {
        Tell(*machine, otherVariable, collision.otherObject, event);
    }
}

} // namespace platform
