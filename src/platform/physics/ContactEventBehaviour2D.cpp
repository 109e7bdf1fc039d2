/*
 * Passes a contact on to state machines as an event, for touches and overlaps alike. Send filters
 * by event name and tag, MachinesTold chooses the receivers, and Tell fills the variable before
 * sending.
 */
#include "platform/physics/ContactEventBehaviour2D.h"

#include "platform/fsm/StateMachine.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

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

void ContactEventBehaviour2D::Send(const Collision2D& contact, const std::string& event) {
    if (event.empty()) {
        return;
    }
    // A contact without an other object fails any tag, but passes when no tag is set and then
    // stores null in the variable.
    if (!otherTag.empty() && (!contact.otherObject || !contact.otherObject->CompareTag(otherTag))) {
        return;
    }
    for (StateMachine* machine : MachinesTold()) {
        Tell(*machine, otherVariable, contact.otherObject, event);
    }
}

// The target is looked up on each call, so one that resolves to null falls back to the machines on
// this object.
std::vector<StateMachine*> ContactEventBehaviour2D::MachinesTold() const {
    if (StateMachine* m = target.Get()) {
        return {m};
    }
    return GetSceneObject().GetComponents<StateMachine>();
}

} // namespace platform
